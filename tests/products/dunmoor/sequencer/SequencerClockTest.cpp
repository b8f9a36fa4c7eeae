/*
 * Runs the sequencer through a Rig that records its events with their sample times, and compares
 * them with numbers worked out by hand. A test sets pattern, rate, loop and mode, calls
 * rig.cycle(), runs a given number of samples and then picks out events by kind. Many tests use 48
 * kHz, 120 bpm and rate 15, where a step lasts 3000 samples, so an event's step and its offset can
 * be read from its time. An event's extra field holds the glide or ramp length in samples, 1
 * meaning at once.
 */
#include "SequencerRig.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using namespace dunmoor_test;
using Dunmoor::Sequencer;

// Notes 40, 41, ... on the 16 steps: a note names its step.
void numberedPattern (Rig& rig, float gate = 0.5f)
{
    // Step s, counted from 1, therefore plays note 39 + s.
    rig.pattern ({ 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55 }, gate);
}

TEST (DunmoorSequencerClock, StepLengthsFollowRateTempoAndSampleRate)
{
    // Samples per beat are cut to a whole number before the beats are applied, and the step is
    // then rounded up. At 48 kHz and 174 bpm, 48000 / 2.9 is cut to 16551, and 16551 x 0.125 =
    // 2068.875 becomes 2069.
    const struct
    {
        double sampleRate;
        double bpm;
        int rateIndex;
        int stepLength; // ceil (trunc (rate / (bpm / 60)) x beats), in single precision
    } cases[] = {
        { 44100.0, 120.0, 12, 5513 },  // "1/16": ceil (5512.5)
        { 48000.0, 120.0, 6, 24000 },  // "1/4"
        { 44100.0, 90.0, 9, 14700 },   // "1/8"
        { 96000.0, 133.0, 14, 7218 },  // "1/16t": 43308 samples per beat
        { 44100.0, 140.0, 11, 6300 },  // "1/8t"
        { 48000.0, 174.0, 15, 2069 },  // "1/32": ceil (2068.875)
        { 44100.0, 120.0, 2, 58800 },  // "1/1t"
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.bpm << " bpm, rate " << c.rateIndex);
        Rig rig (c.sampleRate);
        numberedPattern (rig);
        rig.standaloneTempo (c.bpm);
        rig.seq.setRate (c.rateIndex);
        rig.cycle();
        // One sample more than three steps, so the fourth note-on, exactly 3 x stepLength after
        // the first, still falls inside the run.
        rig.run (3 * c.stepLength + 1, 512, 64);

        EXPECT_EQ (rig.seq.getStepLength(), c.stepLength);
        const auto ons = rig.of (Kind::noteOn);
        ASSERT_EQ (ons.size(), 4u);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (ons[static_cast<size_t> (k)].time, static_cast<std::int64_t> (k) * c.stepLength);
            EXPECT_EQ (ons[static_cast<size_t> (k)].note, 40 + k);
            EXPECT_EQ (ons[static_cast<size_t> (k)].channel, 1);
        }
    }
}

TEST (DunmoorSequencerClock, RateTableAndOutOfRangeRate)
{
    // The lengths run in threes: a straight value, three quarters of it and two thirds of it, as
    // in 4, 3 and 8/3. Each group is half the one before, and the last entry, 0.125, starts a
    // sixth group.
    const float expected[] = { 4.0f, 3.0f, 8.0f / 3.0f, 2.0f, 1.5f, 4.0f / 3.0f, 1.0f, 0.75f,
                               2.0f / 3.0f, 0.5f, 0.375f, 1.0f / 3.0f, 0.25f, 0.1875f, 1.0f / 6.0f, 0.125f };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (Sequencer::rateInBeats (i), expected[i]) << i;

    EXPECT_EQ (Sequencer::rateInBeats (-1), 0.0f);
    EXPECT_EQ (Sequencer::rateInBeats (16), 0.0f);

    // An unknown rate stops the clock rather than dividing by a zero step.
    Rig rig;
    numberedPattern (rig);
    rig.cycle();
    // Set after cycle(), and the step length must read 0 at once, before another sample runs.
    rig.seq.setRate (40);
    EXPECT_EQ (rig.seq.getStepLength(), 0);
    rig.run (20000);
    EXPECT_TRUE (rig.of (Kind::noteOn).empty());
}

// The note-off comes gate x 6000 - 1 samples after the note-on, held between 1 and 5999. A gate of
// 0.25 gives 1499; 0.00001 would give a negative offset and becomes 1; 3 would give 17999 and
// becomes 5999.
TEST (DunmoorSequencerClock, GateEndsTheNoteInsideTheStep)
{
    // 48 kHz, 120 bpm, "1/16": 6000 samples per step.
    const struct
    {
        float gate;
        int offAt;
    } cases[] = {
        { 0.5f, 2999 },
        { 1.0f, 5999 },   // capped at the step's last sample
        { 0.25f, 1499 },
        { 0.00001f, 1 },  // never shorter than one sample
        { 3.0f, 5999 },   // a gate above 1 from a corrupt state still ends in the step
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "gate " << c.gate);
        Rig rig (48000.0);
        numberedPattern (rig, c.gate);
        rig.seq.setRate (12);
        rig.cycle();
        rig.run (2 * 6000);

        const auto offs = rig.of (Kind::noteOff);
        ASSERT_EQ (offs.size(), 2u);
        EXPECT_EQ (offs[0].note, 40);
        EXPECT_EQ (offs[0].time, c.offAt);
        EXPECT_EQ (offs[1].time, 6000 + c.offAt);
    }
}

TEST (DunmoorSequencerClock, SwingDelaysOddSteps)
{
    // 48 kHz, 120 bpm, "1/16": 6000 samples per step.
    const struct
    {
        // Odd is counted from zero, so the second and fourth steps are delayed. Their note-on
        // comes swing x 6000 samples late and the gate is measured from there: swing 0.1 with gate
        // 1 starts at 600, would end at 6599 and is cut to 5999.
        float swing;   // fraction of a step
        float gate;
        int oddOn;     // offset of the odd step's note-on in its step
        int oddOff;    // offset of its note-off
    } cases[] = {
        { 0.25f, 0.5f, 1500, 1500 + 2999 },
        { 0.5f, 0.5f, 3000, 5999 },  // 3000 + 2999 is capped at the step's last sample
        { 0.5f, 0.25f, 3000, 3000 + 1499 },
        { 0.1f, 1.0f, 600, 5999 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "swing " << c.swing << " gate " << c.gate);
        Rig rig (48000.0);
        numberedPattern (rig, c.gate);
        rig.seq.setRate (12);
        rig.seq.setSwing (c.swing);
        rig.cycle();
        rig.run (4 * 6000);

        const auto ons = rig.of (Kind::noteOn);
        const auto offs = rig.of (Kind::noteOff);
        ASSERT_EQ (ons.size(), 4u);
        ASSERT_EQ (offs.size(), 4u);

        for (std::int64_t k = 0; k < 4; ++k)
        {
            const bool odd = (k % 2) != 0;
            const auto i = static_cast<size_t> (k);
            EXPECT_EQ (ons[i].time, k * 6000 + (odd ? c.oddOn : 0)) << k;
            // Even steps ignore the swing: with gate 0.25 they end at 6000 x 0.25 - 1 = 1499
            // whatever the swing is.
            const int evenOff = juce::jmin (5999, static_cast<int> (6000 * c.gate - 1));
            EXPECT_EQ (offs[i].time, k * 6000 + (odd ? c.oddOff : evenOff)) << k;
        }
    }

    // A bare Sequencer is enough, since the setter itself does the limiting: half a step is the
    // most a note can be delayed.
    Sequencer seq;
    seq.setSwing (2.0f);
    EXPECT_EQ (seq.getSwing(), 0.5f);
}

TEST (DunmoorSequencerClock, LoopOrderInEveryDirection)
{
    const struct
    {
        int mode;
        // Start is zero-based and included, end is zero-based and excluded, so 4..8 plays steps 5
        // to 8. A start above the end wraps past step 16: 12..4 plays 13 to 16 and then 1 to 4.
        // Equal values mean all 16 steps, beginning at the start, so 5..5 opens with step 6.
        int start;
        int end;
        std::vector<int> steps; // one-based
    } cases[] = {
        { Sequencer::forwards, 0, 16, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2 } },
        { Sequencer::forwards, 4, 8, { 5, 6, 7, 8, 5, 6 } },
        { Sequencer::forwards, 12, 4, { 13, 14, 15, 16, 1, 2, 3, 4, 13 } },
        { Sequencer::forwards, 5, 5, { 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6 } },
        { Sequencer::backwards, 0, 16, { 16, 15, 14, 13 } },
        { Sequencer::backwards, 12, 4, { 4, 3, 2, 1, 16, 15, 14, 13, 4, 3 } },
        { Sequencer::backwards, 2, 5, { 5, 4, 3, 5, 4 } },
        { Sequencer::forwardsBackwards, 0, 4, { 1, 2, 3, 4, 4, 3, 2, 1, 1, 2 } },
        { Sequencer::forwardsBackwards, 14, 2, { 15, 16, 1, 2, 2, 1, 16, 15, 15 } },
        // Values from a corrupt state are clamped: start 15, end 1, a loop of two steps.
        { Sequencer::forwards, 40, -3, { 16, 1, 16, 1 } },
        { Sequencer::backwards, -8, 0, { 1, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " loop " << c.start << ".." << c.end);
        Rig rig (48000.0);
        numberedPattern (rig);
        rig.seq.setRate (15); // 3000 samples per step
        // Backwards begins on the loop's last step. Forwards-backwards plays the step at each turn
        // twice, so 0..4 gives 1 2 3 4 4 3 2 1 1 2 and one full round takes twice the loop length.
        rig.seq.setSequencerPlayMode (c.mode);
        rig.seq.setLoopStart (c.start);
        rig.seq.setLoopEnd (c.end);
        rig.cycle();
        rig.run (static_cast<std::int64_t> (c.steps.size()) * 3000);

        // The order is checked by the reported step and again by the note, so a report that drifts
        // away from what sounds would fail.
        EXPECT_EQ (rig.stepsPlayed(), c.steps);
        std::vector<int> expectedNotes;
        for (const int step : c.steps)
            expectedNotes.push_back (39 + step);
        EXPECT_EQ (rig.notesOn(), expectedNotes);
    }
}

TEST (DunmoorSequencerClock, LoopLengthNeverZero)
{
    const struct
    {
        // The length is end - start, plus 16 when that is zero or less: 12..4 gives -8 + 16 = 8
        // and 3..3 gives 16. Start is clamped to 0..15 and end to 1..16 beforehand, so 0..0 turns
        // into 0..1, a single step.
        int start, end, length;
    } cases[] = {
        { 0, 16, 16 }, { 3, 3, 16 }, { 4, 8, 4 }, { 12, 4, 8 }, { 15, 1, 2 },
        { 0, 0, 1 },   // end clamped to 1
        { 99, 99, 1 }, // start 15, end 16
        { -5, 200, 16 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Sequencer::loopLengthFor (c.start, c.end), c.length) << c.start << ".." << c.end;
}

TEST (DunmoorSequencerClock, RandomOrderStaysInsideTheLoop)
{
    const struct
    {
        int start, end;
        std::set<int> allowed; // one-based
    } cases[] = {
        { 0, 16, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { 12, 4, { 13, 14, 15, 16, 1, 2, 3, 4 } },
        { 6, 9, { 7, 8, 9 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "loop " << c.start << ".." << c.end);
        Rig rig (48000.0);
        numberedPattern (rig);
        rig.seq.setRate (15);
        rig.seq.setSequencerPlayMode (Sequencer::randomOrder);
        rig.seq.setLoopStart (c.start);
        rig.seq.setLoopEnd (c.end);
        rig.cycle();
        rig.run (300 * 3000, 4096, 64);

        const auto steps = rig.stepsPlayed();
        ASSERT_EQ (steps.size(), 300u);
        // Comparing whole sets checks two things: no step outside the loop is played, and no step
        // inside it is left out. With even draws, the chance that 300 steps miss a given one of 16
        // is (15/16)^300, about 4 in a billion.
        const std::set<int> seen (steps.begin(), steps.end());
        EXPECT_EQ (seen, c.allowed);
    }
}

TEST (DunmoorSequencerClock, ProbabilityDecidesWhetherAStepPlays)
{
    const struct
    {
        float probability;
        // The outcome is random, so the bounds are wide. For independent draws at 0.5 the mean is
        // 200 and the standard deviation 10, which puts 160 and 240 four deviations out; at 0.1
        // they are 40 and 6. Probabilities 0 and 1 leave nothing to chance and must be exact.
        int minPlayed, maxPlayed; // of 400 steps
    } cases[] = {
        { 0.0f, 0, 0 },
        { 1.0f, 400, 400 },
        { 0.5f, 160, 240 },
        { 0.1f, 16, 70 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "probability " << c.probability);
        Rig rig (48000.0);
        numberedPattern (rig);
        for (int step = 0; step < 16; ++step)
            rig.seq.setStepProbability (c.probability, step);
        rig.seq.setRate (15);
        rig.cycle();
        rig.run (400 * 3000, 4096, 64);

        const auto played = static_cast<int> (rig.of (Kind::noteOn).size());
        EXPECT_GE (played, c.minPlayed);
        EXPECT_LE (played, c.maxPlayed);
        EXPECT_EQ (rig.stepsPlayed().size(), 400u) << "a skipped step still advances";
        EXPECT_EQ (rig.of (Kind::noteOff).size(), static_cast<size_t> (played)) << "only played notes end";
    }
}

TEST (DunmoorSequencerClock, AccentRaisesVelocityAndMacros)
{
    const struct
    {
        // An accent multiplies velocity and macros by 1 + strength, with 1 as the ceiling: 0.6 x
        // 1.5 = 0.9, while 0.8 x 2 = 1.6 becomes 1. Strength 0 leaves the values as they were.
        float velocity, macro, strength, accentedVelocity, accentedMacro;
    } cases[] = {
        { 0.6f, 0.4f, 0.5f, 0.9f, 0.6f },
        { 0.8f, 0.7f, 1.0f, 1.0f, 1.0f }, // clamped to 1
        { 0.5f, 0.2f, 0.0f, 0.5f, 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "strength " << c.strength);
        Rig rig (48000.0);
        rig.pattern ({ 60, 62 }, 0.5f, c.velocity);
        for (int step = 0; step < 2; ++step)
        {
            rig.seq.setStepMacro (0, c.macro, step);
            rig.seq.setStepMacro (1, c.macro * 0.5f, step);
        }
        // Only the first of the two steps is accented, so the second shows the plain values in the
        // same run.
        rig.seq.setStepAccent (true, 0);
        rig.seq.setAccentStrength (c.strength);
        rig.seq.setLoopEnd (2);
        rig.seq.setRate (15);
        rig.cycle();
        // Drops whatever was recorded up to here, so that the counts and indexes below begin with
        // the first step.
        rig.rec.events.clear();
        rig.run (2 * 3000);

        const auto ons = rig.of (Kind::noteOn);
        ASSERT_EQ (ons.size(), 2u);
        EXPECT_FLOAT_EQ (ons[0].value, c.accentedVelocity);
        EXPECT_FLOAT_EQ (ons[1].value, c.velocity);

        const auto macros = rig.of (Kind::macro);
        // Two macros for each of two steps, in playing order: entries 0 and 1 belong to the
        // accented step, 2 and 3 to the plain one. In a macro event the channel field is the
        // macro's index.
        ASSERT_EQ (macros.size(), 4u);
        EXPECT_EQ (macros[0].channel, 0);
        EXPECT_FLOAT_EQ (macros[0].value, c.accentedMacro);
        EXPECT_EQ (macros[1].channel, 1);
        EXPECT_FLOAT_EQ (macros[1].value, juce::jmin (1.0f, c.macro * 0.5f * (1.0f + c.strength)));
        EXPECT_FLOAT_EQ (macros[2].value, c.macro);
        EXPECT_EQ (macros[0].extra, 1) << "no slide: immediate macro change";
    }
}

TEST (DunmoorSequencerClock, SlideGlidesIntoTheNextNote)
{
    // 48 kHz, "1/32": 3000 samples per step; step 2 has gate 0.5, 1499 samples.
    Rig rig (48000.0);
    rig.pattern ({ 60, 64, 67 });
    // The slide flag sits on the step being left. Step 1 carries it, and it is the note of step 2
    // that glides.
    rig.seq.setStepSlide (true, 0);
    rig.seq.setStepMacro (0, 0.5f, 1);
    rig.seq.setLoopEnd (3);
    rig.seq.setRate (15);
    rig.cycle();
    rig.rec.events.clear();
    rig.run (3 * 3000);

    std::vector<Event> notes;
    for (const auto& e : rig.rec.events)
        if (e.kind == Kind::noteOn || e.kind == Kind::noteOff)
            notes.push_back (e);

    const struct
    {
        Kind kind;
        int note;
        std::int64_t time;
        // Compared for note-ons only. A note that is not slid into has 1; note 64 glides over its
        // own gate, 3000 x 0.5 - 1 = 1499.
        int glide;
    } expected[] = {
        { Kind::noteOn, 60, 0, 1 },
        { Kind::noteOn, 64, 3000, 1499 }, // before the slid note ends, gliding over the gate
        { Kind::noteOff, 60, 3000 + 1499, 0 },
        { Kind::noteOff, 64, 3000 + 1499, 0 },
        { Kind::noteOn, 67, 6000, 1 },
        { Kind::noteOff, 67, 6000 + 1499, 0 },
    };

    // The order of the list counts as well as the times: 60 and 64 both end at sample 4499, and
    // the note slid from has to be released first.
    ASSERT_EQ (notes.size(), std::size (expected));
    for (size_t i = 0; i < notes.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (notes[i].kind, expected[i].kind);
        EXPECT_EQ (notes[i].note, expected[i].note);
        EXPECT_EQ (notes[i].time, expected[i].time);
        if (expected[i].kind == Kind::noteOn)
        {
            EXPECT_EQ (notes[i].extra, expected[i].glide);
        }
    }

    // The macro values of the step slid into ramp over its gate.
    const auto macros = rig.of (Kind::macro);
    // Each step sends two macro events, so index 2 is the first macro of step 2, the one set to
    // 0.5 above.
    ASSERT_GE (macros.size(), 4u);
    EXPECT_EQ (macros[2].extra, 1499);
    EXPECT_FLOAT_EQ (macros[2].value, 0.5f);
}

/** Checks that the note stream is well formed: a note-off only for a sounding note, and every
    note eventually ended. */
void expectBalancedNotes (const std::vector<Event>& events)
{
    // A flag for each pitch, not a count, because one note-off silences a pitch however often it
    // was started. When 60 slides into 60 there are two note-ons, and the first note-off clears
    // the flag; a second one would find it clear and fail.
    std::array<bool, 128> sounding {};
    for (const auto& e : events)
    {
        if (e.kind == Kind::noteOn)
            sounding[static_cast<size_t> (e.note)] = true;
        else if (e.kind == Kind::noteOff)
        {
            EXPECT_TRUE (sounding[static_cast<size_t> (e.note)])
                << "note-off for " << e.note << " at " << e.time << " ends nothing (or a newer note)";
            sounding[static_cast<size_t> (e.note)] = false;
        }
    }

    // A note still held at the end of the list counts as hanging, so the caller has to stop the
    // sequencer before passing its events in.
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (sounding[static_cast<size_t> (note)]) << "note " << note << " hangs";
}

TEST (DunmoorSequencerClock, SlideChainsEndEachNoteOnce)
{
    const struct
    {
        const char* name;
        std::vector<int> notes;   // -1 rest
        // Zero-based indexes into notes. In the chain of three, steps 0, 1 and 2 slide, so 60
        // leads to 64, back to 60 and on to 67, and the same pitch starts twice within one chain.
        std::vector<int> slides;  // steps that slide
    } cases[] = {
        { "same pitch slid into", { 60, 60, 62, 60 }, { 0 } },
        { "chain of three", { 60, 64, 60, 67, 60, 60 }, { 0, 1, 2 } },
        { "slide into a rest", { 60, -1, 60, 64 }, { 0 } },
        { "rest after a normal step", { 60, -1, -1, 60 }, {} },
        { "two chains sharing a pitch", { 62, 60, 64, 62, 60, 62 }, { 0, 3 } },
        { "slide on the last loop step", { 60, 62, 64, 60 }, { 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (48000.0);
        for (size_t i = 0; i < c.notes.size(); ++i)
        {
            rig.seq.setStepNote (c.notes[i], static_cast<int> (i));
            rig.seq.setStepGate (0.5f, static_cast<int> (i));
        }
        for (const int step : c.slides)
            rig.seq.setStepSlide (true, step);
        rig.seq.setLoopEnd (static_cast<int> (c.notes.size()));
        rig.seq.setRate (15);
        rig.cycle();
        // Three times round the loop, so that a slide on the last step leads back into the first,
        // and a note left over from one pass would meet the same pitch in the next.
        rig.run (static_cast<std::int64_t> (c.notes.size()) * 3000 * 3);
        rig.seq.setMode (Sequencer::offMode); // stops and releases what still sounds

        expectBalancedNotes (rig.rec.events);
    }
}

TEST (DunmoorSequencerClock, RestSendsNoNoteButEndsASlidNote)
{
    Rig rig (48000.0);
    rig.pattern ({ 60, -1, 62, -1 });
    // Step 3 slides into the rest on step 4, while step 1 has a rest after it but no slide. So 60
    // ends at its own gate, 1499, and 62 is held over the step boundary until 9000 + 1499 = 10499.
    rig.seq.setStepSlide (true, 2);
    rig.seq.setLoopEnd (4);
    rig.seq.setRate (15);
    rig.cycle();
    rig.run (4 * 3000);

    const auto ons = rig.of (Kind::noteOn);
    const auto offs = rig.of (Kind::noteOff);
    ASSERT_EQ (ons.size(), 2u);
    ASSERT_EQ (offs.size(), 2u);
    EXPECT_EQ (offs[0].note, 60);
    EXPECT_EQ (offs[0].time, 1499);
    EXPECT_EQ (offs[1].note, 62);
    EXPECT_EQ (offs[1].time, 3 * 3000 + 1499) << "the slid note ends at the rest's gate end";
}

TEST (DunmoorSequencerClock, ScaleQuantisation)
{
    const struct
    {
        int note;
        // 0 is off; the others are 1 + root + 12 x type, with the types major, minor, harmonic
        // minor and melodic minor, so 28 = 1 + 3 + 24 is D# harmonic minor. A note outside the
        // scale moves to the nearest one inside, trying up before down: 61 in scale 1 goes to 62,
        // but 69 in scale 25 goes to 68 because 70 is not in the scale.
        int scale;
        int expected;
    } cases[] = {
        { 60, 0, 60 },    // off
        { 61, 0, 61 },
        { 60, 1, 60 },    // C major keeps C
        { 61, 1, 62 },    // C# between C and D: the upper neighbour wins
        { 66, 1, 67 },
        { 63, 13, 63 },   // C minor keeps Eb
        { 64, 13, 65 },   // E in C minor: F
        { 68, 25, 68 },   // C harmonic minor keeps Ab
        { 69, 25, 68 },   // A: Bb is not in the scale, Ab is
        { 71, 25, 71 },
        { 70, 37, 71 },   // C melodic minor: Bb -> B
        { 127, 1, 127 },  // G in C major
        { 127, 2, 126 },  // C# major has no G; G# would be 128: F# below
        { 0, 28, 2 },     // D# harmonic minor has no C and no C#; B would be -1: D above
        { 200, 1, 127 },  // out-of-range notes are clamped first
        { 64, 99, Sequencer::quantiseToScale (64, 48) }, // scale values are clamped
        { 64, -4, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "note " << c.note << " scale " << c.scale);
        const int q = Sequencer::quantiseToScale (c.note, c.scale);
        EXPECT_EQ (q, c.expected);
        // isInScale gets the scale number as it stands in the row, so it has to cope with 99 and
        // -4 as well.
        EXPECT_TRUE (Sequencer::isInScale (q, c.scale));
        EXPECT_GE (q, 0);
        EXPECT_LE (q, 127);
    }

    // Every note of every scale lands within 0..127 and in its scale.
    for (int scale = 0; scale <= 48; ++scale)
        for (int note = 0; note < 128; ++note)
        {
            // Two semitones is the farthest a note may move. The limit is reached at the edge of
            // the range, as with 0 in scale 28, where 1 is not in the scale and -1 does not exist.
            const int q = Sequencer::quantiseToScale (note, scale);
            ASSERT_TRUE (q >= 0 && q <= 127 && Sequencer::isInScale (q, scale) && std::abs (q - note) <= 2)
                << note << " in scale " << scale << " gave " << q;
        }
}

TEST (DunmoorSequencerClock, PlayedNotesAreQuantisedAtTheTopOfTheRange)
{
    const struct
    {
        int stepNote;
        int octaveRange;
        int scale;
        std::vector<int> expected;
    } cases[] = {
        { 61, 0, 1, { 62, 62 } },
        { 127, 0, 2, { 126, 126 } },
        { 120, 1, 2, { 120, 126 } },  // 132 is clamped to 127, then quantised inside the range
        { 61, 0, 130, { Sequencer::quantiseToScale (61, 48), Sequencer::quantiseToScale (61, 48) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stepNote << " scale " << c.scale);
        Rig rig (48000.0);
        rig.pattern ({ c.stepNote });
        // With a loop of one step, the second note already belongs to the second pass and takes
        // the octave shift.
        rig.seq.setLoopEnd (1);
        rig.seq.setScale (c.scale);
        rig.seq.setOctaveRange (c.octaveRange);
        rig.seq.setRate (15);
        rig.cycle();
        rig.run (2 * 3000);
        EXPECT_EQ (rig.notesOn(), c.expected);
    }
}

TEST (DunmoorSequencerClock, OctaveSteppingOverLoopRepeats)
{
    const struct
    {
        // The shift changes once per pass of the loop, not per step, and visits the size of the
        // range plus one positions before starting again. Range 2 shifts by 0, 12 and 24
        // semitones, range -2 by 0, -12 and -24.
        int range;
        std::vector<int> expected;
    } cases[] = {
        { 0, { 60, 62, 60, 62, 60, 62 } },
        { 1, { 60, 62, 72, 74, 60, 62, 72, 74 } },
        { 2, { 60, 62, 72, 74, 84, 86, 60, 62 } },
        { -2, { 60, 62, 48, 50, 36, 38, 60, 62 } },
        { 5, { 60, 62, 72, 74, 84, 86, 60 } }, // clamped to 2
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "range " << c.range);
        Rig rig (48000.0);
        rig.pattern ({ 60, 62 });
        rig.seq.setLoopEnd (2);
        rig.seq.setOctaveRange (c.range);
        rig.seq.setRate (15);
        rig.cycle();
        rig.run (static_cast<std::int64_t> (c.expected.size()) * 3000);
        EXPECT_EQ (rig.notesOn(), c.expected);
    }

    Rig rig (48000.0);
    rig.pattern ({ 60, 62 });
    rig.seq.setLoopEnd (2);
    rig.seq.setOctaveRange (2);
    rig.seq.setRate (15);
    rig.cycle();
    // Three steps of a two-step loop: the third opens the second pass, so the offset has just
    // become 1.
    rig.run (3 * 3000);
    EXPECT_EQ (rig.seq.getOctaveOffset(), 1);
    // The setter itself must bring the offset back into the new range, as no samples run between
    // this call and the check.
    rig.seq.setOctaveRange (0);
    EXPECT_EQ (rig.seq.getOctaveOffset(), 0);
}

} // namespace
