#pragma once

#include "dunmoor/dsp/VoiceFilterSection.h"

namespace Dunmoor::DSP::Filter_24
{

/** One of the two sections of the 24 dB voice filter. The cutoff follows 20 Hz x 1000^d
    (capped at 12 kHz), d being the cutoff glide plus envelope, LFO, key-tracking and
    performance-control offsets; the two sections are spread apart around it (one above,
    one below) by `spread`, less so as the resonance rises. */
class Pole final : public VoiceFilterSection
{
public:
    explicit Pole (float spreadAmount) noexcept;

    void updateCoefficients (int numSamples) noexcept override;

    float keyPosition = 1.0f;
    float keyTracking = 0.0f;
    int note = 0;
    float spread;
};

} // namespace Dunmoor::DSP::Filter_24
