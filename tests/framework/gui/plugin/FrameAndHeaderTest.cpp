/*
 * Checks how the plugin frame divides its height and lets clicks through, and how the header's
 * buttons steer the patch browser, the font scale and the favourite mark. The header tests work
 * through shared value trees: a button changes "isBrowserVisible" in the per-instance tree and the
 * browser's visibility follows, while the font scale follows "upbFontSize" in the user tree.
 * RecordingBrowser logs the calls it gets, so tests can compare both the final state and the exact
 * calls. The browser reports back through its onClose and onInitPatch callbacks, which must be in
 * place after setPatchBrowser.
 */
#include "PluginTestSupport.h"

#include "gui/plugin/PluginFrameComponent.h"
#include "gui/plugin/PluginHeaderComponent.h"
#include "upb/PatchManager.h"

#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

namespace korvane::gui
{
namespace
{

using korvane::test::RecordingBrowser;
using korvane::test::NameDisplay;

// A bare component used for both the header and the footer. It accepts the parameter state, which
// it ignores, so the frame's layout can be tested without real strips.
struct Strip : juce::Component
{
    explicit Strip (juce::AudioProcessorValueTreeState&) {}
};

using Frame = PluginFrameComponent<Strip, Strip>;

TEST (PluginFrameTest, StripsAtTheTopAndBottomAndTheOverlayOverAll)
{
    korvane::test::GuiTestProcessor processor;
    Frame frame (processor.state);

    // The header is served first with up to 73, and the footer gets up to 40 of what is left. At
    // 1172 both fit, and the footer starts at 1172 - 40 = 1132. At 100 the footer keeps 100 - 73 =
    // 27. At 50 the header takes everything and the footer is empty.
    const struct { int height; juce::Rectangle<int> header, footer; } cases[] {
        { 1172, { 0, 0, 2600, 73 }, { 0, 1132, 2600, 40 } },
        { 100, { 0, 0, 2600, 73 }, { 0, 73, 2600, 27 } },
        { 50, { 0, 0, 2600, 50 }, { 0, 50, 2600, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        frame.setBounds (0, 0, 2600, c.height);
        EXPECT_EQ (frame.getHeader().getBounds(), c.header);
        EXPECT_EQ (frame.getFooter().getBounds(), c.footer);
        EXPECT_EQ (frame.getOverlay().getBounds(), frame.getLocalBounds());
    }
}

TEST (PluginFrameTest, ClicksBetweenTheStripsReachThePanelBelow)
{
    korvane::test::GuiTestProcessor processor;
    juce::Component editor, panel;
    Frame frame (processor.state);
    editor.setBounds (0, 0, 2600, 1172);
    // getComponentAt finds nothing inside an invisible component, so the parent must be made
    // visible even though it is not on screen.
    editor.setVisible (true);
    editor.addAndMakeVisible (panel);
    // The frame is added after the panel and so lies above it. A click at y = 600 must pass
    // through the frame, since it falls between the header's end at 73 and the footer's start at
    // 1132.
    editor.addAndMakeVisible (frame);
    panel.setBounds (editor.getLocalBounds());
    frame.setBounds (editor.getLocalBounds());

    EXPECT_EQ (editor.getComponentAt (1300, 600), &panel);
    EXPECT_EQ (editor.getComponentAt (1300, 30), &frame.getHeader());
    EXPECT_EQ (editor.getComponentAt (1300, 1150), &frame.getFooter());

    frame.getOverlay().setVisible (true);
    EXPECT_EQ (editor.getComponentAt (1300, 600), &frame.getOverlay()) << "the overlay blocks the panel";
}

struct HeaderFixture : ::testing::Test
{
    using Header = PluginHeaderComponent<NameDisplay, RecordingBrowser>;

    HeaderFixture()
    {
        // Value trees are handles to shared data, so a property the tests set on their own copy
        // also reaches the header.
        header.setPerInstanceSettingsTree (perInstance);
        header.setGlobalSettingsTree (user);
        header.setBounds (0, 0, 2600, 73);
        header.setPatchBrowser (&browser);
    }

    // Runs the button's handler at once with the given modifier keys. The current modifiers are
    // global to the process, so they are put back afterwards; otherwise a Ctrl-click would carry
    // over into the next click.
    void click (juce::Button& button, int modifiers = 0)
    {
        const auto previous = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (modifiers);
        button.onClick();
        juce::ModifierKeys::currentModifiers = previous;
    }

    // A missing property converts to false, so a new tree means a closed browser.
    bool browserVisible() const { return (bool) perInstance["isBrowserVisible"]; }

    korvane::test::GuiTestProcessor processor;
    juce::ValueTree perInstance { "perInstanceSettings" }, user { "user" };
    RecordingBrowser browser;
    Header header { processor.state };
};

TEST_F (HeaderFixture, BrowseAndSaveFollowTheTable)
{
    // Each row gives the state before the click, the button and modifiers, the state after, and
    // the one call expected. For example, Browse with the save menu open hides that menu and
    // leaves the browser open, while Save in the same state still calls showSaveMenu but closes
    // the browser, so the save menu flag stays true.
    const struct { const char* what; bool open, onSaveMenu; bool save; int modifiers; bool openAfter, saveMenuAfter; const char* call; } rows[] {
        { "Browse opens a closed browser", false, false, false, 0, true, false, "hideSaveMenu" },
        { "Browse closes the library", true, false, false, 0, false, false, "hideSaveMenu" },
        { "Browse on the save menu returns to the library", true, true, false, 0, true, false, "hideSaveMenu" },
        { "Save opens a closed browser on its save menu", false, false, true, 0, true, true, "showSaveMenu" },
        { "Save on the library shows the save menu", true, false, true, 0, true, true, "showSaveMenu" },
        { "Save on the save menu closes the browser", true, true, true, 0, false, true, "showSaveMenu" },
        { "Ctrl-Save quick-saves and changes nothing", false, false, true, juce::ModifierKeys::ctrlModifier, false, false, "doQuickSave" },
        { "Ctrl-Save with the browser open", true, true, true, juce::ModifierKeys::ctrlModifier, true, true, "doQuickSave" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        browser.saveMenu = row.onSaveMenu;
        perInstance.setProperty ("isBrowserVisible", row.open, nullptr);
        ASSERT_EQ (browser.isVisible(), row.open);
        // The log is cleared after the start state is set up, so that it holds just what the click
        // caused.
        browser.calls.clear();

        // The casts bring both buttons to the common type that the conditional expression needs.
        click (row.save ? (juce::Button&) header.getSaveButton() : (juce::Button&) header.getBrowseButton(), row.modifiers);

        EXPECT_EQ (browserVisible(), row.openAfter);
        EXPECT_EQ (browser.isVisible(), row.openAfter);
        EXPECT_EQ (browser.saveMenu, row.saveMenuAfter);
        EXPECT_EQ (browser.calls, juce::StringArray (row.call));
    }

    EXPECT_FALSE (processor.undoManager.canUndo()) << "\"isBrowserVisible\" is written without undo";
}

TEST_F (HeaderFixture, BrowserActionsCloseInitAndStep)
{
    perInstance.setProperty ("isBrowserVisible", true, nullptr);
    browser.onClose();
    EXPECT_FALSE (browserVisible());

    perInstance.setProperty ("isBrowserVisible", true, nullptr);
    // loadInitPatch returns this flag, and the header closes the browser only when the result is
    // true.
    browser.initSucceeds = false;
    browser.onInitPatch();
    EXPECT_TRUE (browserVisible()) << "a failed init keeps the browser open";
    browser.initSucceeds = true;
    browser.onInitPatch();
    EXPECT_FALSE (browserVisible());

    // Drops the "loadInitPatch" entries logged above, so the comparison below sees the two steps
    // alone.
    browser.calls.clear();
    click (header.getPreviousButton());
    click (header.getNextButton());
    EXPECT_EQ (browser.calls, juce::StringArray ({ "selectPrevious", "selectNext" }));
    EXPECT_EQ (header.getPreviousButton().getComponentID(), "PrevPatch");
    EXPECT_EQ (header.getNextButton().getComponentID(), "NextPatch");
}

TEST_F (HeaderFixture, FontScaleFollowsTheSettingClamped)
{
    // The scale is 1 + index / 10 with the index held between 0 and 5: 1 gives 1.1, 9 counts as 5
    // and gives 1.5, and -3 counts as 0 and gives 1.0. Neighbouring cases expect different scales,
    // so an update that did not arrive would be noticed.
    const struct { int index; float scale; } cases[] { { 5, 1.5f }, { 0, 1.0f }, { 1, 1.1f }, { 9, 1.5f }, { -3, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        user.setProperty ("upbFontSize", c.index, nullptr);
        EXPECT_FLOAT_EQ (browser.fontScale, c.scale);
    }
}

TEST_F (HeaderFixture, ControlsLieInsideTheHeaderAndLeaveTheFreeArea)
{
    const auto bounds = header.getLocalBounds();
    juce::Array<juce::Rectangle<int>> placed;

    for (auto* child : header.getChildren())
    {
        SCOPED_TRACE (child->getName() + child->getComponentID());
        EXPECT_TRUE (bounds.contains (child->getBounds()));
        EXPECT_FALSE (child->getBounds().isEmpty());
        EXPECT_FALSE (child->getBounds().intersects (header.getFreeArea()));

        // Comparing each child with those already placed covers every pair once.
        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (child->getBounds()));
        placed.add (child->getBounds());
    }

    EXPECT_GT (header.getFreeArea().getWidth(), 500);

    // This header was given no resource lookup: its icon buttons stay empty, nothing fails.
    for (auto* button : { &header.getFavouriteButton(), &header.getPreviousButton(), &header.getSettingsButton() })
        EXPECT_EQ (dynamic_cast<juce::DrawableButton&> (*button).getNormalImage(), nullptr);
    EXPECT_GT (header.getButtonPadding(), 0);
}

TEST_F (HeaderFixture, FavouriteDoesNothingWithoutACurrentPatch)
{
    korvane::test::ScopedDataRoot root;
    upb::PatchManager manager (processor.state, root.root().getChildFile ("props.settings"));
    header.setPatchManager (&manager);

    ASSERT_FALSE (manager.getCurrentPatch().isValid());
    click (header.getFavouriteButton());
    EXPECT_FALSE (manager.getCurrentPatch().isValid());
    EXPECT_FALSE (header.getFavouriteButton().getToggleState());

    // The path only has to match the library entry's "path". The test does not write the file,
    // because the patch is passed to loadPatchFromTree as a tree.
    const auto file = root.root().getChildFile ("Deep.xml");
    juce::ValueTree entry ("entry");
    entry.setProperty ("path", file.getFullPathName(), nullptr);
    entry.setProperty ("favourite", "0", nullptr);
    // The library receives the same shared node that the local handle refers to, so changes made
    // there can be read through this handle below.
    manager.getLibrary().getLibrary().appendChild (entry, nullptr);

    manager.loadPatchFromTree (manager.createEmptyPatch(), file);
    click (header.getFavouriteButton());
    EXPECT_EQ (manager.getCurrentPatch().getChildWithName ("metadata")["favourite"].toString(), "1");
    EXPECT_EQ (entry["favourite"].toString(), "1") << "the library entry follows, so the browser can rewrite the file";
    EXPECT_TRUE (header.getFavouriteButton().getToggleState());
    // A second click takes the mark off again.
    click (header.getFavouriteButton());
    EXPECT_FALSE (header.getFavouriteButton().getToggleState());
    header.setPatchManager (nullptr); // the manager goes first here; in an editor it outlives the header
}

} // namespace
} // namespace korvane::gui
