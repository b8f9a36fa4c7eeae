#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace korvane
{

class ProcessorParameterGroup : public juce::AudioProcessorParameterGroup
{
public:
    ProcessorParameterGroup (const juce::String& groupId, const juce::String& groupName, const juce::String& groupSeparator);

    /** Moves every parameter of the vector into the group, in order; the vector keeps empty
        pointers. Empty entries are skipped. */
    void addChildren (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& parameters);
};

} // namespace korvane
