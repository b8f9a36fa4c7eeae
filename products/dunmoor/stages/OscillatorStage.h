#pragma once

#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/SawOscillatorLanes.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/xmod/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>

namespace Dunmoor::DSP
{
class Wavetables;
}

namespace Dunmoor::Stages
{

/** The voice's sound source: two band-limited oscillators (saw, sine or pulse, with PolyBLEP
    corrections), a sub oscillator one or two octaves below oscillator 1, and the pink noise
    table, mixed into the voice's mono signal.

    Oscillator 2 is transposed by range, semitone and a detune of at most half a semitone,
    can be hard-synced to oscillator 1 and frequency-modulated by the sub. Pitches glide
    linearly toward targets the voice sets. Each oscillator carries small fixed per-voice
    deviations and a slowly wandering pulse-width jitter.

    The stage works on blocks of the voice's scratch memory, handed over with setBlocks():
    it writes oscillator 1, oscillator 2, the sub and the noise into their blocks and their mix
    into the mix block, and reads envelope 1, envelope 2 and the LFO. Audio thread only after
    construction; process() allocates nothing.
*/
class OscillatorStage : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>
{
public:
    static constexpr int maxBlockSize = 4096;
    static constexpr float maximumFrequency = 11500.0f;
    static constexpr float minimumPulseWidth = 0.112f;
    static constexpr float maximumPulseWidth = 0.934f;

    enum Waveform { saw = 0, sine = 1, pulse = 2 };
    enum PwmSource { pwmNone = 0, pwmLfo = 1, pwmEnvelope2 = 2, pwmEnvelope1 = 3 };

    /** Destinations of the performance contributions (velocity, aftertouch, control wheel). */
    enum Destination
    {
        mixDestination = 0,
        osc2FineTuneDestination,
        subFmDestination,
        noiseDestination,
        osc1LfoDepthDestination,
        osc1PulseWidthDestination,
        osc2LfoDepthDestination,
        osc2PulseWidthDestination,
        numDestinations
    };

    enum OscillatorIndex { osc1 = 0, osc2 = 1, subOsc = 2 };

    /** One oscillator's state. The voice writes the glide fields and the vintage factors. */
    struct Oscillator
    {
        float* output = nullptr;
        float* env1 = nullptr;
        float* env2 = nullptr;
        float* lfo = nullptr;
        const float* pwmBuffer = nullptr;
        float phase = 0.0f;
        float frequency = 0.0f;
        float pitchOffset = 0.0f;        // semitones
        float glideTarget = 0.0f;        // MIDI pitch
        float secondPitchOffset = 0.0f;  // semitones
        float pulseWidth = 0.5f;
        float pulseWidthOffset = 0.0f;
        float outputGain = 0.0f;
        int glideCounter = 0;
        float glideStep = 0.0f;          // semitones per sample
        float currentPitch = 60.0f;      // MIDI pitch
        float sawValue = 0.0f;
        float shiftedSawValue = 0.0f;
        float sineValue = 0.0f;
        float envelopeDepth = 0.0f;      // octaves per unit of envelope 2
        float lfoDepth = 0.0f;           // octaves per unit of LFO
        float pwmAmount = 0.0f;
        int pwmSource = pwmNone;
        float jitterValue = 0.0f;
        float jitterState = 0.0f;
        int waveform = saw;
        float frequencyFactor = 1.0f;
        float envelopeDepthScale = 1.0f;
        float lfoDepthScale = 1.0f;
        float pulseWidthScale = 1.0f;
        bool powerRemembered = false;          // the stage's own cache of 2^e
        std::uint32_t rememberedExponentBits = 0;
        float rememberedPower = 0.0f;
    };

    struct Bank
    {
        std::array<Oscillator, 3> oscillators;
        DSP::Wavetables* wavetables = nullptr;
        float sampleRate = 44100.0f;
        float reciprocalSampleRate = 1.0f / 44100.0f;
        float referenceFrequency = 0.0f;   // Hz at MIDI pitch 69
        float glideLength = 1.0f;          // samples
        float subFmAmount = 0.0f;
        float fmScale = 1.0f;
        float glideFactor = 1.0f;
        const float* quarterSineTable = nullptr;
        const float* sineTable = nullptr;
        bool sync = false;
        float syncJumpHeight = 0.0f;
        float jitterCoefficient = 50.0f / 44100.0f;
        float previousSubSample = 0.0f;    // the sub's last sample of the previous block
        juce::Random random;
    };

    /** The scratch blocks the stage reads and writes, each of maxBlockSize floats. */
    struct Blocks
    {
        float* mix = nullptr;
        float* osc1 = nullptr;
        float* osc2 = nullptr;
        float* sub = nullptr;
        float* noise = nullptr;
        const float* env1 = nullptr;
        const float* env2 = nullptr;
        const float* lfo = nullptr;
    };

    /** The time unit is the cross-modulation tempo; it must not be null and must outlive the
        stage, as must the state, the macro manager and the tables. */
    OscillatorStage (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit* xmodTimeUnit,
                     korvane::MacroManager& macros, DSP::Wavetables& tables);
    ~OscillatorStage() override;

    /** Passes the rate to every binding and restarts the oscillators' phases at 0. */
    void setSampleRate (float newSampleRate) override;

    /** Sets the block pointers and re-selects each oscillator's pulse-width source from them. */
    void setBlocks (const Blocks& blocks) noexcept;

    /** New random common start phase of the three oscillators and a random noise position. */
    void resetOscillators() noexcept;

    /** Restarts both random generators from a seed and draws the pulse-width offsets again,
        so that a render can be repeated exactly (offline renders, reference renders). */
    void setRandomSeed (juce::int64 seed) noexcept;

    /** Renders numSamples (1 to maxBlockSize) samples, after the envelope and LFO blocks are
        filled. */
    void process (int numSamples) noexcept;

    /** process() for oscillators run side by side: a block of steady saws without sync goes
        to a lane of `lanes` (begun with numSamples), whose index is returned; after
        lanes.run(), finishLane() takes the oscillators back and mixes. Any other block is
        rendered here and then, as by process(), and -1 returned. */
    int planLane (int numSamples, DSP::SawOscillatorLanes& lanes) noexcept;
    void finishLane (const DSP::SawOscillatorLanes& lanes, int lane) noexcept;

    // Performance contributions (written by the modulation stage).
    /** Stores the amount only; the contribution follows with the next set...Contribution(). */
    void setVelocityAmount (int destination, float amount) noexcept;
    void setAftertouchAmount (int destination, float amount) noexcept;
    void setControlWheelAmount (int destination, float amount) noexcept;

    /** contribution = amount * velocity^2, then the destination is recomputed. */
    void setVelocityContribution (int destination, float noteVelocity) noexcept;
    /** contribution = amount * aftertouch, then the destination is recomputed. */
    void setAftertouchContribution (int destination, float pressure) noexcept;
    /** contribution = amount * wheel, then the destination is recomputed. */
    void setControlWheelContribution (int destination, float wheel) noexcept;

    float getVelocityContribution (int destination) const noexcept;
    float getAftertouchContribution (int destination) const noexcept;
    float getControlWheelContribution (int destination) const noexcept;

    /** Recomputes the value a destination derives from its base value and contributions. */
    void recomputeDestination (int destination) noexcept;

    // Written by the voice and the reference tone.
    void setReferenceFrequency (float hz) noexcept   { bank.referenceFrequency = hz; }
    void setGlideLength (float samples) noexcept     { bank.glideLength = samples; }
    float getGlideLength() const noexcept            { return bank.glideLength; }
    float getGlideFactor() const noexcept            { return bank.glideFactor; }

    Bank& getBank() noexcept                                { return bank; }
    const Bank& getBank() const noexcept                    { return bank; }
    Oscillator& getOscillator (int index) noexcept          { return bank.oscillators[static_cast<size_t> (index)]; }
    const Oscillator& getOscillator (int index) const noexcept { return bank.oscillators[static_cast<size_t> (index)]; }
    int getNoisePosition() const noexcept                   { return noisePosition; }

    /** Mixer gains after contributions: oscillator balance (0 osc 1 .. 1 osc 2) and noise. */
    float getMixBalance() const noexcept;
    float getNoiseGain() const noexcept;
    float getSubLevel() const noexcept { return subLevel; }

private:
    struct Contribution
    {
        float amount = 0.0f;
        float contribution = 0.0f;
    };

    using ContributionSet = std::array<Contribution, static_cast<size_t> (numDestinations)>;

    void initialiseParameters();
    void drawPulseWidthOffsets() noexcept;
    float sum (float base, int destination) const noexcept;
    void updateOsc2PitchOffset() noexcept;
    void updateSubFm() noexcept;
    void updateLfoDepth (int first) noexcept;
    void updatePulseWidth (int first) noexcept;
    void selectPwmSource (int first, int source) noexcept;
    /** rememberPower: reuse the last 2^e while e stays the same (steady pitches). */
    void applyFrequency (Oscillator& osc, int index, float fmInput, int sample, bool rememberPower = false) noexcept;
    static float rememberedPower (Oscillator& osc, float e) noexcept;
    /** True when the oscillator's frequency cannot change within the coming block. */
    bool hasSteadyPitch (const Oscillator& osc, int index) const noexcept;
    void renderPlain (Oscillator& osc, int sample, bool advancePhase) noexcept;
    void renderSynced (Oscillator& osc2, const Oscillator& osc1, int sample) noexcept;
    float pulseWidthAt (Oscillator& osc, float phase, int sample) noexcept;
    struct Steadiness
    {
        bool osc1 = false, osc2 = false, sub = false;
    };

    bool hasBlocks() const noexcept;
    /** Which pitches stay fixed for the block; their frequencies are computed now. */
    Steadiness prepareBlock() noexcept;
    void renderOscillators (int numSamples, Steadiness steady) noexcept;
    /** Keeps the sub's last sample, fills the noise block and mixes into the mix block. */
    void mixBlock (int numSamples) noexcept;
    /** True when process() can take renderSteady(): steady pitches, no sync, saw or sine. */
    bool canRenderSteady (bool steady1, bool steady2, bool steadySub) const noexcept;
    void renderSteady (int numSamples) noexcept;
    template <bool sine1, bool sine2, bool sineSub>
    void renderSteadyWith (int numSamples) noexcept;

    Bank bank;
    DSP::Wavetables* wavetables;
    juce::Random noiseRandom { 1 };
    float* noiseOutput = nullptr;
    const float* noiseTable = nullptr;
    const float* jitterTable = nullptr;
    int noisePosition = 0;
    float* mixOutput = nullptr;

    Dunmoor::Xmod::Parameter mixParameter;
    korvane::StaticParameter osc1WaveformParameter;
    Dunmoor::Xmod::Parameter osc2DetuneParameter;
    Dunmoor::Xmod::Parameter osc2SemitoneParameter;
    korvane::StaticParameter osc2RangeParameter;
    korvane::StaticParameter osc2WaveformParameter;
    korvane::StaticParameter osc2SyncParameter;
    Dunmoor::Xmod::Parameter subLevelParameter;
    korvane::StaticParameter subOctParameter;
    korvane::StaticParameter subWaveformParameter;
    Dunmoor::Xmod::Parameter subFmParameter;
    Dunmoor::Xmod::Parameter noiseLevelParameter;
    Dunmoor::Xmod::Parameter osc1ModEnvParameter;
    Dunmoor::Xmod::Parameter osc1ModLfoParameter;
    Dunmoor::Xmod::Parameter osc1ModPwAmountParameter;
    korvane::StaticParameter osc1ModPwSourceParameter;
    Dunmoor::Xmod::Parameter osc2ModEnvParameter;
    Dunmoor::Xmod::Parameter osc2ModLfoParameter;
    Dunmoor::Xmod::Parameter osc2ModPwAmountParameter;
    korvane::StaticParameter osc2ModPwSourceParameter;

    float mix = 0.0f;
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;
    float detune = 0.0f;        // semitones
    float semitone = 0.0f;
    float range = 0.0f;
    float subFm = 0.0f;
    float osc1LfoDepth = 0.0f;
    float osc1PulseWidth = 0.0f;
    float osc2LfoDepth = 0.0f;
    float osc2PulseWidth = 0.0f;

    ContributionSet velocityContributions {};
    ContributionSet aftertouchContributions {};
    ContributionSet controlWheelContributions {};

    JUCE_DECLARE_NON_COPYABLE (OscillatorStage)
};

} // namespace Dunmoor::Stages
