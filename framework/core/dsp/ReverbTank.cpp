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

/** A block's loop state, held in locals: taps kept in the tank's arrays were written one
    line at a time and read back whole every sample, a store-forwarding stall per sample. */
struct ReverbTank::Pass
{
    std::array<float, numLines> lengths;   // seconds, before the swing
    std::array<float, numLines> taps;
    float highPass, lowPass, highCoefficient, lowCoefficient, offset;
};

ReverbTank::Pass ReverbTank::begin (float size, float damping, float offset) noexcept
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
    Pass pass {};

    for (size_t k = 0; k < numLines; ++k)
        pass.lengths[k] = baseSeconds[k] * s;

    pass.taps = feedbackTaps;
    pass.highPass = highPassState;
    pass.lowPass = lowPassState;
    pass.highCoefficient = highPassCoefficient;
    pass.lowCoefficient = lowPassCoefficient;
    pass.offset = offset;
    return pass;
}

inline float ReverbTank::step (Pass& pass, float x, float gain, float mod) noexcept
{
    const float swing = pass.offset + mod;   // + on even lines, - on odd ones

    auto in = pass.taps;
    hadamard8 (in);
    std::array<float, numLines> out;

    for (size_t k = 0; k < numLines; ++k)
        out[k] = lines[k].tick (in[k] * gain + x, pass.lengths[k] + ((k & 1) == 0 ? swing : -swing));

    float y = out[0];
    pass.highPass += (y - pass.highPass) * pass.highCoefficient;
    y -= pass.highPass;
    pass.lowPass += (y - pass.lowPass) * pass.lowCoefficient;
    y = pass.lowPass;

    pass.taps = out;
    pass.taps[0] = y;
    return 0.35f * y;
}

void ReverbTank::end (const Pass& pass) noexcept
{
    feedbackTaps = pass.taps;
    highPassState = pass.highPass;
    lowPassState = pass.lowPass;
}

void ReverbTank::process (float* inOut, float size, const float* gain, const float* mod,
                          float damping, float offset, int numSamples) noexcept
{
    auto pass = begin (size, damping, offset);

    for (int i = 0; i < numSamples; ++i)
        inOut[i] = step (pass, inOut[i], gain[i], mod[i]);

    end (pass);
}

void ReverbTank::process (ReverbTank& left, ReverbTank& right, float* inOutLeft, float* inOutRight, float size,
                          const float* gain, const float* mod, float damping, float offsetLeft, float offsetRight,
                          int numSamples) noexcept
{
    auto passLeft = left.begin (size, damping, offsetLeft);
    auto passRight = right.begin (size, damping, offsetRight);

    for (int i = 0; i < numSamples; ++i)
    {
        inOutLeft[i] = left.step (passLeft, inOutLeft[i], gain[i], mod[i]);
        inOutRight[i] = right.step (passRight, inOutRight[i], gain[i], mod[i]);
    }

    left.end (passLeft);
    right.end (passRight);
}

} // namespace korvane::dsp
