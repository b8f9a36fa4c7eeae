#pragma once

#include "core/bindings/PendingCallback.h"
#include "core/bindings/StaticParameter.h"
#include "core/listeners/AsyncUpdater.h"
#include "core/listeners/ValueTreeListener.h"
#include "core/macros/MacroManager.h"
#include "core/midi/MidiKeyboardState.h"
#include "core/processing/ParameterChangeFlag.h"
#include "core/processing/SleepGate.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/engine/RingBuffer.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/patches/PatchManager.h"
#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/processor/AtomicWrapper.h"
#include "gui/plugin/ProductVersion.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace Dunmoor
{
class MidiCCManager;
class OutputAmp;
class ReferenceTone;
class Synthesiser;
struct ProcessorEngine;

namespace Stages
{
class ChorusStage;
class DelayStage;
class DistortionStage;
class ReverbStage;
}

namespace Xmod
{
class ModStreamLinker;
}
} // namespace Dunmoor

/** One instance of the instrument, created by a plug-in wrapper or the standalone host.

    It owns everything the sound and the saved state depend on and wires it together at
    construction; the members below are declared in construction order. Construction, the
    state calls and the destructor run on the message thread (state calls and patch loads from a
    host's own thread are handed to it); processBlock on the audio thread takes no lock of its
    own and allocates nothing. What it renders with lives in a Dunmoor::ProcessorEngine
    (dunmoor/processor/ProcessorEngine.h), which a caller of the stage getters includes.
*/
class alignas (64) DunmoorAudioProcessor : public juce::AudioProcessor,
                                           public Dunmoor::Processing::AudioProcessorBase,
                                           public korvane::upb::PatchManager::Listener,
                                           public korvane::gui::ProductVersion
{
public:
    static constexpr int numTempoUnits = 3;
    enum TempoUnitIndex { xmodUnit = 0, delayUnit = 1, lfoUnit = 2 };
    static constexpr int scopeRingLength = 257;
    static constexpr int modStreamRingLength = 16385;
    static constexpr size_t minimumMidiCapacity = 4096;

    DunmoorAudioProcessor();
    ~DunmoorAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Dunmoor"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override {}
    bool supportsDoublePrecisionProcessing() const override { return false; }
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override               { return true; }
    bool producesMidi() const override              { return false; }
    bool isMidiEffect() const override              { return false; }
    bool supportsMPE() const override               { return false; }
    double getTailLengthSeconds() const override    { return 0.0; }

    /** A new DunmoorAudioProcessorEditor; defined with the editor, in dunmoor/editor. */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    /** The build's version, for the settings dialogue's title. */
    juce::String getProductVersion() const override;

    // Patches are the patch manager's business: the host sees one unnamed program.
    int getNumPrograms() override                                 { return 1; }
    int getCurrentProgram() override                              { return 0; }
    void setCurrentProgram (int) override                         {}
    const juce::String getProgramName (int) override              { return {}; }
    void changeProgramName (int, const juce::String&) override    {}

    /** Both run on the message thread; called from another thread they wait for it. */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The factory folder's "Spider Bytes.xml", existing or not. */
    juce::File getDefaultPatchFile() const;

    /** Arms the clearing of the delay and reverb tails for the next block. */
    void patchLoaded() override;

    //==============================================================================
    // Settings and tempo (message thread unless noted)
    static void initialiseUserSettings (juce::ValueTree& tree);
    static juce::File getPropsFile();
    void saveUserSettings();
    void loadUserSettings();
    void perInstanceSettingChanged (juce::ValueTree& tree, const juce::Identifier& property);
    static bool isPadlockKey (const juce::Identifier& property);

    /** Message thread: stores the tempo for the next block. Audio thread: applies it to the
        tempo units and the sequencer and publishes it to "globalTempo". 0 is ignored. */
    void setTempo (float bpm);
    /** Audio thread. */
    void setTempoUnitSync (bool sync, int unitIndex);
    void publishTempo();

    //==============================================================================
    // Block helpers (audio thread)
    void updateHostSync();
    void filterMidiChannel (juce::MidiBuffer& midi);
    void clearEffectTailsIfIdle();

    //==============================================================================
    Dunmoor::Synthesiser& getSynthesiser() noexcept                 { return synthesiser; }
    Dunmoor::Stages::ChorusStage& getChorusStage() noexcept         { return chorusStage; }
    Dunmoor::Stages::DelayStage& getDelayStage() noexcept           { return delayStage; }
    Dunmoor::Stages::ReverbStage& getReverbStage() noexcept         { return reverbStage; }
    Dunmoor::Stages::DistortionStage& getDistortionStage() noexcept { return distortionStage; }
    Dunmoor::OutputAmp& getOutputAmp() noexcept                     { return outputAmp; }
    Dunmoor::ReferenceTone& getReferenceTone() noexcept             { return referenceTone; }
    Dunmoor::MidiCCManager& getMidiCCManager() noexcept             { return midiCCManager; }
    korvane::MacroManager& getMacroManager() noexcept               { return macroManager; }
    Dunmoor::Xmod::ModStreamLinker& getModStreamLinker() noexcept   { return modStreamLinker; }
    korvane::ohm::mppi::TimeUnit& getTempoUnit (int index) noexcept { return tempoUnits[static_cast<size_t> (index)]; }
    juce::AudioProcessorValueTreeState& getValueTreeStateRef() noexcept { return parameters.getValueTreeState(); }
    float getCurrentTempo() const noexcept                          { return currentTempo.load(); }
    bool isHostPlaying() const noexcept                             { return hostIsPlaying; }
    int getSubBlockSize() const noexcept;

    /** Bytes held as audio buffers (delay and reverb lines, work buffers, rings, the voices'
        scratch), so memory measurements can tell them from the rest. The oversamplers' own
        buffers are not counted. */
    std::size_t getAudioBufferBytes() const noexcept;

    /** Sleeps through silence; off, every block renders (the reference for sleeping). */
    korvane::SleepGate& getSleepGate() noexcept { return sleepGate; }

private:
    void wireUp();
    void bindTempoSwitches();
    void linkGlobalModulationStreams();
    void cutSoundOnTransportStop();
    bool isIdle() noexcept;
    void noteRenderedForSleep (const juce::AudioBuffer<float>& buffer, int numSamples, bool startedNotes) noexcept;
    void applyTempoToUnits (float bpm);
    void writeState (juce::MemoryBlock& destData);
    void restoreState (const void* data, int sizeInBytes);

    // The tempo units come first: the parameter set and every stage keep pointers to them.
    std::array<korvane::ohm::mppi::TimeUnit, numTempoUnits> tempoUnits;

public:
    juce::UndoManager undoManager;
    Dunmoor::Parameters parameters;
    juce::ValueTree userSettings;
    juce::ValueTree perInstanceSettings;
    Dunmoor::PatchManager patchManager;

private:
    korvane::MacroManager macroManager;

public:
    korvane::MidiKeyboardState keyboardState;

private:
    korvane::ValueTreeListener perInstanceSettingsListener;
    juce::MidiBuffer workMidi;
    std::unique_ptr<Dunmoor::ProcessorEngine> engine;
    Dunmoor::MidiCCManager& midiCCManager;
    Dunmoor::Xmod::ModStreamLinker& modStreamLinker;
    Dunmoor::Synthesiser& synthesiser;
    Dunmoor::ReferenceTone& referenceTone;
    Dunmoor::Stages::ChorusStage& chorusStage;
    Dunmoor::Stages::DelayStage& delayStage;
    Dunmoor::Stages::ReverbStage& reverbStage;
    Dunmoor::Stages::DistortionStage& distortionStage;
    Dunmoor::OutputAmp& outputAmp;
    korvane::StaticParameter delaySync;
    korvane::StaticParameter xmodSync;
    korvane::StaticParameter lfoSync;
    korvane::PendingCallback effectTailsCallback;
    korvane::PendingCallback tempoCallback;
    std::atomic<float> currentTempo { 120.0f };
    korvane::AsyncUpdater tempoDisplayUpdater;
    bool hostIsPlaying = false;

public:
    std::atomic<bool> editorIsOpen { false };

private:
    juce::CachedValue<korvane::AtomicWrapper<int>> activeMidiChannel;
    juce::CachedValue<korvane::AtomicWrapper<int>> subBlockProcessingSize;
    juce::CachedValue<korvane::AtomicWrapper<bool>> tailOffOnTransportStop;
    korvane::SleepGate sleepGate;
    korvane::ParameterChangeFlag parameterChanges { *this };

public:
    Dunmoor::RingBuffer scopeRing { scopeRingLength };
    Dunmoor::RingBuffer modStreamRing { modStreamRingLength };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DunmoorAudioProcessor)
};
