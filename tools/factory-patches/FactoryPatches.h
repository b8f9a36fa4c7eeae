#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>

namespace korvane::factory
{

/** How a recipe gives its values: as the host sees them (0..1) or in the parameter's own units. */
enum class ValueScale
{
    normalised,
    plain
};

/** A recipe's changes from the defaults, parameter ID to value. */
using ParameterChanges = std::map<juce::String, float>;

/** Sets each parameter as a host would, so choices and steps snap to what the parameter allows.
    Fails on the first ID the state does not know. */
juce::Result applyChanges (juce::AudioProcessorValueTreeState& state, const ParameterChanges& changes, ValueScale scale);

/** Appends a copy of every "PARAM" child of the state to the patch's parameter data. */
void appendParameters (juce::AudioProcessorValueTreeState& state, juce::ValueTree& parameterData);

/** The body of a tool's main(): checks the command line (one folder), starts JUCE, resolves the
    folder against the working directory and runs writeAll, reporting its failure.
    Returns the process's exit code. */
int runFactoryTool (int argc, char** argv, const char* toolName,
                    const std::function<juce::Result (const juce::File& folder)>& writeAll);

} // namespace korvane::factory
