/*
 * Filters audio through two trapezoidal integrators and returns the high-pass output. The setters
 * only store cutoff, Q and key tracking; updateCoefficients() turns them into g, r, twoRPlusG and
 * d, which filterSample() combines with the states s1 and s2. A changed setting is therefore heard
 * from the next process() or processSample() call.
 */
#include "dunmoor/dsp/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
    constexpr double twoPi = 6.283185307179586;
    // Far below audibility; keeps decaying states from reaching float denormals in the outputs.
    constexpr double tinyState = 1.0e-20;
    // Below half the sample rate, where tan has its pole.
    constexpr double maxCutoffRatio = 0.45;
}

void StateVariableFilter::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    halfSampleRate = newSampleRate / 2.0;
    // The cutoff member starts at 0, so this also gives it its first real value: 7500 Hz with the
    // default parameter of 1.
    cutoff = minCutoff + cutoffRange * std::pow (frequencyParameter, 4.0);
}

void StateVariableFilter::setFrequency (float x) noexcept
{
    frequencyParameter = static_cast<double> (x);
    // x = 0.5 gives 20 + 7480 * 0.0625 = 487.5 Hz.
    cutoff = minCutoff + cutoffRange * std::pow (frequencyParameter, 4.0);
}

void StateVariableFilter::setResonance (float x) noexcept
{
    q = static_cast<double> (std::clamp (minQ + qRange * x, minQ, maxQ));
}

void StateVariableFilter::setKeyTracking (int newNote, float amount) noexcept
{
    keyTracking = amount;
    note = newNote;
    // Note 24 gives 1, note 36 gives 2 and note 48 gives 4.
    keyFactor = amount > 0.0f ? static_cast<float> (std::pow (2.0, (newNote - 36) / 12.0 + 1.0)) : 1.0f;
}

double StateVariableFilter::getEffectiveCutoff() const noexcept
{
    if (keyTracking <= 0.0f)
        return cutoff;

    const double tracked = std::clamp (static_cast<double> (keyFactor) * cutoff, minCutoff, maxTrackedCutoff);
    const double amount = static_cast<double> (keyTracking);
    // A cutoff of 1000 Hz with factor 4 and amount 0.5 gives 0.5 * 4000 + 0.5 * 1000 = 2500 Hz.
    return amount * tracked + (1.0 - amount) * cutoff;
}

void StateVariableFilter::updateCoefficients() noexcept
{
    const double f = std::min (getEffectiveCutoff(), maxCutoffRatio * sampleRate);

    // The argument equals pi * f / sampleRate, the usual prewarping of the bilinear transform.
    g = std::tan (f / (2.0 * sampleRate) * twoPi);
    r = 1.0 / (2.0 * q);
    twoRPlusG = 2.0 * r + g;
    d = 1.0 / (1.0 + 2.0 * r * g + g * g);
}

float StateVariableFilter::filterSample (float x) noexcept
{
    // The feedback loop is solved for the high-pass first, from the old states; d is the divisor
    // of that solution. Each state may change only after the output that reads its old value.
    highPass = static_cast<float> ((static_cast<double> (x) - twoRPlusG * s1 - s2) * d);
    bandPass = static_cast<float> (g * highPass + s1);
    s1 = g * highPass + bandPass;
    lowPass = static_cast<float> (g * bandPass + s2);
    s2 = lowPass + g * bandPass;

    if (std::abs (s1) < tinyState) s1 = 0.0;
    if (std::abs (s2) < tinyState) s2 = 0.0;

    return highPass;
}

float StateVariableFilter::processSample (float x) noexcept
{
    updateCoefficients();
    return filterSample (x);
}

void StateVariableFilter::process (int numSamples) noexcept
{
    // The negated comparison also catches a NaN rate. The block is then left as it was.
    if (audio == nullptr || ! (sampleRate > 0.0))
        return;

    // Cutoff, resonance and rate only change between blocks: the coefficients hold for it.
    updateCoefficients();

    for (int i = 0; i < numSamples; ++i)
        audio[i] = filterSample (audio[i]);
}

void StateVariableFilter::reset() noexcept
{
    s1 = s2 = 0.0;
    lowPass = highPass = bandPass = 0.0f;
}

} // namespace Dunmoor::DSP
