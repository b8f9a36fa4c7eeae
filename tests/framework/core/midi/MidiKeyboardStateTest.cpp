/*
 * Checks MidiKeyboardState, which tracks the keys that are down, tells listeners about changes and
 * merges notes played on screen into the audio block. Notes enter either through noteOn() and
 * noteOff(), which also put them in a waiting list, or through the buffer given to
 * processNextMidiBuffer(). That call empties the list, and its last argument decides whether the
 * waiting notes are written into the buffer. Time comes from a clock the tests set by hand, so the
 * spacing of notes is exact.
 */
#include "core/midi/MidiKeyboardState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using korvane::MidiKeyboardState;

// Keeps the changes in the order they were reported. Velocity is left out because the tests that
// use the list look only at direction, channel and note.
struct RecordingListener : MidiKeyboardState::Listener
{
    struct Change
    {
        bool on;
        int channel;
        int note;
    };

    void handleNoteOn (MidiKeyboardState*, int channel, int note, float) override { changes.push_back ({ true, channel, note }); }
    void handleNoteOff (MidiKeyboardState*, int channel, int note, float) override { changes.push_back ({ false, channel, note }); }

    std::vector<Change> changes;
};

struct Event
{
    int position;
    bool noteOn;
    int note;
    int velocity;

    bool operator== (const Event& other) const
    {
        return position == other.position && noteOn == other.noteOn && note == other.note && velocity == other.velocity;
    }
};

// GoogleTest finds this by its name and uses it to print events when a comparison fails.
void PrintTo (const Event& e, std::ostream* os)
{
    *os << (e.noteOn ? "on " : "off ") << e.note << " vel " << e.velocity << " at " << e.position;
}

std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto metadata : buffer)
    {
        const auto m = metadata.getMessage();
        // isNoteOn() is false for a note-on with velocity 0, so such a message would be recorded
        // as an off.
        events.push_back ({ metadata.samplePosition, m.isNoteOn(), m.getNoteNumber(), m.getVelocity() });
    }
    return events;
}

class KeyboardStateTest : public ::testing::Test
{
protected:
    KeyboardStateTest() { state.addListener (&listener); }
    // The listener is declared after the state and is destroyed first, so it has to be removed
    // while both still exist.
    ~KeyboardStateTest() override { state.removeListener (&listener); }

    juce::uint32 now = 100000;
    // The lambda reads the member at each call, so a test moves time forward simply by adding to
    // now.
    MidiKeyboardState state { [this] { return now; } };
    RecordingListener listener;
};

TEST_F (KeyboardStateTest, RepeatedNoteOnIsReportedOnceAndOneNoteOffReleases)
{
    state.noteOn (1, 60, 0.8f);
    state.noteOn (1, 60, 0.8f);

    // The same through incoming MIDI on another channel.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, 0.5f), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, 0.5f), 1);
    state.processNextMidiBuffer (midi, 0, 64, false);

    // Four note-ons but two changes, one for each channel: a key that is already down is not
    // reported again.
    ASSERT_EQ (listener.changes.size(), 2u);
    EXPECT_TRUE (state.isNoteOn (1, 60));
    EXPECT_TRUE (state.isNoteOn (3, 60));
    // Bit 0 of the mask is channel 1, so 0b100 asks for channel 3, where the key is down, and
    // 0b010 for channel 2, where it is not.
    EXPECT_TRUE (state.isNoteOnForChannels (0b100, 60));
    EXPECT_FALSE (state.isNoteOnForChannels (0b010, 60));

    state.noteOff (1, 60, 0.0f);
    EXPECT_FALSE (state.isNoteOn (1, 60));
    EXPECT_TRUE (state.isNoteOn (3, 60));
    ASSERT_EQ (listener.changes.size(), 3u);
    EXPECT_FALSE (listener.changes.back().on);
    EXPECT_EQ (listener.changes.back().channel, 1);
}

TEST_F (KeyboardStateTest, NoteOffForAKeyThatIsUpAddsNothing)
{
    state.noteOff (1, 61, 0.0f);

    juce::MidiBuffer midi;
    state.processNextMidiBuffer (midi, 0, 512, true);

    EXPECT_TRUE (midi.isEmpty());
    EXPECT_TRUE (listener.changes.empty());
}

TEST_F (KeyboardStateTest, PlayedNotesAreSpreadOverTheBlockInProportion)
{
    struct Case
    {
        int startSample;
        int numSamples;
        juce::uint32 gapMs;
        // Counted from startSample: in the second case the note-off lands at 64 + 509 = 573.
        int expectedOffPosition;
    };

    // The off position is gap * numSamples / (gap + 1), measured from the first waiting note,
    // which itself goes to the start of the block.
    const Case cases[] = {
        { 0, 512, 200, 509 },   // 200 * 512 / 201 = 509.45
        { 64, 512, 200, 509 },  // the same, shifted to the sub-block's start
        { 0, 512, 0, 0 },       // played together: both at the start
        { 0, 16, 400, 15 },     // 400 * 16 / 401 = 15.96 rounds to 16, clamped to the last sample
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "start " << c.startSample << ", gap " << c.gapMs);

        state.noteOn (1, 60, 0.5f);
        now += c.gapMs;
        state.noteOff (1, 60, 0.0f);

        juce::MidiBuffer midi;
        // An event already in the buffer must keep its position when the played notes are added
        // around it.
        midi.addEvent (juce::MidiMessage::noteOn (2, 40, 1.0f), c.startSample + 3);
        state.processNextMidiBuffer (midi, c.startSample, c.numSamples, true);

        std::vector<Event> expected {
            { c.startSample, true, 60, 64 }, // velocity 0.5 * 127 = 63.5 rounds to 64
            { c.startSample + 3, true, 40, 127 },
            { c.startSample + c.expectedOffPosition, false, 60, 0 },
        };

        // Compares positions only. With a stable sort, events at the same sample keep their order,
        // so in the case without a gap the on must still come before the off.
        const auto byPosition = [] (const Event& a, const Event& b) { return a.position < b.position; };
        std::stable_sort (expected.begin(), expected.end(), byPosition);
        auto actual = eventsOf (midi);
        std::stable_sort (actual.begin(), actual.end(), byPosition);
        EXPECT_EQ (actual, expected);

        // The list is emptied: the next block gets nothing.
        juce::MidiBuffer next;
        state.processNextMidiBuffer (next, 0, 512, true);
        EXPECT_TRUE (next.isEmpty());
        now += 1000;
    }
}

TEST_F (KeyboardStateTest, NotesNotInjectedStayOutOfTheBuffer)
{
    state.noteOn (1, 60, 0.5f);

    juce::MidiBuffer midi;
    // The list is emptied even when nothing is injected, so old notes cannot turn up in a later
    // block. The key itself stays down.
    state.processNextMidiBuffer (midi, 0, 512, false);
    EXPECT_TRUE (midi.isEmpty());

    // ...and are gone afterwards.
    state.processNextMidiBuffer (midi, 0, 512, true);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_TRUE (state.isNoteOn (1, 60));
}

TEST_F (KeyboardStateTest, EventsOlderThanHalfASecondAreDroppedOnTheNextNoteOn)
{
    struct Case
    {
        juce::uint32 gapMs;
        bool firstKept;
    };

    // The limit is inclusive: after 500 ms the first note is still delivered, after 501 ms it is
    // gone.
    for (const auto& c : { Case { 499, true }, Case { 500, true }, Case { 501, false } })
    {
        SCOPED_TRACE (testing::Message() << "gap " << c.gapMs);
        // Puts the keys up again. Otherwise note 60 would still be down from the previous case and
        // its note-on would be ignored as a repeat.
        state.reset();

        state.noteOn (1, 60, 1.0f);
        now += c.gapMs;
        state.noteOn (1, 62, 1.0f);

        juce::MidiBuffer midi;
        state.processNextMidiBuffer (midi, 0, 512, true);

        const auto events = eventsOf (midi);
        ASSERT_EQ (events.size(), c.firstKept ? 2u : 1u);
        EXPECT_EQ (events.back().note, 62);
        if (c.firstKept)
        {
            EXPECT_EQ (events.front().note, 60);
        }
        now += 1000;
    }
}

TEST_F (KeyboardStateTest, AllNotesOffReleasesOnlyItsChannel)
{
    state.noteOn (1, 60, 1.0f);
    state.noteOn (2, 60, 1.0f);
    state.noteOn (2, 72, 1.0f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::allNotesOff (2), 0);
    state.processNextMidiBuffer (midi, 0, 64, false);

    EXPECT_TRUE (state.isNoteOn (1, 60));
    EXPECT_FALSE (state.isNoteOn (2, 60));
    EXPECT_FALSE (state.isNoteOn (2, 72));

    // Counts the releases so that keys 60 and 72 are reported once each, and nothing is reported
    // for the other keys of the channel.
    int releases = 0;
    for (const auto& change : listener.changes)
        if (! change.on)
        {
            EXPECT_EQ (change.channel, 2);
            ++releases;
        }
    EXPECT_EQ (releases, 2);
}

// Notes run from 0 to 127 and channels from 1 to 16. Values just outside must change no key, reach
// no listener and add nothing to the buffer.
TEST_F (KeyboardStateTest, OutOfRangeKeysAndChannelsAreHarmless)
{
    state.noteOn (1, 128, 1.0f);
    state.noteOn (1, -1, 1.0f);
    state.noteOff (0, 60, 0.0f);
    EXPECT_FALSE (state.isNoteOn (0, 60));
    EXPECT_FALSE (state.isNoteOn (17, 60));
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 128));

    juce::MidiBuffer midi;
    state.processNextMidiBuffer (midi, 0, 64, true);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_TRUE (listener.changes.empty());
}

} // namespace
