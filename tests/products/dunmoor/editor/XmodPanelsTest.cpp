/*
 * Drives the cross-modulation section of a live editor and checks what it does to the processor's
 * parameters. A test writes a destination id into the per-instance settings, or sets that off
 * through a knob; the panels then rebind to the sub-parameters named destination plus suffix, and
 * copy, paste and clear act on that group of fifteen. Messages have to be pumped between an action
 * and a check that depends on the message loop, above all around undo, where parameter changes
 * reach the state on a timer.
 */
#include "EditorFixture.h"

#include "dunmoor/editor/panels/XmodPanels.h"

#include "gui/alerts/AlertWithButtons.h"

namespace
{
using namespace dunmoor_test;
namespace ids = Dunmoor::SettingsIds;

const juce::StringArray suffixes { "LfoRetrigger", "LfoShape", "LfoDepth", "LfoRate", "LfoFadeIn", "LfoSnH", "LfoSmooth", "LfoResync",
                                   "EnvAmp", "EnvVelo", "EnvAttack", "EnvDecay", "EnvSusLvl", "EnvSusTime", "EnvRelease" };

class XmodPanels : public EditorFixture
{
protected:
    // The processor is bound first because the editor is opened on it. Pumping for a moment lets
    // messages queued by opening the editor run before a test begins.
    XmodPanels() : processor (makeInstance()), editor (openEditor (processor))
    {
        korvane::test::pumpMessagesFor (20);
    }

    Dunmoor::Panels::XmodPanel& xmod()
    {
        return dynamic_cast<Dunmoor::Panels::XmodPanel&> (
            editor->getPluginPanel().getExtendedPanel().getSection (Dunmoor::Panels::ExtendedPanel::xmod));
    }

    // The id must name an existing parameter, since the lookup result is dereferenced without a
    // check.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeStateRef().getParameter (id); }
    // Passes no undo manager, so choosing a destination adds no step to the history that the undo
    // test counts.
    void select (const juce::String& id) { processor.perInstanceSettings.setProperty (ids::selectedParamId, id, nullptr); }

    /** Moves every sub-parameter of a destination away from its default. */
    void scramble (const juce::String& destination, float value)
    {
        for (const auto& s : suffixes)
            parameter (destination + s).setValueNotifyingHost (value);
    }

    // Compares normalised values with a tolerance and stops at the first mismatch; an empty list
    // counts as all at default.
    bool allAtDefault (const juce::String& destination, const juce::StringArray& which)
    {
        for (const auto& s : which)
            if (! juce::approximatelyEqual (parameter (destination + s).getValue(), parameter (destination + s).getDefaultValue()))
                return false;
        return true;
    }

    DunmoorAudioProcessor& processor;
    EditorPtr editor;
};

TEST_F (XmodPanels, SelectingADestinationRebindsBothModulatorsAndNamesIt)
{
    // Starting a drag on the main panel's cutoff knob selects it.
    auto& filter = dynamic_cast<Dunmoor::Panels::FilterPanel&> (
        editor->getPluginPanel().getMainPanel().getSection (Dunmoor::Panels::MainPanel::filter));
    juce::Slider* cutoff = nullptr;
    for (auto* child : filter.getChildren())
        if (child->getName() == "FilterFrequency")
            cutoff = dynamic_cast<juce::Slider*> (child);
    ASSERT_NE (cutoff, nullptr);
    ASSERT_TRUE (cutoff->onDragStart);
    cutoff->onDragStart();
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (processor.perInstanceSettings[ids::selectedParamId].toString(), "FilterFrequency");

    auto& lfo = xmod().getLfoPanel();
    auto& envelope = xmod().getEnvelopePanel();
    // Controls are looked up by suffix alone, while their component names carry the full id, so
    // the name proves the rebinding: FilterFrequency plus LfoDepth.
    EXPECT_EQ (lfo.findSlider ("LfoDepth")->getName(), "FilterFrequencyLfoDepth");
    EXPECT_EQ (lfo.findSlider ("LfoResync")->getName(), "FilterFrequencyLfoResync");
    EXPECT_EQ (lfo.getShapeButton (3).getName(), "FilterFrequencyLfoShape");
    EXPECT_EQ (lfo.getRetrigger().getName(), "FilterFrequencyLfoRetrigger");
    EXPECT_EQ (envelope.findSlider ("EnvAmp")->getName(), "FilterFrequencyEnvAmp");
    EXPECT_EQ (envelope.findSlider ("EnvRelease")->getName(), "FilterFrequencyEnvRelease");
    EXPECT_EQ (xmod().getParamPanel().getDisplay().getNameLabel().getText(), parameter ("FilterFrequency").getName (50));
    EXPECT_EQ (xmod().getParamPanel().getClipboard().destination, &parameter ("FilterFrequency"));
    EXPECT_EQ (lfo.getDisplay().getPendingParameter(), &parameter ("FilterFrequencyLfoDepth"));
}

TEST_F (XmodPanels, WithXmodSyncOnTheTimeFadersStepThroughTheThirtySixBeatValues)
{
    parameter ("XmodSync").setValueNotifyingHost (1.0f);
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (Dunmoor::Panels::xmodTimeSteps.size(), 36u);
    EXPECT_FLOAT_EQ (Dunmoor::Panels::xmodTimeSteps[4], 1.0f / 92.0f);

    for (const auto* suffix : { "LfoRate", "LfoFadeIn", "EnvAttack", "EnvDecay", "EnvSusTime", "EnvRelease", "LfoDepth", "EnvSusLvl" })
    {
        SCOPED_TRACE (suffix);
        auto* slider = xmod().getLfoPanel().findSlider (suffix);
        if (slider == nullptr)
            slider = xmod().getEnvelopePanel().findSlider (suffix);
        ASSERT_NE (slider, nullptr);
        // Six of the eight suffixes are times; depth and sustain level serve as the counter-check
        // that their faders stay free of steps.
        const auto timed = juce::String (suffix) != "LfoDepth" && juce::String (suffix) != "EnvSusLvl";
        EXPECT_EQ (slider->getSnapping().isActive(), timed);
        if (timed)
        {
            EXPECT_EQ (slider->getSnapping().steps, Dunmoor::Panels::xmodTimeSteps);
        }
    }
}

TEST_F (XmodPanels, CopySelectPasteIsOneUndoStepAndPasteBeforeCopyDoesNothing)
{
    auto& panel = xmod().getParamPanel();
    auto& undo = *processor.getValueTreeStateRef().undoManager;

    select ("FilterFrequency");
    scramble ("FilterResonance", 0.0f);
    select ("FilterResonance");
    panel.paste();
    EXPECT_FLOAT_EQ (parameter ("FilterResonanceLfoDepth").getValue(), 0.0f) << "nothing was copied";

    scramble ("FilterFrequency", 0.7f);
    select ("FilterFrequency");
    panel.copy();
    ASSERT_TRUE (panel.getClipboard().hasContent);
    select ("FilterResonance");
    korvane::test::pumpMessagesFor (100); // the state records parameter changes on its timer
    // With the earlier changes already recorded, clearing here leaves the paste as the sole entry
    // that undo can find.
    undo.clearUndoHistory();
    panel.paste();
    for (const auto& s : suffixes)
        EXPECT_FLOAT_EQ (parameter ("FilterResonance" + s).getValue(), parameter ("FilterFrequency" + s).getValue()) << s;

    // The pasted values must reach the state before undo, and the pump after it lets the restored
    // values travel back to the parameters.
    korvane::test::pumpMessagesFor (100);
    undo.undo();
    korvane::test::pumpMessagesFor (100);
    for (const auto& s : suffixes)
        EXPECT_FLOAT_EQ (parameter ("FilterResonance" + s).getValue(), 0.0f) << s;
    // Fifteen parameters changed, so anything left to undo would mean that the paste was split
    // into several transactions.
    EXPECT_FALSE (undo.canUndo()) << "one step";
}

TEST_F (XmodPanels, TheClipboardRefusesADestinationWithoutAllItsSubParameters)
{
    auto& panel = xmod().getParamPanel();
    select ("FilterFrequency");
    auto* before = panel.getClipboard().destination;
    ASSERT_NE (before, nullptr);

    // A parameter that carries no cross-modulation.
    ASSERT_EQ (processor.getValueTreeStateRef().getParameter ("PolyphonyLfoDepth"), nullptr);
    select ("Polyphony");
    // The clipboard keeps its last valid destination, yet the copy that follows takes nothing from
    // it while Polyphony is selected.
    EXPECT_EQ (panel.getClipboard().destination, before);
    panel.copy();
    EXPECT_FALSE (panel.getClipboard().hasContent);
    panel.clear (false); // touches nothing of another destination
}

TEST_F (XmodPanels, ClearKeepsRetriggerAndSyncAndCtrlClearAsksFirst)
{
    auto& panel = xmod().getParamPanel();
    select ("FilterFrequency");
    scramble ("FilterFrequency", 0.7f);
    parameter ("XmodSync").setValueNotifyingHost (1.0f);
    const auto retrigger = parameter ("FilterFrequencyLfoRetrigger").getValue();

    panel.clear (false);
    auto cleared = suffixes;
    cleared.removeString ("LfoRetrigger");
    EXPECT_TRUE (allAtDefault ("FilterFrequency", cleared));
    EXPECT_FLOAT_EQ (parameter ("FilterFrequencyLfoRetrigger").getValue(), retrigger);
    EXPECT_FLOAT_EQ (parameter ("XmodSync").getValue(), 1.0f);

    auto& alerts = editor->getPluginPanel().getAlertManager();
    for (const auto* answer : { "No", "Yes" })
    {
        SCOPED_TRACE (answer);
        // Scrambled anew for each answer. FilterFrequency is still the selected destination, so a
        // reset here shows that clear (true) reaches beyond the selection.
        scramble ("FilterResonance", 0.7f);
        panel.clear (true);
        korvane::test::pumpMessagesFor (20);
        ASSERT_EQ (alerts.getNumAlerts(), 1);
        auto* alert = dynamic_cast<korvane::gui::AlertWithButtons*> (alerts.getAlert (0));
        ASSERT_NE (alert, nullptr);
        auto* button = alert->findButton (answer);
        ASSERT_NE (button, nullptr);
        // The click is delivered through the message queue, hence the wait until the alert is
        // gone.
        button->triggerClick();
        korvane::test::pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 0; });
        // The full suffix list is used, so after Yes the retrigger must be at its default as well,
        // unlike with the plain clear.
        EXPECT_EQ (allAtDefault ("FilterResonance", suffixes), juce::String (answer) == "Yes");
    }
}

} // namespace
