#include "tarnex/effects/SvfOversampler.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
}

void KV_SvfOversampler::setFactor (int newFactor, double sampleRate) noexcept
{
    factor = newFactor;
    // Two updates per sample: the section is designed for twice the oversampled rate.
    const auto a = static_cast<float> (2.0 * std::sin (cutoffHz * pi / (2.0 * factor * sampleRate)));
    up.a = a;
    down.a = a;
}

void KV_SvfOversampler::reset() noexcept
{
    up.sections.fill ({});
    down.sections.fill ({});
}

inline float KV_SvfOversampler::Chain::tick (float x) noexcept
{
    for (auto& s : sections)
    {
        s.low += a * s.band;
        s.band += a * (x - s.low - s.band);
        s.low += a * s.band;
        s.band += a * (x - s.low - s.band);
        x = s.low;
    }

    return x;
}

void KV_SvfOversampler::Chain::process (float* data, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        data[i] = tick (data[i]);
}

void KV_SvfOversampler::Chain::process (Chain& chainA, Chain& chainB, float* dataA, float* dataB,
                                        int numSamples) noexcept
{
    // Two independent recursions in one loop run side by side in the processor.
    for (int i = 0; i < numSamples; ++i)
    {
        dataA[i] = chainA.tick (dataA[i]);
        dataB[i] = chainB.tick (dataB[i]);
    }
}

namespace
{

void spread (const float* input, float* out, int n, int factor) noexcept
{
    std::fill (out, out + n * factor, 0.0f);
    const auto gain = static_cast<float> (factor);

    for (int k = 0; k < n; ++k)
        out[k * factor] = gain * input[k];
}

void keepEvery (const float* data, float* output, int n, int factor) noexcept
{
    for (int k = 0; k < n; ++k)
        output[k] = data[k * factor];
}

} // namespace

void KV_SvfOversampler::upsample (KV_SvfOversampler& a, KV_SvfOversampler& b, const float* const* input,
                                  float* const* out, int n) noexcept
{
    spread (input[0], out[0], n, a.factor);
    spread (input[1], out[1], n, b.factor);
    Chain::process (a.up, b.up, out[0], out[1], n * a.factor);
}

void KV_SvfOversampler::downsample (KV_SvfOversampler& a, KV_SvfOversampler& b, float* const* data,
                                    float* const* output, int n) noexcept
{
    Chain::process (a.down, b.down, data[0], data[1], n * a.factor);
    keepEvery (data[0], output[0], n, a.factor);
    keepEvery (data[1], output[1], n, b.factor);
}

void KV_SvfOversampler::upsample (const float* input, float* out, int n) noexcept
{
    spread (input, out, n, factor);
    up.process (out, n * factor);
}

void KV_SvfOversampler::downsample (float* data, float* output, int n) noexcept
{
    down.process (data, n * factor);
    keepEvery (data, output, n, factor);
}
