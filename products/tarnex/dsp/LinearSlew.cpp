/*
 * Moves a value at constant speed and offers it as a 0 to 1 crossfade. KV_LinearSlew keeps a step
 * without sign, takes the direction from target minus current, and is at rest when the step is 0.
 * SwitchCrossfade passes its time and rate down to the slew, and a new time counts from the next
 * setTarget().
 */
#include "tarnex/dsp/LinearSlew.h"

#include <cmath>

namespace Tarnex
{

void KV_LinearSlew::setTarget (double x) noexcept
{
    const double samples = static_cast<double> (slewTime) * sampleRate;

    if (slewTime == 0.0f || ! (samples > 0.0))
    {
        current = target = x;
        step = 0.0;
        return;
    }

    // Per unit of change, not per move: 0.02 s at 44100 Hz is 882 samples, so a change of 0.5
    // takes 441.
    step = 1.0 / samples;
    target = x;
}

void KV_LinearSlew::moveOn (int numSamples) noexcept
{
    const double distance = target - current;
    const double move = numSamples * step;

    if (std::abs (distance) <= move)
    {
        current = target;
        step = 0.0;
        return;
    }

    current += distance > 0.0 ? move : -move;
}

void KV_LinearSlew::setSampleRate (float newSampleRate) noexcept
{
    if (! (newSampleRate > 0.0f))
        return;

    step = step * sampleRate / newSampleRate;
    sampleRate = newSampleRate;
}

SwitchCrossfade::SwitchCrossfade()
{
    slew.slewTime = static_cast<float> (time);
    slew.sampleRate = static_cast<float> (sampleRate);
}

void SwitchCrossfade::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    slew.setSampleRate (static_cast<float> (newSampleRate));
}

void SwitchCrossfade::setTime (double seconds) noexcept
{
    time = seconds;
    slew.slewTime = static_cast<float> (seconds);
}

void SwitchCrossfade::setTarget (bool on) noexcept
{
    slew.setTarget (on ? 1.0 : 0.0);
}

void SwitchCrossfade::advance (int numSamples) noexcept
{
    // Taken before the move, so the previous and present values are the two ends of this block.
    previous = slew.current;
    slew.advance (numSamples);
}

void SwitchCrossfade::snap() noexcept
{
    slew.current = slew.target;
    slew.step = 0.0;
    // Otherwise the pair would still show a change after the snap.
    previous = slew.current;
}

int SwitchCrossfade::samplesRemaining() const noexcept
{
    if (slew.step == 0.0)
        return 0;

    return static_cast<int> (std::ceil (std::abs (slew.target - slew.current) / slew.step));
}

} // namespace Tarnex
