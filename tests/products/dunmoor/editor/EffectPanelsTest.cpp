/*
 * Exercises the delay, reverb and chorus sections of an open editor against the processor behind
 * them. A test acts on one side, by a click, a menu choice or a parameter change from the host,
 * and reads the result on the other. Clicks and parameter changes reach their listeners through
 * the message queue, so the tests pump messages before they read what depends on them. The padlock
 * cases tie three things together: the setting kept per instance, the overlay on the panel and the
 * lock flag on the parameters.
 */
#include "EditorFixture.h"

#include "dunmoor/editor/panels/EffectPanels.h"

#include "core/parameters/ProcessorParameterBase.h"

namespace
{
using namespace dunmoor_test;
namespace ids = Dunmoor::SettingsIds;
using E = Dunmoor::Panels::ExtendedPanel;

const juce::StringArray delayIds { "DelayState", "DelaySync", "DelayLink", "DelayCrossfeed",
                                   "DelayTimeLeft", "DelayTimeRight", "DelayFeedback", "DelayAmount" };

class EffectPanels : public EditorFixture
{
protected:
    EffectPanels() : processor (makeInstance()), editor (openEditor (processor)) {}

    // Casts to a reference, so a section of another type throws std::bad_cast and fails the test
    // at once instead of carrying on with a null pointer.
    template <typename Panel>
    Panel& section (E::Section s) { return dynamic_cast<Panel&> (editor->getPluginPanel().getExtendedPanel().getSection (s)); }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeStateRef().getParameter (id); }
    // getValue() is normalised to 0..1; this turns it into the parameter's own units, so it can be
    // compared with a slider value.
    float real (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    bool isLocked (const juce::String& id)
    {
        // A parameter without this base counts as unlocked.
        auto* lockable = dynamic_cast<korvane::ProcessorParameterBase*> (&parameter (id));
        return lockable != nullptr && lockable->locked.load();
    }

    // Declared before the editor because members are initialised in this order and the editor is
    // opened on the processor. The editor is also destroyed first, before the base fixture.
    DunmoorAudioProcessor& processor;
    EditorPtr editor;
};

TEST_F (EffectPanels, TheDelayPadlockKeepsItsEightParametersThroughAPatchLoad)
{
    auto& delay = section<Dunmoor::Panels::DelayPanel> (E::delay);

    // Odd values that no patch carries.
    std::map<juce::String, float> before;
    for (const auto& id : delayIds)
    {
        parameter (id).setValueNotifyingHost (0.37f);
        // Stores what the parameter reports, not 0.37, so one that snaps to a step is later
        // compared with its snapped value.
        before[id] = parameter (id).getValue();
    }

    delay.getPadlock().triggerClick();
    // triggerClick() posts the click as a message, so nothing has happened until the queue runs.
    korvane::test::pumpMessagesFor (20);
    ASSERT_TRUE ((bool) processor.perInstanceSettings[ids::delayLock]);
    EXPECT_TRUE (delay.getLockOverlay().isVisible());
    for (const auto& id : delayIds)
        EXPECT_TRUE (isLocked (id)) << id;

    processor.patchManager.setSelectedPatch (processor.getDefaultPatchFile());
    korvane::test::pumpMessagesFor (100);
    for (const auto& id : delayIds)
    {
        SCOPED_TRACE (id);
        EXPECT_FLOAT_EQ (parameter (id).getValue(), before[id]);
    }

    delay.getPadlock().triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_FALSE (delay.getLockOverlay().isVisible());
    for (const auto& id : delayIds)
        EXPECT_FALSE (isLocked (id)) << id;
}

TEST_F (EffectPanels, TheLinkMovesBothTimesOnlyWhileOn)
{
    auto& delay = section<Dunmoor::Panels::DelayPanel> (E::delay);
    parameter ("DelaySync").setValueNotifyingHost (0.0f);

    for (const auto linked : { true, false })
    {
        SCOPED_TRACE (linked ? "linked" : "apart");
        parameter ("DelayLink").setValueNotifyingHost (linked ? 1.0f : 0.0f); // from the host
        korvane::test::pumpMessagesFor (20);
        EXPECT_EQ (delay.isLinked(), linked);

        // Set after the link is switched, so both passes start from the same right time and any
        // later change comes from moving the left knob.
        parameter ("DelayTimeRight").setValueNotifyingHost (0.2f);
        korvane::test::pumpMessagesFor (20);
        const auto rightBefore = real ("DelayTimeRight");
        auto& left = delay.getTimeLeft();
        // A point 70% along the slider's range in its own units: a range of 10 to 110 would give
        // 80.
        const auto target = left.getMinimum() + 0.7 * (left.getMaximum() - left.getMinimum());
        left.setValue (target, juce::sendNotificationSync);
        korvane::test::pumpMessagesFor (20);

        // The tolerance is relative, a thousandth of the target, so it suits whatever units the
        // range has.
        EXPECT_NEAR (real ("DelayTimeLeft"), target, 1.0e-3 * target);
        const auto expectedRight = linked ? (float) target : rightBefore;
        EXPECT_NEAR (real ("DelayTimeRight"), expectedRight, 1.0e-3 * std::abs (expectedRight));
        // The knobs are named after their parameters; linking must move values without binding
        // either knob to the other side.
        EXPECT_EQ (left.getName(), "DelayTimeLeft");
        EXPECT_EQ (delay.getTimeRight().getName(), "DelayTimeRight");
    }
}

TEST_F (EffectPanels, ChoosingAReverbPresetLoadsIt)
{
    auto& reverb = section<Dunmoor::Panels::ReverbPanel> (E::reverb);
    auto& presets = reverb.getPresetDisplay();
    EXPECT_EQ ((int) presets.getValue(), processor.getReverbStage().getPresetIndex());

    const auto menu = presets.createMenu();
    juce::StringArray names;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        names.add (it.getItem().text);
    ASSERT_TRUE (names.contains ("3 (Medium)"));

    // Item ids start at 1, since a popup menu returns 0 when dismissed. A name at position 2 is
    // therefore chosen with id 3 and has to end as preset index 2.
    presets.menuItemChosen (names.indexOf ("3 (Medium)") + 1);
    korvane::test::pumpMessagesUntil ([&] { return processor.getReverbStage().getPresetIndex() == 2; });
    EXPECT_EQ (processor.getReverbStage().getPresetIndex(), 2);
}

TEST_F (EffectPanels, AStoredChorusLockShowsTheOverlayAndLocksOnOpening)
{
    // The first editor goes before the setting is written, so the lock has to come from the new
    // editor reading the stored value, not from reacting to a change.
    editor.reset();
    processor.perInstanceSettings.setProperty (ids::chorusLock, 1, nullptr);
    editor = openEditor (processor);
    auto& chorus = section<Dunmoor::Panels::ChorusPanel> (E::chorus);
    EXPECT_TRUE (chorus.getPadlock().getToggleState());
    EXPECT_TRUE (chorus.getLockOverlay().isVisible());
    for (const auto* id : { "ChorusState", "ChorusDepth", "ChorusMode", "ChorusRate", "ChorusMix" })
        EXPECT_TRUE (isLocked (id)) << id;

    // Switching the effect off changes nothing else on its panel.
    parameter ("ChorusState").setValueNotifyingHost (0.0f);
    EXPECT_TRUE (chorus.getLockOverlay().isVisible());
}

} // namespace
