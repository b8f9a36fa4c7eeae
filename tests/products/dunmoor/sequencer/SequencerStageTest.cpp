/*
 * Checks a stage that carries edits from a sixteen-step state tree and from host parameters to a
 * sequencer, and carries what the sequencer records back to an editor and to the stage's records.
 * A tree edit first flags a record, and the sequencer reads it when the queued parameters are
 * processed, so the tests edit, look at the flags, run blocks and then query the sequencer. Tree
 * keys count steps from one and the sequencer from zero, so Note_2 is getStep (1). Several tests
 * walk a table of cases and build a fresh rig for each row, so no result leaks into the next.
 */
#include "SequencerStageRig.h"

#include "support/AllocationCounter.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace
{

using dunmoor_test::makeStageRig;
using Lane = Dunmoor::SequencerStateTree::Lane;
using RandomLane = Dunmoor::SequencerStateTree::RandomisableLane;
using Step = Dunmoor::Sequencer::Step;

// The step is the one-based number used in the tree: stepKey ("Note", 3) gives Note_3, which the
// sequencer returns from getStep (2).
juce::String stepKey (const char* lane, int oneBasedStep)
{
    return juce::String (lane) + "_" + juce::String (oneBasedStep);
}

// Pins the key names, the value types and the order of the step keys. Code that walks the
// properties by index sees a change of order even when the values stay the same.
TEST (SequencerStateTree, AFreshTreeHoldsTheRangeAndStepDefaultsAsWholeNumbersStepByStep)
{
    struct KeyDefault { const char* key; int value; };
    const KeyDefault ranges[] = {
        { "StartPoint", 0 },       { "EndPoint", 16 },         { "Scale", 0 },
        { "NoteLower", 48 },       { "NoteUpper", 72 },
        { "GateLengthLower", 25 }, { "GateLengthUpper", 100 },
        { "VelocityLower", 25 },   { "VelocityUpper", 100 },
        { "Macro1Lower", 25 },     { "Macro1Upper", 100 },
        { "Macro2Lower", 25 },     { "Macro2Upper", 100 },
    };
    // The order of the rows matters here: the loop over the steps compares it with the order of
    // the properties in the tree.
    const KeyDefault lanes[] = {
        { "Note", -1 },       { "GateLength", 100 }, { "Accent", 0 },      { "Slide", 0 },
        { "Probability", 100 }, { "Velocity", 70 },  { "Macro1Value", 0 }, { "Macro2Value", 0 },
    };

    auto rig = makeStageRig();
    const auto& tree = rig->tree();

    EXPECT_TRUE (tree.hasType ("SEQUENCER_STATE"));
    // 13 range keys plus 8 lanes of 16 steps make 141, so an extra key fails here even though the
    // loops below would not look it up.
    EXPECT_EQ (tree.getNumProperties(), 13 + 8 * 16);
    EXPECT_EQ (tree.getNumChildren(), 0);

    // These keys are looked up by name, so their order among the first 13 is left open.
    for (const auto& r : ranges)
    {
        SCOPED_TRACE (r.key);
        ASSERT_TRUE (tree.hasProperty (r.key));
        // The cast below would also turn the text "48" into 48, so the type needs a check of its
        // own.
        EXPECT_TRUE (tree[r.key].isInt());
        EXPECT_EQ (static_cast<int> (tree[r.key]), r.value);
    }

    // After the range keys the steps follow one by one, each with its eight lanes in order.
    int index = 13;

    for (int step = 1; step <= 16; ++step)
        for (const auto& l : lanes)
        {
            const auto key = stepKey (l.key, step);
            SCOPED_TRACE (key);
            // The index moves on even when a name is wrong, so one mismatch does not shift the
            // rest. Step 2 starts at 13 + 8 = 21 with Note_2.
            EXPECT_EQ (tree.getPropertyName (index++).toString(), key);
            EXPECT_TRUE (tree[juce::Identifier (key)].isInt());
            EXPECT_EQ (static_cast<int> (tree[juce::Identifier (key)]), l.value);
        }
}

// Building the stage must leave the sequencer alone: a record holds the tree's value at once but
// stays unflagged until the tree changes.
TEST (SequencerStage, ConstructionRegistersEveryRecordButAppliesNothing)
{
    auto rig = makeStageRig();
    const auto& records = rig->stage.getStateParameters();

    // Three pattern-wide records plus 8 lanes of 16 steps. The range keys such as NoteLower have
    // no record.
    ASSERT_EQ (records.size(), 131u);
    EXPECT_EQ (records[0]->key.toString(), "StartPoint");
    EXPECT_EQ (records[1]->key.toString(), "EndPoint");
    EXPECT_EQ (records[2]->key.toString(), "Scale");
    // Records run lane by lane, while the tree runs step by step. A lane's first record is at 3 +
    // 16 * lane, so the last one is 3 + 16 * 7 + 15 = 130.
    EXPECT_EQ (records[3]->key.toString(), "Note_1");
    EXPECT_EQ (records[3 + 16]->key.toString(), "GateLength_1");
    EXPECT_EQ (records[130]->key.toString(), "Macro2Value_16");
    // The step held by a record is zero-based: index 23 is GateLength_5 and holds 4. A record that
    // belongs to no step holds -1.
    EXPECT_EQ (records[3 + 16 + 4]->step, 4);
    EXPECT_EQ (records[2]->step, -1);
    // The record keeps the tree's unit, per cent; the sequencer's gate runs from 0 to 1.
    EXPECT_FLOAT_EQ (records[3 + 16]->value.load(), 100.0f);

    EXPECT_EQ (rig->numFlaggedRecords(), 0);

    // The tree says 100 %, but the sequencer keeps its own gate until the tree changes.
    rig->runBlocks();
    EXPECT_FLOAT_EQ (rig->sequencer().getStep (0).gate, 0.5f);
}

// A saved state arrives as text, so restoring it has to reach the sequencer even where the numbers
// match the defaults.
TEST (SequencerStage, RestoringTextValuesFlagsEveryRecordOnceAndAnEqualRestoreFlagsNone)
{
    auto rig = makeStageRig();
    auto restored = rig->textCopy();
    restored.setProperty ("GateLength_4", "25", nullptr);

    rig->tree().copyPropertiesAndChildrenFrom (restored, nullptr);
    // Only GateLength_4 has a new number, but a value tree compares the type as well: going from
    // the integer 100 to the text "100" counts as a change and flags the record.
    EXPECT_EQ (rig->numFlaggedRecords(), 131);

    rig->runBlocks (1);
    EXPECT_EQ (rig->numFlaggedRecords(), 0);
    // Step 1 had the sequencer's own gate of 0.5 until now; the restored 100 % replaces it.
    EXPECT_FLOAT_EQ (rig->sequencer().getStep (0).gate, 1.0f);
    EXPECT_FLOAT_EQ (rig->sequencer().getStep (3).gate, 0.25f);
    EXPECT_EQ (rig->sequencer().getLoopLength(), 16);

    // Text now meets equal text, so the tree announces nothing and no record is flagged.
    rig->tree().copyPropertiesAndChildrenFrom (restored, nullptr);
    EXPECT_EQ (rig->numFlaggedRecords(), 0);
}

// Covers values that a damaged or foreign patch could hold, and checks the sequencer and the MIDI
// export against the same expectations.
TEST (SequencerStage, LoopPointsAndScaleFromARestoredTreeAreClampedToUsableValues)
{
    struct Case
    {
        const char* name;
        // A var can hold text, a float or nothing at all, which are the forms these keys take in
        // the table.
        juce::var start, end, scale;
        int expectedStart, expectedEnd, expectedLength, expectedScale;
    };

    // The start is held to 0..15, the end to 1..16 and the scale to 0..48. The end is exclusive: 7
    // to 8 is one step. A start beyond the end wraps, so 12 to 4 gives 16 - 12 + 4 = 8 steps, and
    // equal points give all 16. Non-finite text does not clamp like a large number: "inf" leaves
    // the end at 1, while "1e300" takes the scale to 48.
    const Case cases[] = {
        { "wrapped loop",               "12",    "4",    "17",    12, 4,  8,  17 },
        { "equal points play all",      "5",     "5",    "0",     5,  5,  16, 0 },
        { "indices past the steps",     "20",    "0",    "99",    15, 1,  2,  48 },
        { "negative indices",           "-3",    "40",   "-7",    0,  16, 16, 0 },
        { "text that is no number",     "abc",   "",     "1e300", 0,  1,  1,  48 },
        { "fractions are truncated",    "7.9",   "8.2",  "12.6",  7,  8,  1,  12 },
        { "not-a-number and infinity",  "nan",   "inf",  "-inf",  0,  1,  1,  0 },
        { "floats from the editor",     3.0,     11.0,   24.0,    3,  11, 8,  24 },
        { "absent keys read 0",         {},      {},     {},      0,  1,  1,  0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto rig = makeStageRig();

        auto patch = rig->textCopy();
        const std::pair<const char*, juce::var> values[] = { { "StartPoint", c.start }, { "EndPoint", c.end }, { "Scale", c.scale } };

        for (const auto& [key, value] : values)
        {
            // A void value marks a key the patch lacks. It has to be removed, because the copied
            // tree already holds one.
            if (value.isVoid())
                patch.removeProperty (key, nullptr);
            else
                patch.setProperty (key, value, nullptr);
        }

        rig->tree().copyPropertiesAndChildrenFrom (patch, nullptr);
        rig->runBlocks (1);

        EXPECT_EQ (rig->sequencer().getLoopStart(), c.expectedStart);
        EXPECT_EQ (rig->sequencer().getLoopEnd(), c.expectedEnd);
        EXPECT_EQ (rig->sequencer().getLoopLength(), c.expectedLength);
        EXPECT_EQ (rig->sequencer().getScale(), c.expectedScale);

        // The export reads the same tree and must agree.
        const auto pattern = rig->stage.getMidiExporter().copyPattern();
        EXPECT_EQ (pattern.loopStart, c.expectedStart);
        EXPECT_EQ (pattern.loopEnd, c.expectedEnd);
        EXPECT_EQ (pattern.loopLength, c.expectedLength);
        EXPECT_EQ (pattern.scaleValue, c.expectedScale);
    }
}

// Guards the mapping from key to lane and step, with the conversion each lane applies on the way.
TEST (SequencerStage, EachStepRecordWritesItsLaneAtItsStepOnly)
{
    struct Case
    {
        const char* lane;
        juce::var value;
        // A predicate per row lets one table check fields of different types and units.
        std::function<bool (const Step&)> applied;
    };

    // Per-cent lanes are divided by 100 and held to 0..1: "250" gives a gate of 1 and "-20" a
    // velocity of 0. Notes stop at 127, and text that is no number becomes note 0, not the default
    // -1. The switches take a nonzero value as on, so 2.5 sets a slide.
    const Case cases[] = {
        { "Note",        "60",  [] (const Step& s) { return s.note == 60; } },
        { "Note",        "1e12", [] (const Step& s) { return s.note == 127; } },
        { "Note",        "junk", [] (const Step& s) { return s.note == 0; } },
        { "GateLength",  "50",  [] (const Step& s) { return juce::approximatelyEqual (s.gate, 0.5f); } },
        { "GateLength",  "250", [] (const Step& s) { return juce::approximatelyEqual (s.gate, 1.0f); } },
        { "Accent",      "1",   [] (const Step& s) { return s.accent; } },
        { "Slide",       2.5,   [] (const Step& s) { return s.slide; } },
        { "Probability", "25",  [] (const Step& s) { return juce::approximatelyEqual (s.probability, 0.25f); } },
        { "Velocity",    40.0,  [] (const Step& s) { return juce::approximatelyEqual (s.velocity, 0.4f); } },
        { "Velocity",    "-20", [] (const Step& s) { return juce::approximatelyEqual (s.velocity, 0.0f); } },
        { "Macro1Value", "30",  [] (const Step& s) { return juce::approximatelyEqual (s.macro1, 0.3f); } },
        { "Macro2Value", "80",  [] (const Step& s) { return juce::approximatelyEqual (s.macro2, 0.8f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.lane) + " = " + c.value.toString());
        auto rig = makeStageRig();
        // getStep (3) is the fourth step, the neighbour of the Note_3 style key edited below. It
        // is copied first so that a write one step too far shows up.
        const auto before = rig->sequencer().getStep (3);

        rig->tree().setProperty (juce::Identifier (stepKey (c.lane, 3)), c.value, nullptr);
        // One property edit may flag one record; a higher count would mean that other lanes or
        // steps are applied again.
        EXPECT_EQ (rig->numFlaggedRecords(), 1);
        rig->runBlocks (1);

        EXPECT_TRUE (c.applied (rig->sequencer().getStep (2)));

        const auto neighbour = rig->sequencer().getStep (3);
        EXPECT_EQ (neighbour.note, before.note);
        EXPECT_FLOAT_EQ (neighbour.gate, before.gate);
        EXPECT_FLOAT_EQ (neighbour.velocity, before.velocity);
        EXPECT_EQ (neighbour.accent, before.accent);
    }
}

// With the pattern locked, loading a patch must put the locked values back into the tree during
// the copy itself, before a block runs.
TEST (SequencerStage, ThePadlockKeepsThePatternWhileScaleAndRangesFollowThePatch)
{
    auto rig = makeStageRig();
    rig->tree().setProperty ("StartPoint", 2, nullptr);
    rig->tree().setProperty ("EndPoint", 10, nullptr);
    rig->tree().setProperty ("Note_1", 60, nullptr);
    // Applies and clears the flags of the three edits above, so the later count of flagged records
    // reflects the patch alone.
    rig->runBlocks (1);

    // Every record but Scale is locked. NoteLower has no record and therefore no lock, which is
    // why it follows the patch further down.
    for (auto* r : rig->stage.getStateParameters())
        r->locked = r->key.toString() != "Scale";

    auto patch = rig->textCopy();
    patch.setProperty ("StartPoint", "5", nullptr);
    patch.setProperty ("Note_1", "72", nullptr);
    patch.setProperty ("Velocity_9", "12", nullptr);
    patch.setProperty ("Scale", "3", nullptr);
    patch.setProperty ("NoteLower", "30", nullptr);
    // A locked key that the patch lacks is the harder case: copying removes it from the tree, and
    // it has to come back with its old value of 10.
    patch.removeProperty ("EndPoint", nullptr);

    // Another listener of the tree (the editor) hears of the restored value as well as of the
    // patch's: two announcements for a locked key, one for an unlocked one.
    struct Watcher : juce::ValueTree::Listener
    {
        // Counts rather than flags, so a missing or doubled announcement is visible. A key that
        // was never announced reads 0.
        std::map<juce::String, int> changes;
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& key) override { ++changes[key.toString()]; }
    } watcher;
    rig->tree().addListener (&watcher);

    rig->tree().copyPropertiesAndChildrenFrom (patch, nullptr);
    // The watcher is destroyed before the rig, so it must leave the tree's listener list first.
    rig->tree().removeListener (&watcher);

    EXPECT_EQ (static_cast<int> (rig->tree()["StartPoint"]), 2);
    EXPECT_EQ (static_cast<int> (rig->tree()["EndPoint"]), 10);
    EXPECT_EQ (static_cast<int> (rig->tree()["Note_1"]), 60);
    EXPECT_EQ (static_cast<int> (rig->tree()["Velocity_9"]), 70);
    EXPECT_EQ (static_cast<int> (rig->tree()["Scale"]), 3);
    EXPECT_EQ (static_cast<int> (rig->tree()["NoteLower"]), 30);
    EXPECT_EQ (watcher.changes["StartPoint"], 2);
    EXPECT_EQ (watcher.changes["EndPoint"], 2);
    EXPECT_EQ (watcher.changes["Scale"], 1);

    // Scale alone is left to apply. Putting the locked values back must not leave their records
    // flagged.
    EXPECT_EQ (rig->numFlaggedRecords(), 1);
    rig->runBlocks (1);
    EXPECT_EQ (rig->sequencer().getLoopStart(), 2);
    EXPECT_EQ (rig->sequencer().getLoopEnd(), 10);
    EXPECT_EQ (rig->sequencer().getStep (0).note, 60);
    EXPECT_EQ (rig->sequencer().getScale(), 3);
}

// Follows a recorded step along both of its ways: into the queue for the editor, which is fed only
// while one is attached, and into the records, which are written either way.
TEST (SequencerStage, RecordedStepsReachTheEditorQueueAndTheRecords)
{
    auto rig = makeStageRig();
    Dunmoor::StepEventQueue::Event e;

    // No editor is attached yet, so both queues stay empty, but the note and velocity of step 4
    // are still kept in their records.
    rig->stage.stepRecorded (4, 64, 0.5f);
    rig->stage.stepChanged (4, true);
    EXPECT_EQ (rig->stage.recordedSteps.getNumReady(), 0);
    EXPECT_EQ (rig->stage.stepChanges.getNumReady(), 0);

    rig->stage.attachEditor();
    rig->stage.stepRecorded (5, 67, 0.25f);
    rig->stage.stepChanged (5, true);
    rig->stage.stepChanged (4, false);

    ASSERT_TRUE (rig->stage.recordedSteps.pop (e));
    // The event carries the zero-based step as it was passed in, the note, and the velocity in per
    // cent: 0.25 becomes 25.
    EXPECT_EQ (e.step, 5.0f);
    EXPECT_EQ (e.value1, 67.0f);
    EXPECT_FLOAT_EQ (e.value2, 25.0f);
    EXPECT_FALSE (rig->stage.recordedSteps.pop (e));

    // Events come out in the order they went in: step 5 starting, then step 4 ending.
    ASSERT_TRUE (rig->stage.stepChanges.pop (e));
    EXPECT_EQ (e.step, 5.0f);
    EXPECT_EQ (e.value1, 1.0f);
    ASSERT_TRUE (rig->stage.stepChanges.pop (e));
    EXPECT_EQ (e.step, 4.0f);
    EXPECT_EQ (e.value1, 0.0f);

    // Both recordings are held by the records, attached or not, and applied at the next block.
    EXPECT_EQ (rig->numFlaggedRecords(), 4);
    // Zero-based step 5 is Velocity_6 in the tree's keys, and the record holds per cent like the
    // tree.
    auto* velocity6 = rig->stage.findStateParameter ("Velocity_6");
    ASSERT_NE (velocity6, nullptr);
    EXPECT_FLOAT_EQ (velocity6->value.load(), 25.0f);

    rig->runBlocks (1);
    EXPECT_EQ (rig->sequencer().getStep (4).note, 64);
    EXPECT_FLOAT_EQ (rig->sequencer().getStep (4).velocity, 0.5f);
    EXPECT_EQ (rig->sequencer().getStep (5).note, 67);

    // A step outside the pattern goes to the editor but touches no record.
    rig->stage.stepRecorded (16, 60, 1.0f);
    EXPECT_EQ (rig->numFlaggedRecords(), 0);
    // This event is left in the queue on purpose, so that detaching has something to empty.
    EXPECT_EQ (rig->stage.recordedSteps.getNumReady(), 1);

    // The editor going empties both queues and stops feeding them.
    rig->stage.detachEditor();
    rig->stage.stepChanged (3, true);
    EXPECT_EQ (rig->stage.recordedSteps.getNumReady(), 0);
    EXPECT_EQ (rig->stage.stepChanges.getNumReady(), 0);
}

// The work done on the audio side must not allocate, even at its heaviest with all 131 records
// flagged and host parameters waiting.
TEST (SequencerStage, AudioSideWorkDoesNotAllocate)
{
    auto rig = makeStageRig();
    rig->stage.attachEditor();
    rig->tree().copyPropertiesAndChildrenFrom (rig->textCopy(), nullptr);
    rig->processor.set ("SeqSwing", 0.5f);
    rig->processor.set ("SeqRate", 9.0f);
    ASSERT_EQ (rig->numFlaggedRecords(), 131);

    // Created after the set-up, because the tree copy with its strings and the parameter changes
    // belong to the message side and may allocate.
    korvane::test::AllocationCounter counter;
    rig->stage.processQueuedParameters (64);

    // Nothing pops the queues here, so 100 events for each of them have to be handled without
    // allocating as well.
    for (int i = 0; i < 100; ++i)
    {
        rig->stage.stepRecorded (i % 16, 60, 0.5f);
        rig->stage.stepChanged (i % 16, i % 2 == 0);
    }

    // Applies the note and velocity records that the recorded steps flagged, so this path is
    // measured too.
    rig->stage.processQueuedParameters (64);
    EXPECT_EQ (counter.allocations(), 0u);
    // Shows that the measured blocks really applied the parameters instead of finding nothing to
    // do.
    EXPECT_EQ (rig->sequencer().getRateIndex(), 9);
}

// A host parameter must wait for a block and then arrive in the sequencer's own units.
TEST (SequencerStage, HostParametersReachTheSequencerAtTheNextBlock)
{
    struct Case
    {
        const char* id;
        float value;
        std::function<bool (Dunmoor::Sequencer&)> applied;
    };

    // Some values change on the way: swing 1 reads back as 0.5, octave choices 0 to 4 become -2 to
    // 2, and rate 12 is a quarter of a beat. Mode 0 is the arpeggiator and 2 the sequencer.
    const Case cases[] = {
        { "SeqSwing",            1.0f, [] (Dunmoor::Sequencer& s) { return juce::approximatelyEqual (s.getSwing(), 0.5f); } },
        { "SeqAccentStrength",   0.6f, [] (Dunmoor::Sequencer& s) { return std::abs (s.getAccentStrength() - 0.6f) < 1.0e-5f; } },
        { "SeqArpProbability",   0.3f, [] (Dunmoor::Sequencer& s) { return std::abs (s.getArpeggiatorProbability() - 0.3f) < 1.0e-5f; } },
        { "SeqRate",             12.0f, [] (Dunmoor::Sequencer& s) { return s.getRateIndex() == 12 && juce::approximatelyEqual (s.getRateInBeats(), 0.25f); } },
        { "SeqPlayModeSeq",      3.0f, [] (Dunmoor::Sequencer& s) { return s.getSequencerPlayMode() == 3; } },
        { "SeqPlayModeArp",      4.0f, [] (Dunmoor::Sequencer& s) { return s.getArpeggiatorPlayMode() == 4; } },
        { "SeqOctave",           0.0f, [] (Dunmoor::Sequencer& s) { return s.getOctaveRange() == -2; } },
        { "SeqOctave",           4.0f, [] (Dunmoor::Sequencer& s) { return s.getOctaveRange() == 2; } },
        { "SeqPlayState",        2.0f, [] (Dunmoor::Sequencer& s) { return s.getKeyState() == 2; } },
        { "Hold",                1.0f, [] (Dunmoor::Sequencer& s) { return s.isHoldLatched(); } },
        { "SequencerArpSeqMode", 0.0f, [] (Dunmoor::Sequencer& s) { return s.isEnabled() && s.isArpeggiatorMode(); } },
        { "SequencerArpSeqMode", 2.0f, [] (Dunmoor::Sequencer& s) { return s.isEnabled() && ! s.isArpeggiatorMode(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        auto rig = makeStageRig();

        rig->processor.set (c.id, c.value);
        // A new row needs a value that differs from the starting state; otherwise its predicate
        // already holds here and the row fails.
        EXPECT_FALSE (c.applied (rig->sequencer())) << "applied before the block";

        rig->runBlocks();
        EXPECT_TRUE (c.applied (rig->sequencer()));
    }
}

// The lock must block recording entirely, including the change of mode that recording brings with
// it.
TEST (SequencerStage, RecordingStartsOnlyWhenUnlockedAndSwitchesToSequencerMode)
{
    {
        auto rig = makeStageRig();
        rig->stage.sequencerLocked = true;
        rig->processor.set ("SeqRecord", 1.0f);
        rig->runBlocks();

        EXPECT_FALSE (rig->sequencer().isRecording());
        // The mode is still 1, neither the arpeggiator's 0 nor the sequencer's 2.
        EXPECT_FLOAT_EQ (rig->processor.plain ("SequencerArpSeqMode"), 1.0f);
    }

    auto rig = makeStageRig();
    rig->processor.set ("SeqRecord", 1.0f);
    // Starting to record sets the mode parameter in turn, and that second change also has to reach
    // the sequencer before the checks below.
    rig->runBlocks();

    EXPECT_TRUE (rig->sequencer().isRecording());
    EXPECT_FLOAT_EQ (rig->processor.plain ("SequencerArpSeqMode"), 2.0f);
    EXPECT_TRUE (rig->sequencer().isEnabled());
    EXPECT_FALSE (rig->sequencer().isArpeggiatorMode());

    // The sequencer's end of recording turns the host parameter off, and recording with it.
    rig->stage.recordingFinished();
    // The parameter is off as soon as the notification returns; the blocks that follow carry this
    // to the sequencer.
    EXPECT_FLOAT_EQ (rig->processor.plain ("SeqRecord"), 0.0f);
    rig->runBlocks();
    EXPECT_FALSE (rig->sequencer().isRecording());
}

// Checks the bounds, the undo step and that a second lane stays untouched, for ordinary and
// awkward ranges.
TEST (SequencerStage, RandomiseFillsALaneWithinItsRangeAsOneUndoableStep)
{
    struct Case
    {
        const char* name;
        RandomLane lane;
        const char* lowerKey;
        const char* upperKey;
        juce::var lower, upper;
        int expectedMin, expectedMax;
        const char* stepLane;
    };

    // The upper bound is exclusive: 48 to 72 draws 48..71. Equal bounds give that one value, so
    // "10" and "10" fill the lane with 10. Reversed bounds still stay between the two. Note bounds
    // are limited first, so -50 to 1000 yields at most 126.
    const Case cases[] = {
        { "notes, default range",     RandomLane::note,       "NoteLower",       "NoteUpper",       48, 72,   48, 71, "Note" },
        { "gates, default range",     RandomLane::gateLength, "GateLengthLower", "GateLengthUpper", 25, 100,  25, 99, "GateLength" },
        { "velocity, empty range",    RandomLane::velocity,   "VelocityLower",   "VelocityUpper",   "10", "10", 10, 10, "Velocity" },
        { "macro 1, full range",      RandomLane::macro1,     "Macro1Lower",     "Macro1Upper",     0, 100,   0, 99, "Macro1Value" },
        { "macro 2, bounds reversed", RandomLane::macro2,     "Macro2Lower",     "Macro2Upper",     90, 20,   20, 90, "Macro2Value" },
        { "notes, bounds out of range", RandomLane::note,     "NoteLower",       "NoteUpper",       -50, 1000, 0, 126, "Note" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto rig = makeStageRig();
        rig->tree().setProperty (c.lowerKey, c.lower, nullptr);
        rig->tree().setProperty (c.upperKey, c.upper, nullptr);
        // Taken after the bounds are set, since undoing the randomise must keep them.
        const auto before = rig->tree().createCopy();

        // Leaves randomise as the only entry in the history, so the single undo below has to
        // restore all 16 steps by itself.
        rig->processor.undoManager.clearUndoHistory();
        rig->stage.randomise (c.lane);

        for (int step = 1; step <= 16; ++step)
        {
            const auto value = rig->tree()[juce::Identifier (stepKey (c.stepLane, step))];
            // Integers are expected even where the bounds were text, as in the velocity row.
            EXPECT_TRUE (value.isInt()) << step;
            EXPECT_GE (static_cast<int> (value), c.expectedMin) << step;
            EXPECT_LE (static_cast<int> (value), c.expectedMax) << step;
        }

        // Only the lane changed, and the sequencer follows it like any edit.
        const auto other = juce::String (c.stepLane) == "Velocity" ? "GateLength" : "Velocity";
        for (int step = 1; step <= 16; ++step)
            EXPECT_EQ (rig->tree()[juce::Identifier (stepKey (other, step))], before[juce::Identifier (stepKey (other, step))]);

        rig->runBlocks (1);
        // Only this row has a predictable result: both bounds are 10, so every step plays at 10 %,
        // or 0.1.
        if (c.lane == RandomLane::velocity)
        {
            EXPECT_FLOAT_EQ (rig->sequencer().getStep (7).velocity, 0.1f);
        }

        ASSERT_TRUE (rig->processor.undoManager.undo());
        EXPECT_TRUE (rig->tree().isEquivalentTo (before));
    }
}

// Randomising must not produce the default note -1, and must reach every note below the upper
// bound.
TEST (SequencerStage, RandomNotesNeverRestAndCoverTheRange)
{
    auto rig = makeStageRig();
    rig->tree().setProperty ("NoteLower", 60, nullptr);
    rig->tree().setProperty ("NoteUpper", 62, nullptr);

    std::set<int> seen;

    // 20 rounds of 16 steps make 320 draws from two notes, so missing one of them by chance is
    // next to impossible if both are equally likely.
    for (int round = 0; round < 20; ++round)
    {
        rig->stage.randomise (RandomLane::note);

        for (int step = 1; step <= 16; ++step)
            seen.insert (static_cast<int> (rig->tree()[juce::Identifier (stepKey ("Note", step))]));
    }

    // Comparing the whole set also rules out 62, the exclusive upper bound, and -1.
    EXPECT_EQ (seen, (std::set<int> { 60, 61 }));
}

// A reset covers the step lanes but keeps the loop points, so the start set below has to survive
// it.
TEST (SequencerStage, ResetStepsRestoresTheDefaultsAndTheSequencerFollows)
{
    auto rig = makeStageRig();
    rig->tree().setProperty ("Note_2", 50, nullptr);
    rig->tree().setProperty ("Accent_2", 1, nullptr);
    rig->tree().setProperty ("StartPoint", 4, nullptr);
    rig->runBlocks (1);
    // Makes sure the edit reached the sequencer; otherwise the -1 at the end would prove nothing.
    ASSERT_EQ (rig->sequencer().getStep (1).note, 50);

    rig->stage.resetSteps();
    // The expected tree is the default one with only the start point changed, so a lane the reset
    // missed shows up as a difference.
    EXPECT_TRUE (rig->tree().isEquivalentTo (Dunmoor::SequencerStateTree::createDefault()
                                                 .setProperty ("StartPoint", 4, nullptr)));
    rig->runBlocks (1);

    EXPECT_EQ (rig->sequencer().getStep (1).note, -1);
    EXPECT_FALSE (rig->sequencer().getStep (1).accent);
    EXPECT_EQ (rig->sequencer().getLoopStart(), 4);
}

// The rate index is set before the sample rate, so the step length has to be worked out again from
// the rate already in force.
TEST (SequencerStage, TheSampleRateSetsTheStepLengthAndTheBindings)
{
    auto rig = makeStageRig();
    rig->processor.set ("SeqRate", 12.0f);
    rig->runBlocks();

    // No block runs after this call: the new step length and the bindings' sample rate are
    // expected at once.
    rig->stage.setSampleRate (48000.0f);

    // 120 beats per minute: 24000 samples per beat, a sixteenth is 6000.
    EXPECT_EQ (rig->sequencer().getStepLength(), 6000);
    EXPECT_FLOAT_EQ (rig->stage.getSampleRate(), 48000.0f);

    // The parameter id is printed on failure, which names the binding that was passed over.
    for (auto* binding : rig->stage.getParameters())
        EXPECT_FLOAT_EQ (binding->getSampleRate(), 48000.0f) << binding->getParameterId();
}

} // namespace
