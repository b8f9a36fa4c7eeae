#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/macros/MacroManager.h"
#include "core/synth/SynthesiserBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModdedProcessor.h"
#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/engine/ModStreamLinker.h"
#include "dunmoor/engine/ScratchMemory.h"
#include "dunmoor/engine/SynthVoice.h"
#include "dunmoor/engine/VoiceBatchRenderer.h"
#include "dunmoor/midi/MidiCCManager.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/sequencer/Sequencer.h"
#include "dunmoor/sequencer/SequencerStage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace Dunmoor
{

/** The one sound: every voice plays every note on every channel. */
class Sound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override    { return true; }
    bool appliesToChannel (int) override { return true; }
};

/** Dunmoor's note engine: routes host and sequencer notes through the keyboard modes, the
    sequencer mode and the Hold latch onto sixteen voices, spreads them for unison, turns the
    wheels and controllers into parameter changes, drives the global stages' modulators with
    the notes and with silence, and renders the voices plus the oscilloscope tap.

    Everything except construction, destruction and valueTreePropertyChanged() runs on the
    audio thread inside the processor's block and allocates nothing.
*/
class Synthesiser : public korvane::SynthesiserBase,
                    public korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>,
                    public juce::ValueTree::Listener,
                    public Dunmoor::Sequencer::Listener
{
public:
    using GlobalStage = korvane::XModdedProcessor<Dunmoor::Processing::AudioProcessorBase>;

    static constexpr int numVoices = 16;
    static constexpr int maxChunkSize = ScratchMemory::blockSize;
    static constexpr float silenceThreshold = 1.0e-5f;

    enum SequencerModeValue
    {
        arpeggiatorMode = 0,
        sequencerOff = 1,
        sequencerMode = 2
    };

    /** Everything passed in must outlive the synthesiser; both time units must not be null
        (the cross-modulation unit and the voices' LFO unit). */
    Synthesiser (Parameters& parameters, MidiCCManager& controllerMap, ScratchMemory& scratch,
                 korvane::MacroManager& macros, korvane::ohm::mppi::TimeUnit* xmodTimeUnit,
                 korvane::ohm::mppi::TimeUnit* lfoTimeUnit, Xmod::ModStreamLinker& linker);
    ~Synthesiser() override;

    //==============================================================================
    void setSampleRate (float newSampleRate) override;
    /** The queued parameter changes of the synthesiser and of the sequencer stage. */
    void updateParameters (int numSamples) override;

    /** After the effects of each sub-block: wakes the global modulators when sound starts and
        clears the chorus, distortion and output stages' triggers when it falls silent. */
    void updateSilenceState (const juce::AudioBuffer<float>& output, int startSample, int numSamples);

    /** Construction time: the processor enters delay, reverb, chorus, distortion and the
        output stage, once each and in that order. Null and repeated stages are ignored. */
    void addGlobalStage (GlobalStage* stage);
    const std::vector<GlobalStage*>& getGlobalStages() const noexcept { return globalStages; }

    /** "user" settings: "subBlockProcessingSize" and "activeMidiChannel" (message thread). */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================
    // Sequencer::Listener (audio thread)
    void noteOn (int channel, int note, float noteVelocity, int sampleOffset, int glideSamples) override;
    void noteOff (int channel, int note, float noteVelocity, int sampleOffset) override;
    void polyPressure (int channel, int note, float pressure) override;
    void channelPressure (int channel, float pressure) override;
    void macroValueChanged (float value, int macroIndex, int rampSamples) override;

    //==============================================================================
    /** Average of the sounding voices' mono signals; the processor sizes it (one channel). */
    juce::AudioBuffer<float>& getScopeTap() noexcept             { return scopeTap; }
    const juce::AudioBuffer<float>& getScopeTap() const noexcept { return scopeTap; }

    /** Set by the editor's pitch wheel while it is dragged: MIDI pitch wheel is then ignored. */
    std::atomic<bool> pitchWheelHeld { false };

    /** Restarts every voice's random generators from seed + voice index (repeatable renders).
        Not while the audio thread renders. */
    void setRandomSeed (juce::int64 seed) noexcept;

    /** Bytes of the sample blocks the voices are rendered through together. */
    std::size_t getAudioBufferBytes() const noexcept              { return batchRenderer->getAudioBufferBytes(); }

    const std::vector<SynthVoice*>& getVoiceList() const noexcept { return voiceList; }
    const korvane::NoteStack& getNoteStack() const noexcept       { return noteStack; }
    const korvane::NoteStack& getHoldList() const noexcept        { return holdList; }
    Stages::SequencerStage& getSequencerStage() noexcept          { return sequencerStage; }
    DSP::Wavetables& getWavetables() noexcept                     { return *wavetables; }
    int getKeyboardMode() const noexcept                          { return keyboardMode; }
    int getNumActiveVoices() const noexcept                       { return numActiveVoices; }
    bool isUnisonEnabled() const noexcept                         { return unisonEnabled; }
    bool isReusingLastVoice() const noexcept                      { return reuseLastVoice; }
    float getUnisonSpread() const noexcept                        { return unisonSpread; }
    bool isHoldActive() const noexcept                            { return holdActive; }
    bool isSilent() const noexcept                                { return silent; }
    bool isSounding() const noexcept                              { return sounding; }
    int getActiveMidiChannel() const noexcept                     { return activeMidiChannel.load(); }
    SynthVoice* getLastAllocatedVoice() const noexcept;

protected:
    using juce::Synthesiser::renderVoices;

    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void handleMidiEvent (const juce::MidiMessage& message) override;
    void connectVoicesToNoteStack() override;
    void setLastAllocatedVoice (korvane::SynthesiserVoiceBase* voice) override;

private:
    void initialiseParameters();
    void handleNote (const juce::MidiMessage& message);
    void handleHeldNote (const juce::MidiMessage& message);
    void holdChanged (float value);
    void sequencerModeChanged (float value);
    void unisonDetuneChanged (float value);
    void polyphonyChanged (float value);
    void keyboardModeChanged (float value);
    void pitchBendChanged (float value);
    void controlWheelChanged (float value);
    void updateUnisonSpread() noexcept;
    void revoice();
    void startGlobalModulators (int note, float velocity);
    void releaseGlobalModulators();
    void releaseVoice (SynthVoice& voice);
    void releaseAllVoices();
    void appendToHoldList (const juce::MidiMessage& message);
    int holdValue() const noexcept;
    int sequencerModeValue() const noexcept;
    /** Sets a host parameter from a value in its own range, snapped to it, host notified. */
    void setPlainValue (const char* id, float plainValue);

    juce::AudioBuffer<float> scopeTap { 1, 0 };
    std::shared_ptr<DSP::Wavetables> wavetables = DSP::Wavetables::getShared();   // shared by all instances
    Xmod::ModStreamLinker& linker;
    Parameters& parameterSet;
    MidiCCManager& controllerMap;
    Stages::SequencerStage sequencerStage;
    korvane::NoteStack holdList;

    korvane::StaticParameter hold;
    korvane::StaticParameter sequencerModeParameter;
    korvane::RampedQueueableParameter unisonDetune;
    korvane::StaticParameter polyphony;
    korvane::StaticParameter keyboardModeParameter;
    korvane::RampedQueueableParameter pitchBendWheel;
    korvane::StaticParameter pitchBendDestination;
    korvane::RampedQueueableParameter controlWheel;

    std::vector<GlobalStage*> globalStages;
    std::vector<SynthVoice*> voiceList;
    std::vector<SynthVoice*> awakeVoices;   // this chunk's voices that render, in voice order
    std::unique_ptr<VoiceBatchRenderer> batchRenderer = std::make_unique<VoiceBatchRenderer>();   // large: kept off the object
    std::atomic<int> activeMidiChannel { 0 };
    std::atomic<bool> midiChannelChanged { false };
    bool silent = true;
    bool sounding = false;
    float unisonSpread = 0.0f;
    bool holdActive = false;

    JUCE_DECLARE_NON_COPYABLE (Synthesiser)
};

} // namespace Dunmoor
