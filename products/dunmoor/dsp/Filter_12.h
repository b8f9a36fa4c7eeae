#pragma once

#include "dunmoor/dsp/VoiceFilterSection.h"

namespace Dunmoor::DSP::Filter_12
{

/** The single section of the 12 dB voice filter. Its cutoff knob spans a narrow range
    (0.241 x + 0.254 of the 20 Hz x 1000^d law, about 116 to 611 Hz) that the envelope opens
    further; at low resonance the envelope also pulls the cutoff down. */
class Pole final : public VoiceFilterSection
{
public:
    Pole() noexcept = default;

    void setCutoff (float x) noexcept override;
    void updateCoefficients (int numSamples) noexcept override;

    float cutoffParameter = 0.0f;
};

} // namespace Dunmoor::DSP::Filter_12
