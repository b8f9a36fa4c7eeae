/*
 * Tests a text bar with a placeholder and clear button, a popup menu that moves its tick to one
 * item, and a triangle button that can be turned over. The text bar tests pump messages after an
 * edit or click, because the bar's state and its listeners follow later than the call. Drawing is
 * judged by pixels rendered into an image, not by flags alone.
 */
#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/TextBar.h"
#include "gui/browser-earlier/TickedPopupMenu.h"
#include "gui/browser-earlier/TriangleButton.h"

#include "support/MessagePump.h"

namespace korvane::test
{
namespace
{

// Counts callbacks without keeping the text, as the test asks just whether the number has grown.
struct Changes : juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor&) override { ++count; }
    int count = 0;
};

/** The brightest pixel of the bar's background as the look-and-feel fills it. */
float brightestBackground (gui::KVJuce_UPB_LookAndFeel& lookAndFeel, gui::TextBar& bar)
{
    // The image starts fully transparent, so any brightness found comes from the fill itself.
    juce::Image image (juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
    juce::Graphics g (image);
    lookAndFeel.fillTextEditorBackground (g, bar.getWidth(), bar.getHeight(), bar);
    float best = 0.0f;

    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());

    return best;
}

TEST_F (EarlierGuiFixture, ATextBarShowsItsPlaceholderOnlyWhileEmptyAndItsClearButtonEmptiesIt)
{
    gui::TextBar bar (true);
    owner.addAndMakeVisible (bar);
    bar.setBounds (0, 0, 400, 40);
    Changes changes;
    bar.addListener (&changes);

    EXPECT_TRUE (bar.isEmpty);
    bar.setPlaceholder ("Add Notes");
    EXPECT_EQ (bar.placeholder, " Add Notes");
    EXPECT_FLOAT_EQ (bar.getFont().getHeight(), 29.0f);
    EXPECT_TRUE (bar.isMultiLine());
    // In the 400 by 40 bar this leaves 400 - 380 = 20 pixels on the right and 8 both above and
    // below.
    EXPECT_EQ (bar.clearButton.getBounds(), juce::Rectangle<int> (340, 8, 40, 24));
    const auto withPlaceholder = brightestBackground (lookAndFeel, bar);

    bar.insertTextAtCaret ("a");
    // JUCE's text editor reports changes by a posted message, so the flag is awaited instead of
    // read straight after the insert.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! bar.isEmpty; }));
    EXPECT_LT (brightestBackground (lookAndFeel, bar), withPlaceholder) << "typing hides the placeholder";

    // Typing may already have raised the count, so the clearing is measured against this value and
    // not against zero.
    const auto before = changes.count;
    bar.clearButton.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return bar.isEmpty; }));
    EXPECT_TRUE (bar.getText().isEmpty());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changes.count > before; })) << "listeners hear the clearing";
    EXPECT_FLOAT_EQ (brightestBackground (lookAndFeel, bar), withPlaceholder);
    // The listener is declared after the bar and so is destroyed first; it has to be taken off
    // while both exist.
    bar.removeListener (&changes);
}

TEST_F (EarlierGuiFixture, ATextBarReappliesItsFontAfterAScaleChange)
{
    gui::TextBar bar;
    bar.setText ("Deep Bass", false);
    // An index of -1 means that this bar does not hold the clear button as a child.
    EXPECT_EQ (bar.getIndexOfChildComponent (&bar.clearButton), -1);

    // The scale is shared state in the gui namespace, so it is changed before the font is fetched
    // and the update triggered.
    gui::fontScale = 2.0f;
    bar.setFont (gui::KVJuce_UPB_getSintonyFont());
    bar.triggerAsyncUpdate();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! bar.isUpdatePending(); }));
    // The other text bar test finds a height of 29, and 29 * 2 = 58.
    EXPECT_FLOAT_EQ (bar.getFont().getHeight(), 58.0f);
    EXPECT_GT (bar.getTextWidth(), 0);
}

TEST (EarlierWidgetsTest, ATickedMenuTicksOnlyItsItemAndOtherwiseLeavesTheTicks)
{
    // Builds a fresh menu for each call, with items 1 and 3 ticked beforehand, and returns ids
    // with + or -, such as "1-2+3-".
    const auto ticks = [] (int tickedItemId)
    {
        gui::TickedPopupMenu ticked;
        ticked.menu.addItem (1, "Name", true, true);
        ticked.menu.addItem (2, "Author");
        juce::PopupMenu sub;
        sub.addItem (3, "Notes", true, true);
        // The submenu is passed by value, so it must be filled before this line, and a tick has to
        // reach the copy inside the menu.
        ticked.menu.addSubMenu ("More", sub);
        ticked.tickedItemId = tickedItemId;
        ticked.applyTick();

        juce::String result;
        // Passing true makes the iterator enter submenus. The "More" entry itself has id 0 and is
        // skipped below.
        for (juce::PopupMenu::MenuItemIterator items (ticked.menu, true); items.next();)
            if (items.getItem().itemID != 0)
                result << items.getItem().itemID << (items.getItem().isTicked ? "+" : "-");
        return result;
    };

    EXPECT_EQ (ticks (2), "1-2+3-");
    // An id of 0 selects nothing, so the ticks stay as the menu was built.
    EXPECT_EQ (ticks (0), "1+2-3+");
    EXPECT_EQ (ticks (3), "1-2-3+");

    gui::TickedPopupMenu separatorsOnly;
    separatorsOnly.menu.addSeparator();
    separatorsOnly.tickedItemId = 1;
    separatorsOnly.applyTick(); // nothing to tick, nothing breaks
}

TEST (EarlierWidgetsTest, ATriangleButtonPointsUpUntilItIsToldToPointDown)
{
    gui::TriangleButton triangle;
    EXPECT_EQ (triangle.getName(), "Triangle");
    EXPECT_FALSE (triangle.pointsDown);
    triangle.setBounds (0, 0, 45, 20);

    // Counts the pixels more than half opaque in the second row from the top: few near a tip, many
    // along a wide edge.
    const auto topRowCoverage = [&]
    {
        const auto image = triangle.createComponentSnapshot (triangle.getLocalBounds(), false);
        int lit = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt (x, 1).getAlpha() > 128 ? 1 : 0;
        return lit;
    };

    const auto up = topRowCoverage();
    triangle.pointDown();
    EXPECT_TRUE (triangle.pointsDown);
    triangle.setBounds (0, 0, 45, 20);
    EXPECT_GT (topRowCoverage(), up + 20) << "the wide edge is now on top";
}

} // namespace
} // namespace korvane::test
