#include "dunmoor/dsp/Filter_12.h"

#include "core/parameters/ParameterMath.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP::Filter_12
{

namespace
{
    constexpr float fullResonanceGain = 0.251189f;   // -12 dB
    constexpr float ln1000 = 6.9077554f;
    constexpr float cutoffCap = 12000.0f;
}

void Pole::setCutoff (float x) noexcept
{
    cutoffParameter = x;
    cutoffSmoother.setTarget (0.241f * x + 0.254f);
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

    const float x = c * cutoffScale + modulationOffset + envelopeScale * envelopeAmount * e + lfoScale * lfoAmount * l;
    const float d = std::clamp (x, 0.0f, 1.0f);

    float cutoff = std::min (cutoffCap, 20.0f * korvane::fastExp (ln1000 * d));
    // At low resonance the envelope also pulls the cutoff down, most with the knob at 0.
    cutoff *= 1.0f - (1.0f - r) * e * (0.45f + 0.15f * (1.0f - cutoffParameter));

    const float bracket = 1.76f + 0.14999998f * std::max (0.0f, 11.0f * d - 8.4f * d * d - 2.6f);
    const float feedback = minResonance + std::clamp (r * resonanceScale, 0.0f, 1.0f) * (bracket - minResonance);

    applyCutoffAndFeedback (cutoff, feedback);

    // (1 - sqrt r) y + sqrt r * g y: the full-resonance level drop, faded in by the resonance.
    const float root = std::sqrt (std::max (0.0f, r));
    outputGain = (1.0f - root) + root * fullResonanceGain;
}

} // namespace Dunmoor::DSP::Filter_12
