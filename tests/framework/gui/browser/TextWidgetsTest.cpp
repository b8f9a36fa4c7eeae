/*
 * Exercises the browser's text bars, list header, popup menu and labels by driving real widgets
 * and reading back their state. Every test builds its own widgets, so nothing carries over between
 * tests. A JUCE text editor announces changes through the message loop, so the typing tests pump
 * it before they count reports. Layout is read after setSize, and drawing is checked by painting
 * into an image and sampling its alpha.
 */
#include "DesktopSupport.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/InfoLabels.h"
#include "gui/browser/TextWidgets.h"
#include "gui/browser/TransformablePopup.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace korvane::upb
{
namespace
{

// Keeps the text as it stood at each callback, so a test can check what every change carried as
// well as how many arrived.
struct TextListener : juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor& editor) override { seen.add (editor.getText()); }
    juce::StringArray seen;
};

TEST (TextWidgets, ASearchBarKeepsFifteenCharactersAndReportsOnlyThem)
{
    struct Case { const char* description; juce::String typed; };
    const Case cases[] { { "a 16th character", "abcdefghijklmnop" },
                         { "a 40-character paste", juce::String::repeatedString ("0123456789", 4) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        SearchBar bar;
        TextListener listener;
        bar.addListener (&listener);
        juce::StringArray reported;
        bar.onTextChanged = [&] { reported.add (bar.getText()); };

        // A plain listener hears two changes, the first still carrying the whole text, while
        // onTextChanged fires once with the cut text: "abcdefghijklmnop" is reported as
        // "abcdefghijklmno".
        bar.setText (c.typed, true);
        test::pumpMessagesFor (20);

        EXPECT_EQ (bar.getText(), c.typed.substring (0, 15));
        EXPECT_EQ (reported, juce::StringArray { c.typed.substring (0, 15) });
        EXPECT_EQ (listener.seen.size(), 2);
        EXPECT_EQ (listener.seen[0], c.typed);
        // The listener is destroyed before the bar, so it must be taken off first.
        bar.removeListener (&listener);
    }

    TextBar unlimited;
    unlimited.setText (juce::String::repeatedString ("x", 300), true);
    test::pumpMessagesFor (20);
    EXPECT_EQ (unlimited.getText().length(), 300);
    EXPECT_FALSE (unlimited.isEmpty);
}

TEST (TextWidgets, SearchBarAndHeaderPlaceTheirParts)
{
    SearchBar bar;
    bar.setSize (200, 30);
    // In a 200 by 30 bar the options button ends at 194, 6 from the right edge, and the clear
    // button ends at 170, 6 before it. A height of 18 leaves 6 above and below.
    EXPECT_EQ (bar.clearButton.getBounds(), juce::Rectangle<int> (140, 6, 30, 18));
    EXPECT_EQ (bar.optionsButton.getBounds(), juce::Rectangle<int> (176, 6, 18, 18));

    ListHeader header ("Patch");
    header.hasSearchBar = true;
    header.setSize (260, 35);
    // The bar starts at a quarter of 260 and is half of it wide, so it sits centred; its height of
    // 21 leaves 7 above and below.
    EXPECT_EQ (header.searchBar.getBounds(), juce::Rectangle<int> (65, 7, 130, 21));
    EXPECT_EQ (header.searchBar.placeholder, " Search...");
}

TEST (TextWidgets, TheSearchOptionsTickTheChosenFieldAndADismissalClearsIt)
{
    SearchBar bar;
    int chosen = -1;
    bar.onOptionChosen = [&chosen] (int id) { chosen = id; };

    // Builds the menu anew on each call, so the ticks show the option the bar holds at that
    // moment. The menu is a named local because the iterator refers to it while it runs.
    const auto ticked = [&bar]
    {
        juce::StringArray names;
        const auto menu = bar.buildOptionsMenu();
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
            if (it.getItem().isTicked)
                names.add (it.getItem().text);
        return names;
    };

    bar.optionChosen (2);
    EXPECT_EQ (chosen, 2);
    EXPECT_EQ (ticked(), juce::StringArray { "Author" });
    // A dismissed menu answers 0 and keeps the ticked option.
    bar.optionChosen (0);
    // The callback hears the 0 as well, so a handler has to treat 0 as no choice.
    EXPECT_EQ (chosen, 0);
    EXPECT_EQ (ticked(), juce::StringArray { "Author" });
}

TEST (TextWidgets, APopupNumbersItsItemsThroughSubMenusAndTicksOnlyWhenAsked)
{
    ASSERT_TRUE (test::canUseDesktop()); // the menu opens on the desktop
    TransformablePopup popup;
    juce::PopupMenu octave;
    octave.addItem ("C", [] {});
    octave.addItem ("D", [] {});
    popup.menu.addItem ("First", [] {});
    popup.menu.addSeparator();
    popup.menu.addSubMenu ("Octave", octave);
    popup.menu.addItem ("Last", [] {});
    // Numbers run depth first from 1. The separator and the "Octave" entry itself take none, so
    // "Last" gets 4.
    popup.numberItems();

    const auto idsAndTicks = [&popup]
    {
        juce::StringArray seen;
        for (juce::PopupMenu::MenuItemIterator it (popup.menu, true); it.next();)
            if (! it.getItem().isSeparator && it.getItem().subMenu == nullptr)
                seen.add (it.getItem().text + juce::String (it.getItem().itemID) + (it.getItem().isTicked ? "*" : ""));
        return seen.joinIntoString (" ");
    };
    EXPECT_EQ (idsAndTicks(), "First1 C2 D3 Last4");

    // Choosing runs the item's action, then hands its id on.
    int acted = 0, result = -1;
    // addSubMenu copied octave, so the action has to be replaced on the popup's own item, not on
    // the local menu.
    popup.findItem ("D")->action = [&acted] { ++acted; };
    popup.resultCallback = [&result] (int id) { result = id; };
    popup.choose (3);
    EXPECT_EQ (acted, 1);
    EXPECT_EQ (result, 3);

    // A ticked id ticks that item alone when the menu is shown; 0 leaves the ticks as they are.
    popup.tickedItemId = 2;
    popup.showPopupMenu ([] (int) {});
    // The menu is closed by hand, and pumping lets that finish before the ticks are read.
    juce::PopupMenu::dismissAllActiveMenus();
    test::pumpMessagesFor (10);
    EXPECT_EQ (idsAndTicks(), "First1 C2* D3 Last4");
    popup.tickedItemId = 0;
    popup.showPopupMenu ([] (int) {});
    juce::PopupMenu::dismissAllActiveMenus();
    test::pumpMessagesFor (10);
    EXPECT_EQ (idsAndTicks(), "First1 C2* D3 Last4");
}

TEST (TextWidgets, AnUnderlinedLabelDrawsItsLineUnderTheLeftEightyPercent)
{
    UnderlinedLabel label;
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setSize (100, 20);
    // Two rows taller than the label and cleared at first, so the part of the line below the
    // label's edge can be seen.
    juce::Image image (juce::Image::ARGB, 100, 22, true);
    {
        juce::Graphics g (image);
        label.paintEntireComponent (g, false);
    }

    // 4 pixels thick about y = 20: two rows inside the label, two below it.
    for (const auto& [x, y, drawn] : { std::tuple { 40, 18, true }, { 40, 19, true }, { 40, 21, true }, { 40, 16, false },
                                       { 79, 19, true }, { 85, 19, false } })
    {
        SCOPED_TRACE (juce::String (x) + "," + juce::String (y));
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha() > 128, drawn);
    }
}

TEST (TextWidgets, AnInfoLabelNeedsNoWidthWithoutTextOrLook)
{
    LookAndFeel look;
    InfoLabel label;
    label.setText ("Warm", juce::dontSendNotification);
    EXPECT_EQ (label.getRequiredWidth(), 0.0f);

    // The label keeps a pointer to look, which is declared first and so outlives it.
    label.lookAndFeel = &look;
    EXPECT_FLOAT_EQ (label.getRequiredWidth(), 15.0f + label.getFont().getStringWidthFloat ("Warm"));
    label.setText ({}, juce::dontSendNotification);
    EXPECT_EQ (label.getRequiredWidth(), 0.0f);
}

} // namespace
} // namespace korvane::upb
