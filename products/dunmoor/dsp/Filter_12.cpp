#include "dunmoor/dsp/Filter_12.h"

#include <algorithm>

namespace Dunmoor::DSP::Filter_12
{

namespace
{
    constexpr float fullResonanceGain = 0.251189f;   // -12 dB
}

void Pole::setCutoff (float x) noexcept
{
    cutoffParameter = x;
    cutoffSmoother.setTarget (0.241f * x + 0.254f);
}

void Pole::updateCoefficients (int numSamples) noexcept
{
    const auto in = advanceInputs (numSamples);
    const float r = in.resonance;
    const float d = std::clamp (in.position, 0.0f, 1.0f);

    float cutoff = cutoffFor (d);
    // At low resonance the envelope also pulls the cutoff down, most with the knob at 0.
    cutoff *= 1.0f - (1.0f - r) * in.envelope * (0.45f + 0.15f * (1.0f - cutoffParameter));

    const float bracket = 1.76f + 0.14999998f * std::max (0.0f, 11.0f * d - 8.4f * d * d - 2.6f);
    applySection (cutoff, r, bracket, fullResonanceGain);
}

} // namespace Dunmoor::DSP::Filter_12
