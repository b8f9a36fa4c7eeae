#pragma once

#include "core/bindings/RampedParameter.h"

namespace korvane
{

/** A ramped binding that is processed only while it is queued.

    A change on the message thread queues the binding on its owner's change queue; while its
    ramp runs it re-queues itself on the ramp queue, so an idle binding costs the audio thread
    nothing.
*/
class RampedQueueableParameter : public RampedParameter
{
public:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;
    void update (float numSamples) override;
};

} // namespace korvane
