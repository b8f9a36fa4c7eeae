/*
 * Drives the step sequencer sample by sample and checks when notes start and end, which steps
 * play, and what the step indicators report. Tests set parameters through the rig, run a chosen
 * number of samples and read the notes that the rig's output recorded with their sample positions.
 * Because the step notes rise from a known base, a recorded note can be turned back into its step.
 * The later tests add a host position, including one that loops, and the last one exercises the
 * indicator queue alone.
 */
#include "SequencerRig.h"

#include "tarnex/sequencer/SequencerModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Tarnex;

namespace
{
using tarnex::test::SentNote;
using tarnex::test::SequencerRig;
namespace ID = Tarnex::ParameterIDs;
namespace IDs = Tarnex::IDs;
using namespace Tarnex::Sequencing;

/** Steps 1..16 play notes 40..55, so a note names its step. */
constexpr int firstStepNote = 40;

// Sets the steps, rate, length and direction before switching the mode on, then empties the
// recording, so what a test reads afterwards comes from its own run and not from the setup.
void startSequencer (SequencerRig& rig, int rate, int length, int direction)
{
    rig.setSteps (firstStepNote, 100);
    rig.set (ID::SequencerRate, static_cast<float> (rate));
    rig.set (ID::SequencerLength, static_cast<float> (length));
    rig.set (ID::SequencerNoteOrder, static_cast<float> (direction));
    rig.set (ID::SeqArpMode, static_cast<float> (sequencerMode));
    rig.output.events.clear();
}

// Gives zero-based steps: note 43 becomes step 3. A result beyond the length is kept as it is, so
// the order tests can see it.
std::vector<int> playedSteps (const SequencerRig& rig)
{
    std::vector<int> steps;

    for (const int note : rig.output.notesOn())
        steps.push_back (note - firstStepNote);

    return steps;
}

TEST (TarnexSequencerClock, StepsLastTheirBeatsAtTheTempoWithAGateOfJustUnderHalf)
{
    struct Case
    {
        int rate;
        double tempo;
        float sampleRate;
        int samplesPerStep;
    };

    // 1/16 at 120 bpm and 48 kHz is an eighth of a second; 1/4 at 120 and 44.1 kHz half a second.
    const Case cases[] = {
        { 9, 120.0, 48000.0f, 6000 },
        { 3, 120.0, 44100.0f, 22050 },
        { 13, 90.0, 96000.0f, 4000 },
        { 0, 120.0, 44100.0f, 44100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << " at " << c.tempo << " bpm, " << c.sampleRate << " Hz");
        SequencerRig rig (c.sampleRate);
        rig.setData (IDs::globalTempo, c.tempo);
        startSequencer (rig, c.rate, 16, forwards);

        // The extra sample is the first one of the fourth step, so four notes start while three
        // have run their full gate.
        rig.run (3 * c.samplesPerStep + 1);

        const auto ons = rig.output.of (SentNote::on);
        const auto offs = rig.output.of (SentNote::off);
        ASSERT_EQ (ons.size(), 4u);
        ASSERT_GE (offs.size(), 3u);

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ (ons[i].sample, static_cast<std::int64_t> (i) * c.samplesPerStep);
            EXPECT_EQ (offs[i].note, ons[i].note);
            // The gate is 0.495 of a step with the fraction cut off: 2970 samples for a step of
            // 6000, and 10914 for one of 22050.
            EXPECT_EQ (offs[i].sample - ons[i].sample, static_cast<std::int64_t> (0.495f * static_cast<float> (c.samplesPerStep)));
        }
    }
}

TEST (TarnexSequencerClock, AnUnusableTempoCountsAs120)
{
    const double tempos[] = { 0.0, -30.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), 1.0e9 };

    for (const double tempo : tempos)
    {
        SCOPED_TRACE (tempo);
        SequencerRig rig (48000.0f);
        // A valid 60 bpm goes in first, to show that a bad tempo falls back to 120 rather than
        // keeping the previous value. At 60 the second note would start at sample 12000, outside
        // this run.
        rig.setData (IDs::globalTempo, 60.0);
        rig.setData (IDs::globalTempo, tempo);
        startSequencer (rig, 9, 16, forwards);

        EXPECT_FLOAT_EQ (rig.sequencer.getTempo(), 120.0f);
        rig.run (6001);
        const auto ons = rig.output.of (SentNote::on);
        ASSERT_EQ (ons.size(), 2u);
        EXPECT_EQ (ons[1].sample, 6000);
    }
}

TEST (TarnexSequencerClock, DirectionsPlayTheirOrders)
{
    struct Case
    {
        int direction;
        int length;
        std::vector<int> steps;
    };

    // Ping-pong from the reset state plays its ends once; with one or two steps it first
    // reaches one and two steps beyond the length.
    const Case cases[] = {
        { forwards, 4, { 0, 1, 2, 3, 0, 1 } },
        { forwards, 1, { 0, 0, 0, 0 } },
        { backwards, 4, { 3, 2, 1, 0, 3, 2 } },
        { pingPong, 4, { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },
        { pingPong, 3, { 0, 1, 2, 1, 0, 1, 2 } },
        { pingPong, 2, { 0, 1, 2, 1, 0, 1, 0, 1 } },
        { pingPong, 1, { 0, 1, 2, 1, 0, 1, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "direction " << c.direction << ", length " << c.length);
        SequencerRig rig (48000.0f);
        startSequencer (rig, 13, c.length, c.direction); // 1/64: 1500 samples per step at 120 bpm
        // For n expected steps this runs n - 1 whole steps and one sample more, which ends the run
        // just after the last expected note begins.
        rig.run (static_cast<std::int64_t> (c.steps.size() - 1) * 1500 + 1);

        EXPECT_EQ (playedSteps (rig), c.steps);
    }
}

TEST (TarnexSequencerClock, RandomOrderStaysInsideTheLength)
{
    SequencerRig rig (48000.0f);
    startSequencer (rig, 13, 5, randomOrder);
    rig.run (200 * 1500);

    const auto steps = playedSteps (rig);
    ASSERT_EQ (steps.size(), 200u);
    // The first note is left out of the minimum, so step 0 has to be drawn again later and cannot
    // pass merely by being the starting step. The maximum must be 4, the last step of a length of
    // 5.
    EXPECT_EQ (*std::min_element (steps.begin() + 1, steps.end()), 0);
    EXPECT_EQ (*std::max_element (steps.begin(), steps.end()), 4);
}

TEST (TarnexSequencerClock, SwingDelaysEverySecondStepAndCapsItsGate)
{
    struct Case
    {
        float swing;
        int rate;
    };

    // At 2/4 a swung gate of 0.495 steps would outlast a quarter second, the cap.
    const Case cases[] = { { 1.0f, 9 }, { 0.5f, 9 }, { 1.0f, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "swing " << c.swing << ", rate " << c.rate);
        SequencerRig rig (48000.0f);
        startSequencer (rig, c.rate, 16, forwards);
        rig.set (ID::SequencerSwing, c.swing);

        // The 2/4 step lasts two beats at 120 bpm, one second or 48000 samples.
        const std::int64_t step = c.rate == 9 ? 6000 : 48000;
        // Four steps are long enough for the second swung note to end as well: at 1/16 and full
        // swing it starts at 20000 and ends at 22970, before 24000.
        rig.run (4 * step);

        const auto ons = rig.output.of (SentNote::on);
        const auto offs = rig.output.of (SentNote::off);
        ASSERT_GE (ons.size(), 4u);
        ASSERT_GE (offs.size(), 4u);

        // Full swing delays a note by a third of a step: 6000 becomes 8000, and a swing of 0.5
        // gives 7000.
        const auto swung = static_cast<std::int64_t> (static_cast<double> (step) * (1.0 + c.swing / 3.0));
        // At 1/16 the gate is 2970 samples. At 2/4 it would be 23760, so the cap of 12000 applies.
        const auto swungGate = static_cast<std::int64_t> (std::min (0.495 * static_cast<double> (step), 0.25 * 48000.0));

        EXPECT_EQ (ons[0].sample, 0);
        EXPECT_EQ (offs[0].sample, std::min (step / 2, swung));
        EXPECT_EQ (ons[1].sample, swung);
        EXPECT_EQ (offs[1].sample - ons[1].sample, swungGate);
        // Swing moves only the second note of each pair. The third starts on the straight grid at
        // two steps, so the delay does not add up.
        EXPECT_EQ (ons[2].sample, 2 * step);
        EXPECT_EQ (ons[3].sample, 2 * step + swung);
    }
}

TEST (TarnexSequencerClock, StepsAboveTheKeyboardAndSilentStepsAreRests)
{
    SequencerRig rig (48000.0f);
    startSequencer (rig, 13, 4, forwards);
    // These two make different kinds of rest: a note number above the MIDI range, and a valid note
    // with velocity 0. Only steps 0 and 3 are left to sound.
    rig.set (ID::stepNoteIds[1], 128.0f);
    rig.set (ID::stepVelocityIds[2], 0.0f);
    rig.output.events.clear();

    rig.run (4 * 1500);

    EXPECT_EQ (rig.output.notesOn(), (std::vector<int> { firstStepNote, firstStepNote + 3 }));

    for (const auto& e : rig.output.events)
        EXPECT_NE (e.note, 128 & 0x7f) << "a rest must not become note 0";
}

TEST (TarnexSequencerClock, OffStandsStillAndHostStopEndsTheSoundingNote)
{
    SequencerRig rig (48000.0f);
    rig.setSteps (firstStepNote, 100);
    rig.set (ID::SequencerRate, 13.0f);
    // At 1/64 this covers more than three steps of 1500 samples, so a running sequencer would have
    // been heard.
    rig.run (5000);
    EXPECT_TRUE (rig.output.events.empty()) << "SeqArpMode starts at Off";

    rig.set (ID::SeqArpMode, static_cast<float> (sequencerMode));
    rig.output.events.clear();
    // Ten samples start the first note and stop well inside its gate of 742, so the note is still
    // sounding when the position is reset.
    rig.run (10);
    ASSERT_EQ (rig.output.of (SentNote::on).size(), 1u);

    rig.sequencer.resetPosition();
    rig.sequencer.clearStepIndicators();

    const auto offs = rig.output.of (SentNote::off);
    // Other note-offs may be sent along with it; what matters is that the sounding note gets its
    // own.
    EXPECT_TRUE (std::any_of (offs.begin(), offs.end(), [] (const SentNote& e) { return e.note == firstStepNote; }));
}

TEST (TarnexSequencerClock, AHostLoopThatJumpsBackStillEndsEveryNote)
{
    SequencerRig rig (48000.0f);
    startSequencer (rig, 9, 16, forwards);           // 6000 samples per step at 120 bpm
    rig.setData (IDs::sequencerPlayMode, static_cast<int> (dawPlay));
    rig.output.events.clear();

    // A loop from beat 0 to 1.3 beats: its end falls inside the gate of step 6.
    const int block = 500;
    const double samplesPerBeat = 24000.0;
    double beat = 0.0;
    rig.hostCount = 0;

    for (int b = 0; b < 300; ++b)
    {
        // The beat and the sample count go back together, as they do when a host loops; otherwise
        // they would describe different places in the song.
        if (beat >= 1.3)
        {
            beat = 0.0;
            rig.hostCount = 0;
        }

        rig.sequencer.setHostPosition (beat);
        rig.sequencer.setHostPlaying (true);
        rig.run (block);
        beat += block / samplesPerBeat;
    }

    // Stopping the host must also release a note that is still sounding after the last block.
    rig.sequencer.setHostPlaying (false);

    // Replays the recording with the notes that are held at each moment. The set must be empty at
    // each note-on, since the sequencer plays one note at a time.
    std::set<int> sounding;
    int noteOns = 0;

    for (const auto& e : rig.output.events)
    {
        if (e.kind == SentNote::on)
        {
            EXPECT_TRUE (sounding.empty()) << "note " << e.note << " started at " << e.sample << " over a hanging note";
            sounding.insert (e.note);
            ++noteOns;
        }
        else if (e.kind == SentNote::off)
        {
            sounding.erase (e.note);
        }
    }

    // Guards against passing with silence: four full loops of six steps each already give 24
    // notes.
    EXPECT_GT (noteOns, 20);
    EXPECT_TRUE (sounding.empty());
}

TEST (TarnexSequencerClock, DawPlayFollowsTheHostPosition)
{
    struct Case
    {
        double beat;
        int step;
    };

    // 1/16 steps: four to a beat, rounded to the nearest step, wrapping at the length.
    const Case cases[] = { { 0.0, 0 }, { 1.0, 4 }, { 1.2, 5 }, { 4.0, 0 }, { 5.5, 6 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.beat);
        SequencerRig rig (48000.0f);
        startSequencer (rig, 9, 16, forwards);
        rig.setData (IDs::sequencerPlayMode, static_cast<int> (dawPlay));
        // One sample lets the new play mode take effect, and what it produced is then discarded.
        rig.run (1);
        rig.output.events.clear();

        // The count is put on a whole step so that a step begins at the very next sample. For beat
        // 1.2 that is 5 * 6000 = 30000.
        rig.hostCount = static_cast<std::int64_t> (std::round (c.beat * 4.0)) * 6000;
        rig.sequencer.setHostPosition (c.beat);
        rig.sequencer.setHostPlaying (true);
        rig.run (1);

        EXPECT_EQ (playedSteps (rig), std::vector<int> { c.step });
    }
}

TEST (TarnexSequencerClock, StepIndicatorsLightThePlayingStep)
{
    SequencerRig rig (48000.0f);
    startSequencer (rig, 13, 4, forwards);
    auto& fifo = rig.sequencer.getSequence().getStepStateFifo();
    // Records left from the setup are thrown away, so only the changes made during the run are
    // counted.
    fifo.popAll ([] (const Tarn_StepState&) {});

    // 1501 samples reach just into the second step, so step 0 has been lit and put out again, and
    // step 1 is lit.
    rig.run (1501);

    std::vector<int> lit;
    std::array<bool, 16> shown {};
    fifo.popAll ([&] (const Tarn_StepState& s)
    {
        if (s.on)
            lit.push_back (s.step);

        // Later records overwrite earlier ones, so after the loop this holds the final state of
        // each light.
        shown[static_cast<size_t> (s.step)] = s.on;
    });

    EXPECT_EQ (lit, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (std::count (shown.begin(), shown.end(), true), 1);
    EXPECT_TRUE (shown[1]);
}

TEST (TarnexStepStateFifo, DropsRecordsWhenFullAndKeepsTheirOrder)
{
    auto fifo = std::make_unique<Tarn_StepStateFifo>();
    int pushed = 0;

    // Steps stay within 0..15 by the remainder. The loop offers ten records more than the capacity
    // so that the queue is sure to refuse some.
    for (int i = 0; i < Tarn_StepStateFifo::capacity + 10; ++i)
        pushed += fifo->push ({ i % 16, (i & 1) != 0 }) ? 1 : 0;

    // One slot less than the capacity can be filled, so 11 of the pushes are refused.
    EXPECT_EQ (pushed, Tarn_StepStateFifo::capacity - 1);

    int expected = 0;
    bool inOrder = true;
    // The records must come out from 0 upwards without a gap, which shows that the newest ones
    // were refused and the older ones not overwritten.
    fifo->popAll ([&] (const Tarn_StepState& s) { inOrder = inOrder && s.step == expected % 16; ++expected; });
    EXPECT_TRUE (inOrder);
    EXPECT_EQ (expected, pushed);
    // Once emptied, the queue has to accept records again.
    EXPECT_TRUE (fifo->push ({ 3, true }));
}

} // namespace
