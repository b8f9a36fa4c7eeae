/*
 * Connects the sequencer to the host parameters, the saved pattern tree and the step editor. Host
 * parameters reach the sequencer through callbacks bound at construction. A change in the tree is
 * only noted in a record, as a value and a changed flag, and the queue run later passes it to the
 * sequencer. In the other direction the sequencer reports recorded and played steps, which go to
 * the editor's queues, to the records or back to a host parameter. The tree must be filled before
 * the records are registered, because they take their starting values from it.
 */
#include "dunmoor/sequencer/SequencerStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <cmath>

namespace Dunmoor::Stages
{

namespace
{
namespace Ids = Dunmoor::ParameterIds;
using Lane = SequencerStateTree::Lane;

constexpr int ticksPerQuarterNote = 96;
constexpr float initialSampleRate = 44100.0f;

// Limits before casting, since converting a float outside int's range is undefined. The cast drops
// the fraction, so 2.9 becomes 2.
int toInt (float value)
{
    return static_cast<int> (juce::jlimit (-1.0e6f, 1.0e6f, value));
}

/** A percentage lane value as a fraction 0..1. */
float fraction (float percent)
{
    return juce::jlimit (0.0f, 1.0f, percent * 0.01f);
}
} // namespace

SequencerStage::SequencerStage (juce::AudioProcessorValueTreeState& parameterState, korvane::MacroManager& macros)
    : midiExporter (parameterState, state, ticksPerQuarterNote)
{
    setValueTreeState (&parameterState);
    setMacroManager (&macros);

    initialiseStateListener();

    // The sequencer starts on its parameters' defaults, rate included, so it is not put back to
    // the first rate here: until a parameter changes, the sequencer and the host agree.
    sequencer.setSampleRate (initialSampleRate);
    sequencer.setRate (sequencer.getRateIndex());
    sequencer.addListener (this);

    // JUCE ties listeners to the ValueTree variable, not to the data it refers to, so the
    // registration made above survives this assignment. Changes announced before the records are
    // registered find no record and are dropped.
    state = SequencerStateTree::createDefault();
    resetSteps();

    initialiseParameters();
    initialiseRangeRecords();
    initialiseStepStateParameters();
}

SequencerStage::~SequencerStage()
{
    // The sequencer's list holds a plain pointer to this stage. Listeners may change only while no
    // audio runs, so the stage must be destroyed with audio stopped.
    sequencer.removeListener (this);
}

void SequencerStage::setSampleRate (float newSampleRate)
{
    sequencer.setSampleRate (newSampleRate);
    // Passing the current index back keeps the selected rate across a change of sample rate.
    sequencer.setRate (sequencer.getRateIndex());
    korvane::AudioProcessorBase::setSampleRate (newSampleRate);
}

// Host parameters are handled by the base class first, then the tree's records. The flag is
// cleared before the value is read: a write that lands in between raises it again and is delivered
// on the next run at the latest, whereas clearing afterwards could lose it.
void SequencerStage::processQueuedParameters (int numSamples)
{
    korvane::AudioProcessorBase::processQueuedParameters (numSamples);

    for (auto* r : records)
        if (r != nullptr && r->changed.load() && r->changed.exchange (false))   // no locked exchange while unchanged
            r->callback (r->value.load());
}

// Works on the tree alone; once the records exist, the new values reach the sequencer through
// treePropertyChanged like any other edit, so locked steps get their old values back.
void SequencerStage::resetSteps()
{
    SequencerStateTree::resetSteps (state);
}

void SequencerStage::randomise (RandomisableLanes lane)
{
    const auto limits = SequencerStateTree::randomiseLimits (lane);
    // The wide limit makes the cast to int defined; the outer one then holds the bound within what
    // the lane allows.
    const auto bound = [&] (const juce::Identifier& key) {
        return juce::jlimit (limits.getStart(), limits.getEnd(),
                             static_cast<int> (juce::jlimit (-1.0e6, 1.0e6, SequencerStateTree::readNumber (state[key]))));
    };

    // The bounds need no sorting: with lo 60 and hi 48 the span is -12, and r = 0.5 gives 54.
    const int lo = bound (SequencerStateTree::lowerKey (lane));
    const int hi = bound (SequencerStateTree::upperKey (lane));

    // Without an undo manager the pointer stays null and the writes simply cannot be undone.
    auto* undo = valueTreeState != nullptr ? valueTreeState->undoManager : nullptr;

    // A fresh transaction lets one undo take back the whole lane without also reverting the edit
    // before it.
    if (undo != nullptr)
        undo->beginNewTransaction();

    juce::Random random;
    random.setSeedRandomly();

    const auto stepLane = SequencerStateTree::stepLane (lane);

    for (int step = 0; step < SequencerStateTree::numSteps; ++step)
    {
        const float r = random.nextFloat();
        const auto value = static_cast<int> (r * static_cast<float> (hi - lo) + static_cast<float> (lo));
        state.setProperty (SequencerStateTree::stepKey (stepLane, step), value, undo);
    }
}

// Returns null for a key without a record, which is normal for properties the editor keeps in the
// tree, so callers must check.
StateParameter* SequencerStage::findStateParameter (const juce::Identifier& key) noexcept
{
    for (auto* r : records)
        if (r != nullptr && r->key == key)
            return r;

    return nullptr;
}

void SequencerStage::attachEditor()
{
    // The queues are allocated before the flag goes up, because sequencer callbacks push to them
    // as soon as they see it set.
    recordedSteps.allocate();
    stepChanges.allocate();
    editorAttached.store (true);
}

void SequencerStage::detachEditor() noexcept
{
    // Lowered first, so a callback that reads the flag from here on leaves the queues alone while
    // they are emptied.
    editorAttached.store (false);
    recordedSteps.clear();
    stepChanges.clear();
}

void SequencerStage::stepRecorded (int step, int note, float recordedVelocity)
{
    const float percent = recordedVelocity * 100.0f;

    if (editorAttached.load())
        recordedSteps.push (static_cast<float> (step), static_cast<float> (note), percent);

    // Checked after the push, so the editor also receives steps outside the pattern, while the
    // records below are indexed by step and need a valid one.
    if (step < 0 || step >= SequencerStateTree::numSteps)
        return;

    // The records follow the recording, so that a padlock engaged later restores these values.
    const auto s = static_cast<size_t> (step);
    // The index is lane x 16 + step, the layout set up in initialiseStepStateParameters; both
    // places must change together.
    auto& noteRecord = stepRecords[static_cast<size_t> (Lane::note) * SequencerStateTree::numSteps + s];
    auto& velocityRecord = stepRecords[static_cast<size_t> (Lane::velocity) * SequencerStateTree::numSteps + s];

    // The value is stored before its flag, matching processQueuedParameters, which clears the flag
    // and then reads the value.
    noteRecord.value.store (static_cast<float> (note));
    noteRecord.changed.store (true);
    velocityRecord.value.store (percent);
    velocityRecord.changed.store (true);
}

// Setting the host parameter keeps the host's record switch in step; its change comes back through
// recordingChanged, which ends the recording in the sequencer.
void SequencerStage::recordingFinished()
{
    setHostParameter (Ids::SeqRecord, 0.0f);
}

void SequencerStage::stepChanged (int step, bool active)
{
    // The queue takes three numbers per entry; the last has no meaning for a step change.
    if (editorAttached.load())
        stepChanges.push (static_cast<float> (step), active ? 1.0f : 0.0f, 0.0f);
}

void SequencerStage::initialiseStateListener()
{
    // A separate listener object, not the stage itself, is registered, so that treePropertyChanged
    // can name it as the one to leave out when it restores a locked value.
    stateListener.tree = &state;
    state.addListener (&stateListener);
    stateListener.onPropertyChanged = [this] (juce::ValueTree& changedTree, const juce::Identifier& key) {
        treePropertyChanged (changedTree, key);
    };
}

void SequencerStage::initialiseParameters()
{
    // The parameter runs 0..1 but the sequencer takes at most half a step, so 0.5 arrives as 0.25.
    initialiseParameter (swing, [this] (float v) { sequencer.setSwing (v * 0.5f); }, Ids::SeqSwing);
    initialiseParameter (accentStrength, [this] (float v) { sequencer.setAccentStrength (v); }, Ids::SeqAccentStrength);
    initialiseParameter (arpeggiatorProbability, [this] (float v) { sequencer.setArpeggiatorProbability (v); },
                         Ids::SeqArpProbability);
    initialiseParameter (mode, [this] (float v) { sequencer.setMode (toInt (v)); }, Ids::SequencerArpSeqMode);
    initialiseParameter (rate, [this] (float v) { sequencer.setRate (toInt (v)); }, Ids::SeqRate);
    initialiseParameter (playState, [this] (float v) { sequencer.setKeyState (toInt (v)); }, Ids::SeqPlayState);
    initialiseParameter (playModeSequencer, [this] (float v) { sequencer.setSequencerPlayMode (toInt (v)); },
                         Ids::SeqPlayModeSeq);
    initialiseParameter (playModeArpeggiator, [this] (float v) { sequencer.setArpeggiatorPlayMode (toInt (v)); },
                         Ids::SeqPlayModeArp);
    // The parameter counts from 0, with 2 as no octave movement: 0 becomes -2 and 3 becomes +1.
    initialiseParameter (octave, [this] (float v) { sequencer.setOctaveRange (toInt (v) - 2); }, Ids::SeqOctave);
    initialiseParameter (record, [this] (float v) { recordingChanged (v); }, Ids::SeqRecord);
    initialiseParameter (hold, [this] (float v) { sequencer.setHoldLatch (v != 0.0f); }, Ids::Hold);
}

// Recording starts only for a value of 1 while the pattern is unlocked; otherwise the sequencer is
// told to stop recording. The mode is switched through its host parameter rather than directly, so
// the host shows Sequencer mode too.
void SequencerStage::recordingChanged (float value)
{
    if (toInt (value) == 1 && ! sequencerLocked.load())
    {
        sequencer.setRecording (true);
        setHostParameter (Ids::SequencerArpSeqMode, static_cast<float> (Dunmoor::Sequencer::sequencerMode));
        return;
    }

    sequencer.setRecording (false);
}

void SequencerStage::setHostParameter (const char* id, float plainValue)
{
    if (valueTreeState == nullptr)
        return;

    // setValueNotifyingHost expects a normalised value, so the plain one is converted first: mode
    // 2 in a range of 0..2 becomes 1.
    if (auto* parameter = valueTreeState->getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// These three settings belong to the whole pattern, so they are registered with step -1.
void SequencerStage::initialiseRangeRecords()
{
    registerRecord (rangeRecords[0], SequencerStateTree::startPoint(), -1, [this] (float v) {
        sequencer.setLoopStart (SequencerStateTree::toLoopStart (static_cast<double> (v)));
    });
    registerRecord (rangeRecords[1], SequencerStateTree::endPoint(), -1, [this] (float v) {
        sequencer.setLoopEnd (SequencerStateTree::toLoopEnd (static_cast<double> (v)));
    });
    registerRecord (rangeRecords[2], SequencerStateTree::scale(), -1, [this] (float v) {
        sequencer.setScale (SequencerStateTree::toScaleValue (static_cast<double> (v)));
    });
}

void SequencerStage::initialiseStepStateParameters()
{
    for (int laneIndex = 0; laneIndex < SequencerStateTree::numLanes; ++laneIndex)
    {
        const auto lane = static_cast<Lane> (laneIndex);

        for (int s = 0; s < SequencerStateTree::numSteps; ++s)
        {
            std::function<void (float)> callback;

            // A lane added without a case here would leave the callback empty, and
            // processQueuedParameters would throw on calling it. Each callback captures s by value
            // because it runs long after the loop has ended.
            switch (lane)
            {
                case Lane::note:
                    callback = [this, s] (float v) { sequencer.setStepNote (SequencerStateTree::toStepNote (static_cast<double> (v)), s); };
                    break;
                case Lane::gateLength:
                    callback = [this, s] (float v) { sequencer.setStepGate (fraction (v), s); };
                    break;
                case Lane::accent:
                    callback = [this, s] (float v) { sequencer.setStepAccent (v != 0.0f, s); };
                    break;
                case Lane::slide:
                    callback = [this, s] (float v) { sequencer.setStepSlide (v != 0.0f, s); };
                    break;
                case Lane::probability:
                    callback = [this, s] (float v) { sequencer.setStepProbability (fraction (v), s); };
                    break;
                case Lane::velocity:
                    callback = [this, s] (float v) { sequencer.setStepVelocity (fraction (v), s); };
                    break;
                case Lane::macro1Value:
                    callback = [this, s] (float v) { sequencer.setStepMacro (0, fraction (v), s); };
                    break;
                case Lane::macro2Value:
                    callback = [this, s] (float v) { sequencer.setStepMacro (1, fraction (v), s); };
                    break;
            }

            auto& r = stepRecords[static_cast<size_t> (laneIndex * SequencerStateTree::numSteps + s)];
            registerRecord (r, SequencerStateTree::stepKey (lane, s), s, std::move (callback));
        }
    }
}

// Stores the tree's present value with the flag down, so nothing is sent to the sequencer until
// the property changes. The list keeps the record's address, so the record must not move
// afterwards.
void SequencerStage::registerRecord (StateParameter& r, const juce::Identifier& key, int step,
                                     std::function<void (float)> callback)
{
    r.key = key;
    r.step = step;
    r.callback = std::move (callback);
    r.value.store (static_cast<float> (SequencerStateTree::readNumber (state[key])));
    r.changed.store (false);

    // Checked in debug builds only, so numRecords has to grow with any newly registered record.
    jassert (numRegistered < numRecords);
    records[static_cast<size_t> (numRegistered++)] = &r;
}

void SequencerStage::treePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& key)
{
    // The editor keeps children and extra properties of its own in the tree; only the
    // tree's own keys have records.
    if (changedTree != state)
        return;

    auto* r = findStateParameter (key);

    if (r == nullptr)
        return;

    // If the record holds 60 and an edit writes 72, the tree returns to 60 and the sequencer hears
    // nothing. The null undo manager keeps this correction out of the undo history.
    if (r->locked)
    {
        // The padlock keeps the pattern: the tree gets the record's value back, announced to
        // everyone but this stage.
        state.setPropertyExcludingListener (&stateListener, key, static_cast<double> (r->value.load()), nullptr);
        return;
    }

    const auto number = SequencerStateTree::readNumber (changedTree[key]);
    // The limit keeps the conversion from double within float's range; the callbacks narrow the
    // value to its real range later.
    r->value.store (static_cast<float> (juce::jlimit (-1.0e30, 1.0e30, number)));
    r->changed.store (true);
}

} // namespace Dunmoor::Stages
