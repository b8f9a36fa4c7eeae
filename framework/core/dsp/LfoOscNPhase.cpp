/*
 * Adds a slow phase ramp to a staircase of 1/count-cycle jumps and takes the sine of the sum.
 * updateSteps() turns rate, period and variations into the two increments, tick() advances and
 * wraps both positions, and getValue() just reads them.
 */
#include "core/dsp/LfoOscNPhase.h"

#include "core/dsp/LfoOscMath.h"

#include <algorithm>
#include <cmath>

namespace korvane::ohm::dsp
{

LfoOscNPhase::LfoOscNPhase() noexcept { updateSteps(); }

void LfoOscNPhase::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    updateSteps();
}

void LfoOscNPhase::setPeriod (float seconds) noexcept
{
    period = seconds;
    updateSteps();
}

void LfoOscNPhase::setPhase (double newPhase) noexcept
{
    phase = newPhase;
    // Puts the staircase where it would be had both positions run from 0: stepRate 2, count 4 and
    // phase 0.5 give 4, which wraps to 0.
    stepPosition = static_cast<double> (stepRate) * newPhase * count;

    if (stepPosition >= count)
        stepPosition = std::fmod (stepPosition, static_cast<double> (count));
}

void LfoOscNPhase::setVariation (int index, double value) noexcept
{
    if (! isUsingVariation (index))
        return;

    variation[index] = static_cast<float> (value);
    updateSteps();
}

bool LfoOscNPhase::isUsingVariation (int index) const noexcept { return index == 0 || index == 1; }

void LfoOscNPhase::updateSteps() noexcept
{
    stepRate = LfoOscMath::exp2Approx (8.0f * variation[0]);

    // At least one phase: a variation below the range must not divide by zero.
    const auto rawCount = std::floor (6.0f * variation[1] + 2.0f + 0.5f);
    // Variation 0.5 gives floor (5.5) = 5 phases. NaN fails the comparison and gives 1, and the
    // cap keeps the cast within int range.
    count = rawCount >= 1.0f ? static_cast<int> (std::min (rawCount, 1024.0f)) : 1;
    inverseCount = 1.0f / static_cast<float> (count);

    const auto cycleStep = LfoOscMath::phaseStepFor (sampleRate, period);
    phaseStep = cycleStep / count;
    stepPositionStep = std::isfinite (stepRate) ? static_cast<double> (stepRate) * cycleStep : 0.0;
}

void LfoOscNPhase::tick (int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    phase = LfoOscMath::wrapPhase (phase + static_cast<double> (numSamples) * phaseStep);
    stepPosition += static_cast<double> (numSamples) * stepPositionStep;

    if (stepPosition >= count)
        stepPosition = std::fmod (stepPosition, static_cast<double> (count));

    if (! std::isfinite (stepPosition))
        stepPosition = 0.0;
}

float LfoOscNPhase::getValue() const noexcept
{
    auto x = std::floor (stepPosition) * inverseCount + phase;

    // The staircase adds at most (count - 1) / count, so with phase below 1 the sum stays below 2
    // and one subtraction is enough.
    if (x >= 1.0)
        x -= 1.0;

    return LfoOscMath::sine (x);
}

double LfoOscNPhase::getPhase() const noexcept { return phase; }

} // namespace korvane::ohm::dsp
