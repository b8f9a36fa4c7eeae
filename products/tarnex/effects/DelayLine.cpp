/*
 * Runs a feedback delay on a power-of-two ring, in runs no longer than a chunk. prepareChunk
 * chooses how the read head moves and how many samples fit, read fetches that many delayed
 * samples, and write stores the input plus feedback and mixes the delayed signal into the output.
 * They share writePosition and chunkPosition, so they belong in that order with the same count;
 * only write and the clearing of pending samples move the ring on.
 */
#include "tarnex/effects/DelayLine.h"

#include "tarnex/dsp/GainRamps.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

namespace
{
constexpr double fixedOne = 4294967296.0;   // 32.32 fixed point
constexpr float denormalGuard = 1e-20f;
} // namespace

DelayLine::DelayLine()
{
    amount.reset (chunkSize);
    feedbackGain.reset (chunkSize);
    amount.setCurrentAndTargetValue (0.0f);
    feedbackGain.setCurrentAndTargetValue (0.5f);
    resize();
}

void DelayLine::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    resize();
}

void DelayLine::setMaximumDelay (double seconds)
{
    maximumDelaySeconds = seconds;
    resize();
}

void DelayLine::resize()
{
    const auto maximum = static_cast<int> (std::ceil (sampleRate * maximumDelaySeconds));
    maximumDelaySamples = maximum;
    length = juce::nextPowerOfTwo (chunkSize + maximum);
    mask = length - 1;
    // The extra element mirrors buffer[0], so interpolation from the last slot reads its neighbour
    // without a wrap.
    buffer.assign (static_cast<size_t> (length) + 1, 0.0f);
    ringZero = true;
    writePosition = 0;
}

// Sets only the target; prepareChunk takes it up when a chunk starts, so a change during a glide
// or crossfade waits for that chunk to end.
void DelayLine::setDelayTime (double seconds) noexcept
{
    // Beyond the ring the heads would read wrapped-around audio.
    delayTime = std::clamp (seconds, 0.0, maximumDelaySeconds);
}

bool DelayLine::isAmountZero() const noexcept
{
    return std::abs (amount.getCurrentValue()) + std::abs (amount.getTargetValue()) < 1e-9f;
}

int DelayLine::prepareChunk() noexcept
{
    if (pendingClear > 0)
        clearPending (pendingClear);

    if (chunkPosition == 0)
    {
        const double target = delayTime * sampleRate;
        previousDelay = currentDelay;
        previousRate = rate;
        currentDelay = target;

        if (target != previousDelay)
        {
            // Over one chunk the head must fall back by the delay's growth: growing by half of
            // chunkSize gives a rate of 0.5, shrinking by as much gives 1.5.
            const double glideRate = 1.0 - (target - previousDelay) / chunkSize;

            if (std::abs (glideRate) <= glideRateLimit)
            {
                mode = ReadMode::glide;
                rate = glideRate;
            }
            else
            {
                // Each head keeps its rate unless that would take it outside the ring.
                mode = ReadMode::crossfade;
                // How far a delay drifts over the chunk at the old rate. The old head starts at
                // previousDelay and drifts away from it; the new one starts at target - carried
                // and arrives at target, so these are the ends to test.
                const double carried = (1.0 - previousRate) * chunkSize;

                if (previousDelay + carried < chunkSize || previousDelay + carried > maximumDelaySamples)
                    previousRate = 1.0;

                if (target - carried < chunkSize || target - carried > maximumDelaySamples)
                    rate = 1.0;
            }
        }
        else
        {
            mode = ReadMode::steady;
            rate = 1.0;
        }
    }

    // Stops at the chunk's end and at the ring's end, so write can work on one contiguous stretch.
    return std::min (chunkSize - chunkPosition, std::min (length - writePosition, chunkSize));
}

int64_t DelayLine::toFixed (double position) const noexcept
{
    const double wrapped = position - std::floor (position / length) * length;
    return static_cast<int64_t> (wrapped * fixedOne);
}

float DelayLine::readAt (int64_t fixed) const noexcept
{
    const auto index = static_cast<size_t> ((fixed >> 32) & mask);
    const auto fraction = static_cast<float> (static_cast<double> (fixed & 0xffffffffLL) / fixedOne);
    const float a = buffer[index];
    return a + (buffer[index + 1] - a) * fraction;
}

void DelayLine::read (float* out, int k) noexcept
{
    const double w = writePosition;
    const double p = chunkPosition;

    switch (mode)
    {
        case ReadMode::steady:
        {
            int64_t head = toFixed (w - currentDelay);

            for (int i = 0; i < k; ++i, head += static_cast<int64_t> (fixedOne))
                out[i] = readAt (head) + denormalGuard;

            // chunkPosition stays 0 here, so the next prepareChunk looks at the delay time again,
            // whatever k was.
            return;
        }

        case ReadMode::glide:
        {
            // w has already moved on by p since the chunk began, hence rate - 1: the delay runs
            // from previousDelay at p = 0 to currentDelay at p = chunkSize.
            int64_t head = toFixed (w - previousDelay + (rate - 1.0) * p);
            const auto step = static_cast<int64_t> (std::llround (rate * fixedOne));

            for (int i = 0; i < k; ++i, head += step)
                out[i] = readAt (head) + denormalGuard;

            break;
        }

        case ReadMode::crossfade:
        {
            int64_t headA = toFixed (w - previousDelay + (previousRate - 1.0) * p);
            int64_t headB = toFixed (w - currentDelay + (rate - 1.0) * (p - chunkSize));
            const auto stepA = static_cast<int64_t> (std::llround (previousRate * fixedOne));
            const auto stepB = static_cast<int64_t> (std::llround (rate * fixedOne));
            constexpr float du = 1.0f / chunkSize;
            float u = static_cast<float> (p) * du;

            for (int i = 0; i < k; ++i, headA += stepA, headB += stepB, u += du)
            {
                const float a = readAt (headA);
                out[i] = a + (readAt (headB) - a) * u + denormalGuard;
            }

            break;
        }
    }

    chunkPosition += k;

    if (chunkPosition >= chunkSize)
        chunkPosition = 0;
}

void DelayLine::write (float* io, const float* delayed, int k) noexcept
{
    float* const ring = buffer.data() + writePosition;
    ringZero = false;

    if (fadeIn)
    {
        // After a cleared gap the input ramps in, so the ring does not jump from silence to full
        // level: for k = 4 the factors are 0, 0.25, 0.5 and 0.75.
        for (int i = 0; i < k; ++i)
            ring[i] = io[i] * static_cast<float> (i) / static_cast<float> (k);

        fadeIn = false;
    }
    else
    {
        std::copy (io, io + k, ring);
    }

    const float f0 = feedbackGain.getCurrentValue();
    const float f1 = feedbackGain.skip (k);
    Tarnex::Gains::addWithGainRamp (ring, delayed, k, f0, f1);

    // A run ends at the ring's end at the latest, so slot 0 changes only when a run starts there.
    // The mirror is taken after the feedback was added.
    if (writePosition == 0)
        buffer[static_cast<size_t> (length)] = buffer[0];

    const float a0 = amount.getCurrentValue();
    const float a1 = amount.skip (k);
    // io changes only after the ring took its copy; otherwise the amount would leak into the
    // feedback.
    Tarnex::Gains::addWithGainRamp (io, delayed, k, a0, a1);

    writePosition = (writePosition + k) & mask;
}

void DelayLine::clearPending (int count) noexcept
{
    count = std::min (count, pendingClear);

    if (count <= 0)
        return;

    pendingClear -= count;

    if (pendingClear == 0)
        fadeIn = true;

    if (! ringZero)
    {
        // With length 1024, writePosition 1000 and count 100, 24 zeros go to the ring's end and 76
        // to its start.
        const int first = std::min (count, length - writePosition);
        std::fill_n (buffer.begin() + writePosition, first, 0.0f);
        std::fill_n (buffer.begin(), count - first, 0.0f);
        buffer[static_cast<size_t> (length)] = buffer[0];
    }

    writePosition = (writePosition + count) & mask;
}

void DelayLine::reset() noexcept
{
    if (! ringZero)
        std::fill (buffer.begin(), buffer.end(), 0.0f);

    ringZero = true;
    amount.setCurrentAndTargetValue (amount.getTargetValue());
    feedbackGain.setCurrentAndTargetValue (feedbackGain.getTargetValue());
    currentDelay = previousDelay = delayTime * sampleRate;
    writePosition = 0;
    chunkPosition = 0;
    rate = previousRate = 1.0;
    mode = ReadMode::steady;
    pendingClear = 0;
    fadeIn = false;
}

// Moves both gain ramps on without reading or writing; the ring and its positions stay put.
void DelayLine::advanceSmoothing (int numSamples) noexcept
{
    amount.skip (numSamples);
    feedbackGain.skip (numSamples);
}

} // namespace Tarnex
