#pragma once

#include "dunmoor/dsp/SallenKeyFilter.h"

namespace Dunmoor::DSP::Filter_24
{

/** One of the two sections of the 24 dB voice filter. The cutoff follows 20 Hz x 1000^d
    (capped at 12 kHz), d being the cutoff glide plus envelope, LFO, key-tracking and
    performance-control offsets; the two sections are spread apart around it (one above,
    one below) by `spread`, less so as the resonance rises. */
class Pole : public SallenKeyFilter
{
public:
    explicit Pole (float spreadAmount) noexcept;

    float processSample (float x) noexcept override;
    void updateCoefficients (int numSamples) noexcept override;

    /** Envelope 2 and LFO samples at the start of the current sub-block (may be null: 0). */
    const float* envelope = nullptr;
    const float* lfo = nullptr;
    float envelopeAmount = 0.0f;
    float lfoAmount = 0.0f;
    float keyPosition = 1.0f;
    float keyTracking = 0.0f;
    int note = 0;
    float modulationOffset = 0.0f;
    float spread;
    float cutoffScale = 1.0f;
    float resonanceScale = 1.0f;
    float envelopeScale = 1.0f;
    float lfoScale = 1.0f;
};

} // namespace Dunmoor::DSP::Filter_24
