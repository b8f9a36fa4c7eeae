/*
 * Checks the wavetable LFO through a probe subclass that reads its timing fields and can switch
 * the output smoothing off. One full table set, built on first use, serves most cases; partial,
 * empty and late-built sets show what happens without a table. A helper applies sample rate,
 * period, delay, waveform and smoothing in that order, then tests pull samples one by one and
 * compare them with hand-worked values, table entries or the standard sine. A test that needs a
 * fade or the default smoothing must set it after that helper, which would otherwise overwrite it.
 */
#include "core/dsp/Basic_LFO.h"
#include "core/dsp/Wavetables.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using korvane::Basic_LFO;
using korvane::Wavetables;

namespace
{
// Codes for setWaveform. Other numbers, such as the 3, 7 and -1 tried below, let the output decay
// to zero.
constexpr int waveSine = 0, waveSquare = 1, waveSampleHold = 2;

struct FullTables : Wavetables
{
    FullTables() { createTables(); }
};

// Like a product's set: everything but the square.
struct NoSquareTables : Wavetables
{
    NoSquareTables() { createTables(); }
    // By the time the constructor body above calls createTables, virtual calls already reach this
    // override, so the square is skipped. Called from the base constructor instead, the base
    // version would run.
    void createSquareTable() override {}
};

const Wavetables& fullTables()
{
    // Built once, at the first call, and then shared, so expected values and the LFO under test
    // read the very same noise entries.
    static const FullTables tables;
    return tables;
}

// Exposes the timing state and lets a test switch the smoothing off (coefficient 1).
struct ProbeLfo : Basic_LFO
{
    // The LFO's constructor takes a non-const reference, hence the cast. The shared set is a truly
    // const object, so this holds only as long as the LFO does no more than read it; a write would
    // be undefined behaviour.
    explicit ProbeLfo (const Wavetables& tables) : Basic_LFO (const_cast<Wavetables&> (tables)) {}

    float getCycleLength() const { return cycleLength; }
    float getPhaseStep() const { return phaseStep; }
    float getFadeLength() const { return fadeLength; }
    float getStoredDelay() const { return delay; }
    float getPhase() const { return phase; }
    float getFadePhase() const { return fadePhase; }
    // The coefficient is the share of the remaining distance covered per sample: 1 lands on the
    // target at once, 0.125 moves an eighth of the way.
    void setSmoothing (float coefficient) { smoothing = coefficient; }
};

// An LFO at the given rate and period, no fade-in, no smoothing.
void prepare (ProbeLfo& lfo, float sampleRate, float period, int waveform)
{
    lfo.setSampleRate (sampleRate);
    lfo.setRate (period);
    lfo.setDelay (0.0f); // last: setRate re-applies the stored delay, which is at least 0.1
    lfo.setWaveform (waveform);
    lfo.setSmoothing (1.0f);
}

std::vector<float> run (Basic_LFO& lfo, int samples)
{
    // Pulling samples advances the LFO, so a second call carries on where the first stopped.
    std::vector<float> out;

    for (int i = 0; i < samples; ++i)
        out.push_back (lfo.getNextSample());

    return out;
}
} // namespace

TEST (BasicLfo, CycleLengthFollowsRateTempoAndSync)
{
    struct Case
    {
        float sampleRate;
        float tempo;
        bool sync;
        float rate;
        float expectedCycle;
    };

    // Unsynced, the cycle is sample rate times rate; synced, the rate counts beats. At 90 bpm a
    // beat is 44100 * 60 / 90 = 29400 samples, and a quarter of it 7350. Results under one sample
    // are raised to one, which also keeps the zero sample rate from dividing by zero in the phase
    // step.
    const Case cases[] = {
        { 48000.0f, 120.0f, false, 1.0f, 48000.0f },
        { 48000.0f, 120.0f, true, 1.0f, 24000.0f }, // one beat at 120 bpm: half a second
        { 48000.0f, 60.0f, true, 1.0f, 48000.0f },
        { 44100.0f, 90.0f, true, 0.25f, 7350.0f },
        { 48000.0f, 120.0f, false, 1e-5f, 1.0f },   // under one sample: a one-sample cycle
        { 48000.0f, 0.0f, false, 2.0f, 96000.0f },  // tempo only matters when synced
        { 0.0f, 120.0f, false, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        ProbeLfo lfo (fullTables());

        // Each setter recomputes from the stored values, so the order does not matter.
        lfo.setRate (c.rate);
        lfo.setSampleRate (c.sampleRate);
        lfo.setSync (c.sync);
        lfo.setTempo (c.tempo);

        EXPECT_FLOAT_EQ (lfo.getCycleLength(), c.expectedCycle) << c.sampleRate << " Hz, rate " << c.rate << ", sync " << c.sync;
        // A cycle spans 65536 table points, so a 48000-sample cycle moves about 1.365 points per
        // sample.
        EXPECT_FLOAT_EQ (lfo.getPhaseStep(), 65536.0f / c.expectedCycle);
    }
}

TEST (BasicLfo, PhaseWrapDropsTheExcess)
{
    // Under one sample: the phase wraps at every sample.
    ProbeLfo fast (fullTables());
    // 48000 * 1e-5 is 0.48 samples, raised to 1. The step is then 65536, a full table, and lands
    // exactly on the wrap.
    prepare (fast, 48000.0f, 1e-5f, waveSine);

    for (int i = 0; i < 10; ++i)
    {
        fast.getNextSample();
        EXPECT_EQ (fast.getPhase(), 0.0f) << "sample " << i;
    }

    // A cycle of 2.5 samples restarts from 0 at each wrap, so a new held value comes every
    // third sample rather than alternately after two and three.
    ProbeLfo lfo (fullTables());
    // The step is 65536 / 2.5 = 26214.4, so the phase goes 26214.4, 52428.8, then 78643.2, which
    // wraps to 0 on the third sample. Carrying the excess 13107.2 over would make the next wrap
    // come after two.
    prepare (lfo, 2.5f, 1.0f, waveSampleHold);
    const auto out = run (lfo, 12);
    const auto* pink = fullTables().getPinkNoiseTable();

    for (int i = 0; i < 12; ++i)
    {
        // The first wrap is at index 2 and takes entry 0, the next at index 5 takes entry 1.
        // Before that nothing is held and the output is 0.
        const auto expected = i < 2 ? 0.0f : pink[(i - 2) / 3];
        EXPECT_NEAR (out[static_cast<size_t> (i)], expected, 1e-6f) << "sample " << i;
    }
}

TEST (BasicLfo, DelayIsStoredAtLeastPointOneButAppliedAsGiven)
{
    ProbeLfo lfo (fullTables());
    lfo.setSampleRate (48000.0f);

    lfo.setDelay (0.05f);
    // 0.05 s * 48000 = 2400 samples: the fade uses the value as passed, while only the stored copy
    // is raised to 0.1.
    EXPECT_FLOAT_EQ (lfo.getFadeLength(), 2400.0f);
    EXPECT_FLOAT_EQ (lfo.getStoredDelay(), 0.1f);

    lfo.setRate (1.0f); // re-applies the stored delay
    EXPECT_FLOAT_EQ (lfo.getFadeLength(), 4800.0f);

    lfo.setDelay (0.5f);
    lfo.setSync (true); // now in beats at 120 bpm
    // Half a beat at 120 bpm is 0.25 s, or 12000 samples. The tempo was not set here, so this also
    // pins its default.
    EXPECT_FLOAT_EQ (lfo.getFadeLength(), 12000.0f);

    lfo.setTempo (60.0f);
    EXPECT_FLOAT_EQ (lfo.getFadeLength(), 24000.0f);
}

TEST (BasicLfo, FadeInFollowsACubicCurve)
{
    ProbeLfo lfo (fullTables());
    // The half cycle is 240000 samples, far beyond the last point checked, so the square stays at
    // +1 and the output is the fade gain itself.
    prepare (lfo, 48000.0f, 10.0f, waveSquare); // +1 for the first five seconds
    lfo.setDelay (0.5f);                        // 24000 samples
    lfo.resetFade();

    struct Point
    {
        int sample;
        float gain;
    };

    // The gain is the cube of the elapsed share of the fade: 6000 / 24000 = 0.25 gives 0.015625,
    // and 0.75 gives 0.421875. Past the end it stays at 1.
    const Point points[] = { { 1, 0.0f }, { 6000, 0.015625f }, { 12000, 0.125f }, { 18000, 0.421875f }, { 24000, 1.0f }, { 40000, 1.0f } };

    // Carries over between points, so sample counts are totals since the fade began and the points
    // must be listed in rising order.
    int done = 0;

    for (const auto& p : points)
    {
        float value = 0.0f;

        for (; done < p.sample; ++done)
            value = lfo.getNextSample();

        EXPECT_NEAR (value, p.gain, 1e-3f * p.gain + 1e-6f) << "after " << p.sample << " samples";
    }

    // A note start restarts the fade but not the phase.
    const auto phase = lfo.getPhase();
    lfo.resetFade();
    EXPECT_NEAR (lfo.getNextSample(), 0.0f, 1e-6f);
    EXPECT_GT (lfo.getPhase(), phase);
}

TEST (BasicLfo, ResetsRestartPhaseFadeOrBoth)
{
    struct Case
    {
        const char* name;
        std::function<void (Basic_LFO&)> apply;
        bool phaseRestarts;
        bool fadeRestarts;
    };

    const Case cases[] = {
        { "reset", [] (Basic_LFO& l) { l.reset(); }, true, true },
        { "resetPhase", [] (Basic_LFO& l) { l.resetPhase(); }, true, false },
        { "resetFade", [] (Basic_LFO& l) { l.resetFade(); }, false, true },
    };

    for (const auto& c : cases)
    {
        ProbeLfo lfo (fullTables());
        prepare (lfo, 48000.0f, 1.0f, waveSine);
        lfo.setDelay (1.0f);
        // Cycle and fade are both 48000 samples long, so after 5000 both positions are above zero
        // and neither has wrapped or finished. A zero afterwards can then only come from the
        // reset.
        run (lfo, 5000);

        c.apply (lfo);
        EXPECT_EQ (lfo.getPhase() == 0.0f, c.phaseRestarts) << c.name;
        EXPECT_EQ (lfo.getFadePhase() == 0.0f, c.fadeRestarts) << c.name;
    }
}

TEST (BasicLfo, OutputIsSmoothedByOneEighth)
{
    ProbeLfo lfo (fullTables());
    prepare (lfo, 48000.0f, 10.0f, waveSquare);
    lfo.setSmoothing (0.125f); // the default, back after prepare

    int done = 0;

    // Starting from 0 towards 1, the remaining distance shrinks by 0.875 per sample. After two
    // samples the output is 1 - 0.765625 = 0.234375.
    for (const int k : { 1, 2, 8, 50 })
    {
        float value = 0.0f;

        for (; done < k; ++done)
            value = lfo.getNextSample();

        EXPECT_NEAR (value, 1.0f - std::pow (0.875f, static_cast<float> (k)), 1e-5f) << "after " << k << " samples";
    }

    // The default coefficient, without the probe's help: the first step is an eighth.
    Basic_LFO plain (const_cast<Wavetables&> (fullTables()));
    plain.setSampleRate (48000.0f);
    plain.setRate (10.0f);
    plain.setDelay (0.0f);
    plain.setWaveform (waveSquare);
    EXPECT_FLOAT_EQ (plain.getNextSample(), 0.125f);
}

TEST (BasicLfo, SineAndSquareReadTheirTables)
{
    // One table point per sample.
    ProbeLfo sine (fullTables());
    ProbeLfo square (fullTables());
    prepare (sine, 65536.0f, 1.0f, waveSine);
    prepare (square, 65536.0f, 1.0f, waveSquare);

    // The phase advances before the table is read, so the first call returns point 1 and the loop
    // counts from there. It ends at 65535, just before the wrap.
    for (int i = 1; i < 65536; ++i)
    {
        const auto s = sine.getNextSample();
        const auto q = square.getNextSample();

        // Both LFOs must step on every pass, but comparing every 4096th point is enough. Point
        // 32768 is among them and already belongs to the negative half of the square.
        if (i % 4096 == 0)
        {
            EXPECT_NEAR (s, std::sin (6.283185307179586 * i / 65536.0), 1e-6) << i;
            EXPECT_EQ (q, i < 32768 ? 1.0f : -1.0f) << i;
        }
    }
}

TEST (BasicLfo, SampleAndHoldStepsThroughPinkNoiseOncePerCycle)
{
    const auto* pink = fullTables().getPinkNoiseTable();

    ProbeLfo lfo (fullTables());
    prepare (lfo, 4.0f, 1.0f, waveSampleHold); // a four-sample cycle

    const auto out = run (lfo, 13);

    // With a step of 16384 the fourth sample, index 3, is the first to wrap and pick up a noise
    // value.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (out[static_cast<size_t> (i)], 0.0f) << "nothing held before the first wrap, sample " << i;

    for (int i = 3; i < 13; ++i)
        EXPECT_EQ (out[static_cast<size_t> (i)], pink[(i - 3) / 4]) << "sample " << i;

    // One-sample cycles: every entry in order, then back to entry 0.
    ProbeLfo fast (fullTables());
    prepare (fast, 48000.0f, 1e-6f, waveSampleHold);
    // One sample more than the table has entries, so the last one shows the read position going
    // back to the start.
    const auto all = run (fast, 65537);

    // ASSERT rather than EXPECT: it ends the test at the first mismatch instead of reporting up to
    // 65536 of them.
    for (int i = 0; i < 65536; ++i)
        ASSERT_NEAR (all[static_cast<size_t> (i)], pink[i], 1e-6f) << i;

    EXPECT_NEAR (all.back(), pink[0], 1e-6f);
}

TEST (BasicLfo, OtherWaveformsDecayToSilence)
{
    for (const int waveform : { 3, 7, -1 })
    {
        Basic_LFO lfo (const_cast<Wavetables&> (fullTables()));
        lfo.setSampleRate (48000.0f);
        lfo.setRate (10.0f);
        lfo.setDelay (0.0f);
        lfo.setWaveform (waveSquare);
        // Built without the probe, so the default smoothing stays on. After 200 samples the
        // remaining gap is 0.875^200, about 2.5e-12, and the decay below starts from practically
        // 1.
        auto previous = run (lfo, 200).back();
        ASSERT_NEAR (previous, 1.0f, 1e-6f);

        lfo.setWaveform (waveform);

        for (int i = 0; i < 200; ++i)
        {
            const auto v = lfo.getNextSample();
            // The target is now 0, so the output loses an eighth per sample instead of jumping to
            // silence with a click.
            ASSERT_NEAR (v, previous * 0.875f, 1e-6f) << "waveform " << waveform << ", sample " << i;
            previous = v;
        }

        EXPECT_LT (previous, 1e-9f) << "waveform " << waveform;
    }
}

TEST (BasicLfo, MissingTablesAreNeverRead)
{
    const NoSquareTables noSquare;
    const Wavetables empty; // no builder ran: every table is null

    struct Case
    {
        const char* name;
        const Wavetables* tables;
        int waveform;
        bool matchesFullSet; // else silent
    };

    // Sine and square can be computed without a table and must then match the table version within
    // 1e-6. The noise has no such substitute, so sample-and-hold gives exact zeros.
    const Case cases[] = {
        { "square without a square table", &noSquare, waveSquare, true },
        { "sine from a set without a square", &noSquare, waveSine, true },
        { "square from an empty set", &empty, waveSquare, true },
        { "sine from an empty set", &empty, waveSine, true },
        { "sample-and-hold from an empty set", &empty, waveSampleHold, false },
    };

    for (const auto& c : cases)
    {
        // An uneven cycle so the phase visits fractional table positions.
        Basic_LFO reference (const_cast<Wavetables&> (fullTables()));
        Basic_LFO lfo (const_cast<Wavetables&> (*c.tables));

        for (auto* l : { &reference, &lfo })
        {
            l->setSampleRate (48000.0f);
            // 0.0123 s is 590.4 samples, a step of about 111.003 points, so 3000 samples cover
            // roughly five cycles at changing fractions. The delay comes after the rate, because
            // the rate setter would bring back the stored 0.1 s in place of the 48-sample fade.
            l->setRate (0.0123f);
            l->setDelay (0.001f);
            l->setWaveform (c.waveform);
        }

        const auto expected = run (reference, 3000);
        const auto actual = run (lfo, 3000);

        for (size_t i = 0; i < actual.size(); ++i)
        {
            if (c.matchesFullSet)
                ASSERT_NEAR (actual[i], expected[i], 1e-6f) << c.name << ", sample " << i;
            else
                ASSERT_EQ (actual[i], 0.0f) << c.name << ", sample " << i;
        }
    }
}

TEST (BasicLfo, TablesBuiltAfterTheLfoAreStillRead)
{
    Wavetables late;
    // The LFO is built while the tables are still null, so it has to look them up through the set
    // later and not copy the pointers here. The set is declared first and therefore outlives it.
    ProbeLfo lfo (late);
    late.createTables();

    prepare (lfo, 4.0f, 1.0f, waveSampleHold);
    EXPECT_EQ (run (lfo, 4).back(), late.getPinkNoiseTable()[0]);
}

TEST (BasicLfo, AudioThreadOperationsDoNotAllocate)
{
    ProbeLfo lfo (fullTables());
    float sink = 0.0f;

    // Starts after the tables and the LFO exist, since building them may allocate. Samples are
    // summed directly below because the run helper fills a vector, which would be counted.
    korvane::test::AllocationCounter counter;

    lfo.setSampleRate (48000.0f);
    lfo.setRate (0.01f);
    lfo.setDelay (0.2f);

    for (const int waveform : { 0, 1, 2, 5 })
    {
        lfo.setWaveform (waveform);
        lfo.setSync (waveform % 2 == 0);
        lfo.setTempo (100.0f + static_cast<float> (waveform));
        lfo.resetFade();
        lfo.resetPhase();

        for (int i = 0; i < 5000; ++i)
            sink += lfo.getNextSample();

        lfo.reset();
    }

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sink));
}
