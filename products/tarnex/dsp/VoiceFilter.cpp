#include "tarnex/dsp/VoiceFilter.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Tarnex
{

namespace
{
    // The first section's saturation: y - y^3 / 393216.
    constexpr float saturationScale = 256.0f;

    // The limiter divides once the peak passes four.
    constexpr float limiterThreshold = 4.0f;

    constexpr float lowestCutoff = 0.01f;
}

Filter::Filter()
{
    decimator.setCoefficients (korvane::ohm::dsp::designHalfBandCoefficients (69.0, 0.01));

    limiter.setAttackTime (0.001f);
    limiter.setHoldTime (0.0f);
    limiter.setReleaseTime (0.01f);

    cutoffSmoother.setTime (0.05f);
    cutoffSmoother.setRatio (0.01f);
    cutoffSmoother.jumpTo (16000.0f);

    for (auto* section : { &section1, &section2 })
    {
        section->B0 = 1.0f;
        section->B1 = section->B2 = 0.0f;
        section->A2 = 1.0f;
    }

    setSampleRate (44100.0f);
    updatePrototypes();
    reset();
}

void Filter::setCutoff (float hertz) noexcept
{
    cutoff = hertz;
    cutoffSmoother.setTarget (hertz);
    updateVelocityTerm();
}

void Filter::setResonance (float newResonance) noexcept
{
    // Modulated resonance often repeats its value; the prototypes depend on nothing else.
    if (! (newResonance == resonance))
    {
        resonance = newResonance;
        updatePrototypes();
    }

    updateVelocityTerm();
}

void Filter::setVelocityDepth (float depth) noexcept
{
    velocityDepth = depth;
    updateVelocityTerm();
}

void Filter::setVelocity (float newVelocity) noexcept
{
    velocity = newVelocity;
    updateVelocityTerm();
}

void Filter::updateVelocityTerm() noexcept
{
    velocityTerm = 3.0f * velocityDepth * (velocity - 1.0f);
}

void Filter::updatePrototypes() noexcept
{
    // (1 + s)^4 + k split into two sections: four coincident poles with feedback k.
    const float k = 4.05f * std::max (0.0f, resonance);
    const float a = std::sqrt (k);
    const float b = std::sqrt (2.0f * a);

    // No coefficients here: process computes them for its corner before it runs.
    section1.A1 = 2.0f - b;
    section1.A0 = 1.0f + a - b;
    section2.A1 = 2.0f + b;
    section2.A0 = 1.0f + a + b;
}

void Filter::setSampleRate (float hostRate) noexcept
{
    if (! (hostRate > 0.0f))
        return;

    sampleRate = hostRate;
    coreRate = 2.0f * hostRate;

    for (auto* section : { &section1, &section2 })
    {
        section->sampleRate = coreRate;
        section->updateFast();
    }

    limiter.setSampleRate (coreRate);
    cutoffSmoother.setSampleRate (hostRate);
    maximumCutoff = std::min (0.48f * hostRate, 21000.0f);
}

void Filter::setScratchBuffer (float* base) noexcept
{
    input = base + mixBuffer * bufferSize;
}

void Filter::process (float* output, int count) noexcept
{
    count = std::min (count, bufferSize / 2);

    if (count <= 0 || input == nullptr)
        return;

    smoothedCutoff = cutoffSmoother.getValue();
    cutoffSmoother.advance (count);

    const double octaves = static_cast<double> (cutoffModulation) + velocityTerm;
    float g = std::min (static_cast<float> (std::exp2 (octaves) * smoothedCutoff), maximumCutoff);

    // No musical lower limit, only one that keeps the prewarp finite (and catches a NaN).
    if (! (g >= lowestCutoff))
        g = lowestCutoff;

    appliedCutoff = g;

    // The corner holds for the whole call, so the sections' coefficients are computed once,
    // from one prewarp (both run at the core rate).
    const float k = PrototypeBiquad::fastPrewarp (g, coreRate);

    for (auto* section : { &section1, &section2 })
    {
        section->cornerFrequency = g;
        section->applyFast (k);
    }

    // Local copies keep the recursions' state in registers (the output stores could alias
    // the members), and the decimator takes each pair as it comes: its work overlaps the
    // sections' recursion, which bounds the loop.
    auto first = section1;
    auto second = section2;
    auto peak = limiter;
    auto halfBand = decimator;

    const auto filtered = [&] (float x)
    {
        float y = first.processSaturatingSample (x, saturationScale);
        peak.follow (std::abs (y) / limiterThreshold);

        if (peak.envelope > 1.0f)
            y /= peak.envelope;

        return second.processSample (y);
    };

    for (int i = 0; i < count; ++i)
    {
        float pair[2];
        pair[0] = filtered (input[2 * i]);
        pair[1] = filtered (input[2 * i + 1]);
        output[i] = halfBand.processSample (pair);
    }

    section1 = first;
    section2 = second;
    limiter = peak;
    decimator = halfBand;
}

void Filter::reset() noexcept
{
    section1.reset();
    section2.reset();
    decimator.clearBuffers();
    limiter.reset();
    cutoffSmoother.snap();
    smoothedCutoff = cutoffSmoother.getValue();
}

} // namespace Tarnex
