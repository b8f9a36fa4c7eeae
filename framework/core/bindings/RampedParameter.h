#pragma once

#include "core/bindings/Parameter.h"

#include <atomic>

namespace korvane
{

/** A binding that glides to each new host value over a short linear ramp (0.1 ms).

    A host change only stores the new target; the owner's updateParameters, or a stage calling
    getNextValue per sample, advances the ramp.
*/
class RampedParameter : public Parameter
{
public:
    /** Normalised offset added to the host value before conversion (macro modulation).
        Written by the audio thread, read wherever a host change arrives. */
    std::atomic<float> macroOffset { 0.0f };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;
    void update (float numSamples) override;

protected:
    /** Stores the target for a normalised host value plus the macro offset; false when the
        change must be ignored (locked host parameter, or a value that is not a number). */
    bool storeHostValue (float normalisedValue);
};

} // namespace korvane
