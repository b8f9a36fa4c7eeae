/*
 * Links the footer's tuning, tempo and reference tone controls with the instance's settings in
 * both directions. A user's change is written to the tree by a slider callback or by
 * referenceToneToggled; a change in the tree reaches the controls through
 * valueTreePropertyChanged. The constructor copies no stored values into the controls, so they
 * catch up when a property message arrives, such as those the editor replays on opening.
 */
#include "dunmoor/editor/PluginFooter.h"

#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/resources/ResourceLookup.h"

namespace Dunmoor::Components
{

PluginFooter::PluginFooter (juce::AudioProcessorValueTreeState& parameterState)
    : PluginFooterComponent (parameterState, true, Dunmoor::getResourceLookup())
{
    // With any other processor the cast yields null and the pointer stays null. The footer then
    // still works as a control, but nothing is stored, which is why each use checks it.
    if (auto* processor = dynamic_cast<DunmoorAudioProcessor*> (&parameterState.processor))
        perInstanceSettings = &processor->perInstanceSettings;

    if (perInstanceSettings != nullptr)
        perInstanceSettings->addListener (this);

    auto& tuning = getTuningSlider();
    auto& tempo = getTempoSlider();
    tuning.setRange (430.0, 450.0, 1.0);
    tuning.setDoubleClickReturnValue (true, defaultTuning);
    tuning.setTooltip ("Global Tuning (Hz)");
    tempo.setRange (30.0, 500.0, 1.0);
    tempo.setDoubleClickReturnValue (true, defaultTempo);
    tempo.setTooltip ("Tempo");
    getLearnButton().setTooltip ("Assign CC");
    getClearButton().setTooltip ("Clear CC");

    const auto writer = [this] (juce::Slider& slider, const juce::Identifier& key)
    {
        // The slider is captured by reference and refers to the control itself, so the callback
        // reads its value at the time of the change. The key is copied into the callback.
        return [this, &slider, key]
        {
            if (perInstanceSettings != nullptr)
                perInstanceSettings->setProperty (key, slider.getValue(), nullptr);
        };
    };
    tuning.onValueChange = writer (tuning, SettingsIds::referenceToneTuning);
    tempo.onValueChange = writer (tempo, SettingsIds::globalTempo);
}

PluginFooter::~PluginFooter()
{
    // The pointer refers to the processor's own tree object, not to a copy held here, so the
    // registration would outlast the footer if it were not removed.
    if (perInstanceSettings != nullptr)
        perInstanceSettings->removeListener (this);
}

void PluginFooter::referenceToneToggled (bool isOn)
{
    if (perInstanceSettings != nullptr)
        perInstanceSettings->setProperty (SettingsIds::referenceToneState, isOn, nullptr);
}

void PluginFooter::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    PluginFooterComponent::valueTreePropertyChanged (tree, property);

    if (perInstanceSettings == nullptr || tree != *perInstanceSettings)
        return;

    // The controls are set without notification, so the callbacks do not write the value back.
    // This matters where a slider rounds or clamps: a tempo of 127.6 shows as 128 and 600 as 500,
    // while the tree keeps what it was given.
    if (property == SettingsIds::referenceToneState)
        getReferenceToneButton().setToggleState (static_cast<bool> (tree.getProperty (property)), juce::dontSendNotification);
    else if (property == SettingsIds::referenceToneTuning)
        getTuningSlider().setValue (static_cast<double> (tree.getProperty (property)), juce::dontSendNotification);
    else if (property == SettingsIds::globalTempo)
        getTempoSlider().setValue (static_cast<double> (tree.getProperty (property)), juce::dontSendNotification);
}

} // namespace Dunmoor::Components
