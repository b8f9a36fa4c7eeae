#pragma once

#include "core/parameters/InPlaceFunction.h"
#include "core/parameters/ProcessorParameterBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace korvane
{

/** A continuous host parameter whose value is kept in the range's own units.

    Empty text functions are replaced by the defaults of DefaultValueTexts.h: the value with as
    many decimals as the range interval needs, and the text's leading number.
*/
class ProcessorParameterFloat : public juce::RangedAudioParameter, public ProcessorParameterBase
{
public:
    using ValueToText = InPlaceFunction<juce::String (float value, int maximumLength)>;
    using TextToValue = InPlaceFunction<float (const juce::String& text)>;

    ProcessorParameterFloat (const juce::String& parameterId,
                             const juce::String& parameterName,
                             juce::NormalisableRange<float> normalisableRange,
                             float defaultHostValue,
                             const juce::String& parameterLabel = {},
                             juce::AudioProcessorParameter::Category parameterCategory = juce::AudioProcessorParameter::genericParameter,
                             ValueToText toText = nullptr,
                             TextToValue fromText = nullptr);

    /** A range that many parameters use and that outlives them all (a process-wide constant):
        the parameter keeps a reference instead of its own copy. */
    struct SharedRange
    {
        const juce::NormalisableRange<float>& range;
    };

    ProcessorParameterFloat (const juce::String& parameterId,
                             const juce::String& parameterName,
                             SharedRange sharedRange,
                             float defaultHostValue,
                             const juce::String& parameterLabel = {},
                             juce::AudioProcessorParameter::Category parameterCategory = juce::AudioProcessorParameter::genericParameter,
                             ValueToText toText = nullptr,
                             TextToValue fromText = nullptr);

    ~ProcessorParameterFloat() override;

    float getValue() const override;
    void setValue (float normalisedValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    /** Called by setValue with the new value in host units. */
    virtual void valueChanged (float newValue);

private:
    ProcessorParameterFloat (const juce::String& parameterId, const juce::String& parameterName,
                             const juce::NormalisableRange<float>* shared,
                             std::unique_ptr<const juce::NormalisableRange<float>> owned,
                             float defaultHostValue, const juce::String& parameterLabel,
                             juce::AudioProcessorParameter::Category parameterCategory,
                             ValueToText toText, TextToValue fromText);

    // Hundreds of these per instance: the small members fill the room behind the two flags
    // of ProcessorParameterBase, before the first pointer.

public:
    std::atomic<float> value;
    float defaultValue;
    bool automatable = true;

private:
    bool ownsRange; // the range below was built for this parameter alone

public:
    const juce::NormalisableRange<float>& range;
    ValueToText valueToText;
    TextToValue textToValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorParameterFloat)
};

/** A float parameter holding a time; a type of its own so that time values can be told apart. */
class TimebaseProcessorParameterFloat : public ProcessorParameterFloat
{
public:
    using ProcessorParameterFloat::ProcessorParameterFloat;
};

} // namespace korvane
