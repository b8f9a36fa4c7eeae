#include "core/dsp/PredelayLine.h"

#include <algorithm>

namespace korvane::dsp
{

void PredelayLine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    maximumDelay = static_cast<int> (newSampleRate);
    capacity = maximumDelay + 1;
    ring.assign (static_cast<size_t> (capacity), 0.0f);
    writeIndex = 0;
}

void PredelayLine::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writeIndex = 0;
}

void PredelayLine::process (const float* in, float* out, int numSamples, int delaySamples) noexcept
{
    if (capacity == 0)
        return;

    const int delay = std::clamp (delaySamples, 0, maximumDelay);
    float* const r = ring.data();

    for (int i = 0; i < numSamples; ++i)
    {
        r[writeIndex] = in[i];
        int readIndex = writeIndex - delay;

        if (readIndex < 0)
            readIndex += capacity;

        out[i] = r[readIndex];

        if (++writeIndex >= capacity)
            writeIndex = 0;
    }
}

} // namespace korvane::dsp
