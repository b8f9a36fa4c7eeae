/*
 * Turns two gliding parameters into filter coefficients and leaves the per-sample arithmetic to
 * filterSample(). setCutoff() and setResonance() only start glides; updateCoefficients() moves
 * them on, maps them to Hz and k, and lets applyCutoffAndFeedback() decide whether to recompute.
 * Until that call, new targets have no effect on the sound.
 */
#include "dunmoor/dsp/SallenKeyFilter.h"

#include "dunmoor/dsp/Saturation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Dunmoor::DSP
{

namespace
{
    constexpr float glideSeconds = 0.025f;
    constexpr float pi = 3.14159265358979f;
    // Far below audibility and far above the smallest normal float.
    constexpr float tinyState = 1.0e-15f;

    void flush (float& value) noexcept
    {
        if (std::abs (value) < tinyState)
            value = 0.0f;
    }
}

SallenKeyFilter::SallenKeyFilter (float minimumCutoff, float maximumCutoff,
                                  float minimumResonance, float maximumResonance) noexcept
    : minCutoff (minimumCutoff), maxCutoff (maximumCutoff),
      minResonance (minimumResonance), maxResonance (maximumResonance)
{
}

void SallenKeyFilter::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    for (auto* smoother : { &cutoffSmoother, &resonanceSmoother })
    {
        smoother->setSampleRate (newSampleRate);
        // Replaces the smoother's default of 0.1 s; at 48000 Hz the glide spans about 1200
        // samples.
        smoother->setTime (glideSeconds);
    }

    // Called directly because the change test in applyCutoffAndFeedback() looks at fc and k only
    // and would miss a new rate.
    calculateCoefficients();
}

void SallenKeyFilter::setCutoff (float x) noexcept
{
    cutoffSmoother.setTarget (x);
}

void SallenKeyFilter::setResonance (float x) noexcept
{
    resonanceSmoother.setTarget (x);
}

float SallenKeyFilter::processSample (float x) noexcept
{
    return filterSample (x);
}

void SallenKeyFilter::updateCoefficients (int numSamples) noexcept
{
    cutoffSmoother.advance (numSamples);
    resonanceSmoother.advance (numSamples);

    const float c = std::clamp (cutoffSmoother.getValue(), 0.0f, 1.0f);
    const float r = std::clamp (resonanceSmoother.getValue(), 0.0f, 1.0f);

    // With the default ranges, c = 0.5 gives 20 * sqrt (1000), about 632 Hz, and r = 0.5 gives k
    // of about 1.35.
    applyCutoffAndFeedback (minCutoff * std::pow (maxCutoff / minCutoff, c),
                            minResonance + r * (maxResonance - minResonance));
}

void SallenKeyFilter::applyCutoffAndFeedback (float newCutoff, float newFeedback) noexcept
{
    fc = newCutoff;
    // The division only when k moved (a pure function of k, so bit for bit the same).
    if (std::memcmp (&k, &newFeedback, sizeof (float)) != 0)
    {
        k = newFeedback;
        // For k = 0 the reciprocal is a placeholder, as filterSample() then returns the blend
        // without it.
        inverseK = k != 0.0f ? 1.0f / k : 0.0f;
    }

    if (fc != lastFc || k != lastK)
        calculateCoefficients();

    lastFc = fc;
    lastK = k;
}

void SallenKeyFilter::calculateCoefficients() noexcept
{
    if (! (sampleRate > 0.0f))
        return;

    // The raised first 24 dB section can ask for more than half a low sample rate, where
    // the tangent approximation turns negative; keep every section below that.
    const float usableCutoff = std::clamp (fc, minUsableCutoff, maxCutoffRatio * sampleRate);
    // At 44100 Hz the cutoff stops at 19845 Hz, so w stays at or below 0.45 pi, short of the pole
    // at pi / 2.
    const float w = pi * usableCutoff / sampleRate;

    g = fastTan (w);
    G = g / (1.0f + g);

    // Each one-pole keeps its own copy of G, which must match the one used for alpha0 below.
    for (auto* section : { &highPassSection, &lowPassSection1, &lowPassSection2 })
        section->G = G;

    // Solves the feedback loop within the sample. The divisor equals 1 - k * G * (1 - G), and G *
    // (1 - G) is at most 0.25, so it stays positive for k below 4; k = 1.99 and G = 0.5 give about
    // 1.99.
    alpha0 = 1.0f / (1.0f - k * G + k * G * G);
    beta2 = k * (1.0f - G) / (1.0f + g);
    beta1 = -1.0f / (1.0f + g);
    ++coefficientUpdates;
}

void SallenKeyFilter::snapToTarget() noexcept
{
    // The coefficients follow at the next updateCoefficients().
    cutoffSmoother.snapToTarget();
    resonanceSmoother.snapToTarget();
}

void SallenKeyFilter::resetState() noexcept
{
    // Glides and coefficients are left as they are.
    for (auto* section : { &highPassSection, &lowPassSection1, &lowPassSection2 })
        section->state = section->highPass = section->blend = section->lowPass = 0.0f;
}

void SallenKeyFilter::flushTinyStates() noexcept
{
    flush (highPassSection.state);
    flush (lowPassSection1.state);
    flush (lowPassSection2.state);
}

} // namespace Dunmoor::DSP
