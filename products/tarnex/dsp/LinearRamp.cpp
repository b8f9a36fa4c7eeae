/*
 * Moves a value by a fixed step per sample: setTarget() derives the step from distance and ramp
 * time, advance() applies it until the target is reached, and a step of 0 means standing still.
 */
#include "tarnex/dsp/LinearRamp.h"

#include <cmath>

namespace Tarnex
{

void LinearRamp::setSampleRate (float newSampleRate) noexcept
{
    if (! (newSampleRate > 0.0f))
        return;

    // A move in progress keeps its duration in seconds.
    step.store (step.load() * sampleRate.load() / newSampleRate);
    sampleRate.store (newSampleRate);
}

void LinearRamp::setTarget (float x) noexcept
{
    const float time = rampTime.load();
    const float samples = time * sampleRate.load();

    // The negated test sends a NaN sample count down the jump path too.
    if (time == 0.0f || ! (samples > 0.0f))
    {
        start.store (x);
        target.store (x);
        value.store (x);
        step.store (0.0);
        return;
    }

    const auto from = static_cast<float> (value.load());
    start.store (from);
    target.store (x);
    step.store ((static_cast<double> (x) - from) / samples);
}

void LinearRamp::advance (int numSamples) noexcept
{
    const double currentStep = step.load();

    if (currentStep == 0.0 || numSamples <= 0)
        return;

    const double goal = target.load();
    const double next = value.load() + numSamples * currentStep;

    // The product is positive past the target in either direction: falling to 0 by -0.25 a sample,
    // a next of -0.25 gives 0.0625.
    if ((next - goal) * currentStep >= 0.0)
    {
        value.store (goal);
        start.store (static_cast<float> (goal));
        step.store (0.0);
        return;
    }

    value.store (next);
}

double Tuning::glideRatio() const noexcept
{
    // The default first constant, 2.0, gives 0.01.
    return std::pow (10.0, -values[0]);
}

} // namespace Tarnex
