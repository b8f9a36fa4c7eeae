#pragma once

#include "core/dsp/Basic_LFO.h"

#include <cstdint>

namespace Dunmoor::DSP
{

class Wavetables;

/** The voice LFO: five shapes over 65,536-point tables (0 triangle, 1 sine, 2 falling ramp,
    3 unipolar pulse, 4 sample and hold taking a new pink-noise value every half cycle), a
    free or tempo-synced period, a cubic fade-in after each note-on and a one-pole smoothing
    of its output.

    The period can be shortened by velocity and aftertouch offsets along a logarithmic scale
    from 1/32 to 16, and is scaled by the voice's fixed variation factors.

    Audio thread only; nothing here allocates. The table set must outlive the LFO.
*/
class LFO final : public korvane::Basic_LFO
{
public:
    static constexpr float shortestPeriod = 1.0f / 32.0f;
    static constexpr float longestPeriod = 16.0f;

    explicit LFO (Wavetables& tables) noexcept;
    ~LFO() override;

    /** Stores the rate, recomputes the cycle and the fade, and takes the product's tables. */
    void setSampleRate (float newSampleRate) noexcept override;

    /** Period in seconds, or beats when synced; applies the rate offsets and the rate scale,
        then sets the delay again. */
    void setRate (float period) noexcept override;

    /** Fade-in time in seconds, or beats when synced; 0 (or less) fades in at once. */
    void setDelay (float time) noexcept override;

    float getNextSample() noexcept override;

    /** numSamples consecutive samples of getNextSample into the block, without a call each. */
    void render (float* block, int numSamples) noexcept;

    /** What render() reads and moves on, for lanes that run several LFOs side by side. */
    struct LaneState
    {
        float phase, fadePhase, holdCounter, output;   // moved on per sample
        float fadeStep, step, holdInterval, smoothing; // fixed for the block
        const float* table;                            // the waveform's table
    };

    /** The state for a lane; false (nothing to take) unless the waveform reads a table that
        exists (triangle, sine, ramp or pulse): sample and hold steps its source per sample.
        A deferred phase is caught up first. */
    bool getLaneState (LaneState& state) noexcept;

    /** Takes a lane's moved-on values back; holdDue: the hold counter ran out in the block. */
    void setLaneResult (const LaneState& state, bool holdDue) noexcept;

    /** Moves the phase on by numSamples samples without producing output, as a sleeping voice
        does to keep a free-running LFO in time; fade, hold count and smoothing stand still.
        The phase lands on exactly the value that numSamples single steps give, in a number
        of operations that grows with the float exponents crossed, not with numSamples. */
    void advancePhase (std::int64_t numSamples) noexcept;

    /** Counts numSamples samples for the phase without stepping it yet, as a sleeping voice
        does. The phase catches up, bit for bit, before the rate changes and before it is
        read, stepped or reset, so it is always where single steps would have put it. */
    void deferPhase (std::int64_t numSamples) noexcept { deferredSamples += numSamples; }

    void reset() noexcept override;
    void resetPhase() noexcept override;

    /** The phase that numSamples single steps of `step` (0 or more) leave from `phase`.
        Any phase kept this way (add the step, restart at 0 once the cycle is full) can sleep
        and catch up with it, bit for bit: the voice engines' free-running modulators alike. */
    static float phaseAfter (float phase, float step, std::int64_t numSamples) noexcept;

    /** Per-voice variation: the rate scale multiplies the cycle length, the delay scale the
        fade length. Both take effect at once. */
    void setScales (float newRateScale, float newDelayScale) noexcept;

    /** Rate offsets from velocity and aftertouch; positive values shorten the period. Both
        take effect at once. */
    void setRateOffsets (float velocityOffset, float aftertouchOffset) noexcept;

    void setOutputBlock (float* block) noexcept { outputBlock = block; }
    float* getOutputBlock() const noexcept      { return outputBlock; }

    float getRate() const noexcept        { return rate; }
    float getDelay() const noexcept       { return delay; }
    float getTempo() const noexcept       { return tempo; }
    bool isSynced() const noexcept        { return sync; }
    int getWaveform() const noexcept      { return waveform; }
    float getCycleLength() const noexcept { return cycleLength; }
    float getPhaseStep() const noexcept   { return phaseStep; }
    float getFadeLength() const noexcept  { return fadeLength; }
    float getPhase() const noexcept
    {
        return deferredSamples > 0 ? phaseAfter (phase, phaseStep > 0.0f ? phaseStep : 0.0f, deferredSamples) : phase;
    }
    float getFadePhase() const noexcept   { return fadePhase; }
    float getOutput() const noexcept      { return output; }
    float getRateScale() const noexcept   { return rateScale; }
    float getDelayScale() const noexcept  { return delayScale; }

private:
    /** The values one sample moves on. */
    struct Running
    {
        float phase, fadePhase, holdCounter, output;
    };

    float nextSample (Running& running) noexcept;
    /** The table waveforms 0 to 3 read (null for sample and hold or a table not built). */
    const float* tableForWaveform() const noexcept;

    void catchUpPhase() noexcept;

    static float phaseAfterStep (float phase, float step) noexcept;
    /** Steps taken at once (at most limit) while every step moves the phase by the same amount. */
    static std::int64_t steadyRun (float& phase, float step, std::int64_t limit) noexcept;
    /** Samples from 0 back to 0 for a step above 0 and below the full cycle (-1: never). */
    static std::int64_t cycleSteps (float step) noexcept;

    const float* triangleTable = nullptr;
    const float* rampTable = nullptr;
    float holdCounter = 0.0f;
    int holdInterval = tableSize / 2;
    float rateScale = 1.0f;
    float delayScale = 1.0f;
    float rateOffsetVelocity = 0.0f;
    float rateOffsetAftertouch = 0.0f;
    std::int64_t deferredSamples = 0;
};

} // namespace Dunmoor::DSP
