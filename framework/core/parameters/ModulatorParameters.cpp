/*
 * Builds float and int host parameters whose displayed name comes from two separate texts. Each
 * constructor gives the value handling, range and text functions to its parameter base and the two
 * names to ModulatorParameterBase. The base receives an empty name, so the name is available only
 * through getName, which the classes override to call hostName.
 */
#include "core/parameters/ModulatorParameters.h"

namespace korvane
{

juce::String ModulatorParameterBase::hostName (int maximumLength) const
{
    // The joined text is cut as a whole, so the modulator's part survives longest: "Cutoff" and
    // "LFO Rate" make 15 characters, and a limit of 6 leaves just "Cutoff". A limit of 0 gives an
    // empty text.
    return (modulatorName + " " + parameterName).substring (0, maximumLength);
}

// The range is moved down to the base, which keeps it on the heap for this parameter alone. The
// default is in the range's own units, not 0 to 1.
ModulatorParameterFloat::ModulatorParameterFloat (const juce::String& parameterId,
                                                  const juce::String& modulator,
                                                  const juce::String& parameter,
                                                  juce::NormalisableRange<float> normalisableRange,
                                                  float defaultHostValue,
                                                  const juce::String& parameterLabel,
                                                  juce::AudioProcessorParameter::Category parameterCategory,
                                                  ValueToText toText,
                                                  TextToValue fromText)
    : ProcessorParameterFloat (parameterId, {}, std::move (normalisableRange),
                               defaultHostValue, parameterLabel, parameterCategory, std::move (toText), std::move (fromText)),
      ModulatorParameterBase (modulator, parameter)
{
}

// Copying sharedRange copies only a reference, so the caller's range must outlive the parameter.
// This form saves a heap range for each parameter.
ModulatorParameterFloat::ModulatorParameterFloat (const juce::String& parameterId,
                                                  const juce::String& modulator,
                                                  const juce::String& parameter,
                                                  SharedRange sharedRange,
                                                  float defaultHostValue,
                                                  const juce::String& parameterLabel,
                                                  juce::AudioProcessorParameter::Category parameterCategory,
                                                  ValueToText toText,
                                                  TextToValue fromText)
    : ProcessorParameterFloat (parameterId, {}, sharedRange,
                               defaultHostValue, parameterLabel, parameterCategory, std::move (toText), std::move (fromText)),
      ModulatorParameterBase (modulator, parameter)
{
}

// The limits and the default are passed on as plain integers, and there is no category to choose
// here.
ModulatorParameterInt::ModulatorParameterInt (const juce::String& parameterId,
                                              const juce::String& modulator,
                                              const juce::String& parameter,
                                              int minimum,
                                              int maximum,
                                              int defaultHostValue,
                                              const juce::String& parameterLabel,
                                              ValueToText toText,
                                              TextToValue fromText)
    : ProcessorParameterInt (parameterId, {}, minimum, maximum, defaultHostValue,
                             parameterLabel, std::move (toText), std::move (fromText)),
      ModulatorParameterBase (modulator, parameter)
{
}

} // namespace korvane
