/*
 * Plays a sine whose phase is bent now and then by a random excursion. tick() advances the phase,
 * counts out a wait, then moves position from -1 to 1 and shapes it into offset, which getValue()
 * adds to the phase. A new rate or period restarts the wait, while an excursion already running
 * keeps its old speed.
 */
#include "core/dsp/LfoOscChaosin.h"

#include "core/dsp/LfoOscMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane::ohm::dsp
{

void LfoOscChaosin::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    updateTiming();
}

void LfoOscChaosin::setPeriod (float seconds) noexcept
{
    period = seconds;
    updateTiming();
}

void LfoOscChaosin::updateTiming() noexcept
{
    phaseStep = LfoOscMath::phaseStepFor (sampleRate, period);

    const auto samplesPerPeriod = phaseStep > 0.0 ? 1.0 / phaseStep : 0.0;
    // Two thirds of a period in samples, rounded: 44100 Hz and 1 s give 29400. The limit comes
    // before the cast because an out-of-range double has no defined int value.
    const auto wait = std::floor (samplesPerPeriod * 2.0 / 3.0 + 0.5);
    waitLength = static_cast<int> (std::min (wait, static_cast<double> (std::numeric_limits<int>::max())));
    waitCount = 0;
}

void LfoOscChaosin::setPhase (double newPhase) noexcept { phase = newPhase; }

double LfoOscChaosin::getPhase() const noexcept { return phase; }

void LfoOscChaosin::clear() noexcept
{
    excursionActive = false;
    position = 0.0f;
    positionStep = 0.0f;
    offset = 0.0f;
    waitCount = 0;
}

void LfoOscChaosin::tick (int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    phase = LfoOscMath::wrapPhase (phase + static_cast<double> (numSamples) * phaseStep);

    // A frozen oscillator (no valid rate or period) stays a plain sine.
    if (phaseStep <= 0.0)
        return;

    if (! excursionActive)
    {
        // Stops exactly at waitLength, so a huge block cannot overflow the count. The block that
        // completes the wait also moves the new excursion by its full length.
        waitCount += std::min (waitLength - waitCount, numSamples);

        if (waitCount < waitLength)
            return;

        startExcursion();
    }

    position += static_cast<float> (numSamples) * positionStep;

    if (position > 1.0f)
    {
        endExcursion();
        return;
    }

    const auto p = position;

    if (bumpShape == 0)
    {
        const auto rise = 1.0f - p * p;
        offset = rise * rise * amplitudeSquared;
    }
    else
    {
        // Rises from 0 at p = -1 to 1 at p = 1. The later drop to 0 is seamless, since a whole
        // cycle leaves the sine unchanged.
        offset = p * 0.25f * (3.0f - p * p) + 0.5f;
    }

    if (sign == 1)
        offset = -offset;
}

void LfoOscChaosin::startExcursion() noexcept
{
    waitCount = 0;
    excursionActive = true;
    position = -1.0f;

    const auto s1 = random.draw();
    const auto g = static_cast<float> (s1) * (1.0f / 2147483648.0f) * 4.0f - 2.0f;
    const auto lengthInPeriods = LfoOscMath::exp2Approx (g);
    positionStep = static_cast<float> (2.0 / (static_cast<double> (period) * static_cast<double> (sampleRate)
                                              * static_cast<double> (lengthInPeriods)));

    const auto s2 = random.draw();
    bumpShape = (s2 & 255) < 80 ? 1 : 0;

    if (bumpShape == 0)
    {
        const auto amplitude = static_cast<float> (random.draw()) * (1.0f / 2147483648.0f);
        amplitudeSquared = amplitude * amplitude;
    }

    // A short step goes forwards, as a backward one would outrun the sine: at length 0.5 the phase
    // gains half a cycle and would lose a whole one.
    if (lengthInPeriods < 1.0f && bumpShape == 1)
        sign = 0;
    else
        sign = random.draw() & 1;
}

void LfoOscChaosin::endExcursion() noexcept
{
    excursionActive = false;
    position = 0.0f;
    positionStep = 0.0f;
    offset = 0.0f;
    waitCount = 0;
}

float LfoOscChaosin::getValue() const noexcept
{
    auto a = static_cast<double> (offset) + 1.0 + phase;

    a -= std::floor (a);

    return LfoOscMath::sine (a);
}

} // namespace korvane::ohm::dsp
