#pragma once

#include "tarnex/framework/tempo/TimeUnit.h"
#include "tarnex/processor/PendingCallback.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

namespace Tarnex
{

/** The per-instance settings tree "processor_data" and the processor's reactions to it and to
    the user settings: the tempo hand-over to the four tempo units, the lock switches, the
    reverb preset request and the voices' sub-block size.

    The trees belong to the message thread: the editor, the state restore and the controller
    targets change them there. A tempo the message thread sets reaches the tempo units on the
    audio thread through the pending tempo and the apply-tempo slot; the host tempo seen by
    the audio thread is applied there at once and written into "GlobalTempo" later on the
    message thread, so that the audio thread never writes a tree. Nothing on the audio path
    allocates or locks.
*/
class Tarn_ProcessorData final : private juce::ValueTree::Listener,
                                 private juce::AsyncUpdater
{
public:
    using TempoUnits = std::array<korvane::ohm::mppi::TimeUnit*, 4>;

    /** Writes the defaults into processorData (before listening), then listens to both trees.
        Message thread. */
    Tarn_ProcessorData (juce::ValueTree processorData, juce::ValueTree userSettings,
                        juce::AudioProcessorValueTreeState& state, TempoUnits units);
    ~Tarn_ProcessorData() override;

    /** Runs every handler once for the current values, "ReverbPreset" excepted. */
    void announceAll();

    /** Audio thread, at the start of each block: an armed apply-tempo slot runs. */
    void runPendingCallbacks() noexcept;

    /** The tempo hand-over: 0 is ignored, an unusable tempo counts as 120. On the message
        thread the tempo units follow at the next block, elsewhere at once. */
    void setGlobalTempo (float bpm);

    /** Audio thread: the host's tempo changed. Applied at once; "GlobalTempo" follows on the
        message thread. */
    void hostTempoChanged (double bpm) noexcept;

    /** Replaces the tree's content by a restored one whose known settings hold usable values;
        a value out of its range keeps the current one, and "ReverbPreset" arrives as -1 so that
        a restore never reloads a preset. */
    void restore (const juce::ValueTree& stored);

    /** Samples per voice sub-block ("subBlockProcessingSize"); any thread. */
    int getSubBlockSamples() const noexcept { return subBlockSamples.load(); }

    /** "distortionOversamplingFactor" as a factor (4, 8 or 16); any thread. */
    int getOversamplingFactor() const noexcept { return oversamplingFactor.load(); }

    /** Asked to load reverb preset n (0..4) on the message thread. */
    std::function<void (int)> onReverbPreset;

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void handleAsyncUpdate() override;

    void processorDataChanged (const juce::Identifier& property);
    void userSettingChanged (const juce::Identifier& property);
    void applyTempo() noexcept;

    juce::ValueTree processorData;
    juce::ValueTree userSettings;
    juce::AudioProcessorValueTreeState& valueTreeState;
    TempoUnits tempoUnits;

    std::atomic<float> pendingTempo { 120.0f };
    std::atomic<double> hostTempo { 0.0 };
    KV_PendingCallback applyTempoSlot;
    std::atomic<int> subBlockSamples { 32 };
    std::atomic<int> oversamplingFactor { 4 };

    JUCE_DECLARE_NON_COPYABLE (Tarn_ProcessorData)
};

} // namespace Tarnex
