#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace korvane
{

/** What a processor calls on every global effect, once per sub-block and in chain order:
    the stage drains its own parameter queues, knows whether it is on, and works in place on
    samples [startSample, startSample + numSamples) of the buffer's channels. Audio thread;
    no stage allocates, locks or throws in process. */
class EffectStage
{
public:
    virtual ~EffectStage() = default;

    virtual void process (int startSample, int numSamples, juce::AudioBuffer<float>& buffer) noexcept = 0;
};

} // namespace korvane
