/*
 * Adds queueing to the ramped binding: an accepted host change is passed on through deliverChange,
 * and update keeps the binding queued until its ramp ends.
 */
#include "core/bindings/RampedQueueableParameter.h"

namespace korvane
{

void RampedQueueableParameter::parameterValueChanged (int, float newValue)
{
    if (storeHostValue (newValue))
        deliverChange();
}

void RampedQueueableParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    RampedParameter::attachToValueTreeParameter (state, id);

    // Re-attached after its owner set it up: deliver the new parameter's value.
    if (hostParameter != nullptr && hasQueueOwner())
    {
        queueChange();
        queued.store (true);
    }
}

void RampedQueueableParameter::update (float)
{
    if (hostParameter == nullptr)
        return;

    if (valueCallback)
        valueCallback (getNextValue());

    // ParameterQueue::drain releases a binding before delivering it, so a push from here waits for
    // the next drain.
    if (ramp.remaining > 0)
        queueRamp();
}

} // namespace korvane
