#pragma once

#include "core/bindings/StaticParameter.h"
#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/engine/Synthesiser.h"
#include "tarnex/midi/MIDIMaker.h"
#include "tarnex/midi/MidiCCManager.h"
#include "tarnex/parameters/ValueTexts.h"
#include "tarnex/patches/PatchManager.h"
#include "tarnex/processor/ProcessorData.h"
#include "tarnex/framework/processing/TarnexAudioProcessorBase.h"
#include "tarnex/sequencer/Sequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** Tarnex's audio processor: six voices, the step sequencer, distortion, delay, reverb and the
    output stage, with the parameter state, the settings trees, the controller map and the
    patch manager.

    Built, prepared, saved and restored on the message thread; processBlock on the audio
    thread, where nothing allocates, locks a lock of ours or writes a value tree: the host
    tempo reaches the tempo units at once and "GlobalTempo" later on the message thread.
*/
class TarnexAudioProcessor final : public juce::AudioProcessor,
                                   private Tarn_SequencerOutput,
                                   private SequencerKeys,
                                   private ControllerHandler,
                                   private KVJuce_UniversalPatchManager::Listener,
                                   private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** The factory patch a new instance starts with. */
    static constexpr const char* defaultPatchName = "Init";
    static constexpr int numVoices = 6;

    TarnexAudioProcessor();
    ~TarnexAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getName() const override { return "Tarnex"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Writes the properties file (settings, browser properties, controller map). */
    void writeProperties();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return state; }
    juce::ValueTree& getProcessorData() noexcept                     { return processorData; }
    std::shared_ptr<juce::ValueTree> getUserState() const noexcept   { return userState; }
    Tarn_Sequencer& getSequencer() noexcept                          { return sequencer; }
    Tarn_PatchManager& getPatchManager() noexcept                    { return patchManager; }
    korvane::MidiCCManager& getControllerManager() noexcept          { return ccManager; }
    Synthesiser& getSynthesiser() noexcept                           { return synth; }

private:
    // Tarn_SequencerOutput
    void sequencerNoteOn (int channel, int note, int velocity) override;
    void sequencerNoteOff (int channel, int note) override;
    void releaseAllVoices() override;

    // SequencerKeys
    bool isOn() const noexcept override;
    bool isCapturingKeys() const noexcept override;
    int getPlayMode() const noexcept override;
    void keyDown (int note, int velocity, int channel, int heldKeys) noexcept override;
    void keyUp (int note, int heldKeys) noexcept override;
    void resetPosition() noexcept override;

    // ControllerHandler
    bool isLearning() const noexcept override;
    void handleControllerMessage (int channel, int number, int value) noexcept override;

    // KVJuce_UniversalPatchManager::Listener
    void patchLoaded (KVJuce_UniversalPatchManager*) override;

    // "SeqArpMode", on the thread that sets it: the note-order texts follow the mode.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void processIncomingMidi (const juce::MidiBuffer& midi);
    void updateTransportState();
    void clearEffects();
    void loadDefaultPatch();

    korvane::ohm::mppi::TimeUnit ppcLfoUnit, lfoUnit, xmodUnit, delayUnit;
    Tarnex::ParameterTextState texts { ppcLfoUnit, xmodUnit, delayUnit };
    juce::UndoManager undoManager;
    juce::ValueTree processorData { "processor_data" };
    juce::AudioProcessorValueTreeState state;
    std::shared_ptr<juce::ValueTree> userState;
    korvane::MidiCCManager ccManager;
    korvane::Value<int> pitchBendValue { "Pitch Bend Value", 8192 };
    korvane::Value<int> modWheelValue { "Mod Wheel Value", 0 };
    korvane::Value<int> keyboardHoldValue { "Keyboard Hold Value", 0 };
    Tarn_PatchManager patchManager;
    Tarn_Sequencer sequencer;
    Synthesiser synth;
    std::vector<float> scratch;
    Tuning tuning;
    KV_DelayStage delay;
    KV_ReverbStage reverb;
    KV_DistortionStage distortion;
    KV_OutputAmpStage outputAmp;
    KV_MIDIMaker midiMaker;
    Tarnex_AudioProcessorBase syncBindings;
    korvane::StaticParameter ppcSync, lfoSync, xmodSync, delaySync;
    Tarn_ProcessorData settings;
    KV_PendingCallback clearEffectsSlot;
    juce::MidiKeyboardState keyboardState;

    bool hostIsPlaying = false;
    double lastPpqPosition = -1.0e300;
    std::int64_t hostSampleCount = 0;
    int voiceSubBlock = 0;
    bool noteTriggeredListFilled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnexAudioProcessor)
};
