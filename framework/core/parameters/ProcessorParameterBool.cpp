/*
 * Implements a switch that stores its state as 0 or 1, which is also its normalised value. A host
 * position goes through clamping and snapping in setValue, is stored, and is then reported to
 * valueChanged. Text conversion runs through two replaceable functions that the constructor fills
 * in when they are empty.
 */
#include "core/parameters/ProcessorParameterBool.h"

#include "core/parameters/DefaultValueTexts.h"

#include <cmath>

namespace korvane
{

namespace
{
    float clamp01 (float x)
    {
        // NaN needs its own test because its comparisons are all false, so jlimit would let it
        // through.
        return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
    }

    // Never destroyed, so a parameter may refer to it until the very end.
    const juce::NormalisableRange<float>& switchRange()
    {
        static const auto* const range = new juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f, 1.0f);
        return *range;
    }
}

ProcessorParameterBool::ProcessorParameterBool (const juce::String& parameterId,
                                                const juce::String& parameterName,
                                                bool defaultHostValue,
                                                const juce::String& parameterLabel,
                                                ValueToText toText,
                                                TextToValue fromText)
    : juce::RangedAudioParameter (juce::ParameterID { parameterId, 1 },
                                  parameterName,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (parameterLabel)),
      value (defaultHostValue ? 1.0f : 0.0f),
      defaultValue (defaultHostValue ? 1.0f : 0.0f),
      range (switchRange()),
      valueToText (std::move (toText)),
      textToValue (std::move (fromText))
{
    // Calling an empty function throws, so a default goes in here and getText needs no check. This
    // default ignores the length limit.
    if (valueToText == nullptr)
        valueToText = [] (bool v, int) { return boolValueToText (v); };

    if (textToValue == nullptr)
        textToValue = [] (const juce::String& text) { return boolValueForText (text); };
}

ProcessorParameterBool::~ProcessorParameterBool() = default;

float ProcessorParameterBool::getValue() const
{
    // No conversion is needed, since the range runs from 0 to 1.
    return value.load();
}

void ProcessorParameterBool::setValue (float normalisedValue)
{
    if (locked.load())
        return;

    // Snapping rounds to the nearer end: 0.3 becomes 0 and 0.5 becomes 1, the same threshold that
    // getText uses. The store comes before the call, so an override of valueChanged that reads
    // value finds the new state.
    const auto newValue = range.snapToLegalValue (range.convertFrom0to1 (clamp01 (normalisedValue)));
    value.store (newValue);
    valueChanged (newValue >= 0.5f);
}

float ProcessorParameterBool::getDefaultValue() const
{
    return defaultValue;
}

int ProcessorParameterBool::getNumSteps() const { return 2; }
bool ProcessorParameterBool::isDiscrete() const { return true; }
bool ProcessorParameterBool::isBoolean() const  { return true; }

juce::String ProcessorParameterBool::getText (float normalisedValue, int maximumLength) const
{
    return valueToText (normalisedValue >= 0.5f, maximumLength);
}

float ProcessorParameterBool::getValueForText (const juce::String& text) const
{
    return textToValue (text) ? 1.0f : 0.0f;
}

const juce::NormalisableRange<float>& ProcessorParameterBool::getNormalisableRange() const
{
    return range;
}

// Does nothing by default. An override runs on the thread that called setValue, even if the state
// is the same as before.
void ProcessorParameterBool::valueChanged (bool) {}

} // namespace korvane
