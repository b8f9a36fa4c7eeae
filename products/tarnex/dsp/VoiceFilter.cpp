#include "tarnex/dsp/VoiceFilter.h"

#include "tarnex/dsp/ProcessorFeatures.h"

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

    using Decimator = korvane::ohm::dsp::PairedDownsampler2x<8>;

   #if defined (__GNUC__)
    #define KV_VOICE_FILTER_LOOP_INLINE __attribute__ ((always_inline)) inline
   #else
    #define KV_VOICE_FILTER_LOOP_INLINE inline
   #endif

    // The sections, the limiter and the decimator over count host samples. Local copies keep
    // the recursions' state in registers (the output stores could alias the members), and the
    // decimator takes each pair as it comes: its work overlaps the sections' recursion. Forced
    // inline, so that each copy of it below is built for its own instruction set.
    KV_VOICE_FILTER_LOOP_INLINE void run (PrototypeBiquad& section1, PrototypeBiquad& section2, PeakLimiter& limiter,
                                          Decimator& decimator, const float* input, float* output, int count) noexcept
    {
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

   #if defined (KV_VOICE_FILTER_AVX512)
    // The same loop built for AVX-512, whose 32 registers hold the sections', limiter's and
    // decimator's state that the baseline's 16 spill to memory every sample. Its scalar
    // operations are the baseline's and nothing contracts a multiply and an add (this file is
    // built with -ffp-contract=off), so the output is the same bit for bit. The inline
    // functions it takes in are instantiated for the baseline, as every other caller's.
    __attribute__ ((target ("avx512f"))) void runWide (PrototypeBiquad& section1, PrototypeBiquad& section2, PeakLimiter& limiter,
                                                       Decimator& decimator, const float* input, float* output, int count) noexcept
    {
        run (section1, section2, limiter, decimator, input, output, count);
    }

    const bool wideLoopAvailable = ProcessorFeatures::has (ProcessorFeatures::Feature::avx512);
   #endif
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

   #if defined (KV_VOICE_FILTER_AVX512)
    if (wideLoopAvailable)
    {
        runWide (section1, section2, limiter, decimator, input, output, count);
        return;
    }
   #endif

    run (section1, section2, limiter, decimator, input, output, count);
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
