#pragma once

#include "tarnex/dsp/NoiseGen.h"
#include "tarnex/dsp/OscWavetableSub.h"

#include <atomic>
#include <cstdint>

namespace Tarnex
{

/** The voice's oscillator section at twice the host rate: oscillator 1 (saw and pulse),
    oscillator 2 an octave below (square), and coloured noise, from pitch words of 1/65536
    octave (pitch 0 = reference x 2^-5.75). Audio thread; nothing allocates. */
class GeneratorStage final
{
public:
    static constexpr int bufferSize = 8192;
    static constexpr int semitoneUnits = 5461;

    GeneratorStage();
    virtual ~GeneratorStage() = default;

    /** The oscillator rate (twice the host rate): Nyquist pitch words and noise colours. */
    void setSampleRate (float rate);

    /** A reference that is not a finite number above 0 is ignored. */
    void setReference (float hertz) noexcept;
    float getReference() const noexcept { return reference.load(); }

    void updateOscillator1Pitch() noexcept;
    void updateOscillator2Pitch() noexcept;

    /** The two updates for a voice that renders nothing now: the oscillators take the pitch
        when they next render or update, in the state the updates would have left. */
    void deferPitchUpdates() noexcept;

    /** No update, render or sample-rate change since the last deferPitchUpdates: deferring
        again with the same inputs would change nothing. */
    bool deferralStands() const noexcept { return deferralCurrent; }

    /** Steps 1 and 2 of the pulse-width rule: the requested threshold and offset for a width. */
    void requestPulseWidth (double width) noexcept;

    /** Applies the requested pulse width unless that would drop the pulse a second time in
        this period (a widening inside the window waits). */
    void applyPendingPulseWidth() noexcept;

    void setScratchBuffer (float* base) noexcept;

    /** n samples at the oscillator rate (at most 8192) into the oscillator and noise buffers. */
    void render (int n) noexcept;

    void reset() noexcept;

    float sampleRate = 88200.0f;
    float pwmLfoDepth = 0.0f;
    float pwmEnvDepth = 0.0f;
    float pwmEnvTerm = 0.0f;
    float vcoEnvDepth = 0.0f;
    int notePitch = 48;
    int osc1Detune = 0;
    int pitchMod = 0;
    int subOffset = 0;
    int globalPitch = 0;
    float pulseWidthBase = 0.5f;
    float pulseWidthMod = 0.0f;
    std::uint32_t requestedThreshold = korvane::ohm::dsp::OscWavetableSub::squareThreshold;
    std::int16_t requestedOffset = 0;
    bool pulseWidthPending = false;
    bool lfoMode = false;

    korvane::ohm::dsp::OscWavetableSub oscillator1, oscillator2;
    NoiseGen noise;

    float* noiseBuffer = nullptr;
    std::int16_t* saw1 = nullptr;
    std::int16_t* pulse1 = nullptr;
    std::int16_t* saw2 = nullptr;
    std::int16_t* square2 = nullptr;

private:
    int oscillator1PitchWord() const noexcept;
    int oscillator2PitchWord() const noexcept;
    void applyDeferredPitches() noexcept;

    std::atomic<float> reference { 440.0f };

    // A pitch at or below 0 keeps oscillator 1's last frequency, so the last positive one
    // deferred is kept for it; oscillator 2 takes the last one.
    int deferredPitch1 = 0, deferredPitch2 = 0;
    bool pitch1Deferred = false, pitch2Deferred = false;
    bool deferralCurrent = false;
};

} // namespace Tarnex
