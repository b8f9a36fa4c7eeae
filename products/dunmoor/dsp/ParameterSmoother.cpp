/*
 * Holds a ramp as a distance from a base that shrinks by a constant factor per sample, plus a
 * count of the samples left. ParameterSmoother uses one ramp as progress from 0 to 1 and maps it
 * onto from and to. restart() leaves the count stale, so callers follow it with
 * computeRemaining(), on which advance() relies to know when to land.
 */
#include "dunmoor/dsp/ParameterSmoother.h"

#include <cmath>
#include <limits>

namespace Dunmoor::DSP
{

void ExponentialRamp::restart (float start) noexcept
{
    const float d = start - target;
    base = target;

    // The fixed bound matters when epsilon is large: with epsilon 0.2, a start 0.1 away still
    // glides.
    if (std::abs (d) <= 0.05f && std::abs (d) <= epsilon)
    {
        distance = 0.0f;
        return;
    }

    // Aim epsilon beyond the target, so the approach reaches it in finite time.
    base = d > 0.0f ? target - epsilon : target + epsilon;
    // For start 0, target 1 and epsilon 0.01, base is 1.01 and distance -1.01.
    distance = start - base;
}

void ExponentialRamp::computeRemaining() noexcept
{
    if (coefficient >= 1.0f)
    {
        remaining = std::numeric_limits<int>::max();
        return;
    }

    if (distance == 0.0f)
    {
        remaining = 0;
        return;
    }

    // Solves |distance| * coefficient^n = epsilon for n, rounded up. The default 0.1 s at 44100 Hz
    // with ratio 0.01 gives about 4420 samples.
    const double samples = std::ceil (std::log (static_cast<double> (epsilon) / std::abs (static_cast<double> (distance)))
                                      / std::log (static_cast<double> (coefficient)));

    if (! (samples > 0.0))   // already within epsilon, or a coefficient of 0
        remaining = 0;
    else if (samples >= static_cast<double> (std::numeric_limits<int>::max()))
        remaining = std::numeric_limits<int>::max();
    else
        remaining = static_cast<int> (samples);
}

void ExponentialRamp::advance (int numSamples) noexcept
{
    // With nothing remaining, even an advance of 0 samples lands on the target.
    if (numSamples >= remaining)
    {
        arrive();
        return;
    }

    if (coefficient != 1.0f)
    {
        // coefficient^n by repeated squaring
        float factor = 1.0f;
        float power = coefficient;

        // For n = 5, binary 101, the factor collects coefficient and coefficient^4.
        for (auto n = static_cast<unsigned> (numSamples); n != 0; n >>= 1)
        {
            if ((n & 1u) != 0)
                factor *= power;

            power *= power;
        }

        distance *= factor;
    }

    remaining -= numSamples;
}

void ExponentialRamp::arrive() noexcept
{
    // The base stays offset; the distance alone is set to bring getValue() to the target.
    distance = target - base;
    remaining = 0;
}

bool ExponentialRamp::hasArrived() const noexcept
{
    return std::abs (distance) <= epsilon;
}

//==============================================================================
ParameterSmoother::ParameterSmoother() noexcept
{
    progress.computeRemaining();
    prepare();
    reset (0.0f);
}

void ParameterSmoother::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    prepare();
}

void ParameterSmoother::setTime (float seconds) noexcept
{
    time = seconds;
    prepare();
}

void ParameterSmoother::setRatio (float newRatio) noexcept
{
    ratio = newRatio;
    prepare();
}

void ParameterSmoother::prepare() noexcept
{
    const float samples = time * sampleRate;
    progress.coefficient = samples > 0.0f ? std::exp (std::log (ratio) / samples) : 0.0f;
    progress.epsilon = ratio;
    progress.target = 1.0f;
    // The present progress is read from the old base and distance before restart() replaces them.
    progress.restart (progress.getValue());
    progress.computeRemaining();
}

void ParameterSmoother::setTarget (float x) noexcept
{
    // Has to come first: getValue() still needs the old target and progress.
    from = getValue();
    to = x;
    progress.restart (0.0f);
    progress.computeRemaining();
}

void ParameterSmoother::snapToTarget() noexcept
{
    from = to;
    progress.arrive();
}

void ParameterSmoother::reset (float value) noexcept
{
    from = to = value;
    progress.restart (1.0f);
    progress.computeRemaining();
}

} // namespace Dunmoor::DSP
