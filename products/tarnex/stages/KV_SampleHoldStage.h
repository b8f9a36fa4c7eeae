#pragma once

#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <limits>

namespace Tarnex
{

/** The voice's sample-and-hold: at every cycle start of the control LFO it holds the first
    sample of the sub-block's coloured noise (scratch buffer 8), conditioned into scratch buffer
    9, until the next cycle start. Until the voice first arms the input it holds a constant 0.5.
    Audio thread; nothing allocates. */
class SampleHoldStage final
{
public:
    virtual ~SampleHoldStage() = default;

    static constexpr int bufferSize = 8192;
    static constexpr int noiseBufferIndex = 8;
    static constexpr int inputBufferIndex = 9;

    void setSampleRate (float rate) noexcept;
    void setScratchBuffer (float* base) noexcept;
    void rearmInput() noexcept;

    /** n samples at the generator rate (at most 8192); returns the output. */
    float process (int n, bool trigger) noexcept;

    float getOutput() const noexcept { return output; }
    void reset() noexcept;

private:
    float sampleRate = 88200.0f;
    float inputGain = 1.0f;
    float inputOffset = 0.0f;
    float switchValue = 0.0f;
    float switchPosition = 1.0f;
    float lagTime = 0.0f;
    float held = 0.0f;
    float output = 0.0f;
    float lagCoefficient = -100.0f;
    float lagExponent = std::numeric_limits<float>::quiet_NaN();
    float lagFactor = 1.0f;
    const float* noise = nullptr;
    float* input = nullptr;
};

/** The module around the SampleHoldStage; it has no bindings of its own. */
class KV_SampleHoldStage final : public Tarnex_XModdedProcessor
{
public:
    KV_SampleHoldStage (juce::AudioProcessorValueTreeState* state, float rate, korvane::ohm::mppi::TimeUnit& unit)
        : Tarnex_XModdedProcessor (state, rate, unit)
    {
    }

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        stage.setSampleRate (rate);
    }

    void setScratchBuffer (float* scratch) override
    {
        Tarnex_XModdedProcessor::setScratchBuffer (scratch);
        stage.setScratchBuffer (scratch);
    }

    void rearmInput() noexcept                   { stage.rearmInput(); }
    float process (int n, bool trigger) noexcept { return stage.process (n, trigger); }
    float getOutput() const noexcept             { return stage.getOutput(); }
    void reset() noexcept                        { stage.reset(); }

private:
    SampleHoldStage stage;
};

} // namespace Tarnex
