/*
 * Delays samples through a ring buffer and counts the trailing run of +0 input, so a caller can
 * see when the ring is empty and just move the write index on.
 */
#include "core/dsp/PredelayLine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace korvane::dsp
{

void PredelayLine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    maximumDelay = static_cast<int> (newSampleRate);
    // The extra slot keeps the longest delay from landing on the sample just written.
    capacity = maximumDelay + 1;
    ring.assign (static_cast<size_t> (capacity), 0.0f);
    writeIndex = 0;
    zeroRun = capacity;
}

void PredelayLine::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writeIndex = 0;
    zeroRun = capacity;
}

void PredelayLine::skipSilence (int numSamples) noexcept
{
    // Guards the modulo while the ring is still unsized.
    if (capacity > 0)
        writeIndex = static_cast<int> ((static_cast<long long> (writeIndex) + numSamples) % capacity);
}

void PredelayLine::process (const float* in, float* out, int numSamples, int delaySamples) noexcept
{
    if (capacity == 0)
        return;

    const int delay = std::clamp (delaySamples, 0, maximumDelay);
    float* const r = ring.data();
    std::uint32_t inputBits = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, in + i, sizeof bits);
        inputBits |= bits;
        // Written before the read, so delay 0 returns the current input.
        r[writeIndex] = in[i];
        int readIndex = writeIndex - delay;

        if (readIndex < 0)
            readIndex += capacity;

        out[i] = r[readIndex];

        if (++writeIndex >= capacity)
            writeIndex = 0;
    }

    // The cap keeps a long silence from overflowing the count.
    zeroRun = inputBits == 0 ? std::min (zeroRun + numSamples, capacity) : 0;
}

} // namespace korvane::dsp
