/*
 * Checks when SleepGate lets a silent processor stop rendering and what wakes it. Each rendered
 * block is reported through noteRendered, which returns true on the block that completes the hold,
 * and shouldSkip then tells whether the next block can be left out. A loud block or one that is
 * not idle starts the hold again. A wake in which nothing sounds needs only the shorter settling
 * time.
 */
#include "core/processing/SleepGate.h"

#include <gtest/gtest.h>

#include <limits>

using korvane::SleepGate;

namespace
{
// Two silent channels with a single sample in the middle of the second one. A check that looked
// only at the first channel or at the ends of the block would miss it.
juce::AudioBuffer<float> blockOf (float value, int n = 100)
{
    juce::AudioBuffer<float> buffer (2, n);
    buffer.clear();
    buffer.setSample (1, n / 2, value);
    return buffer;
}
} // namespace

TEST (SleepGateTest, SleepsOnlyAfterTheHoldOfQuietIdleBlocks)
{
    struct Case
    {
        const char* name;
        float sample;
        bool idle;
        bool enabled;
        bool sleeps;
    };

    // The floor lies between 0.9e-6 and 2.0e-6 and applies to the absolute value. Comparisons with
    // NaN are false, so a plain "greater than the floor" test would take it for silence; the gate
    // must stay awake.
    const Case cases[] = {
        { "exact silence", 0.0f, true, true, true },
        { "a tail below the floor", 0.9e-6f, true, true, true },
        { "a negative tail below the floor", -0.9e-6f, true, true, true },
        { "a tail above the floor", 2.0e-6f, true, true, false },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), true, true, false },
        { "a voice still playing", 0.0f, false, true, false },
        { "the gate switched off", 0.0f, true, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SleepGate gate;
        gate.prepare (1000.0, 0.25); // 250 samples: the third block of 100 completes the hold
        gate.setEnabled (c.enabled);
        const auto block = blockOf (c.sample);

        // After two blocks 200 of the 250 samples have passed, and the third brings the count to
        // 300.
        EXPECT_FALSE (gate.noteRendered (c.idle, block, 100));
        EXPECT_FALSE (gate.noteRendered (c.idle, block, 100));
        EXPECT_EQ (gate.noteRendered (c.idle, block, 100), c.sleeps);
        EXPECT_EQ (gate.shouldSkip (false), c.sleeps);
        EXPECT_FALSE (gate.noteRendered (c.idle, block, 100)) << "falls asleep once";
    }
}

TEST (SleepGateTest, ALoudBlockStartsTheHoldAgainAndARequestWakesTheGate)
{
    SleepGate gate;
    gate.prepare (1000.0, 0.25);
    const auto quiet = blockOf (0.0f), loud = blockOf (0.5f);

    // The loud block throws away the 200 quiet samples before it, so three more quiet blocks are
    // needed.
    gate.noteRendered (true, quiet, 100);
    gate.noteRendered (true, quiet, 100);
    gate.noteRendered (true, loud, 100);
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100));
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100));
    EXPECT_TRUE (gate.noteRendered (true, quiet, 100));

    EXPECT_FALSE (gate.shouldSkip (true)) << "a request wakes the block it comes in";
    // The gate stays awake after the request has passed and does not fall back to sleep by itself.
    EXPECT_FALSE (gate.shouldSkip (false));
}

TEST (SleepGateTest, AWakeThatSoundsNothingSleepsAgainOnceSettledWithoutAnotherClear)
{
    SleepGate gate;
    gate.prepare (1000.0, 0.25, 0.15); // settles in the second block of 100
    const auto quiet = blockOf (0.0f), loud = blockOf (0.5f);

    for (int i = 0; i < 3; ++i)
        gate.noteRendered (true, quiet, 100);

    ASSERT_TRUE (gate.isAsleep());
    EXPECT_FALSE (gate.shouldSkip (true));
    // 100 of the 150 settling samples have passed here; the next block makes 200 and the gate
    // sleeps, returning false this time.
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100));
    EXPECT_FALSE (gate.isAsleep()) << "a ramp may still run";
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100)) << "nothing to clear";
    EXPECT_TRUE (gate.isAsleep());

    // Once something sounds, the whole hold comes again.
    EXPECT_FALSE (gate.shouldSkip (true));
    // The samples are silent but the block is not idle, which counts as sounding. The shorter
    // settling time no longer applies.
    gate.noteRendered (false, quiet, 100);
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100));
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100));
    EXPECT_TRUE (gate.noteRendered (true, quiet, 100));

    EXPECT_FALSE (gate.shouldSkip (true));
    gate.noteRendered (true, loud, 100);
    gate.noteRendered (true, quiet, 100);
    EXPECT_FALSE (gate.noteRendered (true, quiet, 100)) << "a loud block: the whole hold again";
}

TEST (SleepGateTest, OnlyANoteOnStartsNotes)
{
    // By the MIDI standard a note-on with velocity 0 means note-off, so it must not count as a
    // start. The cast selects the overload that takes the velocity as a byte.
    const std::pair<juce::MidiMessage, bool> cases[] = {
        { juce::MidiMessage::noteOn (1, 60, 0.5f), true },
        { juce::MidiMessage::noteOn (16, 60, static_cast<juce::uint8> (0)), false },
        { juce::MidiMessage::noteOff (1, 60), false },
        { juce::MidiMessage::allNotesOff (1), false },
        { juce::MidiMessage::pitchWheel (1, 0), false },
    };

    for (const auto& [message, starts] : cases)
    {
        SCOPED_TRACE (message.getDescription());
        juce::MidiBuffer midi;
        // The event sits inside the block at sample 7, so a look at the first sample alone would
        // not find it.
        midi.addEvent (message, 7);
        EXPECT_EQ (SleepGate::startsNotes (midi), starts);
    }
}
