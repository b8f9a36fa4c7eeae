/*
 * Maps the running phase to simple LFO wave shapes. Both setters store their value and recompute
 * the step from rate and period together, so their order is free and the phase itself stays put.
 */
#include "core/dsp/LfoOscPeriodic.h"

#include "core/dsp/LfoOscMath.h"

#include <cmath>

namespace korvane::ohm::dsp
{

void LfoOscPeriodic::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    phaseStep = LfoOscMath::phaseStepFor (sampleRate, period);
}

void LfoOscPeriodic::setPeriod (float seconds) noexcept
{
    period = seconds;
    phaseStep = LfoOscMath::phaseStepFor (sampleRate, period);
}

float LfoOscTriangle::getValue() const noexcept
{
    // At phase 0.25 this gives |1 - 2| - 1 = 0, the downward zero crossing.
    return static_cast<float> (std::abs (4.0 * phase - 2.0) - 1.0);
}

float LfoOscSquare::getValue() const noexcept { return phase < 0.5 ? 1.0f : -1.0f; }

float LfoOscSaw::getValue() const noexcept { return static_cast<float> (2.0 * phase - 1.0); }

float LfoOscHalfCos::getValue() const noexcept
{
    return static_cast<float> (phase < 0.5 ? -LfoOscMath::halfCosine (0.5 - phase)
                                           : LfoOscMath::halfCosine (phase - 0.5));
}

float LfoOscUnipolarSqr::getValue() const noexcept { return phase < 0.5 ? 1.0f : 0.0f; }

} // namespace korvane::ohm::dsp
