#pragma once

#include "core/processing/AudioProcessorBase.h"

namespace Dunmoor::Processing
{

/** The processing base of Dunmoor's modules, with the per-voice performance values that the
    voice hands to its stages. Stages that react to a value override its setter.
*/
class AudioProcessorBase : public korvane::AudioProcessorBase
{
public:
    virtual void setVelocity (float newVelocity);
    virtual void setAftertouch (float newAftertouch);
    virtual void setControlWheel (float newControlWheel);

    float getVelocity() const noexcept     { return velocity; }
    float getAftertouch() const noexcept   { return aftertouch; }
    float getControlWheel() const noexcept { return controlWheel; }

protected:
    float velocity = 1.0f;
    float aftertouch = 0.0f;
    float controlWheel = 0.0f;
};

} // namespace Dunmoor::Processing
