#pragma once

#include "velotone/engine/Lyrebank.h"
#include "velotone/kvl/CPTFile.h"
#include "velotone/processor/BackgroundPatchLoader.h"
#include "velotone/processor/EngineBindings.h"

#include "core/listeners/Timer.h"
#include "core/processing/ParameterChangeFlag.h"
#include "core/processing/SleepGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** Velotone's plug-in processor: the host parameters, the patch and editor information, the
    libraries found at construction and the engine that plays them.

    Threads: construction, patch loading, state and the editor's fields belong to the message
    thread (state may also be asked for by a host's own thread: the patch information is
    copied under `patchLock`). processBlock runs on the audio thread: parameter changes arrive
    through the bindings' queue, the MIDI channel through atomics; it allocates nothing, takes
    no lock of ours and does no file work. */
class VelotoneProLEAudioProcessor final : public juce::AudioProcessor
{
public:
    VelotoneProLEAudioProcessor();
    ~VelotoneProLEAudioProcessor() override;

    // juce::AudioProcessor
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Velotone"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.5; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The instrument name of layer "A" or "B" as the engine reports it (empty otherwise). */
    juce::String getLayerInstrument (const juce::String& layer) const;

    /** Loads a patch of a library and records it in "PATCH_INFO"; message thread. False, with
        nothing changed, when the library or patch is unknown or damaged. */
    bool loadPatch (const juce::String& patchName, const juce::String& libraryName);

    /** Loads a patch as loadPatch does, its samples read on a thread of its own: the present
        sound plays until the new one is ready, and the message thread never waits. A newer
        request replaces one still loading. Message thread. */
    void loadPatchInBackground (const juce::String& patchName, const juce::String& libraryName);
    bool isLoadingPatch() const noexcept { return patchLoader.isLoading(); }
    /** How far the patch loading in the background has come, 0 to 1. */
    float getPatchLoadProgress() const noexcept { return patchLoader.getProgress(); }

    // The fields the editor and the standalone host use -----------------------------------

    juce::AudioProcessorValueTreeState parameters;
    juce::ValueTree patchInfo;   ///< "PATCH_INFO": NAME, LIBRARY, LAYER_A_INSTRUMENT, LAYER_B_INSTRUMENT
    juce::ValueTree editorInfo;  ///< "EDITOR_INFO": width, height
    juce::MidiKeyboardState keyboardState;
    std::vector<kvl::CPTFile> libraries;

    /** 0 = every channel, 1 ... 16 = that channel only. A writer sets the flag to 1, stores
        the channel and clears the flag; the audio thread keeps its last channel meanwhile. */
    std::atomic<int> midiChannel { 0 };
    std::atomic<std::uint8_t> midiChannelChanged { 0 };

    std::unique_ptr<Lyrebank> engine;

    /** Guards "PATCH_INFO" and loading; never taken on the audio thread. */
    juce::CriticalSection patchLock;

    /** Sleeps through silence; off, every block renders (the reference for sleeping). */
    korvane::SleepGate& getSleepGate() noexcept { return sleepGate; }

private:
    void recordLayers();
    void applyPatch (const juce::String& patchName, const juce::String& libraryName, velotone::PreparedPatch prepared);
    void filterMidiChannel (juce::MidiBuffer& midi) noexcept;

    velotone::EngineBindings bindings;
    velotone::BackgroundPatchLoader patchLoader; // after the engine: it goes before the engine does
    korvane::Timer retireTimer;
    juce::MidiBuffer filteredMidi;
    int channelInUse = 0;
    korvane::SleepGate sleepGate;
    korvane::ParameterChangeFlag parameterChanges { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelotoneProLEAudioProcessor)
};
