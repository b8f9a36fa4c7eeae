#pragma once

#include "dunmoor/dsp/SallenKeyFilter.h"

namespace Dunmoor::DSP::Filter_12
{

/** The single section of the 12 dB voice filter. Its cutoff knob spans a narrow range
    (0.241 x + 0.254 of the 20 Hz x 1000^d law, about 116 to 611 Hz) that the envelope opens
    further; at low resonance the envelope also pulls the cutoff down. */
class Pole : public SallenKeyFilter
{
public:
    Pole() noexcept = default;

    void setCutoff (float x) noexcept override;
    float processSample (float x) noexcept override;
    void updateCoefficients (int numSamples) noexcept override;

    const float* envelope = nullptr;
    const float* lfo = nullptr;
    float envelopeAmount = 0.0f;
    float lfoAmount = 0.0f;
    float cutoffParameter = 0.0f;
    float modulationOffset = 0.0f;
    float cutoffScale = 1.0f;
    float resonanceScale = 1.0f;
    float envelopeScale = 1.0f;
    float lfoScale = 1.0f;
};

} // namespace Dunmoor::DSP::Filter_12
