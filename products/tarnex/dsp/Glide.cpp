/*
 * Drives the progress segment behind an exponential move: the setters rework its per-sample
 * coefficient, setTarget() starts it afresh, and jumpTo() and snap() leave it at its end.
 */
#include "tarnex/dsp/Glide.h"

#include <cmath>

namespace Tarnex
{

Glide::Glide()
{
    updateCoefficient();
    finish();
}

void Glide::setTime (float seconds)
{
    time = seconds;
    updateCoefficient();
}

void Glide::setRatio (float newRatio)
{
    ratio = newRatio;
    updateCoefficient();
}

void Glide::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    updateCoefficient();
}

void Glide::updateCoefficient()
{
    const float samples = time * sampleRate;
    float c = 0.0f;

    // Kept with its inputs: a modulated glide time is set again every pass, often unchanged.
    if (samples > 0.0f && ratio > 0.0f)
    {
        if (! (samples == coefficientSamples && ratio == coefficientRatio))
        {
            coefficientSamples = samples;
            coefficientRatio = ratio;
            // The samples-th root of ratio, so that many multiplications shrink a factor of 1 to
            // ratio: 0.01 over 4410 samples gives about 0.998956.
            coefficient = std::exp (std::log (ratio) / samples);
        }

        c = coefficient;
    }

    progress.tolerance = ratio;
    progress.coefficient = c;
    progress.target = 1.0f;
    progress.restart();
}

void Glide::setTarget (float x) noexcept
{
    // Read before `to` changes, as getValue() blends the old ends; a move interrupted midway goes
    // on from where it stood.
    from = getValue();
    to = x;
    progress.setTarget (0.0f);
    progress.computeLength();
}

void Glide::jumpTo (float x) noexcept
{
    from = to = x;
    finish();
}

void Glide::snap() noexcept
{
    from = to;
    finish();
}

void Glide::finish() noexcept
{
    progress.base = 1.0f;
    progress.offset = 0.0f;
    progress.length = 0;
}

} // namespace Tarnex
