#pragma once

#include "gui/plugin/PluginFooterComponent.h"

namespace Dunmoor::Components
{

/** The framework footer bound to the instance's settings: the reference tone's switch and
    tuning and the tempo write "referenceToneState", "referenceToneTuning" and "globalTempo"
    (without undo) and follow them silently, so a value from the host or a restored state moves
    the control without being written back. Message thread. */
class PluginFooter : public korvane::gui::PluginFooterComponent
{
public:
    static constexpr double defaultTuning = 440.0;
    static constexpr double defaultTempo = 120.0;

    explicit PluginFooter (juce::AudioProcessorValueTreeState& parameterState);
    ~PluginFooter() override;

    void referenceToneToggled (bool isOn) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    juce::ValueTree* perInstanceSettings = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PluginFooter)
};

} // namespace Dunmoor::Components
