/*
 * Drives the sequencer through simulated audio blocks and checks the sample times and values of
 * the events it emits. A Rig queues keys and other MIDI, run moves its clock forward, and the
 * recorded events are read back by kind. The tests cover the arpeggiator, held keys and recording,
 * the host transport and tempo, and allocation during processing. Setters and keys are placed
 * between runs, so their order decides the expected times. Clearing the recorded events separates
 * a setup phase from the phase under test.
 */
#include "SequencerRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using namespace dunmoor_test;
using Dunmoor::Sequencer;

constexpr double rate48k = 48000.0;
// A quarter note lasts half a second, 24000 samples, and a 1/32 step is an eighth of that.
constexpr int step32nd = 3000; // "1/32" at 48 kHz and 120 bpm

/** Arpeggiator at "1/32"; key 60 is struck first, 64 and 67 follow inside the first step. */
void arpeggiate (Rig& rig, int playMode, int octaveRange = 0)
{
    rig.seq.setRate (15);
    rig.seq.setArpeggiatorPlayMode (playMode);
    rig.seq.setOctaveRange (octaveRange);
    rig.seq.setMode (Sequencer::arpeggiatorMode);
    rig.key (60);
    // The first step starts with only 60 held, which is why each play order is expected to begin
    // with 60. These 512 samples belong to that step, so callers that want whole steps subtract
    // them from their run length.
    rig.run (512);
    rig.key (64);
    rig.key (67);
}

TEST (DunmoorSequencerArpeggiator, PlayOrders)
{
    // The step position goes on counting when keys are added. For down, the second step takes the
    // second place of 67, 64, 60 and gives 64, then comes 60, then 67 from the top again. Up/down
    // walks the six places 60, 64, 67, 67, 64, 60 before it repeats. An octave range of 1 or -1
    // adds a second pass twelve semitones higher or lower.
    const struct
    {
        const char* name;
        int mode;
        int octaveRange;
        std::vector<int> expected;
    } cases[] = {
        { "up", Sequencer::arpUp, 0, { 60, 64, 67, 60, 64, 67, 60, 64 } },
        { "down", Sequencer::arpDown, 0, { 60, 64, 60, 67, 64, 60, 67, 64 } },
        { "up/down repeats the turning notes", Sequencer::arpUpDown, 0, { 60, 64, 67, 67, 64, 60, 60, 64 } },
        { "up over an octave", Sequencer::arpUp, 1, { 60, 64, 67, 72, 76, 79, 60, 64 } },
        { "up, falling octaves", Sequencer::arpUp, -1, { 60, 64, 67, 48, 52, 55, 60, 64 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (rate48k);
        arpeggiate (rig, c.mode, c.octaveRange);
        // With the 512 samples already played, this ends at the boundary after the last expected
        // step. No extra note starts, and the last note off, 1500 samples into its step, is still
        // included.
        rig.run (static_cast<std::int64_t> (c.expected.size()) * step32nd - 512);
        EXPECT_EQ (rig.notesOn(), c.expected);

        // Each note lasts half a step from the step boundary.
        const auto ons = rig.of (Kind::noteOn);
        const auto offs = rig.of (Kind::noteOff);
        ASSERT_EQ (offs.size(), ons.size());
        for (size_t k = 0; k < ons.size(); ++k)
        {
            EXPECT_EQ (ons[k].time, static_cast<std::int64_t> (k) * step32nd);
            EXPECT_EQ (offs[k].time, ons[k].time + step32nd / 2);
            EXPECT_EQ (offs[k].note, ons[k].note);
        }
    }
}

TEST (DunmoorSequencerArpeggiator, RandomPlaysOnlyHeldNotes)
{
    Rig rig (rate48k);
    arpeggiate (rig, Sequencer::arpRandom);
    rig.run (200 * step32nd - 512);

    const auto notes = rig.notesOn();
    EXPECT_EQ (notes.size(), 200u);
    // 60 is there from the first step in any case; 64 and 67 have to come from the random draws.
    EXPECT_EQ (std::set<int> (notes.begin(), notes.end()), (std::set<int> { 60, 64, 67 }));
}

TEST (DunmoorSequencerArpeggiator, ChordPlaysEveryHeldNoteEachStep)
{
    const struct
    {
        int octaveRange;
        std::vector<int> firstNotes; // the lowest note of each chord
    } cases[] = {
        { 0, { 60, 60, 60, 60 } },
        { 1, { 60, 72, 60, 72 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "range " << c.octaveRange);
        Rig rig (rate48k);
        rig.seq.setRate (15);
        rig.seq.setArpeggiatorPlayMode (Sequencer::arpChord);
        rig.seq.setOctaveRange (c.octaveRange);
        rig.seq.setMode (Sequencer::arpeggiatorMode);
        // The keys are struck out of order and before the first run, so the first step already has
        // all three, and the ascending order expected below cannot come from the order of the
        // strikes.
        rig.key (67);
        rig.key (60);
        rig.key (64);
        rig.run (4 * step32nd);

        const auto ons = rig.of (Kind::noteOn);
        const auto offs = rig.of (Kind::noteOff);
        ASSERT_EQ (ons.size(), 12u);
        ASSERT_EQ (offs.size(), 12u);
        for (size_t k = 0; k < 4; ++k)
        {
            const int base = c.firstNotes[k];
            for (size_t n = 0; n < 3; ++n)
            {
                const auto& on = ons[3 * k + n];
                EXPECT_EQ (on.time, static_cast<std::int64_t> (k) * step32nd);
                EXPECT_EQ (on.note, base + (n == 0 ? 0 : n == 1 ? 4 : 7));
                EXPECT_EQ (offs[3 * k + n].note, on.note);
                EXPECT_EQ (offs[3 * k + n].time, on.time + step32nd / 2);
            }
        }
    }
}

TEST (DunmoorSequencerArpeggiator, SwingOnTheHalfStepPoint)
{
    // Swing 0.5 starts odd steps half a step late: 3000 + 1500 = 4500. The step at 6000 has its
    // half point at 7500, where the note from 4500 ends, and the next start is 9000 + 1500 =
    // 10500. At 44.1 kHz a 1/16 step is 5512.5 samples, rounded to 5513. Its delay is 2756 and its
    // note-off point 2757, so the swung notes last a single sample.
    const struct
    {
        double sampleRate;
        int rateIndex;
        int stepLength;
        std::vector<std::int64_t> ons;
        std::vector<std::int64_t> offs;
    } cases[] = {
        // Even length: the odd step starts on the half-step note-off point, so its note
        // lasts to the next step's half point and that step starts nothing.
        { 48000.0, 15, 3000, { 0, 4500, 10500 }, { 1500, 7500 } },
        // Odd length: the odd step starts one sample before the half-step point.
        { 44100.0, 12, 5513, { 0, 5513 + 2756, 2 * 5513, 3 * 5513 + 2756 },
                             { 2757, 5513 + 2757, 2 * 5513 + 2757, 3 * 5513 + 2757 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "step length " << c.stepLength);
        Rig rig (c.sampleRate);
        rig.seq.setRate (c.rateIndex);
        rig.seq.setSwing (0.5f);
        rig.seq.setMode (Sequencer::arpeggiatorMode);
        rig.key (60);
        // For the even length this ends at 11990, before the note from 10500 is released, so that
        // case expects one note off fewer than it has notes.
        rig.run (4 * c.stepLength - 10);

        std::vector<std::int64_t> ons, offs;
        for (const auto& e : rig.of (Kind::noteOn))
            ons.push_back (e.time);
        for (const auto& e : rig.of (Kind::noteOff))
            offs.push_back (e.time);
        EXPECT_EQ (ons, c.ons);
        EXPECT_EQ (offs, c.offs);
    }
}

TEST (DunmoorSequencerArpeggiator, Probability)
{
    // At 0.5 the mean is 100 of 200 steps with a standard deviation of about 7.1. The range 70 to
    // 130 leaves more than four deviations on either side, which makes a failure by chance very
    // unlikely.
    const struct
    {
        float probability;
        size_t minPlayed, maxPlayed; // of 200 steps
    } cases[] = {
        { 0.0f, 0, 0 },
        { 1.0f, 200, 200 },
        { 0.5f, 70, 130 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "probability " << c.probability);
        Rig rig (rate48k);
        // Set before the first key, so that the first step is subject to the probability too.
        rig.seq.setArpeggiatorProbability (c.probability);
        arpeggiate (rig, Sequencer::arpUp);
        rig.run (200 * step32nd - 512);

        const auto played = rig.of (Kind::noteOn).size();
        EXPECT_GE (played, c.minPlayed);
        EXPECT_LE (played, c.maxPlayed);
        EXPECT_EQ (rig.of (Kind::noteOff).size(), played);
    }
}

TEST (DunmoorSequencerArpeggiator, HoldLatchKeepsReleasedKeysUntilTurnedOff)
{
    Rig rig (rate48k);
    rig.seq.setHoldLatch (true);
    arpeggiate (rig, Sequencer::arpUp);
    // After 512 + 3000 samples two notes have started, at 0 and 3000. These are the two that are
    // dropped from afterRelease below.
    rig.run (step32nd);
    rig.key (60, 0);
    rig.key (64, 0);
    rig.key (67, 0);
    rig.run (6 * step32nd);

    EXPECT_EQ (rig.seq.getNumHeldNotes(), 3);
    auto afterRelease = rig.notesOn();
    afterRelease.erase (afterRelease.begin(), afterRelease.begin() + 2);
    EXPECT_EQ (std::set<int> (afterRelease.begin(), afterRelease.end()), (std::set<int> { 60, 64, 67 }));

    rig.key (72);
    rig.run (512);
    rig.seq.setHoldLatch (false); // only the key still down stays
    EXPECT_EQ (rig.seq.getNumHeldNotes(), 1);

    // The clock stands at 512 + 3000 + 18000 + 512 = 22024, so four steps start in the next run,
    // at 24000, 27000, 30000 and 33000.
    rig.rec.events.clear();
    rig.run (4 * step32nd);
    EXPECT_EQ (rig.notesOn(), (std::vector<int> { 72, 72, 72, 72 }));

    rig.key (72, 0);
    rig.run (512);
    EXPECT_EQ (rig.seq.getNumHeldNotes(), 0);

    // Turning the latch off with no key down releases everything and stops.
    rig.seq.setHoldLatch (true);
    rig.key (60);
    rig.run (512);
    rig.key (60, 0);
    rig.run (512);
    rig.seq.setHoldLatch (false);
    rig.rec.events.clear();
    rig.run (4 * step32nd);
    EXPECT_TRUE (rig.of (Kind::noteOn).empty());
}

//==============================================================================
TEST (DunmoorSequencerKeys, HeldKeysTransposeAndStartThePattern)
{
    Rig rig (rate48k);
    // Each expected note is the newest key plus the step's distance from the first step's 48: 60 +
    // 0, 60 + 2, and 64 + 5 = 69 once the second key is down.
    rig.pattern ({ 48, 50, 53 });
    rig.seq.setLoopEnd (3);
    rig.seq.setRate (15);
    rig.seq.setMode (Sequencer::sequencerMode); // key state "Key"

    rig.run (2 * step32nd);
    EXPECT_TRUE (rig.of (Kind::noteOn).empty()) << "no key, no pattern";

    rig.key (60);
    rig.run (2 * step32nd);
    rig.key (64); // the newest key transposes
    rig.run (step32nd);
    rig.key (60, 0);
    rig.key (64, 0);
    rig.run (2 * step32nd);

    EXPECT_EQ (rig.notesOn(), (std::vector<int> { 60, 62, 69 }));

    const auto ons = rig.of (Kind::noteOn);
    EXPECT_EQ (ons[0].time, 2 * step32nd);
    EXPECT_EQ (ons[1].time, 3 * step32nd);
    EXPECT_EQ (ons[2].time, 4 * step32nd);

    // Releasing the last key stops and resets: macros to 0, and a new key starts at step 1.
    const auto macros = rig.of (Kind::macro);
    ASSERT_GE (macros.size(), 2u);
    EXPECT_EQ (macros.back().value, 0.0f);
    rig.rec.events.clear();
    const auto pressAt = rig.now;
    rig.key (55);
    rig.run (step32nd);
    ASSERT_EQ (rig.notesOn(), (std::vector<int> { 55 }));
    EXPECT_EQ (rig.of (Kind::noteOn)[0].time, pressAt);
}

TEST (DunmoorSequencerKeys, KeyStates)
{
    const struct
    {
        const char* name;
        int keyState;
        bool holdLatch;
        size_t notesAfterRelease; // of the 3 steps that follow the release
    } cases[] = {
        { "key: release stops", Sequencer::keyStateKey, false, 0 },
        { "hold: released keys stay", Sequencer::keyStateHold, false, 3 },
        { "key with the Hold latch", Sequencer::keyStateKey, true, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (rate48k);
        rig.pattern ({ 48, 50 });
        rig.seq.setLoopEnd (2);
        rig.seq.setRate (15);
        rig.seq.setMode (Sequencer::sequencerMode);
        rig.seq.setKeyState (c.keyState);
        rig.seq.setHoldLatch (c.holdLatch);
        rig.key (60);
        rig.run (step32nd);
        rig.key (60, 0);
        rig.run (512);
        rig.rec.events.clear();
        // The release comes at 3000, and the step starting there falls into the part that was
        // cleared. This run ends at 15000 and contains the starts at 6000, 9000 and 12000.
        rig.run (4 * step32nd - 512);

        EXPECT_EQ (rig.of (Kind::noteOn).size(), c.notesAfterRelease);
    }
}

TEST (DunmoorSequencerKeys, CycleIgnoresKeysAndStripsThem)
{
    Rig rig (rate48k);
    rig.pattern ({ 48, 50 });
    rig.seq.setLoopEnd (2);
    rig.seq.setRate (15);
    rig.cycle();

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, static_cast<juce::uint8> (100)), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 5);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 40), 6);
    // The block is processed directly, so that the buffer can be inspected afterwards. The key and
    // the channel pressure are taken out, while the controller stays at its sample position.
    rig.seq.processNextBlock (midi, nullptr, 32, 0);

    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_TRUE ((*midi.begin()).getMessage().isController());
    EXPECT_EQ ((*midi.begin()).samplePosition, 5);
    EXPECT_EQ (rig.seq.getNumHeldNotes(), 0);
    EXPECT_EQ (rig.notesOn(), (std::vector<int> { 48 })) << "not transposed";
}

TEST (DunmoorSequencerKeys, InputChannelAndDisabledSequencer)
{
    const struct
    {
        const char* name;
        // -1 leaves setMode uncalled, which tests the state straight after construction.
        int mode;
        // 0 accepts keys from every channel.
        int inputChannel;
        int keyChannel;
        bool keyTaken;
    } cases[] = {
        { "fresh sequencer is off: keys pass", -1, 0, 1, false },
        { "off: keys pass", Sequencer::offMode, 0, 1, false },
        { "every channel", Sequencer::sequencerMode, 0, 5, true },
        { "matching channel", Sequencer::sequencerMode, 5, 5, true },
        { "other channel passes", Sequencer::sequencerMode, 2, 5, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (rate48k);
        rig.pattern ({ 48 });
        if (c.mode >= 0)
            rig.seq.setMode (c.mode);
        rig.seq.setMidiChannel (c.inputChannel);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (c.keyChannel, 60, static_cast<juce::uint8> (100)), 0);
        rig.seq.processNextBlock (midi, nullptr, 64, 0);

        // A taken key leaves the buffer, counts as held and starts the pattern within the same
        // block. A key that is not taken does none of the three.
        EXPECT_EQ (midi.getNumEvents(), c.keyTaken ? 0 : 1);
        EXPECT_EQ (rig.seq.getNumHeldNotes(), c.keyTaken ? 1 : 0);
        EXPECT_EQ (rig.of (Kind::noteOn).size(), c.keyTaken ? 1u : 0u);
    }
}

TEST (DunmoorSequencerKeys, FreshSequencerPlaysEveryStep)
{
    // Before any pattern state arrives, unwritten lanes must not silence the steps.
    Rig rig (rate48k);
    rig.seq.setStepNote (60, 0);
    rig.seq.setStepNote (62, 1);
    rig.seq.setLoopEnd (2);
    rig.seq.setRate (15);
    rig.seq.setMode (Sequencer::sequencerMode);
    rig.key (60);
    rig.run (10 * step32nd);
    EXPECT_EQ (rig.of (Kind::noteOn).size(), 10u);

    const Sequencer fresh;
    EXPECT_FALSE (fresh.isEnabled());
    EXPECT_EQ (fresh.getRateIndex(), 6);
    EXPECT_EQ (fresh.getKeyState(), Sequencer::keyStateKey);
    EXPECT_EQ (fresh.getArpeggiatorProbability(), 1.0f);
    EXPECT_EQ (fresh.getStep (3).probability, 1.0f);
    EXPECT_EQ (fresh.getStep (3).note, -1);
}

TEST (DunmoorSequencerKeys, PressureFollowsTheNotes)
{
    Rig rig (rate48k);
    rig.pattern ({ 48 });
    rig.seq.setLoopEnd (1);
    rig.seq.setRate (15);
    rig.seq.setMode (Sequencer::sequencerMode);

    // Key 60 raises the step's 48 to 60, so the held key and the sounding note carry the same
    // number here.
    rig.midi.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 77), 0);
    rig.key (60);
    rig.run (step32nd);
    rig.midi.addEvent (juce::MidiMessage::channelPressureChange (1, 33), 0);
    rig.run (step32nd);

    const auto poly = rig.of (Kind::polyPressure);
    ASSERT_EQ (poly.size(), 1u);
    EXPECT_EQ (poly[0].note, 60);
    EXPECT_EQ (poly[0].value, 77.0f) << "the held key's pressure";
    const auto channel = rig.of (Kind::channelPressure);
    ASSERT_EQ (channel.size(), 1u);
    EXPECT_EQ (channel[0].value, 33.0f);
}

TEST (DunmoorSequencerKeys, RecordingWritesSixteenStepsThenStops)
{
    Rig rig (rate48k);
    rig.seq.setRate (15);
    rig.seq.setMode (Sequencer::sequencerMode);
    rig.seq.setRecording (true);
    rig.rec.events.clear();

    // Each key takes 512 samples, half of them down and half up, so key i is struck at 512 * i.
    // The seventeenth finds all sixteen steps filled and shows that recording has ended without a
    // call to setRecording.
    for (int i = 0; i < 17; ++i)
    {
        rig.key (40 + i, 20 + i);
        rig.run (256);
        rig.key (40 + i, 0);
        rig.run (256);
    }

    EXPECT_FALSE (rig.seq.isRecording());
    const auto recorded = rig.of (Kind::stepRecorded);
    ASSERT_EQ (recorded.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        // For this kind of event the channel field carries the step index.
        EXPECT_EQ (recorded[static_cast<size_t> (i)].channel, i);
        EXPECT_EQ (rig.seq.getStep (i).note, 40 + i);
        EXPECT_FLOAT_EQ (rig.seq.getStep (i).velocity, static_cast<float> (20 + i) / 127.0f);
    }

    EXPECT_EQ (rig.of (Kind::recordingFinished).size(), 1u);
    // The player hears the recorded notes, not the seventeenth; the clock stood still.
    // The player heard the recorded notes while the clock stood still; the seventeenth key
    // is not heard as itself but plays the new pattern from its first step, transposed.
    const auto ons = rig.of (Kind::noteOn);
    ASSERT_EQ (ons.size(), 17u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (ons[static_cast<size_t> (i)].note, 40 + i);
        EXPECT_EQ (ons[static_cast<size_t> (i)].time, 512 * i);
    }
    // The recorded pattern begins with 40 and the last key is 40 + 16 = 56, so the first step is
    // raised by 16. That key is struck at 16 x 512 = 8192, and its note has to start later than
    // that.
    EXPECT_EQ (ons[16].note, 56);
    EXPECT_GT (ons[16].time, 16 * 512);
}

//==============================================================================
TEST (DunmoorSequencerHost, CycleFollowsTheHostPosition)
{
    // 48 kHz, 120 bpm, "1/16": 6000 samples per step.
    const struct
    {
        std::int64_t startTime;
        int hostBlock;
        int subBlock;
    } cases[] = {
        { 0, 512, 32 },
        { 19000, 256, 64 },  // starts inside step 3: the first note is step 4
        { 6000 * 14, 1024, 16 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "from " << c.startTime);
        Rig rig (rate48k, true);
        rig.pattern ({ 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55 }, 0.5f);
        rig.seq.setRate (12);
        rig.cycle();

        rig.hostPlaying = false;
        // The stopped phase ends exactly at startTime; for the first case the clock therefore
        // begins at -2048.
        rig.now = c.startTime - 2048;
        rig.run (2048, c.hostBlock, c.subBlock);
        EXPECT_TRUE (rig.of (Kind::noteOn).empty()) << "waits for the transport";

        rig.hostPlaying = true;
        rig.run (5 * 6000, c.hostBlock, c.subBlock);

        const auto ons = rig.of (Kind::noteOn);
        ASSERT_FALSE (ons.empty());
        for (const auto& on : ons)
        {
            EXPECT_EQ (on.time % 6000, 0) << on.time;
            // The step follows from the absolute position and not from the number of steps played.
            // A start at 84000 covers step positions 14 and 15 and then wraps to 0, 1 and 2,
            // giving 54, 55, 40, 41 and 42.
            EXPECT_EQ (on.note, 40 + static_cast<int> ((on.time / 6000) % 16)) << on.time;
        }
        // Rounds up to the first boundary at or after the start: (19000 + 5999) / 6000 = 4, so the
        // first note is due at 24000. The last step of that run is 48999 / 6000 = 8, which makes
        // five notes.
        const auto firstStep = (c.startTime + 5999) / 6000;
        EXPECT_EQ (ons.front().time, firstStep * 6000);
        EXPECT_EQ (ons.size(), static_cast<size_t> ((c.startTime + 5 * 6000 - 1) / 6000 - firstStep + 1));
    }
}

TEST (DunmoorSequencerHost, TempoChangeEndsTheSoundingNote)
{
    Rig rig (rate48k, true);
    rig.pattern ({ 60, 62 }, 1.0f);
    rig.seq.setLoopEnd (2);
    rig.seq.setRate (12);
    rig.cycle();
    // The note from sample 0 is still sounding here, as its step lasts 6000 samples at 120 bpm.
    rig.run (1024);
    rig.tempo = 100.0;
    rig.run (20000);

    const auto offs = rig.of (Kind::noteOff);
    ASSERT_FALSE (offs.empty());
    EXPECT_EQ (offs[0].note, 60);
    EXPECT_EQ (offs[0].time, 1024) << "ended at the block of the change";
    // At 100 bpm a quarter note lasts 28800 samples and a 1/16 step a quarter of that.
    EXPECT_EQ (rig.seq.getStepLength(), 7200);
    // Ends any note that still sounds; without this a last note on could lack its off and upset
    // the balance below.
    rig.seq.setMode (Sequencer::offMode);
    // Counts up for a note on and down for a note off, so a remainder of 1 would mean a hanging
    // note.
    std::array<int, 128> balance {};
    for (const auto& e : rig.rec.events)
        if (e.kind == Kind::noteOn)
            balance[static_cast<size_t> (e.note)]++;
        else if (e.kind == Kind::noteOff)
            balance[static_cast<size_t> (e.note)]--;
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (balance[static_cast<size_t> (note)], 0) << note;
}

TEST (DunmoorSequencerHost, StandaloneTempoSetsTheStepLength)
{
    Rig rig (rate48k);
    rig.pattern ({ 60, 62, 64, 65 }, 0.25f);
    rig.seq.setRate (15);
    rig.cycle();
    // The run stops just before the boundary at 6000, so the step from 3000 is still the running
    // one when the tempo halves. It is stretched to end at 3000 + 6000 = 9000.
    rig.run (6000, 1000, 100);
    rig.standaloneTempo (60.0);
    rig.run (10000, 1000, 100);

    std::vector<std::int64_t> ons;
    for (const auto& e : rig.of (Kind::noteOn))
        ons.push_back (e.time);
    // Two steps of 3000 samples; the running step then lasts the new 6000.
    EXPECT_EQ (ons, (std::vector<std::int64_t> { 0, 3000, 9000, 15000 }));
    EXPECT_EQ (rig.seq.getStepLength(), 6000);
}

TEST (DunmoorSequencerHost, TransportStopReleasesLatchedNotes)
{
    Rig rig (rate48k, true);
    rig.pattern ({ 48, 50 }, 1.0f);
    rig.seq.setLoopEnd (2);
    rig.seq.setRate (15);
    rig.seq.setMode (Sequencer::sequencerMode);
    rig.seq.setKeyState (Sequencer::keyStateHold);
    rig.key (60);
    rig.run (512);
    rig.key (60, 0);
    // The clock then reads 7024, inside the third step, which began at 6000 and plays the first
    // pattern note again.
    rig.run (2 * step32nd + 512);
    ASSERT_EQ (rig.seq.getNumHeldNotes(), 1);

    rig.hostPlaying = false;
    const auto stopAt = rig.now;
    rig.run (2 * step32nd);

    EXPECT_EQ (rig.seq.getNumHeldNotes(), 0);
    const auto offs = rig.of (Kind::noteOff);
    ASSERT_FALSE (offs.empty());
    EXPECT_EQ (offs.back().time, stopAt);
    EXPECT_EQ (offs.back().note, 60) << "the third step's note, 48 transposed by 12";
    for (const auto& on : rig.of (Kind::noteOn))
        EXPECT_LT (on.time, stopAt);
    const auto macros = rig.of (Kind::macro);
    ASSERT_GE (macros.size(), 2u);
    EXPECT_EQ (macros.back().value, 0.0f) << "reset after the stop";
}

//==============================================================================
TEST (DunmoorSequencerRealtime, ProcessingDoesNotAllocate)
{
    const struct
    {
        const char* name;
        int mode;
        int playMode;
        bool host;
    } cases[] = {
        { "sequencer", Sequencer::sequencerMode, Sequencer::randomOrder, true },
        { "arpeggiator", Sequencer::arpeggiatorMode, Sequencer::arpRandom, false },
        { "chord", Sequencer::arpeggiatorMode, Sequencer::arpChord, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (rate48k, c.host);
        // The setup combines a rest, the top note 127, slides, an accent, a chance step, a scale
        // and swing, so that the counted span exercises them together.
        rig.pattern ({ 60, 62, -1, 127, 64, 60, 70, 72 }, 0.7f);
        rig.seq.setStepSlide (true, 1);
        rig.seq.setStepSlide (true, 4);
        rig.seq.setStepAccent (true, 3);
        rig.seq.setStepProbability (0.5f, 6);
        rig.seq.setScale (2);
        rig.seq.setOctaveRange (1);
        rig.seq.setSwing (0.3f);
        rig.seq.setLoopEnd (8);
        rig.seq.setRate (15);
        rig.seq.setSequencerPlayMode (c.playMode);
        rig.seq.setArpeggiatorPlayMode (c.playMode);
        rig.seq.setArpeggiatorProbability (0.8f);
        rig.seq.setMode (c.mode);
        rig.seq.setKeyState (Sequencer::keyStateHold);

        // Created after the setup, so allocations made there do not count. Everything up to the
        // reading of the count does, including the change to offMode.
        korvane::test::AllocationCounter counter;
        for (int round = 0; round < 40; ++round)
        {
            // Steps of 5 modulo 40 repeat after eight, so the twelve strikes reach eight different
            // notes between 48 and 87 and hit four of them twice. The release loop uses the same
            // formula and lets go of the same notes.
            for (int k = 0; k < 12; ++k)
                rig.key (48 + (round * 7 + k * 5) % 40, 90);
            rig.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, round), 3);
            rig.midi.addEvent (juce::MidiMessage::aftertouchChange (1, 60, round), 4);
            rig.run (2048, 512, 32);
            for (int k = 0; k < 12; ++k)
                rig.key (48 + (round * 7 + k * 5) % 40, 0);
            // In rounds 9, 19, 29 and 39 the latch goes on, off, on and off while the tempo
            // becomes 109, 119, 129 and 139. Both the rig's tempo and the standalone tempo are
            // set, because the cases run with and without a host.
            if (round % 10 == 9)
            {
                rig.seq.setHoldLatch (round % 20 == 9);
                rig.tempo = 100.0 + round;
                rig.seq.setStandaloneTempo (rig.tempo);
            }
            rig.run (4096, 512, 32);
        }
        rig.seq.setMode (Sequencer::offMode);

        EXPECT_EQ (counter.allocations(), 0u);
        // Zero allocations would prove nothing if no notes had played. The events are queried only
        // after the count has been read, since building the returned list may allocate.
        EXPECT_GT (rig.of (Kind::noteOn).size(), 20u) << "the rounds played notes";
    }
}

} // namespace
