#pragma once

#include "core/bindings/Parameter.h"

namespace korvane
{

/** A binding that delivers each host value in one step, rounded for integer and boolean host
    parameters. Macro offsets do not apply to it.
*/
class StaticParameter : public Parameter
{
public:
    /** Set on attaching when the host parameter holds whole numbers. */
    bool isInteger = false;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id) override;
    void update (float numSamples) override;

    /** Sets the value where no host change drives the binding (rounded when isInteger), with
        no ramp. The thread that processes the owner's bindings gets the callback before the
        call returns; any other thread queues the binding for the owner's next pass. */
    void setValue (float newValue);
};

} // namespace korvane
