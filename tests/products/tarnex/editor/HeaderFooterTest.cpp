/*
 * Works the header, the footer and the settings as a user would and checks what reaches the
 * processor data, the user state and the controller mappings. triggerClick() only posts the click,
 * so the message queue is pumped before its effect is read; property changes made on the message
 * thread are checked at once. The view switch, the learn button and the clearing of mappings share
 * the undo manager of the value tree state, which is why several tests count undo steps.
 */
#include "DesktopSupport.h"
#include "EditorRig.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "support/MouseEvents.h"
#include "tarnex/widgets/KVJuce_Slider.h"
#include "tarnex/midi/MidiCCManager.h"

#include <gtest/gtest.h>

using namespace Tarnex;
using tarnex::test::EditorRig;

TEST (TarnexHeader, ExtendThenUndoSwitchesTheViewBack)
{
    EditorRig rig;
    rig.openEditor();
    auto& undo = *rig.processor->getValueTreeState().undoManager;
    auto& extend = rig.container().getFrame().getHeader().getExtendButton();
    const auto height = rig.editor->getHeight();

    extend.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_FALSE ((bool) rig.data()["isExtended"]);
    // The tooltip names what the next click will do, not the present state, so the collapsed view
    // says "Extend".
    EXPECT_EQ (extend.getTooltip(), "Extend");
    EXPECT_LT (rig.editor->getHeight(), height);

    // No pump is needed here: undoing sets the property directly, and the button and the window
    // follow within the call.
    undo.undo();
    EXPECT_TRUE ((bool) rig.data()["isExtended"]);
    EXPECT_EQ (extend.getTooltip(), "Retract");
    EXPECT_NEAR (rig.editor->getHeight(), height, 1);
}

namespace
{
// Searches depth first and looks inside sliders too. The pointers are not owned and hold only
// while the editor is open.
std::vector<KVJuce_Slider*> slidersOf (juce::Component& parent)
{
    std::vector<KVJuce_Slider*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<KVJuce_Slider*> (child))
            found.push_back (slider);

        const auto below = slidersOf (*child);
        found.insert (found.end(), below.begin(), below.end());
    }

    return found;
}
} // namespace

TEST (TarnexHeader, PressingAModulatableKnobSelectsItAndTheMarkerShowsOnlyExtended)
{
    EditorRig rig;
    rig.openEditor();
    auto& header = rig.container().getFrame().getHeader();
    std::vector<KVJuce_Slider*> modulatable;

    // A knob qualifies if it has modulation and its name is the ID of a parameter. Two are needed
    // to see the selection move from one to the other.
    for (auto* slider : slidersOf (rig.panel().getMainSection()))
        if (slider->getHasModulation() && rig.processor->getValueTreeState().getParameter (slider->getName()) != nullptr)
            modulatable.push_back (slider);

    ASSERT_GE (modulatable.size(), 2u);
    auto& first = *modulatable[0];
    auto& second = *modulatable[1];

    rig.data().setProperty ("isExtended", false, nullptr);
    // The header is handed an event made for the knob, so no real mouse is involved. In the
    // collapsed view the knob is selected but shows no corners; extending brings them out without
    // a second press.
    header.mouseDown (korvane::test::makeMouseEvent (first, { 2.0f, 2.0f }));
    EXPECT_TRUE (first.isXModSelected());
    EXPECT_FALSE (first.showsFocusCorners());
    rig.data().setProperty ("isExtended", true, nullptr);
    EXPECT_TRUE (first.showsFocusCorners());

    header.mouseDown (korvane::test::makeMouseEvent (second, { 2.0f, 2.0f }));
    EXPECT_FALSE (first.isXModSelected());
    EXPECT_TRUE (second.isXModSelected());
    EXPECT_EQ (header.getSelectedSlider(), &second);

    // A press elsewhere leaves the selection alone.
    header.mouseDown (korvane::test::makeMouseEvent (rig.panel(), { 2.0f, 2.0f }));
    EXPECT_EQ (header.getSelectedSlider(), &second);
}

TEST (TarnexFooter, LearnShowsClearAndEachClickIsItsOwnUndoStep)
{
    EditorRig rig;
    rig.openEditor();
    auto& undo = *rig.processor->getValueTreeState().undoManager;
    auto& footer = rig.container().getFrame().getFooter();
    auto map = rig.processor->getControllerManager().getMappingTree();

    rig.container().getFrame().getHeader().getExtendButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    footer.getLearnButton().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE ((bool) map["learn"]);
    EXPECT_TRUE (footer.getClearButton().isVisible());

    // After the two clicks the view is collapsed and learn is on. One undo turns learn off and
    // leaves the view collapsed; if both clicks shared a step, isExtended would be true again.
    undo.undo(); // only the learn click
    EXPECT_FALSE ((bool) map["learn"]);
    EXPECT_FALSE (footer.getClearButton().isVisible());
    EXPECT_FALSE ((bool) rig.data()["isExtended"]);
}

TEST (TarnexFooter, ClearAsksFirstAndYesIsOneUndoStep)
{
    EditorRig rig;
    rig.openEditor();
    auto& undo = *rig.processor->getValueTreeState().undoManager;
    auto& footer = rig.container().getFrame().getFooter();
    auto map = rig.processor->getControllerManager().getMappingTree();
    juce::ValueTree mapping ("MAPPING");
    mapping.setProperty ("id", "VCFFreq", nullptr).setProperty ("cc", 20, nullptr);
    // The mapping is added without an undo manager and the history is then emptied, so the undo
    // further down can only take back the clearing.
    map.appendChild (mapping, nullptr);
    undo.clearUndoHistory();

    const auto answer = [&] (int button)
    {
        footer.getClearButton().triggerClick();
        // The alert is there only once the posted click has been handled, so the queue is pumped
        // before asking for it. A failed ASSERT leaves this lambda but not the test around it.
        korvane::test::pumpMessagesFor (30);
        auto* alert = rig.container().getAlertManager().getNewestAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getTitle(), "Clear MIDI CC Mappings");
        (button == 0 ? alert->button1 : alert->button2).triggerClick();
        korvane::test::pumpMessagesFor (30);
    };

    answer (1); // "Cancel"
    EXPECT_EQ (map.getNumChildren(), 1);

    answer (0); // "Yes"
    EXPECT_EQ (map.getNumChildren(), 0);
    // A single undo has to bring the mapping back.
    undo.undo();
    EXPECT_EQ (map.getNumChildren(), 1);
}

TEST (TarnexFooter, TheTempoSliderFollowsHostTempoWithoutWritingItBack)
{
    EditorRig rig;
    rig.openEditor();
    auto& tempo = rig.container().getFrame().getFooter().getTempoSlider();

    for (const auto hostTempo : { 127.5, 240.0 })
    {
        SCOPED_TRACE (hostTempo);
        rig.data().setProperty ("GlobalTempo", hostTempo, nullptr);
        korvane::test::pumpMessagesFor (20);
        EXPECT_EQ ((double) rig.data()["GlobalTempo"], hostTempo);
        // The slider shows whole numbers up to 200 while the data keeps the host's exact value:
        // 127.5 shows as 128 and 240 as 200, yet neither is written back.
        EXPECT_EQ (tempo.getValue(), juce::jlimit (0.0, 200.0, std::round (hostTempo)));
    }

    // From another thread the slider follows on the message thread.
    std::thread ([&] { rig.data().setProperty ("GlobalTempo", 90.0, nullptr); }).join();
    // join() guarantees that the property is already written, so the pump only has to deliver the
    // update to the slider.
    korvane::test::pumpMessagesFor (30);
    EXPECT_EQ (tempo.getValue(), 90.0);
    EXPECT_FALSE (tempo.isEnabled()); // the host's tempo rules in a plug-in
}

TEST (TarnexFooter, TuningIsStoredPerUserInWholeNumbers)
{
    EditorRig rig;
    rig.openEditor();
    auto& tuning = rig.container().getFrame().getFooter().getTuningSlider();

    tuning.setValue (441.6, juce::sendNotificationSync);
    // The slider rounds and limits before storing: 441.6 becomes 442, and 500 stops at 450. The
    // link also works the other way, as writing 435 to the user state moves the slider.
    EXPECT_EQ ((int) rig.user()["GlobalTuning"], 442);
    tuning.setValue (500.0, juce::sendNotificationSync);
    EXPECT_EQ ((int) rig.user()["GlobalTuning"], 450);

    rig.user().setProperty ("GlobalTuning", 435, nullptr);
    EXPECT_EQ (tuning.getValue(), 435.0);
}

TEST (TarnexSettings, FiveSettingsAndTheFontScaleAppliesAtOnce)
{
    EditorRig rig;
    rig.openEditor();
    const auto list = Tarn_PluginGuiContainer::buildSettingsList();
    ASSERT_EQ (list.size(), 5u);
    EXPECT_EQ (list[1].key.toString(), "upbFontSize");
    EXPECT_EQ (list[1].options[5], "150%");

    // The dialogue is built directly, without its window, so this test runs without a display.
    korvane::gui::PluginSettingsDialogue dialogue (rig.processor->getUserState(), list, *rig.processor, "1.0.1");
    EXPECT_TRUE (dialogue.getTitleLabel().getText().startsWith ("Tarnex ("));
    EXPECT_TRUE (dialogue.getTitleLabel().getText().endsWith (") - v1.0.1"));
    dialogue.getComboBox ("upbFontSize")->setSelectedItemIndex (5, juce::sendNotificationSync);
    // What is stored is the index of the option and not its percentage: index 5 is "150%", which
    // sets the font scale to 1.5.
    EXPECT_EQ ((int) rig.user()["upbFontSize"], 5);
    EXPECT_FLOAT_EQ (korvane::gui::fontScale, 1.5f);

    rig.user().setProperty ("TimeoutLength", 3, nullptr);
    // The timeout is also chosen by index: 3 stands for 4000, and the open editor takes it up
    // without being reopened.
    EXPECT_EQ (rig.editor->getTooltipHandler().timeout, 4000);

    // Every row writes its own key, whatever row was built last.
    for (const auto& setting : list)
    {
        SCOPED_TRACE (setting.key.toString().toStdString());
        const auto choice = setting.options.size() - 1;
        dialogue.getComboBox (setting.key)->setSelectedItemIndex (choice, juce::sendNotificationSync);
        EXPECT_EQ ((int) rig.user()[setting.key], choice);
    }
}

TEST (TarnexSettings, OpeningTwiceClosesAndAThirdTimeOpensAgain)
{
    // isShowing() is true only for a component in a window on the desktop, so without a display
    // the checks below could not pass.
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "needs a display";

    EditorRig rig;
    rig.openEditor();
    auto& container = rig.container();

    container.openSettings();
    ASSERT_NE (container.getSettingsWindow(), nullptr);
    EXPECT_TRUE (container.getSettingsWindow()->isShowing());
    container.openSettings();
    // Closing hides the window but keeps the object, so the pointer can still be followed here and
    // the third call shows it again.
    EXPECT_FALSE (container.getSettingsWindow()->isShowing());
    container.openSettings();
    EXPECT_TRUE (container.getSettingsWindow()->isShowing());
}
