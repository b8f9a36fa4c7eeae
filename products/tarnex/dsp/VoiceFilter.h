#pragma once

#include "tarnex/dsp/Downsampler2x.h"
#include "tarnex/dsp/Glide.h"
#include "tarnex/dsp/PrototypeBiquad.h"

namespace Tarnex
{

/** The voice's resonant four-pole low-pass: two second-order sections at twice the host rate
    with a soft saturation in the first and a peak limiter between them, so resonance up to and
    past self-oscillation stays bounded; then the half-band decimator back to the host rate.
    The cutoff glides to new values over about 50 ms and follows velocity and a control-rate
    modulation in octaves.

    It reads the mix from scratch buffer 10 of the voice area (16 buffers of 8192 floats). Audio thread; nothing allocates after construction.
*/
class Filter final
{
public:
    static constexpr int bufferSize = 8192;
    static constexpr int mixBuffer = 10;

    Filter();
    virtual ~Filter() = default;

    /** A new glide from the present smoothed cutoff to this one (Hz). */
    void setCutoff (float hertz) noexcept;

    /** 0 .. 1; above about 0.988 the filter oscillates. */
    void setResonance (float newResonance) noexcept;

    void setVelocityDepth (float depth) noexcept;
    void setVelocity (float newVelocity) noexcept;

    /** Octaves, once per sub-block. */
    void setCutoffModulation (float octaves) noexcept { cutoffModulation = octaves; }

    void setSampleRate (float hostRate) noexcept;

    /** Takes the input buffer from the voice's scratch area. */
    void setScratchBuffer (float* base) noexcept;

    /** Count host-rate samples (at most 4096) from the 2 x count mix samples. */
    void process (float* output, int count) noexcept;

    void reset() noexcept;

    /** The cutoff of the last sub-block, after modulation and limiting. */
    float getAppliedCutoff() const noexcept { return appliedCutoff; }
    float getMaximumCutoff() const noexcept { return maximumCutoff; }
    float getVelocityTerm() const noexcept  { return velocityTerm; }
    float getLimiterEnvelope() const noexcept { return limiter.envelope; }
    const Glide& getCutoffSmoother() const noexcept { return cutoffSmoother; }

private:
    void updateVelocityTerm() noexcept;
    void updatePrototypes() noexcept;

    float sampleRate = 44100.0f;
    korvane::ohm::dsp::PairedDownsampler2x<8> decimator;
    float coreRate = 88200.0f;
    float cutoff = 16000.0f;
    float resonance = 0.5f;
    PrototypeBiquad section1, section2;
    PeakLimiter limiter;
    Glide cutoffSmoother;
    float smoothedCutoff = 16000.0f;
    float velocityDepth = 0.0f;
    float cutoffModulation = 0.0f;
    float velocityTerm = 0.0f;
    float maximumCutoff = 21000.0f;
    float velocity = 1.0f;
    float appliedCutoff = 16000.0f;
    const float* input = nullptr;
};

} // namespace Tarnex
