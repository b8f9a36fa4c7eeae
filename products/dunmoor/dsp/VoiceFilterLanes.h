#pragma once

#include "dunmoor/dsp/VoiceFilterSection.h"

#include <cstddef>

namespace Dunmoor::DSP
{

/** The per-sample part of up to sixteen voice low-pass filters, run side by side: one lane
    per voice, four lanes per SSE2 register (korvane::dsp::FloatLanes).

    A single filter is one long dependent chain per sample, so a voice leaves the core mostly
    waiting; sixteen chains interleaved fill that time. Each lane repeats the scalar
    arithmetic of VoiceFilterSection::filterSectionSample() and saturate(), operation for
    operation, so the output is bit for bit the one the filter stage computes on its own.

    Use per run: begin(), then for every voice addLane(), its input, its coefficients for
    every 8-sample sub-block (derived in order by the voice, as its stage would) and its
    states; then run(); then each voice takes its output and states back. Lanes hold one
    section or two in series (the 12 dB and the 24 dB slope); a run of both needs two objects.

    Fixed storage, no allocation; the thread that renders the voices.
*/
class VoiceFilterLanes final
{
public:
    static constexpr int maxLanes = 16;
    static constexpr int subBlockSize = 8;
    /** Samples per run. */
    static constexpr int capacity = 64;
    static constexpr int maxSubBlocks = capacity / subBlockSize;
    static constexpr int maxSections = 2;
    static constexpr int numOnePoles = 3;

    /** Starts a run of numSamples (1 to capacity) through numSections (1 or 2) sections per
        lane; no lane is taken yet. */
    void begin (int numSamples, int numSections) noexcept;

    /** Takes the next lane; -1 when all are taken. Its input follows with setInput(). */
    int addLane() noexcept;

    /** Copies the lane's numSamples input samples. */
    void setInput (int lane, const float* input) noexcept;

    /** The section's coefficients for one sub-block, as its updateCoefficients() left them. */
    void setCoefficients (int lane, int subBlock, int section, const VoiceFilterSection& filter) noexcept;

    void loadState (int lane, int section, const VoiceFilterSection& filter) noexcept;
    void storeState (int lane, int section, VoiceFilterSection& filter) const noexcept;

    /** Filters and saturates every lane; states that decayed to tiny values are flushed after
        each sub-block, as the filter stage does. */
    void run() noexcept;

    /** The lane's numSamples filtered samples. */
    void getOutput (int lane, float* output) const noexcept;

    int getNumLanes() const noexcept     { return numLanes; }
    int getNumSamples() const noexcept   { return numSamples; }
    int getNumSections() const noexcept  { return numSections; }
    int getNumSubBlocks() const noexcept { return (numSamples + subBlockSize - 1) / subBlockSize; }

    /** Bytes of the sample blocks (not the coefficients or the filter state). */
    std::size_t getBufferBytes() const noexcept { return sizeof (audio) + sizeof (rows); }

private:
    struct alignas (16) Coefficients
    {
        float G[maxLanes], alpha0[maxLanes], beta1[maxLanes], beta2[maxLanes];
        float k[maxLanes], inverseK[maxLanes], outputGain[maxLanes];
    };

    struct alignas (16) OnePoleState
    {
        float state[maxLanes], highPass[maxLanes], blend[maxLanes], lowPass[maxLanes];
    };

    void clearUnusedLanes() noexcept;
    template <int numRegisters, int sections>
    void runWith() noexcept;

    int numSamples = 0;
    int numSections = 1;
    int numLanes = 0;
    alignas (16) float audio[capacity][maxLanes] {};
    alignas (16) float rows[maxLanes][capacity] {};   // input and output, one row per lane
    Coefficients coefficients[maxSubBlocks][maxSections] {};
    OnePoleState states[maxSections][numOnePoles] {};
};

} // namespace Dunmoor::DSP
