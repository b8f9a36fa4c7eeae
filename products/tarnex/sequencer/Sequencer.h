#pragma once

#include "core/bindings/StaticParameter.h"
#include "tarnex/processor/PendingCallback.h"
#include "tarnex/sequencer/Sequence.h"

#include <atomic>
#include <cstdint>

namespace Tarnex
{

/** Tarnex's step sequencer and arpeggiator: the host-parameter bindings, the clock's counts,
    the transport and key hand-off, and the embedded sequence that plays the steps.

    Built and destroyed on the message thread with audio stopped. The audio thread runs the
    bindings (updateParameters, once per block), the clock (processClock, after the
    synthesiser has rendered the block), the transport calls and the keys. The message thread
    changes "SequencerPlayMode" and "GlobalTempo" in "processor_data"; both travel to the
    audio thread through atomics, the play mode as a pending job. The edits (resetSteps and
    the rest) run on the message thread and write only host parameters. Nothing on the audio
    path allocates or locks.
*/
class Tarn_Sequencer final : public Tarnex_XModdedProcessor,
                             private juce::ValueTree::Listener
{
public:
    Tarn_Sequencer (juce::AudioProcessorValueTreeState& state, juce::ValueTree& processorData, float sampleRate,
                    korvane::ohm::mppi::TimeUnit& unit);
    ~Tarn_Sequencer() override;

    /** The processor that plays the notes. Message thread, audio stopped. */
    void setOutput (Tarn_SequencerOutput* output) noexcept { sequence.setOutput (output); }

    /** Gives the rate to the sequence and every binding, recomputes the step and stops. */
    void setSampleRate (float newSampleRate) override;

    /** Applies a tempo sent through "GlobalTempo", then the queued bindings of the sequencer
        and of the sequence. Once per block, before the synthesiser renders. */
    void updateParameters (int numSamples) override;

    /** The clock over one block. While the host plays, each sample takes its position from
        hostSampleCount, which advances by one per sample. */
    void processClock (int numSamples, std::int64_t& hostSampleCount);

    /** Beats per step from the rate table and the step in samples at the sequence's tempo; gives
        the samples per step (0 for an unknown rate, which holds the clock). */
    int setRate (float rateIndex);

    void setHostPlaying (bool playing);
    void setHostPosition (double quarterNotes) noexcept { sequence.setHostPosition (quarterNotes); }

    /** Any thread: stores the mode and arms the job that applies it on the audio thread. */
    void setPlayMode (int mode);
    int getPlayMode() const noexcept { return playMode.load(); }

    /** The synthesiser's key hand-off; keysHeld counts the physical keys down after the event. */
    void keyDown (int note, int velocity, int channel, int keysHeld);
    void keyUp (int note, int keysHeld);

    /** True when the sequencer takes the keys, so that the synthesiser must not play them. */
    bool isCapturingKeys() const noexcept;

    juce::String getNoteOrderText (int index) const;

    // Forwarders for the processor (transport) and the editor (edits, message thread).
    void resetSteps()            { sequence.resetSteps(); }
    void shiftStepsRight()       { sequence.shiftStepsRight(); }
    void shiftStepsLeft()        { sequence.shiftStepsLeft(); }
    void randomiseSteps()        { sequence.randomiseSteps(); }
    void startFromHostPosition() { sequence.startFromHostPosition(); }
    void clearStepIndicators()   { sequence.clearStepIndicators(); }
    void resetPosition()         { sequence.resetPosition(); }

    Tarn_Sequence& getSequence() noexcept             { return sequence; }
    const Tarn_Sequence& getSequence() const noexcept { return sequence; }
    int getSeqArpMode() const noexcept                { return seqArpMode; }
    float getTempo() const noexcept                   { return tempo; }

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void applyTempo (float bpm);
    void applyPlayMode();
    void setSeqArpMode (int mode);
    void setDirection (int order);
    void setLength (int newLength);
    void setLowerLimit (int lower);
    void setUpperLimit (int upper);
    void setRecord (bool on);

    /** Sets a host parameter to a value in its own units, telling the host. */
    void writeParameter (const juce::String& id, float value);

    Tarn_Sequence sequence;
    juce::ValueTree processorData;

    float tempo = 120.0f;
    int samplesPerStep = 1000;
    std::int64_t freeRunningCount = 0;
    std::int64_t hostSamplePosition = 0;
    int length = Tarnex::Sequencing::numSteps;
    bool hostPlaying = false;
    int keysHeldCount = 0;
    int noteOrder = Tarnex::Sequencing::forwards;
    int seqArpMode = Tarnex::Sequencing::offMode;
    bool recording = false;

    std::atomic<int> playMode { Tarnex::Sequencing::cyclePlay };
    KV_PendingCallback playModeJob;

    std::atomic<float> pendingTempo { 120.0f };
    std::atomic<bool> tempoPending { false };

    korvane::StaticParameter lengthBinding, swingBinding, rateBinding, lowerLimitBinding, upperLimitBinding,
        noteOrderBinding, seqArpModeBinding, recordBinding;

    JUCE_DECLARE_NON_COPYABLE (Tarn_Sequencer)
};

} // namespace Tarnex
