/*
 * Implements a float parameter that stores its value in the range's units and converts to and from
 * 0 to 1 at the host's calls. Both public constructors lead to one private constructor, which
 * records whether the range is owned or shared. Values are snapped on the way in and again on the
 * way out, so the host sees legal positions even if value was written directly.
 */
#include "core/parameters/ProcessorParameterFloat.h"

#include "core/parameters/DefaultValueTexts.h"

#include <cmath>
#include <limits>

namespace korvane
{

namespace
{
    float clamp01 (float x)
    {
        // NaN would pass through jlimit unchanged, so it is turned into 0, the start of the range.
        return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
    }
}

ProcessorParameterFloat::ProcessorParameterFloat (const juce::String& parameterId,
                                                  const juce::String& parameterName,
                                                  juce::NormalisableRange<float> normalisableRange,
                                                  float defaultHostValue,
                                                  const juce::String& parameterLabel,
                                                  juce::AudioProcessorParameter::Category parameterCategory,
                                                  ValueToText toText,
                                                  TextToValue fromText)
    : ProcessorParameterFloat (parameterId, parameterName, nullptr,
                               std::make_unique<const juce::NormalisableRange<float>> (std::move (normalisableRange)),
                               defaultHostValue, parameterLabel, parameterCategory, std::move (toText), std::move (fromText))
{
}

// The struct is a by-value argument, but its member is a reference, so the address taken here is
// that of the caller's range and stays valid after the constructor returns.
ProcessorParameterFloat::ProcessorParameterFloat (const juce::String& parameterId,
                                                  const juce::String& parameterName,
                                                  SharedRange sharedRange,
                                                  float defaultHostValue,
                                                  const juce::String& parameterLabel,
                                                  juce::AudioProcessorParameter::Category parameterCategory,
                                                  ValueToText toText,
                                                  TextToValue fromText)
    : ProcessorParameterFloat (parameterId, parameterName, &sharedRange.range, nullptr,
                               defaultHostValue, parameterLabel, parameterCategory, std::move (toText), std::move (fromText))
{
}

// One of shared and owned must be non-null. ownsRange has to stay declared before range, because
// members are initialised in declaration order and the choice of range reads it. The release hands
// the object to the reference, and the destructor deletes it.
ProcessorParameterFloat::ProcessorParameterFloat (const juce::String& parameterId,
                                                  const juce::String& parameterName,
                                                  const juce::NormalisableRange<float>* shared,
                                                  std::unique_ptr<const juce::NormalisableRange<float>> owned,
                                                  float defaultHostValue,
                                                  const juce::String& parameterLabel,
                                                  juce::AudioProcessorParameter::Category parameterCategory,
                                                  ValueToText toText,
                                                  TextToValue fromText)
    : juce::RangedAudioParameter (juce::ParameterID { parameterId, 1 },
                                  parameterName,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (parameterLabel)
                                                                                 .withCategory (parameterCategory)),
      value (defaultHostValue),
      defaultValue (defaultHostValue),
      ownsRange (owned != nullptr),
      range (ownsRange ? *owned.release() : *shared),
      valueToText (std::move (toText)),
      textToValue (std::move (fromText))
{
    if (valueToText == nullptr)
    {
        // The count is worked out once and captured by value. A lone int fits into
        // InPlaceFunction's storage, so this default allocates nothing.
        const auto decimals = decimalPlacesForInterval (range.interval);
        valueToText = [decimals] (float v, int maximumLength) { return floatValueToText (v, decimals, maximumLength); };
    }

    if (textToValue == nullptr)
        textToValue = [] (const juce::String& text) { return leadingFloatValue (text); };
}

ProcessorParameterFloat::~ProcessorParameterFloat()
{
    // A shared range belongs to the caller and must not be deleted here.
    if (ownsRange)
        delete &range;
}

float ProcessorParameterFloat::getValue() const
{
    // With a linear range of 0 to 10 in steps of 0.5, a stored 2.6 snaps to 2.5 and is reported as
    // 0.25.
    return range.convertTo0to1 (range.snapToLegalValue (value.load()));
}

void ProcessorParameterFloat::setValue (float normalisedValue)
{
    if (locked.load())
        return;

    // In that same range, 0.33 gives 3.3, which snaps to 3.5, so the host then reads back 0.35.
    // The value is stored before valueChanged runs, so an override can read it.
    const auto newValue = range.snapToLegalValue (range.convertFrom0to1 (clamp01 (normalisedValue)));
    value.store (newValue);
    valueChanged (newValue);
}

float ProcessorParameterFloat::getDefaultValue() const
{
    return range.convertTo0to1 (range.snapToLegalValue (defaultValue));
}

int ProcessorParameterFloat::getNumSteps() const
{
    // The interval is not reflected here: a range with only 21 legal values still reports the
    // largest int, in line with isDiscrete being false.
    return std::numeric_limits<int>::max();
}

bool ProcessorParameterFloat::isDiscrete() const { return false; }
bool ProcessorParameterFloat::isBoolean() const  { return false; }

juce::String ProcessorParameterFloat::getText (float normalisedValue, int maximumLength) const
{
    // Takes the same steps as setValue, so the text shows what that position would store, without
    // touching the current value.
    return valueToText (range.snapToLegalValue (range.convertFrom0to1 (clamp01 (normalisedValue))), maximumLength);
}

float ProcessorParameterFloat::getValueForText (const juce::String& text) const
{
    auto parsed = textToValue (text);

    // A typed "inf" or "nan" must not become a parameter value.
    if (! std::isfinite (parsed))
        parsed = 0.0f;

    // The parsed number is in the range's units. Snapping also limits it, so 99 typed into a range
    // of 0 to 10 gives 1, and the 0 used for a non-finite number moves to the nearest end when the
    // range excludes it.
    return range.convertTo0to1 (range.snapToLegalValue (parsed));
}

bool ProcessorParameterFloat::isAutomatable() const
{
    return automatable;
}

const juce::NormalisableRange<float>& ProcessorParameterFloat::getNormalisableRange() const
{
    return range;
}

// Does nothing by default, and setValue does not reach it while the parameter is locked.
void ProcessorParameterFloat::valueChanged (float) {}

} // namespace korvane
