#pragma once

#include "support/TestProcessor.h"

#include <memory>
#include <utility>
#include <vector>

namespace korvane::test
{

/** A processor holding the given host parameters, for tests of parameter bindings. */
class BindingTestProcessor : public TestProcessor
{
public:
    explicit BindingTestProcessor (std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameterList)
        : TestProcessor (makeLayout (std::move (parameterList)))
    {
    }

    /** Sets a host parameter the way the host or the GUI does (normalised value). */
    void setNormalised (const juce::String& id, float normalisedValue)
    {
        state.getParameter (id)->setValueNotifyingHost (normalisedValue);
    }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameterList)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (parameterList.begin(), parameterList.end());
        return layout;
    }
};

/** A float host parameter from 0 to 10 (continuous unless an interval is given). */
inline std::unique_ptr<juce::RangedAudioParameter> makeFloatParameter (const juce::String& id, float defaultValue = 0.0f, float interval = 0.0f)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, id,
                                                        juce::NormalisableRange<float> (0.0f, 10.0f, interval),
                                                        defaultValue);
}

} // namespace korvane::test
