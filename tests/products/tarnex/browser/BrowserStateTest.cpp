/*
 * Checks the browser's GUI state tree and the panels, buttons, layout, fonts, alerts and
 * auditioning that go with it. The tree is reached through the manager, so it outlives a browser,
 * and a second browser takes over the panels and inputs the first one left. Several tests run a
 * table of steps on one rig, where each row starts from the state the row before it left. Loads,
 * rescans and closing finish through the message loop, so the tests pump messages before they read
 * the outcome.
 */
#include "BrowserRig.h"

#include "gui/browser-earlier/KVJuce_UPB_GuiState.h"

namespace tarnex::test
{
namespace
{

using State = korvane::gui::KVJuce_UPB_GuiState;

TEST (TarnexBrowserState, AFreshStateShowsTheLibraryOnRowZeroWithAnUntitledInitInput)
{
    const auto state = State::create();

    EXPECT_EQ (state.getType(), State::GUIProperties);
    EXPECT_FALSE ((bool) state[State::saveMenuVisible]);
    EXPECT_FALSE ((bool) state[State::addCollectionVisible]);
    EXPECT_FALSE ((bool) state[State::showProgChange]);
    EXPECT_EQ (state[State::searchBarText].toString(), "");

    for (const auto* list : { &State::colLBState, &State::catLBState, &State::typLBState, &State::timLBState, &State::patchLBState })
    {
        SCOPED_TRACE (list->toString());
        // getArray gives a null pointer for a value that is not an array, so this must stop the
        // test before the dereference below. Each list starts with an array holding the single row
        // 0.
        ASSERT_NE (state[*list].getArray(), nullptr);
        EXPECT_EQ (*state[*list].getArray(), juce::Array<juce::var> { 0 });
    }

    const auto inputs = state.getChildWithName (State::IVT_State);
    EXPECT_EQ (inputs[ids::name].toString(), "Untitled");
    EXPECT_EQ (inputs[ids::collection].toString(), "Init");
    EXPECT_TRUE (inputs.hasProperty ("types9") && inputs.hasProperty ("timbres9"));
}

TEST (TarnexBrowserState, ASecondBrowserReopensThePanelAndSelectionsTheFirstLeft)
{
    BrowserRig rig;

    struct Case
    {
        const char* panel;
        std::function<void (Tarnex::Tarn_PatchBrowser&)> show;
        bool library, save, directories;
    };

    // State carries over from row to row through the manager, so the rows that must not show the
    // save panel hide it first. In the third row both panels were opened, and the reopened browser
    // shows the save panel and not the directory menu.
    const std::vector<Case> cases {
        { "save panel", [] (auto& b) { b.showSaveMenu(); }, true, true, false },
        { "directory menu", [] (auto& b) { b.hideSaveMenu(); b.showAddCollectionMenu(); }, true, false, true },
        { "directory menu over the save panel", [] (auto& b) { b.showSaveMenu(); b.showAddCollectionMenu(); }, true, true, false },
        { "library", [] (auto& b) { b.hideSaveMenu(); }, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panel);
        auto& first = rig.open();
        c.show (first);
        // Row 2 differs from the fresh state's row 0, so a second browser that started from
        // defaults would fail the comparison.
        first.guiState->setProperty (State::catLBState, juce::Array<juce::var> { 2 }, nullptr);
        first.savePanel.ivt.setProperty (ids::author, "Someone", nullptr);
        rig.browser.reset(); // the editor closes
        // `first` refers to a destroyed browser from here on, so the state is read from the
        // manager. It is copied before the second browser opens, so that a change made while
        // opening appears as a difference.
        const auto left = rig.manager().getGuiState()->createCopy();
        EXPECT_EQ (left.getChildWithName (State::IVT_State)[ids::author].toString(), "Someone");

        auto& second = rig.open();

        for (int i = 0; i < left.getNumProperties(); ++i)
        {
            const auto key = left.getPropertyName (i);
            const auto a = left[key], b = second.guiState->getProperty (key);
            // Converting an array directly to a string does not show its elements. JSON text does,
            // so row 2 against row 0 is seen as a mismatch.
            const auto text = [] (const juce::var& v) { return v.isArray() ? juce::JSON::toString (v, true) : v.toString(); };
            EXPECT_EQ (text (a), text (b)) << key.toString();
        }
        EXPECT_TRUE (second.guiState->getChildWithName (State::IVT_State).isEquivalentTo (left.getChildWithName (State::IVT_State)));
        // Compares the handles: the second browser must work on the manager's own state and not on
        // an equal copy.
        EXPECT_EQ (second.guiState, rig.manager().getGuiState());
        EXPECT_EQ (second.patchLibrary.isVisible(), c.library);
        EXPECT_EQ (second.savePanel.isVisible(), c.save);
        EXPECT_EQ (second.addCollectionMenu.isVisible(), c.directories);
        EXPECT_EQ (second.isSaveMenuVisible(), c.save);
        EXPECT_EQ (second.bottomBar.saveButton.isVisible(), c.save);
        // The random button belongs to plain browsing, so either of the other two panels hides it.
        EXPECT_EQ (second.bottomBar.randomButton.isVisible(), ! c.save && ! c.directories);
    }
}

TEST (TarnexBrowserState, TheThreePanelsFollowTheirTransitions)
{
    BrowserRig rig;
    auto& browser = rig.open();

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool save, directories;
        // Null where the directory menu is open, because neither the random nor the save button is
        // shown then.
        const char* shownButton;  // a control only this state's bottom bar shows
    };

    // The steps run in order on one browser. Closing the directory menu returns to wherever it was
    // opened from: the save panel in the fourth row, the library in the last.
    const std::vector<Step> steps {
        { "open", [] {}, false, false, "Random" },
        { "save", [&] { browser.showSaveMenu(); }, true, false, "Save" },
        { "add a folder from saving", [&] { browser.showAddCollectionMenu(); }, true, true, nullptr },
        { "close the folders", [&] { browser.closeAddCollectionMenu(); }, true, false, "Save" },
        { "browse", [&] { browser.hideSaveMenu(); }, false, false, "Random" },
        { "add a folder from browsing", [&] { browser.showAddCollectionMenu(); }, false, true, nullptr },
        { "close again", [&] { browser.closeAddCollectionMenu(); }, false, false, "Random" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.act();
        // The save flag stays set while the directory menu lies over the save panel, which is how
        // closing the menu can lead back to saving.
        EXPECT_EQ (browser.isSaveMenuVisible(), step.save);
        EXPECT_EQ ((bool) browser.guiState->getProperty (State::addCollectionVisible), step.directories);
        EXPECT_EQ (browser.addCollectionMenu.isVisible(), step.directories);
        EXPECT_EQ (browser.savePanel.isVisible(), step.save);
        EXPECT_TRUE (browser.bottomBar.closeButton.isVisible());

        // The casts give both list elements the same type, which the range loop needs. The
        // expected button is then picked out by its component name.
        for (auto* button : { (juce::Component*) &browser.bottomBar.randomButton, (juce::Component*) &browser.bottomBar.saveButton })
            EXPECT_EQ (button->isVisible(), step.shownButton != nullptr && button->getName() == step.shownButton) << button->getName();
    }
}

TEST (TarnexBrowserState, ThePartsTakeTheirPixelPlaces)
{
    BrowserRig rig;
    auto& browser = rig.open();
    browser.setBounds (0, 0, 1000, 700);

    // Inside the 10-pixel frame: 980 x 680, a top strip of 250, a bottom bar of 120, a list of 310.
    EXPECT_EQ (browser.patchLibrary.getBounds(), juce::Rectangle<int> (10, 260, 980, 310));
    EXPECT_EQ (browser.savePanel.getBounds(), browser.patchLibrary.getBounds());
    EXPECT_EQ (browser.addCollectionMenu.getBounds(), browser.patchLibrary.getBounds());
    // The bar starts where the list ends, 260 + 310 = 570, and its own end at 570 + 120 = 690
    // leaves the 10-pixel frame below it.
    EXPECT_EQ (browser.bottomBar.getBounds(), juce::Rectangle<int> (10, 570, 980, 120));
    EXPECT_EQ (browser.logo.getBounds(), juce::Rectangle<int> (70, 70, 200, 130));
    EXPECT_EQ (browser.macroSection.getBounds(), juce::Rectangle<int> (360, 30, 600, 210));

    browser.setBounds (0, 0, 2000, 1000);
    // The right edge is 1150 + 820 = 1970, which is 30 pixels in from the 2000-pixel width.
    EXPECT_EQ (browser.patchInfo.getBounds(), juce::Rectangle<int> (1150, 30, 820, 210));

    // Smaller than the frame on both sides: 10 - 2 * 10 would give -10, so the sizes have to stop
    // at 0.
    browser.setBounds (0, 0, 10, 10);
    EXPECT_EQ (browser.patchLibrary.getBounds(), juce::Rectangle<int> (10, 10, 0, 0)) << "no negative sizes";
}

TEST (TarnexBrowserState, FontScaleTakesOnlyWithTheBrowsersOwnLook)
{
    BrowserRig rig;
    auto& browser = rig.open();

    browser.setFontScale (1.3f);
    EXPECT_FLOAT_EQ (korvane::gui::fontScale, 1.3f);

    juce::LookAndFeel_V4 other;
    browser.setLookAndFeel (&other);
    browser.setFontScale (1.7f);
    EXPECT_FLOAT_EQ (korvane::gui::fontScale, 1.3f);
    // `other` is declared after the rig and so is destroyed before it, which means the browser
    // must let go of it first. The font scale is a global and would carry 1.3 into later tests if
    // it were not reset.
    browser.setLookAndFeel (nullptr);
    korvane::gui::fontScale = 1.0f;
}

TEST (TarnexBrowserState, TheImportSummaryCountsWhatWasAndWasNotImported)
{
    BrowserRig rig;
    auto& browser = rig.open();

    struct Case
    {
        int imported, invalid, duplicates;
        const char* title;
        const char* message;
    };

    // The title depends on the imported count alone. The lines about invalid and duplicate patches
    // appear once either count is above 0, and then both are listed, as in the last row with 0
    // invalid and 4 duplicates.
    const Case cases[] = {
        { 3, 1, 0, "SUCCESS", "Imported 3 patches.\n1 invalid patches found.\n0 duplicate patches found.\nInvalid and Duplicate patches have not been imported." },
        { 2, 0, 0, "SUCCESS", "Imported 2 patches.\n" },
        { 0, 0, 0, "WARNING", "No valid patches found.\n" },
        { 0, 0, 4, "WARNING", "No valid patches found.\n0 invalid patches found.\n4 duplicate patches found.\nInvalid and Duplicate patches have not been imported." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        browser.showImportAlert (c.imported, c.invalid, c.duplicates);
        ASSERT_EQ (rig.numAlerts(), 1);
        EXPECT_EQ (rig.newestAlert().getTitle(), c.title);
        EXPECT_EQ (rig.newestAlert().getMessage(), c.message);
        EXPECT_EQ (rig.newestAlert().button2.getButtonText(), "");
        EXPECT_EQ (&rig.newestAlert().getLookAndFeel(), static_cast<juce::LookAndFeel*> (&browser.lookAndFeel)) << "drawn as the browser";
        rig.press (0);
        // Closing the summary starts a rescan on another thread. It has to end before the next
        // row, or its alert would be counted there.
        EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! browser.patchLibrary.refreshTask.isThreadRunning() && rig.numAlerts() == 0; }, 5000))
            << "the rescan after the summary ends";
        rig.closeAlerts();
    }
}

TEST (TarnexBrowserState, InitPatchLoadsInitFromTheFirstRowOfEveryList)
{
    BrowserRig rig;
    auto& browser = rig.open();
    rig.load ("Warm Pad");
    // Gives the init patch a property to clear; without it the check for its absence would prove
    // nothing.
    browser.savePanel.ivt.setProperty (ids::alpha, 4, nullptr);

    browser.loadInitPatch();
    korvane::test::pumpMessagesUntil ([&] { return rig.manager().getCurrentPatchName() == "Init"; });

    EXPECT_EQ (rig.manager().getCurrentPatchName(), "Init");
    EXPECT_FALSE (browser.savePanel.ivt.hasProperty (ids::alpha));
    // Compared as text, because a missing property reads as an empty string here but would convert
    // to 0 as a number.
    EXPECT_EQ (browser.savePanel.ivt[ids::favourite].toString(), "0");

    for (auto* list : { &browser.patchLibrary.collectionList, &browser.patchLibrary.categoryList, &browser.patchLibrary.typesList,
                        &browser.patchLibrary.timbresList })
        EXPECT_TRUE (list->isRowSelected (0));
}

TEST (TarnexBrowserState, AuditionSoundsTheChosenNoteWhileHeldAndTheNoteOutlivesTheBrowser)
{
    BrowserRig rig;
    auto& browser = rig.open();
    auto& keyboard = rig.manager().getAuditionKeyboard();
    auto& bar = browser.bottomBar;

    bar.noteSlider.setValue (72, juce::sendNotificationSync);
    EXPECT_EQ (rig.manager().auditionNote, 72);

    bar.auditionButton.setState (juce::Button::buttonDown);
    EXPECT_TRUE (keyboard.isNoteOn (1, 72));

    bar.noteSlider.setValue (48, juce::sendNotificationSync);
    // The slider moves to 48 while 72 is sounding. The release must end 72, the note that was
    // started; ending the slider's current note would leave 72 on.
    bar.auditionButton.setState (juce::Button::buttonOver); // dragged off while held
    EXPECT_FALSE (keyboard.isNoteOn (1, 72)) << "the note that sounds ends, whatever the slider says now";
    EXPECT_FALSE (keyboard.isNoteOn (1, 48));

    bar.auditionButton.setState (juce::Button::buttonDown);
    EXPECT_TRUE (keyboard.isNoteOn (1, 48));
    bar.auditionButton.setState (juce::Button::buttonNormal);
    EXPECT_FALSE (keyboard.isNoteOn (1, 48));

    auto& reopened = rig.open();
    // The value 48 was set on the earlier browser's slider, so the new one must get it from state
    // kept outside the browser. It may arrive through the message loop, hence the wait.
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return reopened.bottomBar.noteSlider.getValue() == 48.0; }));
}

TEST (TarnexBrowserState, TheProgramChangeColumnTogglesAndADoubleClickCloses)
{
    BrowserRig rig;
    auto& browser = rig.open();
    rig.load ("Warm Pad");

    for (const auto shown : { true, false })
    {
        SCOPED_TRACE (shown);
        // Calls the button's handler directly, so no mouse event or message loop is involved.
        browser.bottomBar.progChangeButton.onClick();
        EXPECT_EQ (browser.patchLibrary.showProgramChange, shown);
        EXPECT_EQ ((bool) browser.guiState->getProperty (State::showProgChange), shown);
        // The fraction drops from a fifth to about a sixth while the extra column is shown.
        EXPECT_FLOAT_EQ (browser.patchLibrary.columnFraction, shown ? 0.1666f : 0.2f);
    }

    // Lets the queued messages run, so that the current patch can be selected again after the
    // column change.
    korvane::test::pumpMessagesFor (30);
    const auto row = browser.patchLibrary.patchList.getSelectedRow();
    ASSERT_GE (row, 0) << "the current patch is selected again";
    EXPECT_EQ (browser.patchLibrary.patchList.items.getChild (row).getType().toString(), "Warm Pad");

    // Without this the browser might already be hidden, and the wait below would succeed before
    // the double click had any effect.
    browser.setVisible (true);
    browser.patchLibrary.patchList.onDoubleClick();
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! browser.isVisible(); })) << "through the Close button";
}

} // namespace
} // namespace tarnex::test
