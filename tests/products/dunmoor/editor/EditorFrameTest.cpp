/*
 * Drives the widgets around the editor's panels and checks that a click, a slider move or a drop
 * ends in the right setting, and that a setting changed from outside ends in the right widget.
 * Values travel through two trees of the processor, the user settings and the per-instance
 * settings, and the undo manager records some changes and not others. Clicks are queued, so a test
 * pumps messages before it looks at the result; a property change reaches the widgets during the
 * call. Bounds inside the panel are in its own units, 2600 wide, whatever the scale of the window.
 */
#include "EditorFixture.h"

#include "gui/alerts/AlertComponent.h"
#include "gui/browser/PatchRow.h"
#include "gui/plugin/PluginSettingsDialogue.h"
#include "gui/plugin/PluginSettingsWindow.h"
#include "gui/shared/VisitChildren.h"

namespace
{
using namespace dunmoor_test;
namespace ids = Dunmoor::SettingsIds;

// Opens one editor on one processor for each test. The base fixture owns the processor, so the
// editor, a member of this class, is destroyed first; its deleter needs that, because it calls
// back into the processor.
class EditorFrame : public EditorFixture
{
protected:
    // The editor is opened from the processor member, so processor has to stay declared before
    // editor: members are initialised in the order of their declaration.
    EditorFrame() : processor (makeInstance()), editor (openEditor (processor)) {}

    Dunmoor::Panels::PluginPanel& panel() { return editor->getPluginPanel(); }
    Dunmoor::Components::PluginHeader& header() { return panel().getFrame().getHeader(); }
    Dunmoor::Components::PluginFooter& footer() { return panel().getFrame().getFooter(); }
    juce::UndoManager& undo() { return *processor.getValueTreeStateRef().undoManager; }

    DunmoorAudioProcessor& processor;
    EditorPtr editor;
};

// Needs the extended view as its starting state, hence the first ASSERT. At the default scale of
// 0.5 the extended view is 1396 / 2 = 698 high and the normal one 1172 / 2 = 586, so the height
// shows whether the window followed the setting.
TEST_F (EditorFrame, ExtendTwiceOrOnceAndUndoReturnsToTheFirstView)
{
    auto& extend = header().getExtendButton();
    ASSERT_TRUE ((bool) user (processor)[ids::extendedMode]);

    // triggerClick only posts the click; without the pump the setting would still hold its old
    // value.
    extend.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_FALSE ((bool) user (processor)[ids::extendedMode]);
    EXPECT_EQ (editor->getHeight(), 586);
    EXPECT_EQ (extend.getTooltip(), "Extend");
    EXPECT_FALSE (extend.getToggleState());

    extend.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE ((bool) user (processor)[ids::extendedMode]);
    EXPECT_EQ (editor->getHeight(), 698);

    // Leaves the normal view on, so that the undo button has a change to take back. The setting,
    // the height and the button's toggle state must all follow the undo.
    extend.triggerClick();
    korvane::test::pumpMessagesFor (20);
    ASSERT_EQ (editor->getHeight(), 586);
    footer().getUndoButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE ((bool) user (processor)[ids::extendedMode]);
    EXPECT_EQ (editor->getHeight(), 698);
    EXPECT_TRUE (extend.getToggleState());
}

// Works from whichever view is stored. If the setting starts true, the click makes it false and
// the tooltip reads Sequencer; if it starts false, it becomes true and the tooltip reads Keyboard.
TEST_F (EditorFrame, TheViewButtonTogglesTheKeyboardAndSequencerUndoably)
{
    auto& view = header().getViewButton();
    const auto before = (bool) processor.perInstanceSettings[ids::keySeqView];
    view.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_NE ((bool) processor.perInstanceSettings[ids::keySeqView], before);
    EXPECT_EQ (view.getToggleState(), ! before);
    EXPECT_EQ (view.getTooltip(), before ? "Sequencer" : "Keyboard");

    // Called on the manager itself and not through the footer's button, the undo runs at once and
    // needs no pump.
    undo().undo();
    EXPECT_EQ ((bool) processor.perInstanceSettings[ids::keySeqView], before);
    EXPECT_EQ (view.getToggleState(), before);
}

TEST_F (EditorFrame, TempoDoubleClickStoresTheDefaultAndAHostValueIsNotWrittenBack)
{
    auto& tempo = footer().getTempoSlider();
    // The synchronous notification makes the slider write the setting before setValue returns.
    tempo.setValue (200.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) processor.perInstanceSettings[ids::globalTempo], 200.0);

    tempo.mouseDoubleClick (korvane::test::makeMouseEvent (tempo, { 10.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, { 10.0f, 5.0f }, 2));
    EXPECT_DOUBLE_EQ (tempo.getValue(), 120.0);
    const auto stored = processor.perInstanceSettings[ids::globalTempo];
    // The type is checked as well as the number: the text "120" would convert to the same double
    // and pass the next line.
    EXPECT_TRUE (stored.isDouble());
    EXPECT_DOUBLE_EQ ((double) stored, 120.0);

    int writes = 0;
    // Wraps the slider's own callback, so a write is counted and still carried out. The 90 set
    // from outside must move the slider without running the callback, or the value would be
    // written straight back to where it came from.
    tempo.onValueChange = [&writes, previous = tempo.onValueChange] { ++writes; previous(); };
    processor.perInstanceSettings.setProperty (ids::globalTempo, 90.0, nullptr);
    EXPECT_DOUBLE_EQ (tempo.getValue(), 90.0);
    EXPECT_EQ (writes, 0);

    processor.perInstanceSettings.setProperty (ids::referenceToneTuning, 445.0, nullptr);
    EXPECT_DOUBLE_EQ (footer().getTuningSlider().getValue(), 445.0);
    processor.perInstanceSettings.setProperty (ids::referenceToneState, true, nullptr);
    EXPECT_TRUE (footer().getReferenceToneButton().getToggleState());
}

// The history is emptied first, so canUndo can be true at the end only if one of the writes in
// between was recorded.
TEST_F (EditorFrame, TheTuningAndReferenceToneWriteTheInstanceSettingsWithoutUndo)
{
    undo().clearUndoHistory();
    footer().getTuningSlider().setValue (432.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ ((double) processor.perInstanceSettings[ids::referenceToneTuning], 432.0);

    const auto wasOn = (bool) processor.perInstanceSettings[ids::referenceToneState];
    footer().getReferenceToneButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ ((bool) processor.perInstanceSettings[ids::referenceToneState], ! wasOn);
    EXPECT_FALSE (undo().canUndo());
    EXPECT_EQ (footer().getTempoSlider().getTooltip(), "Tempo");
    EXPECT_EQ (footer().getTuningSlider().getTooltip(), "Global Tuning (Hz)");
}

TEST_F (EditorFrame, TheHolderCarriesTheRealBrowser)
{
    // The holder takes 90 % of the content area, centred; the browser's bands follow its size.
    auto& browser = panel().getPatchBrowser();
    // The content area is 2600 x 1283, below a header 73 high. Nine tenths of it is 2340 x 1154
    // (1154.7 cut down), which leaves (2600 - 2340) / 2 = 130 at each side and (1283 - 1154) / 2 =
    // 64 above. The library ends at 230 + 807 = 1037, where the bottom bar starts, and 1037 + 117
    // fills the 1154.
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (130, 73 + 64, 2340, 1154));
    EXPECT_EQ (browser.getPatchLibrary().getBounds(), juce::Rectangle<int> (0, 230, 2340, 807));
    EXPECT_EQ (browser.getBottomBar().getBounds(), juce::Rectangle<int> (0, 1037, 2340, 117));

    // The header's buttons reach the browser's list.
    auto& list = browser.getPatchLibrary().getPatchList();
    ASSERT_GT (list.getNumRows(), 0);
    header().getNextButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_GE (list.getSelectedRow(), 0);

    // The selected row, and no other, offers its menu.
    for (int row = 0; row < list.getNumRows(); ++row)
    {
        // The list box keeps components only for the rows on or near the screen and gives null for
        // the others, which the cast passes over.
        if (auto* component = dynamic_cast<korvane::upb::PatchRow*> (list.getListBox().getComponentForRowNumber (row)))
        {
            EXPECT_EQ (component->menuButton.isVisible(), row == list.getSelectedRow()) << row;
        }
    }
}

// Opens the browser with the button and closes it through the setting, which shows that the
// overlay and the browser follow the setting and not the click itself.
TEST_F (EditorFrame, AnOpenBrowserDimsTheContentArea)
{
    auto& overlay = panel().getOverlay();
    EXPECT_FALSE (overlay.isVisible());
    header().getBrowseButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE ((bool) processor.perInstanceSettings[ids::isBrowserVisible]);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (panel().getPatchBrowser().isVisible());
    // Starts below the header and stops 1396 - 73 - 1283 = 40 units above the panel's lower edge,
    // so the header and the footer stay undimmed.
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 73, 2600, 1283));

    processor.perInstanceSettings.setProperty (ids::isBrowserVisible, false, nullptr);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (panel().getPatchBrowser().isVisible());
}

// The stored number picks the word: 2 gives Alt, 1 gives Right and 0 gives Ctrl. A number without
// a word of its own, here 7, falls back to Ctrl.
TEST_F (EditorFrame, TheMacroHelpFollowsTheModifierSetting)
{
    auto& alerts = panel().getAlertManager();
    struct Case { juce::var modifier; const char* word; };
    const Case cases[] { { 2, "Alt" }, { 0, "Ctrl" }, { 7, "Ctrl" }, { 1, "Right" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.word);
        user (processor).setProperty (ids::macroAmountAdjustmentModifier, c.modifier, nullptr);
        panel().showMacroHelperMessage();
        // The count is still one on the later rounds: repeated calls must not pile up messages.
        ASSERT_EQ (alerts.getNumAlerts(), 1);
        EXPECT_EQ (alerts.getAlert (0)->getTitle(), "MACRO");
        EXPECT_EQ (alerts.getAlert (0)->getMessage(), juce::String (c.word) + "-Click and drag to adjust macro amount");
        EXPECT_EQ (alerts.getAlert (0)->getBounds(), juce::Rectangle<int> (2028, 28, 520, 140));
    }

    // The message already on show has to run out first, or the count after the next call could not
    // tell a suppressed message from an old one.
    user (processor).setProperty (ids::showMacroHelperMessage, 0, nullptr);
    korvane::test::pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 0; }, 6000);
    panel().showMacroHelperMessage();
    EXPECT_EQ (alerts.getNumAlerts(), 0);
}

// Starts from the drop on a knob, where the test of the modifier setting calls the panel directly,
// and so covers the way from the knob to the alert.
TEST_F (EditorFrame, DroppingAMacroOnAKnobShowsTheHelp)
{
    Dunmoor::Components::Slider* knob = nullptr;
    // Searches the whole editor for the knob by name. If no slider has that name, knob stays null
    // and the ASSERT stops the test before it is dereferenced.
    korvane::gui::visitChildrenOfType<Dunmoor::Components::Slider> (editor.get(), [&] (Dunmoor::Components::Slider& s)
    {
        if (s.getName() == "NoiseLevel")
            knob = &s;
    });
    ASSERT_NE (knob, nullptr);
    ASSERT_TRUE (knob->macroMappingEnabled);

    user (processor).setProperty (ids::macroAmountAdjustmentModifier, 2, nullptr);
    knob->itemDropped ({ "macro1", nullptr, { 5, 5 } });
    auto& alerts = panel().getAlertManager();
    ASSERT_EQ (alerts.getNumAlerts(), 1);
    EXPECT_EQ (alerts.getAlert (0)->getMessage(), "Alt-Click and drag to adjust macro amount");
}

// The setting is an index from 0, so the time is index + 1 seconds, held between 1 and 5: 4 gives
// 5000 ms, 12 is cut to 5000 and -1 is raised to 1000. The handler has to take up the change while
// the editor is open.
TEST_F (EditorFrame, TipTimeoutFollowsItsSetting)
{
    const std::pair<int, int> cases[] { { 4, 5000 }, { 0, 1000 }, { 12, 5000 }, { -1, 1000 } };

    for (const auto& [index, ms] : cases)
    {
        user (processor).setProperty (ids::timeoutLength, index, nullptr);
        EXPECT_EQ (panel().getTooltipHandler().timeout, ms) << index;
    }
}

// The oscilloscope and the modulation section share one rectangle. The test follows the
// oscilloscope's visibility, which must match the setting at the start, after a click and after a
// change from outside, with nothing left to undo.
TEST_F (EditorFrame, TheOscilloscopeButtonSwapsTheModulationSection)
{
    auto& main = panel().getMainPanel();
    auto& scope = main.getSection (Dunmoor::Panels::MainPanel::oscilloscope);
    EXPECT_EQ (scope.getBounds(), main.getSection (Dunmoor::Panels::MainPanel::modulation).getBounds());
    const auto shown = (bool) processor.perInstanceSettings[ids::oscilloscopeVisible];
    EXPECT_EQ (scope.isVisible(), shown);

    undo().clearUndoHistory();
    main.getOscilloscopeButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ ((bool) processor.perInstanceSettings[ids::oscilloscopeVisible], ! shown);
    EXPECT_EQ (scope.isVisible(), ! shown);
    EXPECT_FALSE (undo().canUndo());

    processor.perInstanceSettings.setProperty (ids::oscilloscopeVisible, shown, nullptr);
    EXPECT_EQ (scope.isVisible(), shown);
}

// Starts from 0, so the 5 can only have come from the patch load. The wait covers a load that
// finishes by way of the message queue.
TEST_F (EditorFrame, EveryPatchLoadShowsAllMacroRings)
{
    processor.perInstanceSettings.setProperty (ids::coronasAreVisible, 0, nullptr);
    processor.patchManager.setSelectedPatch (processor.getDefaultPatchFile());
    korvane::test::pumpMessagesUntil ([&] { return (int) processor.perInstanceSettings[ids::coronasAreVisible] == 5; });
    EXPECT_EQ ((int) processor.perInstanceSettings[ids::coronasAreVisible], 5);
}

// A setting stores the index of the chosen option, not its text. Each key therefore needs a stored
// default from 0 to options.size() - 1, or it would point at no option.
TEST_F (EditorFrame, TheSettingsListAndItsDialogue)
{
    const auto list = Dunmoor::Components::PluginFrame::buildSettingsList();
    ASSERT_EQ (list.size(), 8u);

    for (const auto& setting : list)
    {
        SCOPED_TRACE (setting.key.toString());
        ASSERT_TRUE (user (processor).hasProperty (setting.key)) << "the processor keeps a default";
        const auto stored = (int) user (processor)[setting.key];
        EXPECT_TRUE (juce::isPositiveAndBelow (stored, setting.options.size()));
    }

    // Ties the list to the tooltip timeout: index 4 reads "5" here and gives 5000 ms in the
    // handler. Reordering the list breaks these two lines.
    EXPECT_EQ (list[3].key, ids::timeoutLength);
    EXPECT_EQ (list[3].options[4], "5");

    // A ValueTree is a handle to shared data, so the copy given to the dialogue still writes into
    // the processor's own user settings.
    korvane::gui::PluginSettingsDialogue dialogue (std::make_shared<juce::ValueTree> (user (processor)), list, processor);
    EXPECT_TRUE (dialogue.getTitleLabel().getText().endsWith (" - v" + processor.getProductVersion()));
    EXPECT_NE (processor.getProductVersion(), "0.0.0");

    // Choosing stores the index, and the open editor takes it up without a pump: index 5 gives the
    // browser a font scale of 1.5.
    dialogue.choose (ids::upbFontSize, 5);
    EXPECT_EQ ((int) user (processor)[ids::upbFontSize], 5);
    EXPECT_FLOAT_EQ (panel().getPatchBrowser().getFontScale(), 1.5f);
}

// A press while the window is open has to give back the same window and not a second one, which
// both the pointer and the count of top-level windows check.
TEST_F (EditorFrame, TheSettingsDialogueOpensOnce)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "needs a display";

    auto& frame = panel().getFrame();
    header().getSettingsButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    auto* window = frame.getSettingsWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Settings");
    auto* content = dynamic_cast<korvane::gui::PluginSettingsWindow*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getDeviceSettings(), nullptr); // no devices outside the standalone program

    header().getSettingsButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (frame.getSettingsWindow(), window);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 1);

    // Closed, the next press makes a new one.
    window->setVisible (false);
    // Hiding the window counts as closing it. This press may destroy the old window, so the checks
    // below ask the frame again and do not use the earlier pointer; a count of one shows that the
    // hidden window was not left behind.
    header().getSettingsButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    ASSERT_NE (frame.getSettingsWindow(), nullptr);
    EXPECT_TRUE (frame.getSettingsWindow()->isVisible());
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 1);
}

} // namespace

namespace
{
// Follows a program change all the way from a list row through its slot and an audio block to the
// loaded patch. Programs count from 0 both in the MIDI message and in the assignment, so the fifth
// slot is 4 in both.
TEST_F (EditorFrame, APatchDroppedOnSlot5LoadsOnProgramChange4ThroughTheProcessor)
{
    auto& browser = panel().getPatchBrowser();
    auto& list = browser.getPatchLibrary().getPatchList();
    // Two rows guarantee one that is not loaded: row 1 if row 0 holds the current patch, otherwise
    // row 0. With the loaded patch itself, the final check would pass without any load.
    ASSERT_GE (list.getNumRows(), 2);

    // The row not loaded now, as a drag from it carries it.
    const auto row = processor.patchManager.getCurrentPatchName() == list.getRow (0)[korvane::upb::ids::name].toString() ? 1 : 0;
    list.getListBox().selectRow (row);
    const auto entry = list.getDraggedEntries().front();
    browser.getPatchLibrary().getProgramChangeList().assignPatches (
        { { entry[korvane::upb::ids::name].toString(), entry[korvane::upb::ids::path].toString() } }, 4);

    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 4), 10);
    processor.processBlock (audio, midi);

    const auto wanted = entry[korvane::upb::ids::name].toString();
    // The program change arrives in the audio block, but the load may finish later on the message
    // thread, so the test pumps for up to 2 seconds.
    korvane::test::pumpMessagesUntil ([&] { return processor.patchManager.getCurrentPatchName() == wanted; }, 2000);
    EXPECT_EQ (processor.patchManager.getCurrentPatchName(), wanted);
    processor.releaseResources();
}
} // namespace
