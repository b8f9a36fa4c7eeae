/*
 * Turns normalised host values into ramp targets in the parameter's own units and lets update step
 * the ramp towards them. A host change only stores the target here; the callback runs later, from
 * update.
 */
#include "core/bindings/RampedParameter.h"

#include <cmath>

namespace korvane
{

namespace
{
    constexpr float rampSeconds = 0.0001f;
    constexpr float referenceRampRate = 48000.0f;
}

void RampedParameter::parameterValueChanged (int, float newValue)
{
    storeHostValue (newValue);
}

bool RampedParameter::storeHostValue (float normalisedValue)
{
    if (hostParameter == nullptr || isHostParameterLocked() || ! std::isfinite (normalisedValue))
        return false;

    // The sum is clamped because an offset can carry it out of range: 0.75 plus 0.5 converts as
    // 1.0.
    const float offsetValue = juce::jlimit (0.0f, 1.0f, macroOffset.load() + normalisedValue);
    ramp.setTarget (hostParameter->getNormalisableRange().convertFrom0to1 (offsetValue));
    return true;
}

void RampedParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    Parameter::attachToValueTreeParameter (state, id);

    if (hostParameter == nullptr)
        return;

    // The length stays at the reference rate's 4 steps until the owner's next setSampleRate.
    ramp.rampTime = rampSeconds;
    ramp.setSampleRate (referenceRampRate);
}

void RampedParameter::update (float)
{
    if (hostParameter == nullptr || ! valueCallback)
        return;

    // An idle ramp makes no call.
    if (ramp.changed.load() || ramp.remaining > 0)
        valueCallback (getNextValue());
}

} // namespace korvane
