/*
 * Turns the smoothed inputs into a cutoff and bracket for one filter section, once per numSamples.
 */
#include "dunmoor/dsp/Filter_24.h"

#include <algorithm>

namespace Dunmoor::DSP::Filter_24
{

namespace
{
    constexpr float fullResonanceGain = 0.501187f;   // -6 dB
}

Pole::Pole (float spreadAmount) noexcept : spread (spreadAmount)
{
}

void Pole::updateCoefficients (int numSamples) noexcept
{
    const auto in = advanceInputs (numSamples);
    const float r = in.resonance;
    float x = in.position;

    if (keyTracking > 0.0f)
        x += keyTracking * keyPosition;

    const float d = std::clamp (x, 0.0f, 1.0f);

    float cutoff = cutoffFor (d);
    // A positive spread lowers the cutoff, a negative one raises it.
    cutoff -= (1.0f - r) * cutoff * spread * d;

    // The bump is 0 up to d = 0.18 and peaks near 0.59, where bracket is about 1.99.
    const float bracket = 1.85f + 0.13999999f * std::max (0.0f, 7.1f * d - 6.0f * d * d - 1.1f);
    applySection (cutoff, r, bracket, fullResonanceGain);
}

} // namespace Dunmoor::DSP::Filter_24
