/*
 * Feeds keys to the sequencer, runs its clock a sample at a time and checks which notes reach the
 * recording output in key play, latch, cycle, arpeggiator and recording modes. Most tests first
 * call the start helper, which sets steps and modes and lets them take effect before the recorder
 * is cleared. The rig tracks the held keys and passes their number with every key event it sends,
 * and the modes depend on that number to tell a first key from a last release.
 */
#include "SequencerRig.h"

#include "support/AllocationCounter.h"
#include "tarnex/sequencer/SequencerModes.h"

#include <gtest/gtest.h>

using namespace Tarnex;

namespace
{
using tarnex::test::SentNote;
using tarnex::test::SequencerRig;
namespace ID = Tarnex::ParameterIDs;
namespace IDs = Tarnex::IDs;
using namespace Tarnex::Sequencing;

// A beat at 120 bpm is 24000 samples at 48 kHz, and a 1/64 note is a sixteenth of it.
constexpr std::int64_t step = 1500; // 1/64 at 120 bpm and 48 kHz

/** A sequencer in the given modes with steps 40, 41, ... at velocity 100, in 1/64 steps. */
void start (SequencerRig& rig, int seqArp, int playMode, int length = 16)
{
    rig.setSteps (40, 100);
    rig.set (ID::SequencerRate, 13.0f);
    rig.set (ID::SequencerLength, static_cast<float> (length));
    rig.setData (IDs::sequencerPlayMode, playMode);
    rig.set (ID::SeqArpMode, static_cast<float> (seqArp));
    // One sample lets the new modes act; anything sent by then is discarded, so tests see only
    // what follows.
    rig.run (1);
    rig.output.events.clear();
}

size_t count (const SequencerRig& rig, SentNote::Kind kind)
{
    return rig.output.of (kind).size();
}

TEST (TarnexSequencerKeys, KeyPlayStartsFromStepOneTransposedAndStopsOnRelease)
{
    SequencerRig rig (48000.0f);
    start (rig, sequencerMode, keyPlay);
    rig.run (3 * step);
    EXPECT_EQ (count (rig, SentNote::on), 0u) << "no key, no steps";

    rig.run (step / 3);           // the first key arrives mid-step
    rig.keyDown (50);
    EXPECT_TRUE (rig.sequencer.isCapturingKeys());
    rig.run (3 * step);
    // The key sets the pitch of step 1, so key 50 lifts 40 by 10 and the following steps 41 and 42
    // sound as 51 and 52.
    EXPECT_EQ (rig.output.notesOn(), (std::vector<int> { 50, 51, 52 }));

    rig.keyUp (50);
    EXPECT_EQ (count (rig, SentNote::releaseAll), 1u);
    rig.output.events.clear();
    rig.run (3 * step);
    EXPECT_EQ (count (rig, SentNote::on), 0u);
}

TEST (TarnexSequencerKeys, LatchKeepsTheChordUntilTheNextFirstKey)
{
    SequencerRig rig (48000.0f);
    start (rig, sequencerMode, latchPlay);

    rig.keyDown (45);
    rig.keyUp (45);
    rig.run (4 * step);
    const auto latched = rig.output.notesOn();
    ASSERT_FALSE (latched.empty()) << "released keys stay latched";
    EXPECT_EQ (count (rig, SentNote::releaseAll), 0u);

    // Neighbouring steps differ by one semitone, so a rising run shows that no step was skipped or
    // repeated. The first pitch is not pinned here.
    for (size_t i = 0; i < latched.size(); ++i)
        EXPECT_EQ (latched[i], latched[0] + static_cast<int> (i));

    EXPECT_EQ (rig.sequencer.getSequence().getHeldNoteCount(), 1);
    // Key 45 is already up, so the rig reports one held key, which marks 60 as the start of a new
    // chord.
    rig.keyDown (60);
    EXPECT_EQ (rig.sequencer.getSequence().getHeldNoteCount(), 1) << "the new chord replaces the latched one";

    rig.output.events.clear();
    rig.run (step);
    ASSERT_EQ (count (rig, SentNote::on), 1u);
    // Key 60 adds 20 to steps that start at 40, so whichever step comes next sounds at 60 or
    // higher.
    EXPECT_GE (rig.output.notesOn()[0], 60);
}

TEST (TarnexSequencerKeys, CycleModeDropsTheTransposition)
{
    SequencerRig rig (48000.0f);
    start (rig, sequencerMode, keyPlay);
    rig.keyDown (52);
    rig.run (step);
    EXPECT_EQ (rig.output.notesOn(), std::vector<int> { 52 });
    rig.keyUp (52);

    rig.setData (IDs::sequencerPlayMode, static_cast<int> (cyclePlay));
    // Step 1 sounds within this single sample and is then cleared, which is why the full step
    // below yields 41 and not 40.
    rig.run (1);
    rig.output.events.clear();
    rig.run (step);
    EXPECT_EQ (rig.output.notesOn(), std::vector<int> { 41 }) << "the position restarted and steps play untransposed";
}

TEST (TarnexSequencerKeys, ATranspositionBeyondTheKeyboardIsARest)
{
    SequencerRig rig (48000.0f);
    start (rig, sequencerMode, keyPlay, 2);
    rig.set (ID::stepNoteIds[1], 100.0f);   // step 1 is 40: key 100 lifts step 2 to 160
    rig.keyDown (100);
    // Two passes over two steps: 100, rest, 100, rest.
    rig.run (4 * step);

    EXPECT_EQ (rig.output.notesOn(), (std::vector<int> { 100, 100 }));

    // Release-all events are recorded with note 0, so this also fails if the rest had released
    // every voice.
    for (const auto& e : rig.output.events)
        EXPECT_NE (e.note, 0);
}

TEST (TarnexSequencerKeys, ArpeggiatorPlaysHeldNotesInNoteOrder)
{
    struct Case
    {
        int direction;
        std::vector<int> notes;
    };

    const Case cases[] = {
        { forwards, { 60, 64, 67, 60, 64 } },
        { pingPong, { 60, 64, 67, 64, 60 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.direction);
        SequencerRig rig (48000.0f);
        rig.set (ID::SequencerNoteOrder, static_cast<float> (c.direction));
        start (rig, arpeggiatorMode, cyclePlay);

        // Pressed out of pitch order on purpose, since the arpeggio must sort them.
        for (const int note : { 67, 60, 64 })
            rig.keyDown (note);

        // Stops at 6750 samples, half a step after the fifth note is due at about 6000 and well
        // before a sixth at 7500.
        rig.run (5 * step - step / 2);
        EXPECT_EQ (rig.output.notesOn(), c.notes);

        // Letting go of one key releases all voices, even with two keys still down.
        rig.keyUp (64);
        EXPECT_EQ (count (rig, SentNote::releaseAll), 1u);
    }
}

TEST (TarnexSequencerKeys, EveryKeyHeldAtOnceAllocatesNothing)
{
    SequencerRig rig (48000.0f);
    start (rig, arpeggiatorMode, cyclePlay);
    // Room reserved up front keeps the recorder's own growth out of the allocation count.
    rig.output.events.reserve (100000);

    korvane::test::AllocationCounter allocations;

    // Calls the sequencer directly because the rig's set of held keys would allocate. The last
    // argument is the held count: 1 for note 127, up to 128 for note 0.
    for (int note = 127; note >= 0; --note)
        rig.sequencer.keyDown (note, 90, 1, 128 - note);

    for (int i = 0; i < 130 * step; ++i)
        rig.sequencer.processClock (1, rig.hostCount);

    for (int note = 0; note < 128; ++note)
        rig.sequencer.keyUp (note, 127 - note);

    rig.sequencer.getSequence().resetPosition();

    // Read before the note list is built below, as that allocates.
    EXPECT_EQ (allocations.allocations(), 0u);
    EXPECT_EQ (rig.sequencer.getSequence().getHeldNoteCount(), 0);

    // Held note 0 is a rest in the arpeggio; every other key plays once, in ascending order.
    const auto notes = rig.output.notesOn();
    ASSERT_GE (notes.size(), 127u);

    for (int i = 0; i < 127; ++i)
        EXPECT_EQ (notes[static_cast<size_t> (i)], i + 1);
}

TEST (TarnexSequencerKeys, RecordingWritesTheStepsAndEndsAfterTheLength)
{
    SequencerRig rig (48000.0f);
    rig.set (ID::SequencerLength, 3.0f);
    rig.set (ID::Record, 1.0f);
    rig.run (1);
    EXPECT_EQ (rig.get (ID::SeqArpMode), static_cast<float> (sequencerMode)) << "recording switches the sequencer on";
    EXPECT_FALSE (rig.sequencer.isCapturingKeys()) << "keys sound while they are recorded";

    const int keys[] = { 61, 63, 66 };

    for (const int key : { 61, 63 })
    {
        // Only the first key uses channel 10, so the last check can tell that the step stored its
        // key's channel.
        rig.keyDown (key, 90, key == 61 ? 10 : 1);
        rig.run (100);
        rig.keyUp (key);
        rig.run (100);
    }

    rig.keyDown (66, 90);
    rig.run (100);
    rig.keyDown (70, 90);     // beyond the length: neither recorded nor held
    EXPECT_EQ (rig.sequencer.getSequence().getHeldNoteCount(), 1);
    rig.run (100);
    // Key 66 is still down, so this release must not end the recording; the next one, which leaves
    // no key held, does.
    rig.keyUp (70);
    EXPECT_EQ (count (rig, SentNote::on), 0u) << "the clock stands while recording";
    rig.keyUp (66);
    rig.run (1);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (rig.get (ID::stepNoteIds[i]), static_cast<float> (keys[i]));
        EXPECT_EQ (rig.get (ID::stepVelocityIds[i]), 90.0f);
    }

    // Nothing in this test sets step 4, so 72 is the value it started with.
    EXPECT_EQ (rig.get (ID::stepNoteIds[3]), 72.0f) << "a key beyond the length is not recorded";
    EXPECT_EQ (rig.get (ID::Record), 0.0f) << "releasing the last recorded key ends recording";
    EXPECT_EQ (rig.sequencer.getSequence().getStepChannel (0), 10);
}

} // namespace
