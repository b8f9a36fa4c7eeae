#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "tarnex/framework/bindings/Value.h"
#include "tarnex/framework/xmod/XModClipboard.h"

#include <memory>

namespace korvane
{
class SleepGate;

inline namespace tarnex_family
{
class MidiCCManager;
}
} // namespace korvane

namespace Tarnex
{

class KV_MIDIMaker;
class Synthesiser;
class Tarn_PatchManager;
class Tarn_Sequencer;

/** Tarnex's audio processor: six voices, the step sequencer, distortion, delay, reverb and the
    output stage, with the parameter state, the settings trees, the controller map and the
    patch manager. What it owns lives in its parts, out of this header.

    Built, prepared, saved and restored on the message thread; processBlock on the audio
    thread, where nothing allocates, locks a lock of ours or writes a value tree: the host
    tempo reaches the tempo units at once and "GlobalTempo" later on the message thread.
*/
class TarnexAudioProcessor final : public juce::AudioProcessor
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

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept;
    juce::ValueTree& getProcessorData() noexcept;
    std::shared_ptr<juce::ValueTree> getUserState() const noexcept;
    Tarn_Sequencer& getSequencer() noexcept;
    Tarn_PatchManager& getPatchManager() noexcept;
    korvane::MidiCCManager& getControllerManager() noexcept;
    Synthesiser& getSynthesiser() noexcept;
    /** The on-screen keyboard's notes, merged into the MIDI input. */
    juce::MidiKeyboardState& getKeyboardState() noexcept;
    /** The cross-modulation copy buffer: it outlives editors. */
    XModClipboard& getXModClipboard() noexcept;
    /** Exports the step sequence as a MIDI file on "midi drag". */
    KV_MIDIMaker& getMidiMaker() noexcept;
    /** What the performance pads and hold play: "Pitch Bend Value", "Mod Wheel Value",
        "Keyboard Hold Value" (MIDI input sets them too). */
    korvane::Value<int>& getPitchBendValue() noexcept;
    korvane::Value<int>& getModWheelValue() noexcept;
    korvane::Value<int>& getKeyboardHoldValue() noexcept;

    /** Sleeps through silence; off, every block renders (the reference for sleeping). */
    korvane::SleepGate& getSleepGate() noexcept;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnexAudioProcessor)
};

} // namespace Tarnex
