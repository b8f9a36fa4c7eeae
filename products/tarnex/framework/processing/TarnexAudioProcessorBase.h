#pragma once

#include "tarnex/framework/processing/AudioProcessorBase.h"

namespace Tarnex
{

/** The module base of Tarnex's processor and of every engine block: the processing base with
    a pointer to the voices' shared scratch memory (16 buffers of 8192 floats, owned by the
    processor). Stages override setScratchBuffer to take their buffers at fixed indices. The
    scratch memory is set on the message thread while audio is stopped.
*/
class Tarnex_AudioProcessorBase : public korvane::AudioProcessorBase
{
public:
    Tarnex_AudioProcessorBase (juce::AudioProcessorValueTreeState* state, float rate)
        : korvane::AudioProcessorBase (state, rate)
    {
    }

    ~Tarnex_AudioProcessorBase() override = default;

    virtual void setScratchBuffer (float* scratch) { scratchBuffer = scratch; }

    float* getScratchBuffer() const noexcept { return scratchBuffer; }

protected:
    float* scratchBuffer = nullptr;
};

} // namespace Tarnex
