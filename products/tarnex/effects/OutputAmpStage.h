#pragma once

#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Tarnex
{

/** The master volume: a cross-modulated linear gain that the processor applies to the whole
    block after the effects, ramping from the last block's gain to the current one.

    Both gains start at 0, so the first delivered value fades the output in over one block.
    Built on the message thread; everything else runs on the audio thread and allocates
    nothing.
*/
class KV_OutputAmpStage final : public Tarnex_XModdedProcessor
{
public:
    KV_OutputAmpStage (juce::AudioProcessorValueTreeState& state, float sampleRate, korvane::ohm::mppi::TimeUnit& unit);
    ~KV_OutputAmpStage() override;

    /** Drains the queues, multiplies samples 0..numSamples-1 of every channel by the ramp
        from the previous gain to the current one, and makes the current gain the previous. */
    void process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    float getCurrentGain() const noexcept  { return currentGain; }
    float getPreviousGain() const noexcept { return previousGain; }

private:
    Tarn_XModParameter outputAmp;
    float currentGain = 0.0f;
    float previousGain = 0.0f;
};

} // namespace Tarnex
