#pragma once

#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"

namespace korvane
{

/** The two names of a cross-modulation sub-parameter, e.g. "Cutoff" and "LFO Rate". */
struct ModulatorParameterBase
{
    ModulatorParameterBase (const juce::String& modulator, const juce::String& parameter)
        : modulatorName (modulator), parameterName (parameter) {}

    juce::String modulatorName;
    juce::String parameterName;
};

// The host name of a modulator parameter is modulatorName + " " + parameterName.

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
};

} // namespace korvane
