#include "tarnex/framework/dsp/Lfo.h"

#include <algorithm>
#include <cmath>

namespace korvane::ohm::dsp
{

Lfo::Voicing Lfo::kindForShape (int shape) noexcept
{
    switch (shape)
    {
        case sine:            return { 0, 1.0f };
        case triangle:        return { 1, 1.0f };
        case square:          return { 2, 1.0f };
        case rampUp:          return { 3, 1.0f };
        case cosUp:           return { 4, 1.0f };
        case rampDown:        return { 3, -1.0f };
        case cosDown:         return { 4, -1.0f };
        case random:          return { 10, 1.0f };
        case brownNoise:      return { 6, 1.0f };
        case redNoise:        return { 7, 1.0f };
        case pinkNoise:       return { 7, 1.0f };
        case unipolarSquare:  return { 8, 1.0f };
        default:              return { 0, 1.0f };
    }
}

void Lfo::setType (int kind)
{
    if (kind != getOscillatorType())
        setOscillatorType (kind);
}

void Lfo::processHeld (int numSamples) noexcept
{
    const double step = getHoldStep();
    const double phase = getHoldPhase();
    const double lastPoint = std::floor (phase + numSamples * step);

    if (lastPoint < 1.0)
    {
        advance (numSamples);
        return;
    }

    const double samplesToPoint = std::ceil ((lastPoint - phase) / step);
    const int first = static_cast<int> (std::clamp (samplesToPoint, 1.0, static_cast<double> (numSamples)));

    advance (first);

    if (numSamples - first > 0)
        advance (numSamples - first);
}

void Lfo::restart()
{
    getOscillator().clear();
    getOscillator().setPhase (0.0);
}

} // namespace korvane::ohm::dsp
