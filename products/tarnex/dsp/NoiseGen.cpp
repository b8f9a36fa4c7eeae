#include "tarnex/dsp/NoiseGen.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

namespace Tarnex
{

namespace
{
    // The ratio of a colour's upper to lower corner after prewarping at this rate.
    float prewarpedRatio (double upper, double lower, double rate)
    {
        return static_cast<float> (std::tan (upper * M_PI / rate) / std::tan (lower * M_PI / rate));
    }

    void setUp (PrototypeBiquad& filter, float rate, float corner, float b0, float b1, float ratio)
    {
        filter.sampleRate = rate;
        filter.cornerFrequency = corner;
        filter.B0 = b0;
        filter.B1 = b1;
        filter.B2 = 0.0f;
        filter.A0 = 1.0f;
        filter.A1 = 1.0f + 1.0f / ratio;
        filter.A2 = 1.0f / ratio;
        filter.updateExact();
    }
}

NoiseGen::NoiseGen()
{
    // Unity prototypes until the first set-up.
    for (auto* filter : { &whiteFilter, &pinkFilter })
    {
        filter->sampleRate = 44100.0f;
        filter->cornerFrequency = 1000.0f;
        filter->updateExact();
    }
}

void NoiseGen::setSampleRate (float rate)
{
    if (! (rate > 0.0f))
        return;

    sampleRate = rate;

    // (1 + s)(1 + s / R): each colour's second corner, prewarped at this rate.
    setUp (pinkFilter, rate, 430.0f, 1.0f, 1.0f / 3.0f, prewarpedRatio (4000.0, 430.0, rate));
    setUp (whiteFilter, rate, 200.0f, 1.0f / 6.0f, 0.5f, prewarpedRatio (6000.0, 200.0, rate));
}

float NoiseGen::nextRaw() noexcept
{
    const std::uint32_t bits = (state & 0x807F0000u) | orPattern;
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    state = state * 1234567u + 890123u;
    return value;
}

void NoiseGen::process (float* out, int n) noexcept
{
    // Generation and colouring in one pass, the generator's multiply chain beside the filter's
    // recursion; the filter works on a local copy so its state stays in registers.
    auto filter = *selected;

    for (int i = 0; i < n; ++i)
        out[i] = filter.processSample (nextRaw());

    *selected = filter;
}

void NoiseGen::resetFilters() noexcept
{
    whiteFilter.reset();
    pinkFilter.reset();
}

} // namespace Tarnex
