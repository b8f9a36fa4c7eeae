#pragma once

#include "dunmoor/processing/AudioProcessorBase.h"
#include "dunmoor/sequencer/Sequencer.h"
#include "dunmoor/sequencer/SequencerMidiDragAndDrop.h"
#include "dunmoor/sequencer/SequencerStateTree.h"
#include "dunmoor/sequencer/StateParameter.h"
#include "dunmoor/sequencer/StepEventQueue.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/listeners/ValueTreeListener.h"
#include "core/macros/MacroManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace Dunmoor::Stages
{

/** Owns the sequencer and connects it to the product: the sequencer's host parameters, the
    "SEQUENCER_STATE" tree that holds the pattern in patches and the plug-in state, the step
    editor's event queues, randomising and the MIDI export.

    Changes of the tree (message thread) are copied into atomic records and reach the
    sequencer at the start of the next host block, in processQueuedParameters. The stage
    renders nothing; the processor calls the sequencer's processNextBlock itself.
*/
class SequencerStage : public Dunmoor::Processing::AudioProcessorBase,
                       public Dunmoor::Sequencer::Listener
{
public:
    using RandomisableLanes = SequencerStateTree::RandomisableLane;

    static constexpr int numRangeRecords = 3;
    static constexpr int numStepRecords = SequencerStateTree::numLanes * SequencerStateTree::numSteps;
    static constexpr int numRecords = numRangeRecords + numStepRecords;

    /** Message thread. The state must hold the sequencer's host parameters. */
    SequencerStage (juce::AudioProcessorValueTreeState& parameterState, korvane::MacroManager& macros);
    ~SequencerStage() override;

    void setSampleRate (float newSampleRate) override;

    /** Audio thread, once per host block: the parameter queues, then every flagged record. */
    void processQueuedParameters (int numSamples) override;

    /** Message thread: writes every step key's default into the tree, without undo. */
    void resetSteps();

    /** Message thread: fills the lane's 16 steps with whole numbers from Lower up to (not
        including) Upper, as one undoable transaction. */
    void randomise (RandomisableLanes lane);

    Dunmoor::Sequencer& getSequencer() noexcept                   { return sequencer; }
    juce::ValueTree& getState() noexcept                          { return state; }
    Dunmoor::SequencerMidiDragAndDrop& getMidiExporter() noexcept { return midiExporter; }

    /** Every record in registration order: "StartPoint", "EndPoint", "Scale", then the step
        records lane by lane. */
    const std::array<StateParameter*, static_cast<size_t> (numRecords)>& getStateParameters() const noexcept { return records; }
    StateParameter* findStateParameter (const juce::Identifier& key) noexcept;

    // Sequencer::Listener (audio thread)
    void stepRecorded (int step, int note, float recordedVelocity) override;
    void recordingFinished() override;
    void stepChanged (int step, bool active) override;

    /** Message thread, by the step editor: the audio thread feeds both queues from now on.
        The first call builds their storage. */
    void attachEditor();
    /** Message thread, by the step editor as it goes: stops feeding and empties both queues. */
    void detachEditor() noexcept;
    bool isEditorAttached() const noexcept { return editorAttached.load(); }

    // The step editor's side (it drains both queues); the padlock sets sequencerLocked and the
    // records' locked flags.
    Dunmoor::StepEventQueue recordedSteps;   ///< {step, note, velocity x 100}
    Dunmoor::StepEventQueue stepChanges;     ///< {step, 1 or 0, 0}
    std::atomic<bool> sequencerLocked { false };

private:
    void initialiseStateListener();
    void initialiseParameters();
    void initialiseRangeRecords();
    void initialiseStepStateParameters();
    void registerRecord (StateParameter& record, const juce::Identifier& key, int step, std::function<void (float)> callback);
    void treePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key);
    void setHostParameter (const char* id, float plainValue);
    void recordingChanged (float value);

    std::atomic<bool> editorAttached { false };

    Dunmoor::Sequencer sequencer;

    juce::ValueTree state;
    korvane::ValueTreeListener stateListener;

    Dunmoor::SequencerMidiDragAndDrop midiExporter;

    korvane::RampedQueueableParameter swing;
    korvane::RampedQueueableParameter accentStrength;
    korvane::RampedQueueableParameter arpeggiatorProbability;
    korvane::StaticParameter mode;
    korvane::StaticParameter rate;
    korvane::StaticParameter playState;
    korvane::StaticParameter playModeSequencer;
    korvane::StaticParameter playModeArpeggiator;
    korvane::StaticParameter octave;
    korvane::StaticParameter record;
    korvane::StaticParameter hold;

    std::array<StateParameter, static_cast<size_t> (numRangeRecords)> rangeRecords;
    std::array<StateParameter, static_cast<size_t> (numStepRecords)> stepRecords;
    std::array<StateParameter*, static_cast<size_t> (numRecords)> records {};
    int numRegistered = 0;

    JUCE_DECLARE_NON_COPYABLE (SequencerStage)
};

} // namespace Dunmoor::Stages
