#include "factory-patches/FactoryPatches.h"

#include <iostream>

namespace korvane::factory
{

juce::Result applyChanges (juce::AudioProcessorValueTreeState& state, const ParameterChanges& changes, ValueScale scale)
{
    for (const auto& [id, value] : changes)
    {
        auto* parameter = state.getParameter (id);

        if (parameter == nullptr)
            return juce::Result::fail ("no parameter " + id);

        parameter->setValueNotifyingHost (scale == ValueScale::plain ? parameter->convertTo0to1 (value) : value);
    }

    return juce::Result::ok();
}

void appendParameters (juce::AudioProcessorValueTreeState& state, juce::ValueTree& parameterData)
{
    const auto copy = state.copyState();

    for (const auto& param : copy)
        if (param.hasType ("PARAM"))
            parameterData.appendChild (param.createCopy(), nullptr);
}

int runFactoryTool (int argc, char** argv, const char* toolName,
                    const std::function<juce::Result (const juce::File& folder)>& writeAll)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << toolName << " <folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = writeAll (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (result.failed())
    {
        std::cerr << result.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}

} // namespace korvane::factory
