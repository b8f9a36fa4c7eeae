/*
 * Builds a parameter group and gives it ownership of a list of parameters, one addChild call each.
 */
#include "core/parameters/ProcessorParameterGroup.h"

namespace korvane
{

ProcessorParameterGroup::ProcessorParameterGroup (const juce::String& groupId,
                                                  const juce::String& groupName,
                                                  const juce::String& groupSeparator)
    : juce::AudioProcessorParameterGroup (groupId, groupName, groupSeparator)
{
}

void ProcessorParameterGroup::addChildren (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& parameters)
{
    // Moved-from pointers are null, so passing the same vector again adds nothing twice.
    for (auto& parameter : parameters)
        if (parameter != nullptr)
            addChild (std::move (parameter));
}

} // namespace korvane
