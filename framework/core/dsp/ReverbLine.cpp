/*
 * Sizes and clears the delay ring, including the guard slots past its capacity.
 */
#include "core/dsp/ReverbLine.h"

#include <algorithm>

namespace korvane::dsp
{

void ReverbLine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    maximumDelay = static_cast<int> (newSampleRate * maximumSeconds);
    maxDelaySamples = static_cast<float> (maximumDelay);
    // At full delay the interpolation also reads one older sample, hence two extra slots.
    capacity = maximumDelay + 2;
    ring.assign (static_cast<size_t> (capacity + guardLength), 0.0f);
    writeIndex = 0;
}

void ReverbLine::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writeIndex = 0;
}

} // namespace korvane::dsp
