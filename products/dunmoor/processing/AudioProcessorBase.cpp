/*
 * Stores the performance values that the getters return; an override that skips these leaves its
 * getter at the old value.
 */
#include "dunmoor/processing/AudioProcessorBase.h"

namespace Dunmoor::Processing
{

void AudioProcessorBase::setVelocity (float newVelocity)
{
    velocity = newVelocity;
}

void AudioProcessorBase::setAftertouch (float newAftertouch)
{
    aftertouch = newAftertouch;
}

void AudioProcessorBase::setControlWheel (float newControlWheel)
{
    controlWheel = newControlWheel;
}

} // namespace Dunmoor::Processing
