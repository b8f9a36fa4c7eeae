#pragma once

#include "core/bindings/StaticParameter.h"
#include "tarnex/framework/bindings/Value.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"
#include "tarnex/stages/GeneratorStage.h"
#include "tarnex/stages/VoiceControls.h"

#include <atomic>
#include <limits>
#include <memory>

namespace Tarnex
{

/** The voice's vintage drift: "Vintage" x the voice's own factor x 0.1. */
struct VintageMod
{
    std::atomic<float> vintage { 0.0f };
    float factor = 1.0f;

    float getValue() const noexcept { return vintage.load() * factor * 0.1f; }
};

/** The voice's generator module: the GeneratorStage bound to "VCO1PulseWidth",
    "VCO1PwmDepth", "PwmLfoDepth", "PwmEnvDepth", "VCO1FmEnvDepth", "VCOEnvDepth", "NoiseType"
    and "VCOLfoMode", following the settings tree's "GlobalTuning" and the voice's "Vintage".

    Those two listeners run on the message thread and only hand the new value over atomically;
    the audio thread applies it at the start of its next render. Everything else runs on the
    audio thread. Built on the message thread, audio stopped.
*/
class KV_GeneratorStage final : public Tarnex_XModdedProcessor,
                                public korvane::Value<float>::Listener,
                                public juce::ValueTree::Listener
{
public:
    KV_GeneratorStage (juce::AudioProcessorValueTreeState* state, std::shared_ptr<juce::ValueTree> settings,
                       float rate, korvane::ohm::mppi::TimeUnit& unit, VintageMod& vintage);
    ~KV_GeneratorStage() override;

    /** The oscillator rate: twice the host rate. */
    void setSampleRate (float rate) override;
    void setScratchBuffer (float* scratch) override;

    void setNotePitch (float value) noexcept;
    float getNotePitch() const noexcept { return notePitchCopy; }

    void setPitchModulation (float lfoTerm, float envelopeTerm, float sampleHoldTerm) noexcept;

    /** The same for a voice that renders nothing now: the oscillators catch up when they
        next render or update. */
    void deferPitchModulation (float lfoTerm, float envelopeTerm, float sampleHoldTerm) noexcept;
    void setPwmEnvelopeTerm (float term) noexcept        { core.pwmEnvTerm = term; }
    void setPulseWidthModulation (float value) noexcept  { core.pulseWidthMod = value; }

    /** The pulse-width terms of a rendering sub-block and, while a pitch depth asks for it,
        the pitch modulation, from the voice's control data. */
    void updateModulation (const VoiceControls& controls) noexcept;

    /** The global pitch offset in pitch units (1/65536 octave). */
    void setGlobalPitch (int units) noexcept;

    /** The per-sub-block pulse-width rule. */
    void applyPulseWidth() noexcept;

    /** n samples at the oscillator rate; settings handed over since the last call apply first. */
    void renderOscillators (int n) noexcept;

    void reset() noexcept { core.reset(); }

    /** The reference in Hz; one that is not a number above 0 is ignored. Message thread. */
    void setTuningReference (int hertz) noexcept;

    /** The oscillator 1 detune from the vintage drift and, with Unison on, this spread. */
    void updateDetune (double ignored, float detuneSemitones) noexcept;

    GeneratorStage& getCore() noexcept { return core; }

    void valueChanged (korvane::Value<float>& value) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    void applyHandedOverSettings() noexcept;
    void setPitchDepths() noexcept;
    void deferPitchTerms (float lfoTerm, float envelopeTerm, float sampleHoldTerm) noexcept;
    int pitchModulationFor (float lfoTerm, float envelopeTerm, float sampleHoldTerm) const noexcept;

    std::shared_ptr<juce::ValueTree> settings;
    GeneratorStage core;
    Tarn_XModParameter pwmLfoDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter pwmEnvDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter vcoEnvDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter fmEnvDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter pulseWidth { &getTimeUnit(), 1, 2, korvane::additiveModulation };
    Tarn_XModParameter pwmDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    // The terms of the last deferral; none after a depth change.
    struct PitchTerms
    {
        float lfo, envelope, sampleHold;
    };

    PitchTerms deferredTerms { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f };
    float lfoPitchDepth = 0.0f;
    float envPitchDepth = 0.0f;
    float shPitchDepth = 0.0f;
    int pitchUpdateCountdown = 0;
    float notePitchCopy = 0.0f;
    korvane::StaticParameter lfoMode;
    korvane::StaticParameter noiseType;
    VintageMod& vintage;
    juce::RangedAudioParameter* unisonHost = nullptr;

    std::atomic<float> handedOverReference { 0.0f };
    std::atomic<bool> referenceHandedOver { false };
    std::atomic<bool> vintageHandedOver { false };
};

// Inline: the voice calls it every sub-block, silent ones included.
inline void KV_GeneratorStage::updateModulation (const VoiceControls& controls) noexcept
{
    // A sub-block that renders nothing skips the pulse-width terms: every rendering one sets
    // them again before use.
    if (controls.renders)
    {
        setPwmEnvelopeTerm (core.pwmEnvDepth * controls.envelope);
        setPulseWidthModulation (controls.control.lfoValue() * core.pwmLfoDepth + core.pwmEnvTerm);
    }

    if (pitchUpdateCountdown == 0)
        return;

    const float envelopeTerm = core.vcoEnvDepth * controls.envelope;
    const float sampleHoldTerm = controls.sampleHoldPitchDepth * controls.sampleHold;

    if (controls.renders)
        setPitchModulation (controls.control.lfoPitchTerm(), envelopeTerm, sampleHoldTerm);
    else
        deferPitchModulation (controls.control.lfoPitchTermForPitchWord(), envelopeTerm, sampleHoldTerm);

    --pitchUpdateCountdown;
}

// Inline: a silent voice asks every sub-block, mostly with the terms it deferred last. Every
// other pitch input reaches the core through an update, which ends the deferral.
inline void KV_GeneratorStage::deferPitchModulation (float lfoTerm, float envelopeTerm, float sampleHoldTerm) noexcept
{
    if (core.deferralStands() && lfoTerm == deferredTerms.lfo && envelopeTerm == deferredTerms.envelope
        && sampleHoldTerm == deferredTerms.sampleHold)
        return;

    deferPitchTerms (lfoTerm, envelopeTerm, sampleHoldTerm);
}

} // namespace Tarnex
