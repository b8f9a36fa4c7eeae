#pragma once

#include "core/dsp/OnePoles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace Dunmoor::DSP
{

/** Keeps heap instances on 16-byte boundaries, so the scratch arrays suit vector loads. */
struct AlignedNew
{
    static void* operator new (std::size_t size)     { return ::operator new (size, std::align_val_t (16)); }
    static void operator delete (void* pointer) noexcept { ::operator delete (pointer, std::align_val_t (16)); }
};

/** A stereo modulated-delay chorus with four modes, run on interleaved stereo frames at twice
    the host rate. Every count is a number of frame pairs, which equals the number of host-rate
    samples; all time and frequency formulas take the host rate and include the factor two.

    Mix changes ramp over 100 ms. The history is a ring of 65536 frames addressed by a 16-bit
    write index that moves down, so older frames sit at higher indices.
*/
class Chorus
{
public:
    /** Two floats per frame, right then left. */
    struct Frame
    {
        float right = 0.0f;
        float left = 0.0f;
    };

    /** y = gain * x + a1 * y1 - a2 * y2, output y - 2 y1 + y2: a two-pole high-pass. */
    struct TwoPole
    {
        float y1 = 0.0f, y2 = 0.0f, a1 = 0.0f, a2 = 0.0f, gain = 1.0f;
    };

    /** Kept scaled: the state is the output over the coefficient. */
    using OnePole = korvane::dsp::OnePoleLowPass;

    static constexpr int historyLength = 65536;
    static constexpr int chunkPairs = 128;

    Chorus();
    virtual ~Chorus();

    /** Processes pairs frame pairs from in to out (both interleaved, 4 * pairs floats),
        splitting the call where a mix ramp ends. Returns whether the chorus is audible. */
    virtual int process (const float* in, float* out, int pairs) noexcept;
    virtual void processInChunks (const float* in, float* out, int pairs) noexcept;
    /** Empties the history; the write index restarts at 1. */
    virtual void clear() noexcept;
    /** Starts a 100 ms ramp from the current gains toward the mix (0 .. 100). */
    virtual void setMix (int percent) noexcept;
    /** Host rate: ramp length, filters, tap centre, and the depth and rate for the new rate. */
    virtual void setSampleRate (float newSampleRate) noexcept;
    virtual void setDepth (float milliseconds) noexcept = 0;
    virtual void setRate (float hz) noexcept;
    virtual void rampFinished() noexcept {}
    virtual void processChunk (const float* in, float* out, int pairs) noexcept = 0;
    virtual void resetTaps() noexcept = 0;
    /** Re-centres the taps and designs the filters from the mode's settings. */
    virtual void updateFilters() noexcept;

    /** The mode (1 .. 4) and its filter settings; updateFilters applies them. */
    void setModeSettings (int newMode, float inputHighPassFrequency, float lowPassFrequency,
                          float outputHighPassFrequency, float filteredTapWeight) noexcept;

    static void designHighPass (TwoPole& filter, float hz, float shape, float sampleRate) noexcept;

    int getMode() const noexcept               { return mode; }
    bool isActive() const noexcept             { return active != 0; }
    float getDryGain() const noexcept          { return dryGain; }
    float getBlendGain() const noexcept        { return blendGain; }
    float getTapGain() const noexcept          { return tapGain; }
    int getRampRemaining() const noexcept      { return rampRemaining; }
    int getRampLength() const noexcept         { return rampLength; }
    float getDepthFrames() const noexcept      { return depthFrames; }
    float getSampleRate() const noexcept       { return sampleRate; }
    float getLowPassCoefficient() const noexcept { return lowPassLeft.coefficient; }
    const TwoPole& getInputHighPass() const noexcept  { return inputHighPassLeft; }
    const TwoPole& getOutputHighPass() const noexcept { return outputHighPassLeft; }
    const Frame& getHistoryFrame (int index) const noexcept { return history[static_cast<std::size_t> (index & (historyLength - 1))]; }
    std::uint16_t getWriteIndex() const noexcept { return writeIndex; }
    static constexpr std::size_t getBufferBytes() noexcept { return historyLength * sizeof (Frame); }

protected:
    std::unique_ptr<Frame[]> history;
    std::uint16_t writeIndex = 1;
    float dryGain = 1.0f;
    float dryGainStep = 0.0f;
    int mode = 1;
    TwoPole outputHighPassRight, outputHighPassLeft, inputHighPassLeft, inputHighPassRight;
    OnePole lowPassLeft, lowPassRight;
    std::array<OnePole, 4> positionSmoothers {};
    float blendGain = 0.0f;
    float blendGainStep = 0.0f;
    float rate = 0.0f;
    float tapGain = 0.0f;
    float tapGainStep = 0.0f;
    float depthFrames = 1.0f;
    int mixPercent = 0;
    float sampleRate = 44100.0f;
    int active = 0;
    int rampRemaining = 0;
    int rampLength = 32;
    float rampStep = 1.0f / 32.0f;
    float filteredTapScale = 0.5f;
    float blendScale = 1.0f;
    float inputHighPassHz = 180.0f;
    float inputHighPassShape = 0.5f;
    float outputHighPassHz = 280.0f;
    float outputHighPassShape = 0.5f;
    float lowPassHz = 3000.0f;
    float centreDelayMs = 9.5f;

    // Where the running ramp heads, so that it ends exactly there.
    float dryGainTarget = 1.0f, blendGainTarget = 0.0f, tapGainTarget = 0.0f;

    // The last depth and rate asked for, re-applied when the rate changes.
    float depthMs = 0.0f, rateHz = 0.0f;
    bool hasDepth = false, hasRate = false;

private:
    Chorus (const Chorus&) = delete;
    Chorus& operator= (const Chorus&) = delete;
};

/** The chorus with its taps in unsigned 16.16 fixed point: the upper half of a position is
    the read index, the lower half the fraction. Taps 0 and 1 sweep as one anti-phase pair,
    taps 2 and 3 as a second pair 1.21 times as fast.
*/
class ChorusIntIndex : public Chorus, public AlignedNew
{
public:
    std::uint32_t getCentre() const noexcept     { return centre; }
    std::uint32_t getUpperBound() const noexcept { return upperBound; }
    std::uint32_t getLowerBound() const noexcept { return lowerBound; }
    std::uint32_t getTapPosition (int tap) const noexcept { return tapPosition[static_cast<std::size_t> (tap & 3)]; }
    std::int32_t getIncrement (int tap) const noexcept    { return increment[static_cast<std::size_t> (tap & 3)]; }

protected:
    std::uint32_t centre = 0;
    std::uint32_t upperBound = 0;
    std::uint32_t lowerBound = 0;
    std::array<std::uint32_t, 4> tapPosition {};
    std::array<std::int32_t, 4> increment {};
    alignas (16) std::array<std::array<float, 4>, 2 * chunkPairs> tapScratch {};
    alignas (16) std::array<std::array<float, 2>, 2 * chunkPairs> dryScratch {};
};

class ChorusIntReference : public ChorusIntIndex
{
public:
    int process (const float* in, float* out, int pairs) noexcept override;
    void setDepth (float milliseconds) noexcept override;
    void setRate (float hz) noexcept override;
    void processChunk (const float* in, float* out, int pairs) noexcept override;
    void resetTaps() noexcept override;

private:
    void updateIncrements() noexcept;
    void readTwoTaps (std::uint16_t startIndex, int pairs) noexcept;
    void readFourTaps (std::uint16_t startIndex, int pairs) noexcept;
    void readFourTapsSmoothed (std::uint16_t startIndex, int pairs) noexcept;
    void reversePairAtBound (int firstTap) noexcept;

    template <bool smoothed>
    void readTap (int tap, bool leftSlot, std::uint16_t startIndex, int frames, const float* gains) noexcept;
};

} // namespace Dunmoor::DSP
