#pragma once

#include "dunmoor/dsp/LFO.h"

#include <cstddef>

namespace Dunmoor::DSP
{

/** Up to sixteen voice LFOs run side by side: one lane per voice, four lanes per SSE2
    register (korvane::dsp::FloatLanes). The output smoothing makes each LFO one dependent
    chain per sample; sixteen interleaved chains take little longer than one.

    Each lane repeats LFO::render()'s arithmetic for a table waveform, operation for
    operation (fade-in, phase and hold counter, table read, smoothing), so the blocks are bit
    for bit the LFO's own.

    Use per run: begin(), addLane() with each LFO's LFO::getLaneState(), run(), then each
    voice takes its block (getOutput()) and its state (getState(), holdDue()) back.

    Fixed storage, no allocation; the thread that renders the voices.
*/
class LFOLanes final
{
public:
    static constexpr int maxLanes = 16;
    /** Samples per run. */
    static constexpr int capacity = 64;

    /** Starts a run of numSamples (1 to capacity); no lane is taken yet. */
    void begin (int numSamples) noexcept;

    /** Takes the next lane; -1 when all are taken. */
    int addLane (const LFO::LaneState& state) noexcept;

    void run() noexcept;

    LFO::LaneState getState (int lane) const noexcept;
    /** True when the lane's hold counter ran out during the run. */
    bool holdDue (int lane) const noexcept   { return holdsDue[lane] != 0.0f; }
    void getOutput (int lane, float* output) const noexcept;

    int getNumLanes() const noexcept   { return numLanes; }
    int getNumSamples() const noexcept { return numSamples; }

    /** Bytes of the sample blocks (not the lanes' state). */
    std::size_t getBufferBytes() const noexcept { return sizeof (blocks) + sizeof (rows); }

private:
    template <int numRegisters, bool fading>
    void runWith() noexcept;

    int numSamples = 0;
    int numLanes = 0;
    const float* tables[maxLanes] {};
    alignas (16) float phases[maxLanes] {};
    alignas (16) float fadePhases[maxLanes] {};
    alignas (16) float holdCounters[maxLanes] {};
    alignas (16) float outputs[maxLanes] {};
    alignas (16) float fadeSteps[maxLanes] {};
    alignas (16) float steps[maxLanes] {};
    alignas (16) float holdIntervals[maxLanes] {};
    alignas (16) float smoothings[maxLanes] {};
    alignas (16) float holdsDue[maxLanes] {};
    alignas (16) float blocks[capacity][maxLanes] {};
    alignas (16) float rows[maxLanes][capacity] {};   // the blocks, one row per lane
};

} // namespace Dunmoor::DSP
