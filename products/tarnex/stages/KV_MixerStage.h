#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "tarnex/dsp/LinearSlew.h"
#include "tarnex/dsp/VoiceFilter.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"
#include "tarnex/stages/VoiceControls.h"

#include <cstdint>

namespace Tarnex
{

/** The voice's mixer and amplifier: slewed levels of noise, saw, pulse and sub at twice the
    host rate into the mix buffer, the voice filter back to the host rate, then the VCA (a
    slewed gain plus a slewed, velocity-shaped amount of the control envelope). Audio thread;
    nothing allocates. */
class MixerStage final
{
public:
    static constexpr int bufferSize = 8192;

    /** The output runs at the host rate, half the mix rate: half a buffer at most. */
    static constexpr int largestHostBlock = bufferSize / 2;

    /** The scratch buffers of the voice area the mixer reads and writes. */
    static constexpr int sawBufferIndex = 2, pulseBufferIndex = 3, subBufferIndex = 7, noiseBufferIndex = 8,
                         mixBufferIndex = 10, envelopeBufferIndex = 11, auxiliaryBufferIndex = 13,
                         outputBufferIndex = 15;

    /** Offsets at the first and the middle sample that keep silent filters out of denormals. */
    static constexpr float denormalGuardFirst = 5e-20f, denormalGuardMiddle = -1e-20f;

    /** A gain or envelope amount is active while its present value plus its target exceed this. */
    static constexpr double activeLevel = 0.004;

    /** A level or gain change of 1 takes this long; smaller changes are quicker. */
    static constexpr float slewSeconds = 0.005f;

    MixerStage();
    virtual ~MixerStage() = default;

    void setSampleRate (float hostRate) noexcept;
    void setScratchBuffer (float* base) noexcept;

    /** n samples at twice the host rate into the mix buffer. */
    void mix (int n) noexcept;

    /** The VCA over count host-rate samples of the output. */
    void applyVca (float* output, int count) noexcept;

    void updateAmountTarget() noexcept;

    bool isGainActive() const noexcept   { return gain.current + gain.target > activeLevel; }
    bool isAmountActive() const noexcept { return amount.current + amount.target > activeLevel; }

    void reset() noexcept;

    /** Every level and VCA slew at its target, with no move in progress. */
    void snapSlews() noexcept;

    float vcaAmountCopy = 0.0f;
    float vcaGainCopy = 0.0f;
    float hostRate = 44100.0f;
    Filter filter;
    KV_LinearSlew noiseLevel, sawLevel, pulseLevel, subLevel;
    KV_LinearSlew gain, amount;
    float vcaVelocityDepth = 0.0f;
    float vcaAmount = 0.0f;
    float lastGain = 0.0f;
    float velocity = 1.0f;

    float* mixBuffer = nullptr;
    float* output = nullptr;
    const float* noise = nullptr;
    const std::int16_t* saw = nullptr;
    const std::int16_t* pulse = nullptr;
    const std::int16_t* sub = nullptr;
    const float* auxiliary = nullptr;
    const float* modulation = nullptr;
};

/** The mixer module: the MixerStage bound to its sixteen host parameters; it turns the voice's
    control data into the filter's cutoff modulation. */
class KV_MixerStage final : public Tarnex_XModdedProcessor
{
public:
    /** Key tracking is centred on key 59: its pitch word. */
    static constexpr float keyTrackingCentre = 322218.65625f;

    KV_MixerStage (juce::AudioProcessorValueTreeState* state, float rate, korvane::ohm::mppi::TimeUnit& unit);

    void setSampleRate (float rate) override;
    void setScratchBuffer (float* scratch) override;
    void startNote (int note, float velocity) override;

    /** Mix, filter and VCA for one sub-block at this offset of the voice output. */
    void process (int offset, int length) noexcept;

    void reset() noexcept;

    /** The cutoff modulation from LFO, envelope and the "VCFModSrc" source (key tracking or
        sample-and-hold): every rendering sub-block while a depth is set, else once after a
        change. */
    void updateModulation (const VoiceControls& controls) noexcept;

    /** Clears the filter's memories: a fresh note starts on its own cutoff. */
    void clearFilter() noexcept { stage.filter.reset(); }

    /** Whether the VCA lets anything through: its gain, or its envelope amount while the
        envelope runs. */
    bool isAudible (bool envelopeActive) const noexcept
    {
        return stage.isGainActive() || (stage.isAmountActive() && envelopeActive);
    }

    /** The VCA's gain fell below this and does not move up again. */
    bool isSilent (float threshold) const noexcept { return stage.lastGain < threshold && ! stage.isGainActive(); }

    MixerStage& getStage() noexcept { return stage; }

private:
    void recomputeDepths() noexcept;

    MixerStage stage;
    Tarn_XModParameter cutoff { &getTimeUnit(), 100, 12, korvane::exponentialModulation };
    Tarn_XModParameter resonance { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter noiseAmp { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    Tarn_XModParameter sawAmp { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    Tarn_XModParameter pulseAmp { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    Tarn_XModParameter subAmp { &getTimeUnit(), 4, 1, korvane::exponentialModulation };
    korvane::RampedQueueableParameter vcfVelocity, vcaVelocity;
    Tarn_XModParameter modDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter lfoModDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter envModDepth { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    korvane::StaticParameter modSource, lfoModSource, envModSource;
    Tarn_XModParameter vcaModAmount { &getTimeUnit(), 1, 1, korvane::additiveModulation };
    Tarn_XModParameter vcaGain { &getTimeUnit(), 1, 1, korvane::additiveModulation };

    float vcfModDepth = 0.0f, vcfLfoDepth = 0.0f, vcfEnvDepth = 0.0f;
    float modDepthValue = 0.0f, lfoModDepthValue = 0.0f, envModDepthValue = 0.0f;
    bool sampleHoldSource = false;
    int cutoffUpdateCountdown = 0;
    bool hasSounded = false;
};

// Inline: the voice calls it every sub-block, silent ones included.
inline void KV_MixerStage::updateModulation (const VoiceControls& controls) noexcept
{
    if (cutoffUpdateCountdown > 0 || (cutoffUpdateCountdown < 0 && controls.renders))
    {
        const float source = sampleHoldSource ? controls.sampleHold : controls.notePitch - keyTrackingCentre;
        stage.filter.setCutoffModulation (controls.control.lfoValue() * vcfLfoDepth + source * vcfModDepth
                                          + controls.envelope * vcfEnvDepth);
    }

    if (cutoffUpdateCountdown != 0)
        --cutoffUpdateCountdown;
}

} // namespace Tarnex
