#include "dunmoor/effects/Waveshaper.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double cutoffHz = 17500.0;
} // namespace

void Waveshaper::FilterCascade::setCutoff (double hz, double oversampledRate) noexcept
{
    // Two iterations per sample double the rate the coefficient is designed for.
    const double a = (pi / 2.0) / oversampledRate;
    angle = static_cast<float> (a);
    coefficient = static_cast<float> (2.0 * std::sin (a * hz));
    reset();
}

void Waveshaper::FilterCascade::reset() noexcept
{
    stages.fill ({});
}

void Waveshaper::FilterCascade::process (float* data, int numSamples) noexcept
{
    const float f = coefficient;

    // The stages run as a local copy: the stores into data could alias the members, which
    // would keep all twelve states in memory.
    auto local = stages;

    for (int i = 0; i < numSamples; ++i)
    {
        float x = data[i];

        for (auto& s : local)
        {
            for (int iteration = 0; iteration < 2; ++iteration)
            {
                s.low += f * s.band;
                s.high = x - s.low - s.band;
                s.band += f * s.high;
            }

            x = s.low;
        }

        data[i] = x;
    }

    stages = local;
}

void Waveshaper::prepare (float sampleRate)
{
    factor = std::max (requestedFactor, 2);

    // The cascade is only stable while the coefficient stays small: at host rates below
    // 17.5 kHz the cutoff follows the rate down instead of leaving the stable range.
    const double rate = static_cast<double> (factor) * static_cast<double> (sampleRate);
    const double cutoff = std::min (cutoffHz, static_cast<double> (sampleRate));

    upFilter.setCutoff (cutoff, rate);
    downFilter.setCutoff (cutoff, rate);

    preGainBuffer.assign (static_cast<size_t> (capacity), 0.0f);
    oversampledBuffer.assign (static_cast<size_t> (capacity * requestedFactor), 0.0f);
}

void Waveshaper::reset() noexcept
{
    upFilter.reset();
    downFilter.reset();
}

float Waveshaper::shape (Curve curve, float x) noexcept
{
    switch (curve)
    {
        case Curve::softClip:
        {
            if (x < -1.0f) return -0.666666f;
            if (x > 1.0f)  return 0.666666f;
            const float cube = x * x * x;
            return static_cast<float> (static_cast<double> (x) - 0.333333 * static_cast<double> (cube));
        }

        case Curve::hardClip:
            return std::clamp (x, -1.0f, 1.0f);

        case Curve::exponential:
            return x > 0.0f ? 1.0f - std::exp (-x) : std::exp (x) - 1.0f;

        case Curve::sineFold:
        {
            const float sign = x < 0.0f ? -1.0f : 1.0f;
            const float folded = std::fmod (2.0f * std::abs (x), static_cast<float> (pi));
            return sign * std::sin (folded);
        }
    }

    return x;
}

template <Waveshaper::Curve curve>
void Waveshaper::shapeAll (int numOversampled) noexcept
{
    float* data = oversampledBuffer.data();

    for (int i = 0; i < numOversampled; ++i)
        data[i] = shape (curve, data[i]);
}

void Waveshaper::upsample (int n) noexcept
{
    const int numOversampled = n * factor;
    float* data = oversampledBuffer.data();
    std::fill (data, data + numOversampled, 0.0f);

    const auto gain = static_cast<float> (factor);

    for (int i = 0; i < n; ++i)
        data[i * factor] = gain * preGainBuffer[static_cast<size_t> (i)];

    upFilter.process (data, numOversampled);
}

void Waveshaper::antiAliasFilter (int n) noexcept
{
    downFilter.process (oversampledBuffer.data(), n * factor);
}

void Waveshaper::process (const float* input, Curve curve, const float* drive, float* output, int n) noexcept
{
    if (! isPrepared() || n <= 0)
        return;

    n = std::min (n, capacity);

    for (int i = 0; i < n; ++i)
        preGainBuffer[static_cast<size_t> (i)] = (drive[i] * 59.0f + 1.0f) * input[i];

    upsample (n);

    const int numOversampled = n * factor;

    switch (curve)
    {
        case Curve::softClip:    shapeAll<Curve::softClip> (numOversampled); break;
        case Curve::hardClip:    shapeAll<Curve::hardClip> (numOversampled); break;
        case Curve::exponential: shapeAll<Curve::exponential> (numOversampled); break;
        case Curve::sineFold:    shapeAll<Curve::sineFold> (numOversampled); break;
    }

    antiAliasFilter (n);

    for (int i = 0; i < n; ++i)
        output[i] = oversampledBuffer[static_cast<size_t> (i * factor)];
}

} // namespace Dunmoor::DSP
