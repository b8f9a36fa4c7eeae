#pragma once

#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"

namespace korvane
{

/** The two names of a cross-modulation sub-parameter, e.g. "Cutoff" and "LFO Rate".

    The host name, modulatorName + " " + parameterName, is joined whenever it is asked for
    (message or host thread; it allocates): an instance has hundreds of these parameters, and
    both parts are texts that many of them share, where a stored host name would be a text
    of its own for each.
*/
struct ModulatorParameterBase
{
    ModulatorParameterBase (const juce::String& modulator, const juce::String& parameter)
        : modulatorName (modulator), parameterName (parameter) {}

    /** The host name, cut to maximumLength characters. */
    juce::String hostName (int maximumLength) const;

    juce::String modulatorName;
    juce::String parameterName;
};

class ModulatorParameterFloat : public ProcessorParameterFloat, public ModulatorParameterBase
{
public:
    ModulatorParameterFloat (const juce::String& parameterId,
                             const juce::String& modulator,
                             const juce::String& parameter,
                             juce::NormalisableRange<float> normalisableRange,
                             float defaultHostValue,
                             const juce::String& parameterLabel = {},
                             juce::AudioProcessorParameter::Category parameterCategory = juce::AudioProcessorParameter::genericParameter,
                             ValueToText toText = nullptr,
                             TextToValue fromText = nullptr);

    ModulatorParameterFloat (const juce::String& parameterId,
                             const juce::String& modulator,
                             const juce::String& parameter,
                             SharedRange sharedRange,
                             float defaultHostValue,
                             const juce::String& parameterLabel = {},
                             juce::AudioProcessorParameter::Category parameterCategory = juce::AudioProcessorParameter::genericParameter,
                             ValueToText toText = nullptr,
                             TextToValue fromText = nullptr);

    juce::String getName (int maximumLength) const override { return hostName (maximumLength); }
};

class ModulatorParameterInt : public ProcessorParameterInt, public ModulatorParameterBase
{
public:
    ModulatorParameterInt (const juce::String& parameterId,
                           const juce::String& modulator,
                           const juce::String& parameter,
                           int minimum,
                           int maximum,
                           int defaultHostValue,
                           const juce::String& parameterLabel = {},
                           ValueToText toText = nullptr,
                           TextToValue fromText = nullptr);

    juce::String getName (int maximumLength) const override { return hostName (maximumLength); }
};

} // namespace korvane
