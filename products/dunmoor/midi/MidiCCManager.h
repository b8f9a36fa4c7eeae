#pragma once

#include "core/midi/MidiCCManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Dunmoor
{

/** Dunmoor's controller map: starts from the default layout when it is installed, then from
    the map kept in the properties file. In Logic, controllers that arrive before the
    synthesiser's first render are ignored. */
class MidiCCManager : public korvane::MidiCCManager
{
public:
    static constexpr const char* productName = "Dunmoor";

    /** hostType is the host the plug-in runs in; tests pass the one they need. */
    MidiCCManager (juce::AudioProcessorValueTreeState& parameterState, const juce::String& propertiesFilePath,
                   const juce::String& initialLearnParameter,
                   juce::PluginHostType::HostType hostType = juce::PluginHostType().type);

    void handleControllerMessage (int channel, int cc, int value) override;

    const juce::String defaultLayoutName { "Brellin Map" };

    /** Set by the synthesiser at its first render (audio thread). */
    std::atomic<bool> renderedOnce { false };

private:
    const juce::PluginHostType::HostType hostType;
};

} // namespace Dunmoor
