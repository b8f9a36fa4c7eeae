/*
 * Switches the oscillator kind, restarts it and advances it in blocks that stop at the last hold
 * point.
 */
#include "tarnex/framework/dsp/Lfo.h"

#include <algorithm>
#include <cmath>

namespace korvane::ohm::dsp
{

void Lfo::setType (int kind)
{
    if (kind != getOscillatorType())
        setOscillatorType (kind);
}

void Lfo::processHeld (int numSamples) noexcept
{
    const double step = getHoldStep();
    const double phase = getHoldPhase();
    // Whole numbers of the hold phase are hold points. From phase 0.5 with step 0.125, 16 samples
    // end at 2.5: the last point is 2, so 12 samples run first, then 4.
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
