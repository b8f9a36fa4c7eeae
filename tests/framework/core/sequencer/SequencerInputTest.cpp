/*
 * Checks what the sequencer does with incoming MIDI: which keys it holds, how they transpose and
 * stop the pattern, how pressure is stored and passed on, and which messages remain in the buffer.
 * The arpeggiator tests queue raw messages in the fixture's buffer with key or addRaw and then
 * call block, which processes them, advances the time and empties the buffer, so each block sees
 * only what was queued since the last one. The held-note tests call the list's methods directly,
 * and the final test inspects the buffer itself.
 */
#include "RecordingSequencer.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using korvane::test::addRaw;
using korvane::test::RecordingSequencer;
using Kind = RecordingSequencer::Kind;

/** An arpeggiator at 48 kHz, 120 bpm, a quarter of a beat per step (6000 samples). */
struct ArpeggiatorFixture : testing::Test
{
    RecordingSequencer seq;
    juce::MidiBuffer midi;
    std::int64_t now = 0;

    void SetUp() override
    {
        seq.heldMode = true;
        seq.prepare (48000.0f, RecordingSequencer::quarter);
    }

    /** Processes one block holding the given input; the input is consumed. */
    void block (int numSamples)
    {
        // blockStart takes the time before now is advanced, so after the call a block's first
        // sample is now - numSamples.
        seq.blockStart = now;
        seq.processNextBlock (midi, nullptr, numSamples, 0);
        now += numSamples;
        midi.clear();
    }

    void key (int note, int velocity, int channel = 1)
    {
        // A note-on status is 0x90 for channel 1, hence 0x8f + channel, which holds for channels 1
        // to 16. A velocity of 0 makes the same message a release.
        addRaw (midi, { static_cast<juce::uint8> (0x8f + channel), static_cast<juce::uint8> (note),
                        static_cast<juce::uint8> (velocity) }, 0);
    }

    std::vector<int> playedNotes() const
    {
        std::vector<int> notes;
        for (const auto& e : seq.ofKind (Kind::noteOn))
            notes.push_back (e.note);
        return notes;
    }
};

TEST_F (ArpeggiatorFixture, StepNotesAreTransposedByTheNewestKey)
{
    seq.setPattern ({ 48, 50, 55 }, 0.5f);
    key (60, 127);
    key (64, 100);
    // One call spans three steps, so the clock has to start several steps inside a single stretch.
    block (3 * 6000);

    // The shift is the newest key minus the pattern's first note, 64 - 48 = 16, which turns 48,
    // 50, 55 into 64, 66, 71. The older key 60 stays held but has no say in it.
    EXPECT_EQ (playedNotes(), (std::vector<int> { 64, 66, 71 })); // +16
    EXPECT_EQ (seq.heldKeys(), (std::vector<int> { 60, 64 }));
    EXPECT_FLOAT_EQ (seq.heldNotes[1].velocity, 100.0f / 127.0f);
    EXPECT_EQ (seq.ofKind (Kind::noteOn).front().time, 0);
}

TEST_F (ArpeggiatorFixture, TransposedNotesAreClamped)
{
    // The first note always lands on the held key, so only the second can leave the range: 120 +
    // (64 - 48) = 136 becomes 127, and 10 + (20 - 100) = -70 becomes 0.
    const struct
    {
        int firstNote, secondNote, heldKey, expectedSecond;
    } cases[] = {
        { 48, 120, 64, 127 },
        { 100, 10, 20, 0 },
        { 0, 127, 0, 127 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.firstNote << "/" << c.secondNote << " key " << c.heldKey);
        SetUp();
        seq.setPattern ({ c.firstNote, c.secondNote }, 0.5f);
        // The cases share one fixture object, so keys and clock are put back by hand. The events
        // are cleared last, to drop whatever those two calls may have sent.
        seq.clearHeldNotes();
        seq.reset();
        seq.events.clear();
        key (c.heldKey, 90);
        block (2 * 6000);

        const auto notes = playedNotes();
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_EQ (notes[0], c.heldKey);
        EXPECT_EQ (notes[1], c.expectedSecond);
        key (c.heldKey, 0); // release for the next case
        // A release takes effect only when a stretch is processed, and one sample is enough for
        // that.
        block (1);
    }
}

TEST_F (ArpeggiatorFixture, ReleasingTheLastKeyStopsTheClockAndResets)
{
    seq.setPattern ({ 60, 62, 64, 65 }, 1.0f);
    key (60, 100);
    addRaw (midi, { 0xa0, 60, 70 }, 0);
    // The second step starts at 6000 and its gate of 1.0 keeps note 62 sounding to the end of the
    // step, so the release at 7000 cuts into a sounding note.
    block (6000 + 1000); // into the second step

    ASSERT_EQ (seq.ofKind (Kind::noteOn).size(), 2u);
    ASSERT_TRUE (seq.notePlaying);
    const auto before = seq.events.size();

    key (60, 0); // a note-on with velocity 0 releases
    block (512);

    // Exactly one event is added: the note-off. The stop sends no pressure and starts no further
    // step, although the block goes on for 512 samples.
    ASSERT_EQ (seq.events.size(), before + 1);
    EXPECT_EQ (seq.events.back().kind, Kind::noteOff);
    EXPECT_EQ (seq.events.back().note, 62);
    EXPECT_EQ (seq.events.back().time, 7000); // at the start of the stretch
    EXPECT_FALSE (seq.notePlaying);
    EXPECT_FALSE (seq.stopPending);
    EXPECT_EQ (seq.stepCounter, 0);
    EXPECT_EQ (seq.samplesIntoStep, 0);
    EXPECT_EQ (seq.transpose, 0);
    EXPECT_FLOAT_EQ (seq.notePressure[60], 0.0f);

    // This is longer than three steps, so a clock that was still running would have sent
    // something.
    block (20000); // nothing held: silent
    EXPECT_EQ (seq.events.size(), before + 1);

    key (67, 100); // the next key starts again from the first step
    block (100);
    const auto ons = seq.ofKind (Kind::noteOn);
    ASSERT_EQ (ons.size(), 3u);
    EXPECT_EQ (ons.back().note, 67);
    // The step starts on the first sample of the block with the new key and not on the old step
    // grid, and the shift is worked out afresh as 67 - 60.
    EXPECT_EQ (ons.back().time, now - 100);
}

TEST (SequencerHeldNotes, RemovalWalksTheListOnce)
{
    // Equal notes that are apart are both removed, but of two neighbours one stays: removing entry
    // 0 moves the second 60 into its place while the walk goes on to entry 1. A stop is requested
    // only when the list becomes empty.
    const struct
    {
        std::vector<int> held;
        int released;
        std::vector<int> remaining;
        bool stopPending;
    } cases[] = {
        { { 60, 64, 67 }, 64, { 60, 67 }, false },
        { { 60, 64, 60 }, 60, { 64 }, false },
        { { 60, 60, 62 }, 60, { 60, 62 }, false }, // the entry after a removed one is skipped
        { { 60 }, 61, { 60 }, false },
        { { 60 }, 60, {}, true },
    };

    for (const auto& c : cases)
    {
        RecordingSequencer seq;
        for (int note : c.held)
            seq.addHeldNote (note, 0.5f);

        seq.removeHeldNote (c.released);
        EXPECT_EQ (seq.heldKeys(), c.remaining) << "releasing " << c.released;
        EXPECT_EQ (seq.stopPending, c.stopPending);
    }
}

TEST (SequencerHeldNotes, AFullListIgnoresFurtherKeysWithoutAllocating)
{
    RecordingSequencer seq;
    const auto storage = korvane::test::storageOf (seq.heldNotes.begin());
    {
        korvane::test::AllocationCounter counter;
        for (int i = 0; i < 200; ++i)
            seq.addHeldNote (i % 128, 1.0f);
        // Removing and clearing are included because a JUCE array may give back memory when it
        // shrinks, and the next keys would then have to allocate again.
        for (int i = 0; i < 100; ++i)
            seq.removeHeldNote (i % 128);
        seq.clearHeldNotes();
        for (int i = 0; i < 200; ++i)
            seq.addHeldNote (i % 128, 1.0f);
        EXPECT_EQ (counter.allocations(), 0u);
    }

    EXPECT_EQ (korvane::test::storageOf (seq.heldNotes.begin()), storage) << "the list was reallocated";
    ASSERT_EQ (seq.heldNotes.size(), RecordingSequencer::heldNoteCapacity);
    // The last entry is the key that filled the final place, so later keys are dropped and do not
    // push out older ones.
    EXPECT_EQ (seq.heldNotes.getLast().note, (RecordingSequencer::heldNoteCapacity - 1) % 128);
}

TEST_F (ArpeggiatorFixture, PressureIsStoredAndSentWithEachStep)
{
    seq.setPattern ({ 48, 50, 52 }, 0.5f);

    // Poly pressure on note 127 changes that entry only.
    addRaw (midi, { 0xa0, 127, 90 }, 0);
    block (64);
    // Pressure is kept as the raw 0 to 127 value, unlike velocity, which is divided by 127.
    // Without a held key it is stored, but it neither starts the clock nor sends anything.
    for (int note = 0; note < 128; ++note)
        EXPECT_FLOAT_EQ (seq.notePressure[static_cast<size_t> (note)], note == 127 ? 90.0f : 0.0f) << note;
    EXPECT_FALSE (seq.usesChannelPressure);
    EXPECT_TRUE (seq.heldNotes.isEmpty());
    EXPECT_TRUE (seq.events.empty());
    EXPECT_EQ (seq.samplesIntoStep, 0);

    // A step sends the newest key's poly pressure for the note it plays.
    key (60, 100);
    addRaw (midi, { 0xa0, 60, 50 }, 1);
    // The pressure arrives at sample 1, yet the step at sample 0 already sends it, because the
    // input of a stretch is read before its steps are played.
    block (6000);
    auto poly = seq.ofKind (Kind::polyPressure);
    ASSERT_EQ (poly.size(), 1u);
    EXPECT_EQ (poly[0].note, 60);
    EXPECT_FLOAT_EQ (poly[0].value, 50.0f);

    // After channel pressure the steps send channel pressure instead.
    addRaw (midi, { 0xd0, 33 }, 0);
    // This block holds just the second step, so one channel pressure event and an unchanged poly
    // count show that the one kind replaces the other.
    block (6000);
    const auto channel = seq.ofKind (Kind::channelPressure);
    ASSERT_EQ (channel.size(), 1u);
    EXPECT_FLOAT_EQ (channel[0].value, 33.0f);
    EXPECT_TRUE (seq.usesChannelPressure);
    EXPECT_EQ (seq.ofKind (Kind::polyPressure).size(), 1u);
}

TEST_F (ArpeggiatorFixture, OtherChannelsAreNeitherHeldNorRemoved)
{
    seq.setPattern ({ 60 }, 0.5f);
    key (60, 100, 2);
    addRaw (midi, { 0xa1, 60, 50 }, 0);
    // The sequencer is called directly because block would clear the buffer, and the messages left
    // in it are counted below.
    seq.processNextBlock (midi, nullptr, 64, 0);

    EXPECT_TRUE (seq.heldNotes.isEmpty());
    EXPECT_FLOAT_EQ (seq.notePressure[60], 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 2);
    EXPECT_TRUE (seq.events.empty());
}

TEST (SequencerMidi, InputNotesAreTakenOutOfTheBuffer)
{
    RecordingSequencer seq;
    seq.prepare (48000.0f, RecordingSequencer::quarter);

    juce::MidiBuffer midi;
    addRaw (midi, { 0xb0, 7, 100 }, 5);                // controller: kept
    addRaw (midi, { 0x90, 60, 100 }, 10);              // note on, own channel
    addRaw (midi, { 0x91, 62, 100 }, 20);              // other channel: kept
    addRaw (midi, { 0xa0, 60, 30 }, 30);               // poly pressure
    addRaw (midi, { 0xd0, 30 }, 30);                   // channel pressure
    addRaw (midi, { 0xe0, 0, 64 }, 40);                // pitch bend: kept
    addRaw (midi, { 0x80, 60, 0 }, 45);                // note off
    addRaw (midi, { 0xf0, 1, 2, 3, 4, 5, 6, 7, 0xf7 }, 50); // system exclusive: kept

    // The own channel's notes and pressure are taken out even though this sequencer plays its
    // pattern and not held keys. The recorder's send methods write to events and not to this
    // buffer, so what is left is input alone, at its original positions.
    seq.processNextBlock (midi, nullptr, 64, 0);

    std::vector<std::array<int, 3>> kept; // status, size, position
    for (const auto metadata : midi)
        kept.push_back ({ metadata.data[0], metadata.numBytes, metadata.samplePosition });

    const std::vector<std::array<int, 3>> expected { { 0xb0, 3, 5 }, { 0x91, 3, 20 }, { 0xe0, 3, 40 }, { 0xf0, 9, 50 } };
    EXPECT_EQ (kept, expected);

    // A sequencer that is not running leaves the input alone.
    juce::MidiBuffer untouched;
    addRaw (untouched, { 0x90, 60, 100 }, 10);
    seq.running = false;
    seq.processNextBlock (untouched, nullptr, 64, 0);
    EXPECT_EQ (untouched.getNumEvents(), 1);
}

} // namespace
