/*
 * Checks how the sequencer follows a host: where its steps fall, which step a position maps to,
 * where the tempo comes from and what a stop does. Some tests play whole blocks through playHost,
 * which moves the fake play head and the recorder's blockStart together, so that note times can be
 * compared with the host timeline. The others set the head's position by hand and call
 * syncToPlayHead alone, then read the clock's fields, which keeps the mapping apart from note
 * output.
 */
#include "RecordingSequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
using korvane::test::FakePlayHead;
using korvane::test::RecordingSequencer;
using Kind = RecordingSequencer::Kind;

constexpr double rate = 48000.0;
constexpr int stepSamples = 6000; // a quarter of a beat at 120 bpm

/** A pattern sequencer that follows the host, with notes 60, 61, ... on its 16 steps. */
void preparePattern (RecordingSequencer& seq)
{
    seq.hostMode = true;
    // No tempo is set here, so the expected 6000 samples per step rely on the sequencer's default
    // giving 120 bpm at this rate.
    seq.prepare (static_cast<float> (rate), RecordingSequencer::quarter);
    seq.setPattern ({ 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75 }, 0.5f);
}

/** Plays whole host blocks from sample `from` until at least `length` samples have passed,
    split into sub-blocks; returns the time after the last block. */
std::int64_t playHost (RecordingSequencer& seq, FakePlayHead& head, std::int64_t from, int length,
               int hostBlock, int subBlock, bool playing = true)
{
    juce::MidiBuffer midi;
    std::int64_t t = from;
    for (; t < from + length; t += hostBlock)
    {
        // The position is set once per host block, as a host would report it. All sub-blocks see
        // the position of the block's start, and only the start argument tells them apart.
        head.moveTo (t, rate, 120.0, playing);
        seq.blockStart = t;
        // Unlike a run that clips its last piece, this passes the full subBlock each time, so
        // subBlock must divide hostBlock or the calls would reach past the block.
        for (int start = 0; start < hostBlock; start += subBlock)
            seq.processNextBlock (midi, &head, subBlock, start);
    }
    return t;
}

TEST (SequencerHostSync, StepsFollowTheHostPosition)
{
    const struct
    {
        int hostBlock;
        int subBlock;
        std::int64_t startTime;
    } cases[] = {
        { 512, 512, 0 },
        { 256, 64, 19000 },   // starts inside step 3: the first note is step 4
        { 1024, 1024, 17900 }, // starts just before step 3
        { 2048, 512, 7 * stepSamples },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "blocks " << c.hostBlock << "/" << c.subBlock << " from " << c.startTime);
        RecordingSequencer seq;
        preparePattern (seq);
        FakePlayHead head;

        // The run-in passes the time just before the start with the transport stopped. For a start
        // of 0 it begins at sample -4096, so negative positions are covered too.
        playHost (seq, head, c.startTime - 4096, 4096, 512, 512, false);
        EXPECT_TRUE (seq.events.empty()) << "the clock waits for the host to play";

        // Whole blocks overshoot the requested length, so the real end is needed below. From
        // 42000, 15 blocks of 2048 end at 72720, which lets in step 12 at 72000 and gives six
        // notes, not five.
        const auto end = playHost (seq, head, c.startTime, 5 * stepSamples, c.hostBlock, c.subBlock);

        std::vector<std::pair<std::int64_t, int>> expected; // time, note
        for (std::int64_t step = 0; step < 16; ++step)
        {
            // A step counts only if its first sample lies in the played range. Starting at 19000
            // therefore leaves out step 3 at 18000, since a step already under way is not sounded
            // late.
            const auto time = step * stepSamples;
            if (time >= c.startTime && time < end)
                expected.emplace_back (time, 60 + static_cast<int> (step));
        }

        std::vector<std::pair<std::int64_t, int>> played;
        for (const auto& on : seq.ofKind (Kind::noteOn))
            played.emplace_back (on.time, on.note);

        EXPECT_EQ (played, expected);
    }
}

TEST (SequencerHostSync, HostStopEndsTheNoteAndEmptiesHeldKeys)
{
    for (const bool arpeggiator : { false, true })
    {
        SCOPED_TRACE (arpeggiator ? "arpeggiator" : "pattern");
        RecordingSequencer seq;
        preparePattern (seq);
        seq.heldMode = arpeggiator;
        seq.addHeldNote (60, 1.0f);
        seq.addHeldNote (64, 1.0f);
        FakePlayHead head;

        // The gate of 0.5 keeps the first note sounding for about 3000 samples, so it is still on
        // when the host stops at 1024.
        playHost (seq, head, 0, 1024, 512, 512);
        ASSERT_TRUE (seq.notePlaying);
        ASSERT_TRUE (seq.hostPlaying);
        const auto before = seq.events.size();

        // The release is expected on the first sample of the stopped block, ahead of anything else
        // that block may send.
        playHost (seq, head, 1024, 512, 512, 512, false);

        ASSERT_GT (seq.events.size(), before);
        const auto& off = seq.events[before];
        EXPECT_EQ (off.kind, Kind::noteOff);
        // The note is compared with the last note-on, not with a fixed number, because held keys
        // can transpose the pattern in arpeggiator mode.
        EXPECT_EQ (off.note, seq.ofKind (Kind::noteOn).back().note);
        EXPECT_EQ (off.time, 1024);
        EXPECT_TRUE (seq.heldNotes.isEmpty());
        EXPECT_FALSE (seq.notePlaying);
        EXPECT_FALSE (seq.hostPlaying);
        EXPECT_EQ (seq.ofKind (Kind::noteOn).size(), 1u);
    }
}

TEST (SequencerHostSync, StepCounterComesFromThePosition)
{
    // The beat position is first snapped to a nearby whole beat, then folded into the loop, then
    // divided by the rate and rounded. So 8.04 becomes 8.0, then 4.0, then 4.0 / 0.25 = 16.
    // Positions before zero give step 0, and 32769 beats are 131076 steps, which leave 4 after a
    // cycle of 131072.
    const struct
    {
        int rateIndex;
        double ppq;
        bool looping;
        double loopStart, loopEnd;
        int expected;
    } cases[] = {
        { RecordingSequencer::eighth, 3.92, false, 0.0, 0.0, 32 },   // snaps to 4.0 (31.36 steps unsnapped)
        { RecordingSequencer::eighth, 3.85, false, 0.0, 0.0, 31 },   // 30.8 steps, nearest 31
        { RecordingSequencer::quarter, 3.95, false, 0.0, 0.0, 16 },
        { RecordingSequencer::quarter, 8.0, true, 4.0, 8.0, 16 },    // the loop end counts as the loop start
        { RecordingSequencer::quarter, 8.04, true, 4.0, 8.0, 16 },   // snapped first
        { RecordingSequencer::quarter, 8.0, false, 4.0, 8.0, 32 },
        { RecordingSequencer::quarter, 7.5, true, 4.0, 8.0, 30 },
        { RecordingSequencer::quarter, -2.0, false, 0.0, 0.0, 0 },
        { RecordingSequencer::quarter, 32769.0, false, 0.0, 0.0, 4 }, // a full counter cycle plus one beat
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "ppq " << c.ppq << (c.looping ? " looping" : ""));
        RecordingSequencer seq;
        preparePattern (seq);
        seq.setRate (c.rateIndex);
        FakePlayHead head;
        head.info.setPpqPosition (c.ppq);
        // The sample time is deliberately unrelated to the beat position. It feeds only
        // samplesIntoStep: 19000 leaves 1000 for steps of 6000 as well as for steps of 3000.
        head.info.setTimeInSamples (19000);
        head.info.setIsLooping (c.looping);
        head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { c.loopStart, c.loopEnd });

        seq.syncToPlayHead (&head);
        EXPECT_EQ (seq.stepCounter, c.expected);
        EXPECT_EQ (seq.samplesIntoStep, 1000);
        // Asking again gives the same step, so the position taken by syncToPlayHead is kept and
        // reading it does not use it up.
        EXPECT_EQ (seq.computeStepFromPosition(), c.expected);
    }

    // Playing from held keys, the host position does not move the counter.
    RecordingSequencer seq;
    preparePattern (seq);
    seq.heldMode = true;
    seq.stepCounter = 5;
    FakePlayHead head;
    // This position would give step 3 and 1000 samples into it, so both values below show that it
    // was not applied.
    head.moveTo (19000, rate, 120.0, true);
    seq.syncToPlayHead (&head);
    EXPECT_EQ (seq.stepCounter, 5);
    EXPECT_EQ (seq.samplesIntoStep, 0);
}

TEST (SequencerHostSync, TempoComesFromTheHostOr120)
{
    const struct
    {
        std::optional<double> hostTempo;
        int stepLength;
    } cases[] = {
        { 90.0, 8000 },
        { 180.0, 4000 },
        { std::nullopt, 6000 },
        { 0.0, 6000 },
        { -30.0, 6000 },
        { std::numeric_limits<double>::quiet_NaN(), 6000 },
        { std::numeric_limits<double>::infinity(), 6000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostTempo.has_value() ? std::to_string (*c.hostTempo) : "no tempo");
        RecordingSequencer seq;
        preparePattern (seq);
        // Starting at 100 bpm makes the fallback visible: a missing or unusable host tempo must
        // change the length from 7200 to 6000, not leave it alone.
        seq.setTempo (100.0);
        ASSERT_EQ (seq.stepLength, 7200);

        FakePlayHead head;
        head.info.setIsPlaying (true);
        if (c.hostTempo)
            head.info.setBpm (*c.hostTempo);

        seq.syncToPlayHead (&head);
        EXPECT_EQ (seq.stepLength, c.stepLength);
    }
}

TEST (SequencerHostSync, MissingPlayHeadOrPositionChangesNothing)
{
    RecordingSequencer seq;
    preparePattern (seq);
    seq.setTempo (100.0);
    // These values differ from the 1000 samples and step 3 that the head's position would give,
    // and 7200 differs from the 8000 of its 90 bpm, so any use of the head would show.
    seq.samplesIntoStep = 123;
    seq.stepCounter = 7;
    seq.events.clear();

    FakePlayHead head;
    head.moveTo (19000, rate, 90.0, true);
    head.hasPosition = false;
    seq.syncToPlayHead (&head);
    seq.syncToPlayHead (nullptr);

    EXPECT_FALSE (seq.hostPlaying);
    EXPECT_EQ (seq.stepLength, 7200);
    EXPECT_EQ (seq.samplesIntoStep, 123);
    EXPECT_EQ (seq.stepCounter, 7);

    // Outside the standalone application the engine follows the host by default.
    EXPECT_TRUE (seq.SequencerBase::followsHostTransport());

    // A free-running engine ignores the host altogether.
    seq.hostMode = false;
    // The position is made available again, so that only the free-running mode can be the reason
    // why nothing changes.
    head.hasPosition = true;
    seq.syncToPlayHead (&head);
    EXPECT_FALSE (seq.hostPlaying);
    EXPECT_EQ (seq.stepLength, 7200);
    EXPECT_TRUE (seq.events.empty());
}

} // namespace
