/*
 * Both parameterValueChanged and setValue store a value in the ramp, raise needsUpdate, then call
 * deliverChange; update makes the callback when a flag is up.
 */
#include "core/bindings/StaticParameter.h"

#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterInt.h"

#include <cmath>

namespace korvane
{

void StaticParameter::parameterValueChanged (int, float newValue)
{
    if (hostParameter == nullptr || isHostParameterLocked() || ! std::isfinite (newValue))
        return;

    float value = hostParameter->getNormalisableRange().convertFrom0to1 (newValue);

    // Halves round away from zero, so a converted 2.5 is stored as 3.
    if (isInteger)
        value = std::round (value);

    ramp.setTarget (value);
    // Raised before deliverChange, which may apply the change at once: update skips the callback
    // when neither flag is set.
    needsUpdate.store (true);
    deliverChange();
}

void StaticParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    Parameter::attachToValueTreeParameter (state, id);

    // While detached the pointer is null, so both casts give null and isInteger is false.
    isInteger = dynamic_cast<ProcessorParameterInt*> (hostParameter) != nullptr
             || dynamic_cast<ProcessorParameterBool*> (hostParameter) != nullptr;
}

void StaticParameter::setValue (float newValue)
{
    if (isInteger)
        newValue = std::round (newValue);

    ramp.jumpTo (newValue);
    needsUpdate.store (true);
    deliverChange();
}

void StaticParameter::update (float)
{
    if (hostParameter == nullptr)
        return;

    if (ramp.changed.load() || needsUpdate.load())
    {
        if (valueCallback)
            valueCallback (getNextValue());

        needsUpdate.store (false);
    }
}

} // namespace korvane
