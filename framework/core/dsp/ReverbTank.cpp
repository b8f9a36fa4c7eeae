#include "core/dsp/ReverbTank.h"

#include <algorithm>
#include <cmath>

namespace korvane::dsp
{

namespace
{
    constexpr float twoPi = 6.283185307179586f;
    constexpr float baseSeconds[ReverbTank::numLines] = { 0.007f, 0.011f, 0.013f, 0.017f,
                                                          0.019f, 0.023f, 0.029f, 0.031f };

    // In place: x becomes H x with H[k][j] = (-1)^popcount(k & j).
    inline void hadamard8 (std::array<float, ReverbTank::numLines>& x) noexcept
    {
        for (size_t span = 1; span < ReverbTank::numLines; span *= 2)
            for (size_t i = 0; i < ReverbTank::numLines; i += 2 * span)
                for (size_t j = i; j < i + span; ++j)
                {
                    const float a = x[j];
                    const float b = x[j + span];
                    x[j] = a + b;
                    x[j + span] = a - b;
                }
    }
}

void ReverbTank::setSampleRate (float sampleRate)
{
    for (auto& line : lines)
        line.setSampleRate (sampleRate);

    lowPassRadiansPerHz = twoPi / sampleRate;
    highPassRadiansPerHz = twoPi / sampleRate;

    // The coefficients belong to the old rate: force their recomputation.
    lowPassCutoff = -1.0f;
    highPassCutoff = -1.0f;

    const float lineSeconds = static_cast<float> (lines[0].getMaximumDelay()) / sampleRate;
    sizeScale = std::min (1.0f, lineSeconds * 0.1f / 0.031f);

    reset();
}

void ReverbTank::reset() noexcept
{
    for (auto& line : lines)
        line.reset();

    feedbackTaps.fill (0.0f);
    lowPassState = 0.0f;
    highPassState = 0.0f;
}

void ReverbTank::process (float* inOut, float size, const float* gain, const float* mod,
                          float damping, float offset, int numSamples) noexcept
{
    const float d = std::clamp (damping, -1.0f, 1.0f);
    const float highPart = std::max (0.0f, d);
    const float lowPart = std::min (1.0f, d + 1.0f);
    const float highHz = 20.0f + 1980.0f * highPart * highPart;
    const float lowHz = 20.0f + 19980.0f * lowPart * lowPart;

    if (highHz != highPassCutoff)
    {
        highPassCutoff = highHz;
        highPassCoefficient = 1.0f - std::exp (-highHz * highPassRadiansPerHz);
    }

    if (lowHz != lowPassCutoff)
    {
        lowPassCutoff = lowHz;
        lowPassCoefficient = 1.0f - std::exp (-lowHz * lowPassRadiansPerHz);
    }

    const float s = 1.0f + 9.0f * size * sizeScale;

    for (int i = 0; i < numSamples; ++i)
    {
        const float m = mod[i];
        const float swing = offset + m;   // + on even lines, - on odd ones

        lineInputs = feedbackTaps;
        hadamard8 (lineInputs);

        for (size_t k = 0; k < numLines; ++k)
        {
            const float seconds = baseSeconds[k] * s + ((k & 1) == 0 ? swing : -swing);
            lineOutputs[k] = lines[k].tick (lineInputs[k] * gain[i] + inOut[i], seconds);
        }

        float y = lineOutputs[0];
        highPassState += (y - highPassState) * highPassCoefficient;
        y -= highPassState;
        lowPassState += (y - lowPassState) * lowPassCoefficient;
        y = lowPassState;

        feedbackTaps = lineOutputs;
        feedbackTaps[0] = y;
        inOut[i] = 0.35f * y;
    }
}

} // namespace korvane::dsp
