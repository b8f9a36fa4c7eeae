/*
 * Declares a two-state host parameter that JUCE reads and writes through normalised floats. The
 * state is held in an atomic, while the range is a reference to one shared object, so a switch
 * carries no range of its own. Subclasses react to changes by overriding valueChanged.
 */
#pragma once

#include "core/parameters/InPlaceFunction.h"
#include "core/parameters/ProcessorParameterBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace korvane
{

/** An on/off host parameter; value and default are 0 or 1. */
class ProcessorParameterBool : public juce::RangedAudioParameter, public ProcessorParameterBase
{
public:
    using ValueToText = InPlaceFunction<juce::String (bool value, int maximumLength)>;
    using TextToValue = InPlaceFunction<bool (const juce::String& text)>;

    ProcessorParameterBool (const juce::String& parameterId,
                            const juce::String& parameterName,
                            bool defaultHostValue,
                            const juce::String& parameterLabel = {},
                            ValueToText toText = nullptr,
                            TextToValue fromText = nullptr);

    ~ProcessorParameterBool() override;

    float getValue() const override;
    void setValue (float normalisedValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    /** Called by setValue with the new state. */
    virtual void valueChanged (bool newValue);

    // Atomic because the host, the interface and the audio code may use it from different threads.
    // Writing it directly bypasses the lock, the snapping and valueChanged.
    std::atomic<float> value;
    float defaultValue;
    const juce::NormalisableRange<float>& range;   // 0 to 1 in one step, shared by every switch
    // Neither text function is empty once the constructor has finished, and getText and
    // getValueForText call them unchecked.
    ValueToText valueToText;
    TextToValue textToValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorParameterBool)
};

} // namespace korvane
