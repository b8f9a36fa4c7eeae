/*
 * Checks the step clock, the gates and the lanes by running the sequencer over a known number of
 * samples and comparing what it sends with exact sample times. The timing tests prepare a rate,
 * fill the lanes and hand the sequencer to runFree, which feeds it blocks without a play head. The
 * recorder adds the current blockStart to every note offset, so blockStart has to be set before a
 * block is processed, and the expected times do not depend on how the run is cut up. The last test
 * counts heap allocations while a fake host plays, stops and changes tempo.
 */
#include "RecordingSequencer.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace
{
using korvane::test::RecordingSequencer;
using Kind = RecordingSequencer::Kind;

/** Runs a free-running sequencer for totalSamples, in host blocks split into sub-blocks. */
void runFree (RecordingSequencer& seq, int totalSamples, int hostBlock, int subBlock)
{
    // The buffer stays empty and the play head is null, so neither input nor a host position can
    // move the steps.
    juce::MidiBuffer midi;

    for (int blockStart = 0; blockStart < totalSamples; blockStart += hostBlock)
    {
        seq.blockStart = blockStart;
        // The last host block is cut short so that exactly totalSamples are processed: 20000
        // samples in blocks of 512 end with one of 32. Tests that stop one sample into a step
        // depend on this.
        const int blockSize = std::min (hostBlock, totalSamples - blockStart);

        // All sub-blocks share one blockStart because the start passed in already places them
        // within the host block. Advancing blockStart as well would count that distance twice in
        // the recorded times.
        for (int start = 0; start < blockSize; start += subBlock)
            seq.processNextBlock (midi, nullptr, std::min (subBlock, blockSize - start), start);
    }
}

TEST (SequencerStepLength, FollowsSampleRateTempoAndRate)
{
    // The length is samples per beat times the rate table entry: 48000 * 60 / 120 = 24000, times
    // 0.25 gives 6000. Input that yields no usable length gives 0, including the tempo of 1e-9,
    // whose 7.2e14 samples do not fit an int.
    const struct
    {
        float sampleRate;
        double tempo;
        int rateIndex;
        int expected;
    } cases[] = {
        { 48000.0f, 120.0, RecordingSequencer::quarter, 6000 },
        { 44100.0f, 120.0, RecordingSequencer::quarter, 5513 },  // 5512.5 rounds up
        { 48000.0f, 90.0, RecordingSequencer::third, 10667 },    // 10666.67 rounds up
        { 96000.0f, 140.0, RecordingSequencer::half, 20571 },    // whole samples per beat first: 41142
        { 48000.0f, 120.0, RecordingSequencer::whole, 24000 },
        { 48000.0f, 120.0, 5, 0 },                               // past the table
        { 48000.0f, 120.0, -1, 0 },
        { 0.0f, 120.0, RecordingSequencer::quarter, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 120.0, RecordingSequencer::quarter, 0 },
        { 48000.0f, 0.0, RecordingSequencer::quarter, 0 },
        { 48000.0f, -60.0, RecordingSequencer::quarter, 0 },
        { 48000.0f, 1.0e-9, RecordingSequencer::quarter, 0 },   // too long to count in an int
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.tempo << " bpm, rate " << c.rateIndex);
        RecordingSequencer seq;
        // The rate is written to the field directly, so each setter runs once and setRate comes
        // last, when both of its other inputs are in place.
        seq.sampleRate = c.sampleRate;
        seq.setTempo (c.tempo);
        EXPECT_EQ (seq.setRate (c.rateIndex), c.expected);
        EXPECT_EQ (seq.stepLength, c.expected);
    }
}

TEST (SequencerClock, StepsStartOnExactSamplesAcrossBlocks)
{
    const struct
    {
        float sampleRate;
        double tempo;
        int rateIndex;
        int hostBlock;
        int subBlock;
        int stepLength;
    } cases[] = {
        { 48000.0f, 120.0, RecordingSequencer::quarter, 512, 512, 6000 },
        { 48000.0f, 120.0, RecordingSequencer::quarter, 1000, 250, 6000 },
        { 48000.0f, 120.0, RecordingSequencer::quarter, 1, 1, 6000 },
        { 44100.0f, 120.0, RecordingSequencer::quarter, 4096, 4096, 5513 },
        { 48000.0f, 90.0, RecordingSequencer::third, 7001, 7001, 10667 },
        { 96000.0f, 140.0, RecordingSequencer::half, 64, 16, 20571 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.tempo << " bpm, blocks "
                                         << c.hostBlock << "/" << c.subBlock);
        RecordingSequencer seq;
        seq.setTempo (c.tempo);
        seq.prepare (c.sampleRate, c.rateIndex);
        seq.setPattern ({ 60, 61, 62, 63, 64, 65, 66, 67 }, 0.5f);
        // One step gets its own velocity, which shows that the value is read per step and not once
        // for the whole pattern.
        seq.setStepVelocity (0.25f, 2);
        seq.events.clear(); // the tempo change above ended a (silent) step

        constexpr int steps = 6;
        // The one extra sample is the one on which the sixth step starts. With 6000 samples per
        // step the run covers 0 to 30000, and the sixth note falls on 30000.
        runFree (seq, (steps - 1) * c.stepLength + 1, c.hostBlock, c.subBlock);

        const auto ons = seq.ofKind (Kind::noteOn);
        ASSERT_EQ (ons.size(), static_cast<size_t> (steps));

        for (int k = 0; k < steps; ++k)
        {
            const auto& on = ons[static_cast<size_t> (k)];
            EXPECT_EQ (on.time, static_cast<std::int64_t> (k) * c.stepLength) << "step " << k;
            EXPECT_EQ (on.note, 60 + k);
            EXPECT_EQ (on.channel, 1);
            EXPECT_FLOAT_EQ (on.value, k == 2 ? 0.25f : 0.8f);
        }

        // Each note is released inside its own step, before the next one starts.
        const auto offs = seq.ofKind (Kind::noteOff);
        // The run ends on the first sample of the sixth note, before its gate can close, so only
        // the first five releases are certain to be there.
        ASSERT_GE (offs.size(), static_cast<size_t> (steps - 1));
        for (size_t k = 0; k + 1 < static_cast<size_t> (steps); ++k)
        {
            EXPECT_EQ (offs[k].note, ons[k].note);
            EXPECT_GT (offs[k].time, ons[k].time);
            EXPECT_LT (offs[k].time, ons[k + 1].time);
        }
    }
}

TEST (SequencerClock, GateSetsTheNoteOffSampleWithinTheStep)
{
    // The release falls one sample before gate * 6000, so 0.5 gives 2999 and 1.0 gives 5999. A
    // tiny gate (0.06 samples here) is raised to 1, so that the note-off cannot share a sample
    // with its note-on, and a gate above 1 is held to 5999.
    const struct
    {
        float gate;
        std::int64_t endSample;
    } cases[] = {
        { 0.5f, 2999 },
        { 1.0f, 5999 },
        { 0.00001f, 1 },
        { 3.0f, 5999 }, // never past the end of the step
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "gate " << c.gate);
        RecordingSequencer seq;
        seq.prepare (48000.0f, RecordingSequencer::quarter);
        seq.setPattern ({ 60, 62 }, c.gate);

        runFree (seq, 6000 + 1, 256, 256);

        const auto offs = seq.ofKind (Kind::noteOff);
        ASSERT_FALSE (offs.empty());
        EXPECT_EQ (offs.front().time, c.endSample);
        EXPECT_EQ (offs.front().note, 60);
        ASSERT_EQ (seq.ofKind (Kind::noteOn).size(), 2u);
        // Even with a gate of 3.0 the second note starts on time, one sample after the first is
        // released, so two notes of the pattern do not overlap.
        EXPECT_EQ (seq.ofKind (Kind::noteOn)[1].time, 6000);
    }
}

TEST (SequencerLanes, RestsAndStepsPastTheLanesPlayNoNote)
{
    RecordingSequencer seq;
    seq.prepare (48000.0f, RecordingSequencer::quarter);
    seq.setPattern ({ 60, 62, 64 }, 1.0f);
    seq.setStepGate (0.0f, 1);
    seq.setStepVelocity (0.6f, 2);

    // Five steps run against three lane entries. Steps 3 and 4 read 0 from the lanes and must
    // behave like the rest at step 1, without wrapping back to the first entry.
    runFree (seq, 5 * 6000, 480, 480);

    const auto ons = seq.ofKind (Kind::noteOn);
    ASSERT_EQ (ons.size(), 2u);
    EXPECT_EQ (ons[0].note, 60);
    EXPECT_EQ (ons[0].time, 0);
    EXPECT_EQ (ons[1].note, 64);
    EXPECT_EQ (ons[1].time, 12000);
    EXPECT_FLOAT_EQ (ons[1].value, 0.6f);

    // A rest still closes its (shortest) gate, with a note-off for the last note played.
    const auto offs = seq.ofKind (Kind::noteOff);
    ASSERT_GE (offs.size(), 2u);
    EXPECT_EQ (offs[0].time, 5999);
    EXPECT_EQ (offs[1].note, 60);
    EXPECT_EQ (offs[1].time, 6000 + 1);
}

TEST (SequencerLanes, WritesReplaceAppendOrAreIgnored)
{
    RecordingSequencer seq;
    for (int step = 0; step < 16; ++step)
        seq.setStepNote (40 + step, step);

    seq.setStepNote (70, 3);   // replaces
    seq.setStepNote (99, 20);  // appends as entry 16
    seq.setStepNote (11, -1);  // ignored
    // An index past the end is not padded up to: step 7 on an empty lane lands in entry 0. Lanes
    // therefore line up with their steps only when they are filled in order from step 0, as
    // setPattern does.
    seq.setStepGate (0.5f, 7); // appends as the first gate
    seq.setStepVelocity (0.9f, -3);

    ASSERT_EQ (seq.noteLane.size(), 17);
    EXPECT_EQ (seq.noteLane[3], 70);
    EXPECT_EQ (seq.noteLane[16], 99);
    EXPECT_EQ (seq.noteLane[0], 40);
    ASSERT_EQ (seq.gateLane.size(), 1);
    EXPECT_FLOAT_EQ (seq.gateLane[0], 0.5f);
    EXPECT_TRUE (seq.velocityLane.isEmpty());

    // Reads follow the current step and give 0 outside the lanes.
    seq.currentStep = 16;
    EXPECT_EQ (seq.getStepNote(), 99);
    seq.currentStep = 0;
    EXPECT_FLOAT_EQ (seq.getStepGate(), 0.5f);
    seq.currentStep = 17;
    EXPECT_EQ (seq.getStepNote(), 0);
    EXPECT_FLOAT_EQ (seq.getStepGate(), 0.0f);
    EXPECT_FLOAT_EQ (seq.getStepVelocity(), 0.0f);
}

TEST (SequencerClock, TempoChangeEndsTheSoundingNoteAndRescalesTheStep)
{
    RecordingSequencer seq;
    seq.prepare (48000.0f, RecordingSequencer::quarter);
    seq.setPattern ({ 60, 62, 64 }, 1.0f);

    // With a gate of 1.0 the first note lasts until sample 5999, so it is still sounding when the
    // tempo changes after 1000 samples.
    runFree (seq, 1000, 1000, 1000);
    ASSERT_TRUE (seq.notePlaying);
    const auto before = seq.events.size();

    // The note-off is sent from within setTempo, without waiting for the next block. The new
    // length is 48000 * 60 / 90 * 0.25 = 8000, and a release planned for the old length would no
    // longer fit it.
    seq.setTempo (90.0);
    ASSERT_EQ (seq.events.size(), before + 1);
    EXPECT_EQ (seq.events.back().kind, Kind::noteOff);
    EXPECT_EQ (seq.events.back().note, 60);
    EXPECT_FALSE (seq.notePlaying);
    EXPECT_EQ (seq.stepLength, 8000);

    seq.setTempo (90.0); // unchanged: nothing happens
    EXPECT_EQ (seq.events.size(), before + 1);
}

TEST (SequencerClock, WithoutAUsableStepLengthTheClockStandsStill)
{
    const struct
    {
        const char* name;
        float sampleRate;
        int rateIndex;
    } cases[] = {
        { "sample rate 0", 0.0f, RecordingSequencer::quarter },
        { "unknown rate", 48000.0f, 42 },
        { "negative rate", 48000.0f, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingSequencer seq;
        seq.prepare (c.sampleRate, c.rateIndex);
        seq.setPattern ({ 60, 62 }, 0.5f);

        runFree (seq, 20000, 512, 128);
        EXPECT_TRUE (seq.events.empty());
        EXPECT_EQ (seq.samplesIntoStep, 0);
        EXPECT_EQ (seq.stepCounter, 0);

        // Following a playing host: the position is taken, but nothing is counted.
        seq.hostMode = true;
        korvane::test::FakePlayHead head;
        // With a valid length of 6000 this position would lie 1000 samples into step 3. With a
        // length of 0 there is no remainder to take, so samplesIntoStep has to stay 0.
        head.moveTo (19000, 48000.0, 120.0, true);
        juce::MidiBuffer midi;
        seq.processNextBlock (midi, &head, 512, 0);
        EXPECT_EQ (seq.samplesIntoStep, 0);
        EXPECT_EQ (seq.ofKind (Kind::noteOn).size(), 0u);

        // Once the length is valid the clock starts with the next stretch.
        seq.hostMode = false;
        seq.prepare (48000.0f, RecordingSequencer::quarter);
        // The reset returns the counter to the first step after the host position was taken. The
        // events are cleared after it, so that nothing sent along the way is mistaken for output
        // of the new run.
        seq.reset();
        seq.events.clear();
        seq.blockStart = 0;
        seq.processNextBlock (midi, nullptr, 512, 0);
        const auto ons = seq.ofKind (Kind::noteOn);
        ASSERT_EQ (ons.size(), 1u);
        EXPECT_EQ (ons[0].time, 0);
        EXPECT_EQ (ons[0].note, 60);
    }
}

TEST (SequencerClock, ProcessingDoesNotAllocate)
{
    for (const bool arpeggiator : { false, true })
    {
        SCOPED_TRACE (arpeggiator ? "arpeggiator" : "pattern");
        RecordingSequencer seq;
        seq.hostMode = true;
        seq.heldMode = arpeggiator;
        seq.prepare (48000.0f, RecordingSequencer::eighth);
        for (int step = 0; step < 16; ++step)
        {
            seq.setStepNote (48 + step, step);
            // The gates run from 0 to 0.9 and start over at step 10, so steps 0 and 10 are rests
            // and both the playing and the resting path are covered.
            seq.setStepGate (0.1f * static_cast<float> (step % 10), step);
            seq.setStepVelocity (0.5f, step);
        }

        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        korvane::test::FakePlayHead head;
        seq.processNextBlock (midi, &head, 1, 0); // storage settles before counting
        seq.events.clear();

        using korvane::test::storageOf;
        const auto heldStorage = storageOf (seq.heldNotes.begin());
        const auto laneStorage = storageOf (seq.noteLane.begin());
        // The two MIDI buffers trade storage; together they keep the same two blocks.
        const std::set<std::pair<const void*, std::size_t>> midiStorage { storageOf (midi.data.begin()),
                                                                          storageOf (seq.scratchMidi.data.begin()) };

        constexpr int hostBlock = 256;
        {
            // The counter has its own scope around the loop. Helpers such as ofKind build vectors
            // and would be counted, so they are called only after it has ended.
            korvane::test::AllocationCounter counter;

            for (int block = 0; block < 2000; ++block)
            {
                // The 2000 blocks span 512000 samples. At 3000 samples per step, and about 2707
                // after the tempo change, that is roughly 180 steps, whose events fit well within
                // the space the recorder reserves.
                const std::int64_t now = static_cast<std::int64_t> (block) * hostBlock;
                seq.blockStart = now;
                // The host stops once and resumes; tempo changes now and then.
                head.moveTo (now, 48000.0, block < 1000 ? 120.0 : 133.0, block < 300 || block > 320);

                midi.clear();
                // Each key is held for 25 blocks: block 50 presses 60 + 50 % 7 = 61, and block 75
                // releases 60 + (75 - 25) % 7 = 61. The arpeggiator thus keeps switching between
                // one held key and none.
                if (block % 50 == 0)
                    korvane::test::addRaw (midi, { 0x90, static_cast<juce::uint8> (60 + block % 7), 100 }, 3);
                if (block % 50 == 25)
                    korvane::test::addRaw (midi, { 0x80, static_cast<juce::uint8> (60 + (block - 25) % 7), 0 }, 10);
                if (block % 10 == 0)
                {
                    korvane::test::addRaw (midi, { 0xb0, 1, 64 }, 5);
                    korvane::test::addRaw (midi, { 0xa0, 60, 30 }, 6);
                    korvane::test::addRaw (midi, { 0xd0, 40 }, 7);
                    // These 16 bytes are more than a juce::MidiMessage stores inline, so copying
                    // the event into a message object while filtering the buffer would show up as
                    // an allocation.
                    korvane::test::addRaw (midi, { 0xf0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xf7 }, 8);
                }

                for (int start = 0; start < hostBlock; start += 64)
                    seq.processNextBlock (midi, &head, 64, start);
            }

            EXPECT_EQ (counter.allocations(), 0u);
        }

        EXPECT_GT (seq.ofKind (Kind::noteOn).size(), 10u); // the run really played
        EXPECT_EQ (storageOf (seq.heldNotes.begin()), heldStorage);
        EXPECT_EQ (storageOf (seq.noteLane.begin()), laneStorage);
        const std::set<std::pair<const void*, std::size_t>> midiAfter { storageOf (midi.data.begin()),
                                                                        storageOf (seq.scratchMidi.data.begin()) };
        EXPECT_EQ (midiAfter, midiStorage);
    }
}

} // namespace
