/*
 * Checks the edits that rewrite the sequencer's step parameters, and the note draw behind random
 * steps. Most tests build a rig, write host parameters, call one edit on the sequencer and read
 * the parameters back, so an edit counts only once it has reached the host's view. The last two
 * skip the rig and call the static draw function with a seeded generator, which makes a failure
 * repeatable.
 */
#include "SequencerRig.h"

#include "tarnex/sequencer/SequencerModes.h"

#include <gtest/gtest.h>

using namespace Tarnex;

namespace
{
using tarnex::test::SentNote;
using tarnex::test::SequencerRig;
namespace ID = Tarnex::ParameterIDs;
using namespace Tarnex::Sequencing;

std::vector<float> stepNotes (SequencerRig& rig)
{
    std::vector<float> notes;

    for (int i = 0; i < numSteps; ++i)
        notes.push_back (rig.get (ID::stepNoteIds[i]));

    return notes;
}

TEST (TarnexSequencerEdits, ResetWritesTheKeyRootAndTheClockPlaysIt)
{
    struct Case
    {
        int randomiseKey;
        // Expected note, 60 plus the root, where the root is the key minus one: key 5 gives 64 and
        // "Off" gives 59.
        int note;
    };

    // "Off" has root -1; keys 1..12 are C..B major.
    const Case cases[] = { { 0, 59 }, { 1, 60 }, { 5, 64 }, { 12, 71 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.randomiseKey);
        SequencerRig rig (48000.0f);
        rig.set (ID::SequencerRandomiseKey, static_cast<float> (c.randomiseKey));
        rig.set (ID::SequencerRate, 13.0f);
        rig.set (ID::SeqArpMode, static_cast<float> (sequencerMode));

        rig.sequencer.resetSteps();

        for (int i = 0; i < numSteps; ++i)
        {
            EXPECT_EQ (rig.get (ID::stepNoteIds[i]), static_cast<float> (c.note));
            EXPECT_EQ (rig.get (ID::stepVelocityIds[i]), 60.0f);
        }

        // Drops whatever was sent while the parameters were being set, so that the count below
        // covers only the run.
        rig.output.events.clear();
        // At this rate one step lasts 1500 samples at 48 kHz, hence exactly one note-on.
        rig.run (1500);
        const auto ons = rig.output.of (SentNote::on);
        ASSERT_EQ (ons.size(), 1u);
        EXPECT_EQ (ons[0].note, c.note);
        EXPECT_EQ (ons[0].velocity, 60);
    }
}

TEST (TarnexSequencerEdits, ShiftsRotateInsideTheLength)
{
    SequencerRig rig;
    rig.setSteps (40, 100);
    // Only the first four steps may rotate; the fifth, 44, is compared too, to show that it stays
    // put.
    rig.set (ID::SequencerLength, 4.0f);

    rig.sequencer.shiftStepsRight();
    auto notes = stepNotes (rig);
    EXPECT_EQ (std::vector<float> (notes.begin(), notes.begin() + 5), (std::vector<float> { 43, 40, 41, 42, 44 }));

    // The first shift undoes the one to the right, the second moves 40 from the front to step 4.
    rig.sequencer.shiftStepsLeft();
    rig.sequencer.shiftStepsLeft();
    notes = stepNotes (rig);
    EXPECT_EQ (std::vector<float> (notes.begin(), notes.begin() + 5), (std::vector<float> { 41, 42, 43, 40, 44 }));
}

TEST (TarnexSequencerEdits, RandomiseKeepsLocksLimitsAndTheLength)
{
    struct Case
    {
        bool noteLock, velocityLock;
    };

    const Case cases[] = { { false, false }, { true, false }, { false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "note lock " << c.noteLock << ", velocity lock " << c.velocityLock);
        SequencerRig rig;
        // These start values lie outside what randomising may produce: notes 30 to 37 are below 49
        // and velocity 127 is above 126, so a step that was wrongly left alone fails the checks.
        rig.setSteps (30, 127);
        rig.set (ID::SequencerLength, 8.0f);
        rig.set (ID::SequencerRandomiseLowerLimit, 50.0f);
        rig.set (ID::SequencerRandomiseUpperLimit, 70.0f);
        rig.sequencer.getSequence().setNoteLock (c.noteLock);
        rig.sequencer.getSequence().setVelocityLock (c.velocityLock);

        // Repeated rounds give a rare value out of range, or a write past the length, more chances
        // to show.
        for (int round = 0; round < 20; ++round)
            rig.sequencer.randomiseSteps();

        for (int i = 0; i < numSteps; ++i)
        {
            SCOPED_TRACE (i);
            const float note = rig.get (ID::stepNoteIds[i]);
            const float velocity = rig.get (ID::stepVelocityIds[i]);

            if (i >= 8 || c.noteLock)
                EXPECT_EQ (note, static_cast<float> (30 + i));
            else
                EXPECT_TRUE (note >= 49.0f && note <= 70.0f) << note;

            if (i >= 8 || c.velocityLock)
                EXPECT_EQ (velocity, 127.0f);
            else
                EXPECT_LE (velocity, 126.0f);
        }
    }
}

TEST (TarnexSequencerEdits, RaisingTheLowerLimitAboveTheUpperRaisesBoth)
{
    SequencerRig rig;
    rig.set (ID::SequencerRandomiseUpperLimit, 60.0f);
    rig.set (ID::SequencerRandomiseLowerLimit, 80.0f);
    rig.run (1);
    EXPECT_EQ (rig.get (ID::SequencerRandomiseUpperLimit), 80.0f);

    // The opposite direction: lowering the upper limit below the lower one pulls the lower one
    // down with it.
    rig.set (ID::SequencerRandomiseUpperLimit, 40.0f);
    rig.run (1);
    EXPECT_EQ (rig.get (ID::SequencerRandomiseLowerLimit), 40.0f);
}

TEST (TarnexSequencerEdits, RandomNotesFallInTheMajorKeyOfEveryRoot)
{
    juce::Random random (1234);

    for (int root = 0; root < 12; ++root)
    {
        SCOPED_TRACE (root);
        const auto inScale = [root] (int note)
        {
            static constexpr bool major[12] = { true, false, true, false, true, true, false, true, false, true, false, true };
            // The second modulo keeps the index in 0..11 when the note lies below the root, where
            // % gives a negative remainder: note 0 with root 11 gives -11, then 1.
            return major[((note - root) % 12 + 12) % 12];
        };

        for (int draw = 0; draw < 400; ++draw)
        {
            const int note = Tarn_Sequence::randomNote (40, 90, root, majorScale, random);
            EXPECT_TRUE (inScale (note)) << note;
            // One semitone below the lower limit is accepted, but none above the upper.
            EXPECT_TRUE (note >= 39 && note <= 90) << note;
        }
    }
}

TEST (TarnexSequencerEdits, RandomNoteEdges)
{
    juce::Random random (99);

    struct Case
    {
        int lower, upper, root;
        ScaleType type;
        // Inclusive bounds on the result, which may lie outside lower..upper: the row 127..128
        // expects 104 to 123. Equal bounds demand a single value.
        int lowest, highest;
    };

    // An empty range gives the lower limit; corrections past the ends fold back inside.
    const Case cases[] = {
        { 64, 64, 0, majorScale, 64, 64 },
        { 80, 30, 3, naturalMinorScale, 80, 80 },
        { 127, 128, 1, naturalMinorScale, 104, 123 },
        { 21, 22, 0, naturalMinorScale, 26, 45 },
        { 21, 22, -1, harmonicMinorScale, 22, 22 },
        { 21, 128, -1, melodicMinorScale, 22, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.lower << ".." << c.upper << " root " << c.root);

        for (int draw = 0; draw < 200; ++draw)
        {
            const int note = Tarn_Sequence::randomNote (c.lower, c.upper, c.root, c.type, random);
            EXPECT_TRUE (note >= c.lowest && note <= c.highest) << note;
        }
    }
}

} // namespace
