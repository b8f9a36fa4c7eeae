/*
 * A stereo chorus that stores high-passed input in a ring buffer, reads it back through sweeping
 * taps and mixes those with a dry signal carrying some low-passed input. A process call is split
 * where a mix ramp ends, then cut into chunks small enough for the scratch arrays. A chunk runs in
 * three passes: fill the history and dry scratch, read the taps into their scratch, then mix both
 * into the output. Tap bounds derive from the centre position, so a new sample rate must reset the
 * taps before depth and rate are applied again.
 */
#include "dunmoor/effects/Chorus.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float tiny = 1.0e-16f;

// On constant input the recursion settles, so y - 2 y1 + y2 cancels to zero; tiny then keeps the
// output off exact zero and out of the denormal range.
inline float highPass (Chorus::TwoPole& f, float x) noexcept
{
    const float y = f.gain * x + f.a1 * f.y1 - f.a2 * f.y2;
    const float h = y - 2.0f * f.y1 + f.y2 + tiny;
    f.y2 = f.y1;
    f.y1 = y;
    return h;
}

// A value far smaller than tiny is absorbed by the addition and comes out as zero, while one of
// audio size is unchanged. This needs strict float evaluation: a compiler allowed to reassociate
// could remove both lines.
inline void flush (float& value) noexcept
{
    value += tiny;
    value -= tiny;
}
} // namespace

//==============================================================================
Chorus::Chorus() : history (new Frame[static_cast<std::size_t> (historyLength + 4)])
{
}

Chorus::~Chorus() = default;

int Chorus::process (const float* in, float* out, int pairs) noexcept
{
    if (rampRemaining == 0)
    {
        processInChunks (in, out, pairs);
        return active;
    }

    // A block exactly as long as the ramp falls through to the code below, so the ramp is finished
    // in that same call.
    if (pairs < rampRemaining)
    {
        processInChunks (in, out, pairs);
        rampRemaining -= pairs;
        return active;
    }

    // With 100 pairs left and a block of 128, 100 pairs run on the ramp and 28 at the final gains,
    // starting 4 * 100 floats in (two frames of two channels per pair).
    const int first = rampRemaining;
    processInChunks (in, out, first);

    // The steps must be zero before the remainder runs, or the gains would drift past their
    // targets. Assigning the targets also drops the rounding error gathered by repeated addition.
    dryGainStep = blendGainStep = tapGainStep = 0.0f;
    dryGain = dryGainTarget;
    blendGain = blendGainTarget;
    tapGain = tapGainTarget;
    rampFinished();

    if (pairs > first)
        processInChunks (in + 4 * first, out + 4 * first, pairs - first);

    rampRemaining = 0;

    // A mix of zero turns the chorus inactive here rather than in setMix, so the fade-out is still
    // reported as audible until it has finished.
    if (mixPercent == 0)
    {
        active = 0;
        return 0;
    }

    return active;
}

// Splits 300 pairs into 128, 128 and 44; zero pairs do nothing.
void Chorus::processInChunks (const float* in, float* out, int pairs) noexcept
{
    int done = 0;

    for (; done + chunkPairs <= pairs; done += chunkPairs)
        processChunk (in + 4 * done, out + 4 * done, chunkPairs);

    if (done < pairs)
        processChunk (in + 4 * done, out + 4 * done, pairs - done);
}

// Filter states, gains and tap positions are left as they are.
void Chorus::clear() noexcept
{
    writeIndex = 1;
    std::fill (history.get(), history.get() + historyLength + 4, Frame {});
}

// Can be called during a ramp: the steps are worked out from the current gains over a full new
// ramp. A mix of 50 gives m = 0.5, so dry heads for 0.75, taps for 0.25 and blend for 0.25 *
// blendScale.
void Chorus::setMix (int percent) noexcept
{
    if (percent != 0)
        active = 1;

    mixPercent = percent;
    rampRemaining = rampLength;

    const float m = static_cast<float> (percent) * 0.01f;
    blendGainTarget = m * m * blendScale;
    dryGainTarget = 1.0f - 0.5f * m;
    tapGainTarget = 0.5f * m;

    blendGainStep = (blendGainTarget - blendGain) * rampStep;
    dryGainStep = (dryGainTarget - dryGain) * rampStep;
    tapGainStep = (tapGainTarget - tapGain) * rampStep;
}

void Chorus::setSampleRate (float newSampleRate) noexcept
{
    // Written as a negation so that NaN is rejected along with zero and negative rates.
    if (! (newSampleRate > 0.0f))
        return;

    sampleRate = newSampleRate;
    // 44100 Hz gives 4410 pairs. The minimum of 1 keeps the reciprocal below finite.
    rampLength = std::max (1, static_cast<int> (sampleRate * 0.1f));
    rampStep = 1.0f / static_cast<float> (rampLength);
    updateFilters();

    const auto smoothing = static_cast<float> (1.0 - std::exp (-2.0 * pi * 1.5 / static_cast<double> (sampleRate)));

    for (auto& smoother : positionSmoothers)
        smoother.coefficient = smoothing;

    // Bounds and increments were worked out for the old rate and centre.
    if (hasDepth)
        setDepth (depthMs);

    if (hasRate)
        setRate (rateHz);
}

// The factor two makes a full sweep, up and back, last 1 / hz seconds: increments are depthFrames
// * rate, and a cycle covers 4 * depthFrames at two frames per host sample.
void Chorus::setRate (float hz) noexcept
{
    rateHz = hz;
    hasRate = true;
    rate = 2.0f * hz / sampleRate;
}

// Only coefficients are rewritten, so the filters keep their running states, but the taps jump
// back to the centre.
void Chorus::updateFilters() noexcept
{
    resetTaps();

    designHighPass (inputHighPassLeft, inputHighPassHz, inputHighPassShape, sampleRate);
    designHighPass (inputHighPassRight, inputHighPassHz, inputHighPassShape, sampleRate);
    designHighPass (outputHighPassRight, outputHighPassHz, outputHighPassShape, sampleRate);
    designHighPass (outputHighPassLeft, outputHighPassHz, outputHighPassShape, sampleRate);

    const auto k = static_cast<float> (1.0 - std::exp (-2.0 * pi * static_cast<double> (lowPassHz) * 0.5 / static_cast<double> (sampleRate)));
    lowPassLeft.coefficient = k;
    lowPassRight.coefficient = k;
}

// The mode and tap weight are read directly by processChunk and so apply from the next chunk,
// while the three frequencies wait for updateFilters.
void Chorus::setModeSettings (int newMode, float inputHighPassFrequency, float lowPassFrequency,
                              float outputHighPassFrequency, float filteredTapWeight) noexcept
{
    mode = std::clamp (newMode, 1, 4);
    inputHighPassHz = inputHighPassFrequency;
    lowPassHz = lowPassFrequency;
    outputHighPassHz = outputHighPassFrequency;
    filteredTapScale = filteredTapWeight;
}

// Places a pole pair at angle 2 pi w and radius exp(-pi w / q), where w is in cycles per frame at
// twice fs. A positive hz and shape keep the radius below 1, hence stable; shape must not be zero.
void Chorus::designHighPass (TwoPole& filter, float hz, float shape, float fs) noexcept
{
    const double w = static_cast<double> (hz) * 0.5 / static_cast<double> (fs);
    const double q = static_cast<double> (shape);
    filter.a1 = static_cast<float> (2.0 * std::cos (2.0 * pi * w) * std::exp (-pi * w / q));
    filter.a2 = static_cast<float> (std::exp (-2.0 * pi * w / q));
    filter.gain = 1.0f;
}

//==============================================================================
int ChorusIntReference::process (const float* in, float* out, int pairs) noexcept
{
    for (auto* filter : { &inputHighPassLeft, &inputHighPassRight, &outputHighPassLeft, &outputHighPassRight })
    {
        flush (filter->y1);
        flush (filter->y2);
    }

    flush (lowPassLeft.state);
    flush (lowPassRight.state);

    return Chorus::process (in, out, pairs);
}

// At 9.5 ms and 44100 Hz, 837.9 frames truncate to 837, stored as 837 * 65536. The frame count
// must stay below 65536 to fit the upper half.
void ChorusIntReference::resetTaps() noexcept
{
    const auto frames = static_cast<std::uint32_t> (2.0 * static_cast<double> (centreDelayMs)
                                                    * static_cast<double> (sampleRate) / 1000.0);
    centre = frames * 65536u;
    tapPosition.fill (centre);
}

// Negative depths count as zero. 2 ms at 44100 Hz gives 176.4 frames either side of the centre;
// the subtraction is unsigned, so the depth must not exceed the centre delay.
void ChorusIntReference::setDepth (float milliseconds) noexcept
{
    depthMs = milliseconds;
    hasDepth = true;

    depthFrames = 2.0f * std::max (milliseconds, 0.0f) * sampleRate / 1000.0f;
    const auto d = static_cast<std::uint32_t> (depthFrames * 65536.0f);
    upperBound = centre + d;
    lowerBound = centre - d;
    updateIncrements();
}

void ChorusIntReference::setRate (float hz) noexcept
{
    Chorus::setRate (hz);
    updateIncrements();
}

// Must run after a change to either depthFrames or rate. With 176.4 frames at 1 Hz and 44100 Hz, a
// is 524, about 0.008 frames per frame.
void ChorusIntReference::updateIncrements() noexcept
{
    const auto a = static_cast<std::int32_t> (depthFrames * rate * 65536.0f);
    const auto b = static_cast<std::int32_t> (static_cast<double> (rate) * 1.21 * static_cast<double> (depthFrames) * 65536.0);

    // Each pair keeps its direction of travel.
    increment[0] = increment[0] >= 0 ? a : -a;
    increment[1] = -increment[0];
    increment[2] = increment[2] >= 0 ? b : -b;
    increment[3] = -increment[2];
}

// Testing the rising tap is enough: both taps start at the centre and move by opposite steps, so
// its partner is equally far below. The test comes once per chunk, so a tap can overshoot the
// bound slightly before turning.
void ChorusIntReference::reversePairAtBound (int firstTap) noexcept
{
    const auto first = static_cast<std::size_t> (firstTap);
    const auto rising = increment[first] > 0 ? first : first + 1;

    if (tapPosition[rising] > upperBound)
        std::swap (increment[first], increment[first + 1]);
}

template <bool smoothed>
void ChorusIntReference::readTap (int tap, bool leftSlot, std::uint16_t startIndex, int frames, const float* gains) noexcept
{
    const auto t = static_cast<std::size_t> (tap);
    const Frame* h = history.get();
    std::uint32_t position = tapPosition[t];
    // A negative increment becomes a large unsigned value, and the wrapping addition below still
    // moves the position down.
    const auto step = static_cast<std::uint32_t> (increment[t]);
    auto& smoother = positionSmoothers[t];
    const float d = smoother.coefficient;
    float smoothedPosition = smoother.state;   // a local: the scratch stores could alias the member

    for (int j = 0; j < frames; ++j)
    {
        std::uint32_t offset = position;

        // Only the read offset is smoothed, which rounds the corners of the sweep; the raw
        // position keeps moving linearly, so the reversal test is unaffected.
        if constexpr (smoothed)
        {
            const float output = d * smoothedPosition;
            offset = static_cast<std::uint32_t> (output + 0.5f);
            OnePole::stepScaledAfterOutput (static_cast<float> (position), smoothedPosition, output);
        }

        // Frame j was written at startIndex - j, and adding the offset moves toward older frames.
        // Overflow wraps around the ring: startIndex 1, j 3 and an offset of 837.5 give index 835
        // and fraction 0.5.
        const std::uint32_t p = (static_cast<std::uint32_t> (startIndex) - static_cast<std::uint32_t> (j)) * 65536u + offset;
        const auto i = static_cast<std::uint16_t> (p >> 16);
        const float f = static_cast<float> (p & 0xffffu) * (1.0f / 65536.0f);

        const auto at = [h, i, leftSlot] (unsigned k) noexcept
        {
            const auto& frame = h[static_cast<std::uint16_t> (i + k)];
            return leftSlot ? frame.left : frame.right;
        };

        // Catmull-Rom interpolation between y1 and y2: f = 0 yields y1 and f near 1 approaches y2,
        // with y0 and y3 shaping the slopes.
        const float y0 = at (0), y1 = at (1), y2 = at (2), y3 = at (3);
        const float c1 = 0.5f * (y2 - y0);
        const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
        const float value = ((c3 * f + c2) * f + c1) * f + y1;

        tapScratch[static_cast<std::size_t> (j)][t] = value * gains[j >> 1];
        position += step;
    }

    tapPosition[t] = position;
    smoother.state = smoothedPosition;
}

// The gain ramp is laid out once and shared, since advancing tapGain inside readTap would step it
// once per tap. Both taps must be read before the reversal, so that they have moved equally far.
void ChorusIntReference::readTwoTaps (std::uint16_t startIndex, int pairs) noexcept
{
    std::array<float, chunkPairs> gains;

    for (int p = 0; p < pairs; ++p)
    {
        gains[static_cast<std::size_t> (p)] = tapGain;
        tapGain += tapGainStep;
    }

    readTap<false> (0, false, startIndex, 2 * pairs, gains.data());
    readTap<false> (1, true, startIndex, 2 * pairs, gains.data());
    reversePairAtBound (0);
}

void ChorusIntReference::readFourTaps (std::uint16_t startIndex, int pairs) noexcept
{
    std::array<float, chunkPairs> gains;

    for (int p = 0; p < pairs; ++p)
    {
        gains[static_cast<std::size_t> (p)] = tapGain;
        tapGain += tapGainStep;
    }

    readTap<false> (0, false, startIndex, 2 * pairs, gains.data());
    readTap<false> (2, false, startIndex, 2 * pairs, gains.data());
    readTap<false> (1, true, startIndex, 2 * pairs, gains.data());
    readTap<false> (3, true, startIndex, 2 * pairs, gains.data());
    reversePairAtBound (0);
    reversePairAtBound (2);
}

void ChorusIntReference::readFourTapsSmoothed (std::uint16_t startIndex, int pairs) noexcept
{
    std::array<float, chunkPairs> gains;

    for (int p = 0; p < pairs; ++p)
    {
        gains[static_cast<std::size_t> (p)] = tapGain;
        tapGain += tapGainStep;
    }

    readTap<true> (0, false, startIndex, 2 * pairs, gains.data());
    readTap<true> (2, false, startIndex, 2 * pairs, gains.data());
    readTap<true> (1, true, startIndex, 2 * pairs, gains.data());
    readTap<true> (3, true, startIndex, 2 * pairs, gains.data());
    reversePairAtBound (0);
    reversePairAtBound (2);
}

void ChorusIntReference::processChunk (const float* in, float* out, int pairs) noexcept
{
    // The scratch arrays hold 2 * chunkPairs frames, so a larger count would overrun them.
    pairs = std::clamp (pairs, 0, chunkPairs);
    const std::uint16_t startIndex = writeIndex;
    const float kL = lowPassLeft.coefficient, kR = lowPassRight.coefficient;

    // The running states as locals: the stores into the history and the scratch arrays could
    // alias the members, which would keep them all in memory between samples.
    float lowLeft = lowPassLeft.state, lowRight = lowPassRight.state;
    TwoPole inLeft = inputHighPassLeft, inRight = inputHighPassRight;
    float dryG = dryGain, blendG = blendGain;
    std::uint16_t write = writeIndex;
    Frame* const h = history.get();

    for (int p = 0; p < pairs; ++p)
    {
        for (int half = 0; half < 2; ++half)
        {
            const int j = 2 * p + half;
            const float xL = in[2 * j];
            const float xR = in[2 * j + 1];
            auto& dry = dryScratch[static_cast<std::size_t> (j)];

            // The low-pass output is coefficient times state, taken before this sample is fed in.
            dry[0] = dryG * (xL + blendG * kL * lowLeft);
            OnePole::stepScaled (xL, lowLeft, kL);
            dry[1] = dryG * (xR + blendG * kR * lowRight);
            OnePole::stepScaled (xR, lowRight, kR);

            auto& frame = h[write];
            frame.left = highPass (inLeft, xL);
            frame.right = highPass (inRight, xR);
            // Wraps from 0 to 65535, which matches the ring length.
            --write;
        }

        // Gains advance per pair, not per frame, to match rampRemaining's unit.
        dryG += dryGainStep;
        blendG += blendGainStep;
    }

    lowPassLeft.state = lowLeft;
    lowPassRight.state = lowRight;
    inputHighPassLeft = inLeft;
    inputHighPassRight = inRight;
    dryGain = dryG;
    blendGain = blendG;
    writeIndex = write;

    // Taps are read after the whole chunk is in the history, because short offsets can reach
    // frames written in this chunk.
    switch (mode)
    {
        case 1:  readTwoTaps (startIndex, pairs); break;
        case 4:  readFourTapsSmoothed (startIndex, pairs); break;
        default: readFourTaps (startIndex, pairs); break;
    }

    const int frames = 2 * pairs;
    TwoPole outLeft = outputHighPassLeft, outRight = outputHighPassRight;
    const float tapScale = filteredTapScale;

    // The input has been fully consumed by now, so out may be the same buffer as in.
    for (int j = 0; j < frames; ++j)
    {
        const auto& dry = dryScratch[static_cast<std::size_t> (j)];
        const auto& t = tapScratch[static_cast<std::size_t> (j)];
        float left = 0.0f, right = 0.0f;

        switch (mode)
        {
            // Taps 2 and 3 are not read in this mode, so their scratch columns may be stale and
            // must stay out of the mix.
            case 1:
                left = dry[0] + t[0] - tapScale * highPass (outLeft, t[1]);
                right = dry[1] + t[1] - tapScale * highPass (outRight, t[0]);
                break;

            // Uses the same four taps as mode 2 but pairs them differently: each side sums one
            // right-slot and one left-slot tap.
            case 3:
                left = dry[0] + t[0] + t[1] - highPass (outLeft, t[2]);
                right = dry[1] + t[2] + t[3] - highPass (outRight, t[0]);
                break;

            default:
                left = dry[0] + t[0] + t[2] - highPass (outLeft, t[1]);
                right = dry[1] + t[1] + t[3] - highPass (outRight, t[0]);
                break;
        }

        out[2 * j] = left;
        out[2 * j + 1] = right;
    }

    outputHighPassLeft = outLeft;
    outputHighPassRight = outRight;
}

} // namespace Dunmoor::DSP
