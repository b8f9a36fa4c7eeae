#pragma once

#include "core/parameters/InPlaceFunction.h"
#include "core/parameters/ProcessorParameterBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace korvane
{

/** A whole-number host parameter from minimum to maximum, each integer one step. */
class ProcessorParameterInt : public juce::RangedAudioParameter, public ProcessorParameterBase
{
public:
    using ValueToText = InPlaceFunction<juce::String (int value, int maximumLength)>;
    using TextToValue = InPlaceFunction<int (const juce::String& text)>;

    ProcessorParameterInt (const juce::String& parameterId,
                           const juce::String& parameterName,
                           int minimum,
                           int maximum,
                           int defaultHostValue,
                           const juce::String& parameterLabel = {},
                           ValueToText toText = nullptr,
                           TextToValue fromText = nullptr);

    ~ProcessorParameterInt() override;

    float getValue() const override;
    void setValue (float normalisedValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    /** Called by setValue with the new value. */
    virtual void valueChanged (int newValue);

    /** One range per minimum and maximum, shared by every parameter of the process with those
        bounds: instances hold hundreds of whole-number parameters with a handful of bounds. */
    const juce::NormalisableRange<float>& range;

    std::atomic<float> value;   // host units
    float defaultValue;         // normalised
    ValueToText valueToText;
    TextToValue textToValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorParameterInt)
};

} // namespace korvane
