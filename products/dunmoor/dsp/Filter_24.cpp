#include "dunmoor/dsp/Filter_24.h"

#include "core/parameters/ParameterMath.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP::Filter_24
{

namespace
{
    constexpr float fullResonanceGain = 0.501187f;   // -6 dB
    constexpr float ln1000 = 6.9077554f;
    constexpr float cutoffCap = 12000.0f;
}

Pole::Pole (float spreadAmount) noexcept : spread (spreadAmount)
{
}

float Pole::processSample (float x) noexcept
{
    return outputGain * SallenKeyFilter::processSample (x);
}

void Pole::updateCoefficients (int numSamples) noexcept
{
    cutoffSmoother.advance (numSamples);
    resonanceSmoother.advance (numSamples);

    const float c = cutoffSmoother.getValue();
    const float r = resonanceSmoother.getValue();
    const float e = envelope != nullptr ? *envelope : 0.0f;
    const float l = lfo != nullptr ? *lfo : 0.0f;

    float x = c * cutoffScale + modulationOffset + envelopeScale * envelopeAmount * e + lfoScale * lfoAmount * l;

    if (keyTracking > 0.0f)
        x += keyTracking * keyPosition;

    const float d = std::clamp (x, 0.0f, 1.0f);

    float cutoff = std::min (cutoffCap, 20.0f * korvane::fastExp (ln1000 * d));
    cutoff -= (1.0f - r) * cutoff * spread * d;

    const float bracket = 1.85f + 0.13999999f * std::max (0.0f, 7.1f * d - 6.0f * d * d - 1.1f);
    const float feedback = minResonance + std::clamp (r * resonanceScale, 0.0f, 1.0f) * (bracket - minResonance);

    applyCutoffAndFeedback (cutoff, feedback);

    // (1 - sqrt r) y + sqrt r * g y: the full-resonance level drop, faded in by the resonance.
    const float root = std::sqrt (std::max (0.0f, r));
    outputGain = (1.0f - root) + root * fullResonanceGain;
}

} // namespace Dunmoor::DSP::Filter_24
