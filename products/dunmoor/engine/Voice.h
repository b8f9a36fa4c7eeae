#pragma once

#include "core/bindings/PendingCallback.h"
#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/synth/SynthesiserVoiceBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/ParameterSmoother.h"
#include "dunmoor/engine/ScratchMemory.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/stages/EnvelopeStage.h"
#include "dunmoor/stages/HpfStage.h"
#include "dunmoor/stages/LFOStage.h"
#include "dunmoor/stages/MacroStage.h"
#include "dunmoor/stages/ModulationStage.h"
#include "dunmoor/stages/ModulationRouter.h"
#include "dunmoor/stages/OscillatorStage.h"
#include "dunmoor/stages/PanningStage.h"
#include "dunmoor/stages/VCFStage.h"
#include "dunmoor/xmod/Parameter.h"
#include "upb/PatchManagerListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <tuple>

class SynthVoice;

namespace korvane::upb
{
class PatchManager;
}

namespace Dunmoor
{

namespace DSP
{
class Wavetables;
}

namespace Xmod
{
class ModStreamLinker;
}

/** One note's signal path: envelopes, LFO, oscillators and mixer, low-pass filter, high-pass
    filter, amplitude (envelope 1), level gain and panning, run in that order once per block
    over the shared scratch memory.

    The voice also owns "KeyboardMode", "Porta", "OctaveUpDown", "Vintage" and
    "SequencerArpSeqMode", computes the oscillators' pitch targets and glide steps, applies
    its fixed per-voice variation and enters its cross-modulated parameters in the stream
    linker. The modulation stage's contributions reach the stages through a router; the
    level-gain ones come back to the voice.

    Everything except construction, destruction and patchLoaded() runs on the audio thread;
    rendering allocates nothing.
*/
class Voice : public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>,
              public korvane::upb::PatchManagerListener
{
public:
    static constexpr int maxBlockSize = ScratchMemory::blockSize;
    static constexpr int numVintageRows = 24;
    static constexpr int numVoices = 16;
    static constexpr float defaultReferenceFrequency = 440.0f;

    /** Fixed per-voice deviations: row r, column c is voice c's entry for target r. The
        table and the ranges are constants, the same in every voice, so the record holds them
        once for all voices. */
    struct VintageRecord
    {
        using Table = std::array<std::array<float, numVoices>, numVintageRows>;
        using Ranges = std::array<float, numVintageRows>;

        int voiceIndex = 0;
        float amount = 0.0f;
        static const Table table;
        static const Ranges range;

        /** 1 + this voice's entry of the row × amount. */
        float factor (int row) const noexcept;
    };

    /** The state, both time units (not null), the macro manager, the tables, the linker and
        the scratch memory must outlive the voice. voiceIndex is 0 to 15. */
    Voice (ScratchMemory& scratch, juce::AudioProcessorValueTreeState& state,
           korvane::ohm::mppi::TimeUnit* xmodTimeUnit, korvane::ohm::mppi::TimeUnit* lfoTimeUnit,
           korvane::MacroManager& macros, DSP::Wavetables& tables, Xmod::ModStreamLinker& linker,
           int voiceIndex);
    ~Voice() override;

    //==============================================================================
    /** Renders numSamples into left and right. Blocks longer than the scratch blocks are
        rendered in consecutive chunks of at most maxBlockSize. The buffer is not read. */
    void process (juce::AudioBuffer<float>& output, int numSamples, float* left, float* right) noexcept;

    /** process() for one chunk of at most maxBlockSize samples, in parts, for a caller that
        runs several voices' LFOs, oscillators and filters together. renderEnvelopes() runs
        the parameters and envelopes (waking a sleeping voice first); an idle voice is done
        there (both outputs cleared) and returns false. Otherwise the caller renders, in this order, the LFO, the oscillators
        and the low-pass filter (each stage's process() or planLane()), then calls
        renderOutput(). */
    bool renderEnvelopes (int numSamples, float* left, float* right) noexcept;
    void renderOutput (int numSamples, float* left, float* right) noexcept;

    /** A sleeping voice (silent, both envelopes at rest, no key, nothing queued) renders
        nothing and skips its parameter passes, which would deliver nothing. Only its LFO phase
        moves on in that state: the LFO defers the samples and catches up, exactly as
        sample-by-sample stepping would leave it, before its rate changes or its phase is
        used. A queued change, a moving macro lane or a loaded patch makes the voice render
        that block as an awake voice does. The owner calls wake() before it starts or stops
        a note on the voice. Audio thread. */
    void wake() noexcept;
    bool isAsleep() const noexcept { return asleep; }

    /** For a sleeping voice the owner may call this instead of process(): it counts the
        block and returns true, or returns false when the voice must render the block as an
        awake voice (it is awake, a pass would deliver something, or a loaded patch waits). */
    bool sleepThrough (int numSamples) noexcept
    {
        if (! asleep || patchLoadedJob.pending.load (std::memory_order_relaxed) || hasParameterWork())
            return false;

        lfoStage.getLFO().deferPhase (numSamples);
        return true;
    }

    void startNote (int note, float noteVelocity) override;
    void releaseNote() override;
    /** Like releaseNote(), but both envelopes cut to silence quickly (voice stealing). */
    void fadeOut();
    /** Scratch blocks 0-2 cleared (with a tiny offset against denormals), level at its target,
        high-pass states cleared. */
    void reset();
    /** Recomputes the oscillators' pitch targets and glide steps; nothing while note <= 0. */
    void updatePitch() noexcept;

    void setSampleRate (float newSampleRate) override;
    void setVelocity (float newVelocity) override;
    /** 0 to 127. */
    void setAftertouch (float newAftertouch) override;
    /** 0 to 127. */
    void setControlWheel (float newControlWheel) override;
    void updateParameters (int numSamples) override;
    void processQueuedParameters (int numSamples) override;

    /** Delivers pending changes of the settings that note handling reads (keyboard mode,
        sequencer mode, octave). The synthesiser calls it before the block's MIDI, so notes at
        sample 0 of the block where a mode changes already meet the new mode. Audio thread. */
    void applyNoteSettings();
    void snapParameters() override;
    void clearModulatorTriggers() override;
    void wakeModulators() override;
    void tempoChanged (float bpm) override;

    /** Level-gain terms: velocity² × amount and aftertouch × amount, then the level glides
        to 1 + both terms. The amounts are written first. */
    void setVelocityGain (float noteVelocity);
    void setAftertouchGain (float pressure);

    /** "Vintage" callback: every variation factor becomes 1 + entry × amount. */
    void setVintage (float amount);

    /** Frequency of MIDI note 69 in Hz; values that are not positive numbers are ignored. */
    void setReferenceFrequency (float hz) noexcept;

    /** Registers the voice with the manager (removed again by the destructor). */
    void setPatchManager (korvane::upb::PatchManager* manager);
    /** Message thread: the next block snaps the filters to their targets. */
    void patchLoaded() override;

    //==============================================================================
    // Written by the synthesiser.
    void setOwner (SynthVoice* newOwner) noexcept                  { owner = newOwner; }
    void setNoteStack (korvane::NoteStack* stack) noexcept         { noteStack = stack; }
    void setRetrigger (bool shouldRetrigger) noexcept              { retrigger = shouldRetrigger; }
    /** Semitones (unison spread); call updatePitch() afterwards. */
    void setUnisonOffset (float semitones) noexcept                { unisonOffset = semitones; }
    /** Samples; while above 1 "Porta" does not set the glide length. */
    void setSequencerGlideLength (int samples) noexcept            { sequencerGlideLength = samples; }
    void setNote (int newNote) noexcept                            { note = newNote; }

    SynthVoice* getOwner() const noexcept             { return owner; }
    korvane::NoteStack* getNoteStack() const noexcept { return noteStack; }
    int getVoiceIndex() const noexcept                { return voiceIndex; }
    int getNote() const noexcept                      { return note; }
    int getOctaveOffset() const noexcept              { return octaveOffset; }
    float getUnisonOffset() const noexcept            { return unisonOffset; }
    int getSequencerGlideLength() const noexcept      { return sequencerGlideLength; }
    bool isActive() const noexcept                    { return active; }
    bool wasActive() const noexcept                   { return wasActiveLastBlock; }
    bool isRetriggering() const noexcept              { return retrigger; }
    bool hasLegatoRelease() const noexcept            { return legatoRelease; }
    bool isAutoglide() const noexcept                 { return autoglide; }
    bool isPatchLoadPending() const noexcept          { return patchLoadedJob.pending.load(); }
    float getLevel() const noexcept                   { return levelSmoother.getValue(); }
    float getVelocityGainAmount() const noexcept      { return velocityGainAmount; }
    float getAftertouchGainAmount() const noexcept    { return aftertouchGainAmount; }
    const DSP::ParameterSmoother& getLevelSmoother() const noexcept { return levelSmoother; }
    const VintageRecord& getVintageRecord() const noexcept          { return vintage; }
    korvane::upb::PatchManager* getPatchManager() const noexcept    { return patchManager; }
    ScratchMemory& getScratch() noexcept                            { return scratch; }
    /** The mono voice signal of the last rendered block (the scope tap). */
    const float* getMonoBlock() const noexcept        { return scratch.block (ScratchMemory::monoBlock); }

    Stages::EnvelopeStage& getEnvelopeStage() noexcept       { return envelopeStage; }
    Stages::VCFStage& getFilterStage() noexcept              { return filterStage; }
    Stages::LFOStage& getLFOStage() noexcept                 { return lfoStage; }
    Stages::OscillatorStage& getOscillatorStage() noexcept   { return oscillatorStage; }
    Stages::MacroStage& getMacroStage() noexcept             { return macroStage; }
    Stages::ModulationStage& getModulationStage() noexcept   { return modulationStage; }
    Stages::PanningStage& getPanningStage() noexcept         { return panningStage; }
    Stages::HpfStage& getHpfStage() noexcept                 { return hpfStage; }

    /** Sets the record's index; amount 0. */
    static void initialiseTables (VintageRecord& record, int voiceIndex) noexcept;

private:
    void initialiseParameters();
    void deliverCurrentValues();
    void registerWithLinker();
    void setBlockPointers();
    void processChunk (int numSamples, float* left, float* right) noexcept;
    bool canSleep() const noexcept;

    /** A pass might deliver a change or move a ramp or a macro lane. Every push onto the
        voice's queues and its stages' raises one notice, so a sleeping voice reads a flag,
        not eighteen queues. */
    bool hasParameterWork() const noexcept
    {
        return queueNotice.load (std::memory_order_acquire) || ! macroStage.lanesAtRest();
    }
    void keyboardModeChanged (float value);
    void portamentoChanged (float value);
    void retargetLevel() noexcept;
    void gainContribution (Stages::ModulationSource source, float amount, float value);

    // The stages that each kind of call reaches, in the order the voice runs them.
    auto allStages() noexcept
    {
        return std::tie (envelopeStage, filterStage, lfoStage, oscillatorStage, macroStage, modulationStage, panningStage, hpfStage);
    }

    /** The stages with cross-modulated parameters, whose own modulators follow the notes. */
    auto modulatedStages() noexcept
    {
        return std::tie (envelopeStage, filterStage, lfoStage, oscillatorStage, macroStage, hpfStage);
    }

    /** The stages that react to velocity, aftertouch and the mod wheel. */
    auto performanceStages() noexcept
    {
        return std::tie (filterStage, lfoStage, oscillatorStage, macroStage, modulationStage);
    }

    int voiceIndex;
    SynthVoice* owner = nullptr;
    ScratchMemory& scratch;
    Xmod::ModStreamLinker* linker;
    korvane::NoteStack* noteStack = nullptr;
    bool constructed = false;   // contributions arriving while the stages are built are ignored

    Stages::EnvelopeStage envelopeStage;
    Stages::VCFStage filterStage;
    Stages::LFOStage lfoStage;
    Stages::OscillatorStage oscillatorStage;
    Stages::ModulationRouter modulationRouter;
    Stages::MacroStage macroStage;
    Stages::ModulationStage modulationStage;
    Stages::PanningStage panningStage;
    Stages::HpfStage hpfStage;

    VintageRecord vintage;
    korvane::StaticParameter keyboardMode;
    Dunmoor::Xmod::Parameter portamento;
    korvane::StaticParameter octave;
    korvane::RampedQueueableParameter vintageParameter;
    korvane::StaticParameter sequencerMode;
    DSP::ParameterSmoother levelSmoother;

    float velocityGainAmount = 0.0f;
    float velocityGainTerm = 0.0f;
    float aftertouchGainAmount = 0.0f;
    float aftertouchGainTerm = 0.0f;
    int note = 0;
    int octaveOffset = 0;
    float unisonOffset = 0.0f;
    int sequencerGlideLength = 0;
    bool active = false;
    bool wasActiveLastBlock = false;
    bool retrigger = false;
    bool legatoRelease = false;
    bool autoglide = false;
    bool asleep = false;
    std::atomic<bool> queueNotice { true };
    korvane::upb::PatchManager* patchManager = nullptr;
    korvane::PendingCallback patchLoadedJob;

    JUCE_DECLARE_NON_COPYABLE (Voice)
};

} // namespace Dunmoor
