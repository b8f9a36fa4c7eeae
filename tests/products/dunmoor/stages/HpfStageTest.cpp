/*
 * Verifies the high-pass stage from its knobs down to the measured frequency response. Knob
 * changes take effect only after deliver(), so each case sets values, delivers them and then
 * either reads the two filters' getters or runs audio through the stage. Gains are measured by
 * feeding the stage one sample at a time through perSample, with filter state carried from call to
 * call. The remaining cases cover bypass, reset and use at the construction rate.
 */
#include "products/dunmoor/dsp/FilterMeasurement.h"
#include "FilterStagesRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using dunmoor_test::FilterStagesRig;
using dunmoor_test::gainDb;
using dunmoor_test::perSample;
using dunmoor_test::toDb;

namespace
{

constexpr float fs = 48000.0f;

/** The "HpfFrequency" value for a cutoff in Hz (inverse of 20 + 7480 x^4). */
float knobFor (double hz) { return static_cast<float> (std::pow ((hz - 20.0) / 7480.0, 0.25)); }

// The stage is switched on here because its filtering depends on HpfState. The value is only
// queued, so a test still has to call deliver() before processing.
struct HpfRig : FilterStagesRig
{
    HpfRig()
    {
        setSampleRate (fs);
        set ("HpfState", 1.0f);
    }
};

} // namespace

TEST (HpfStage, ParametersReachBothFilters)
{
    struct Case { float frequency; double cutoff; float resonance; double q; };
    // The third case works out as 20 + 7480 * 0.5^4 = 487.5 Hz, and Q runs linearly from 0.707 to
    // 10, giving about 3.03 at a quarter turn.
    const Case cases[] = {
        { 0.0f, 20.0, 0.0f, 0.707 },
        { 1.0f, 7500.0, 1.0f, 10.0 },
        { 0.5f, 487.5, 0.25f, 0.707 + 9.293 * 0.25 },
    };

    for (const auto& c : cases)
    {
        HpfRig rig;
        rig.set ("HpfFrequency", c.frequency);
        rig.set ("HpfResonance", c.resonance);
        rig.deliver();

        for (const auto* f : { &rig.highPass.getFilter1(), &rig.highPass.getFilter2() })
        {
            EXPECT_NEAR (f->getCutoff(), c.cutoff, 1.0e-6 * c.cutoff) << c.frequency;
            EXPECT_NEAR (f->getQ(), c.q, 1.0e-5) << c.resonance;
        }
    }
}

TEST (HpfStage, KeyTrackingFollowsTheNote)
{
    struct Case { float tracking; int note; float keyFactor; double effective; };
    // The factor is 2^((note - 36) / 12 + 1), so note 36 gives 2 and note 48 gives 4. Tracking
    // blends it with 1: at 0.5 and note 48 the cutoff is 1000 * (1 + 0.5 * 3) = 2500 Hz. With
    // tracking at 0 the factor stays 1 whatever the note.
    const Case cases[] = {
        { 1.0f, 60, 8.0f, 7500.0 },    // 8 kHz limited
        { 1.0f, 36, 2.0f, 2000.0 },
        { 0.5f, 48, 4.0f, 2500.0 },
        { 0.0f, 96, 1.0f, 1000.0 },
    };

    for (const auto& c : cases)
    {
        HpfRig rig;
        rig.set ("HpfFrequency", knobFor (1000.0));
        rig.set ("HpfKeyboardTracking", c.tracking);
        rig.deliver();
        // Comes after deliver() so that the note start sees the tracking amount of this case.
        rig.highPass.startNote (c.note, 1.0f);

        for (const auto* f : { &rig.highPass.getFilter1(), &rig.highPass.getFilter2() })
        {
            EXPECT_FLOAT_EQ (f->getKeyFactor(), c.keyFactor) << "note " << c.note;
            EXPECT_NEAR (f->getEffectiveCutoff(), c.effective, 0.01) << "note " << c.note << ", tracking " << c.tracking;
        }

        // A tracking change while the note holds re-derives the factor with the same note.
        rig.set ("HpfKeyboardTracking", 1.0f);
        rig.deliver();
        // The last case shows this best: note 96 had a factor of 1 with tracking off and must now
        // get 2^6 = 64 without a new note start, so the stage has to remember the note.
        EXPECT_FLOAT_EQ (rig.highPass.getFilter1().getKeyFactor(), std::pow (2.0f, (c.note - 36) / 12.0f + 1.0f));
    }
}

TEST (HpfStage, ModeSelectsTwelveOrTwentyFourDbPerOctave)
{
    for (const bool twoPasses : { false, true })
    {
        SCOPED_TRACE (twoPasses ? "24 dB" : "12 dB");
        HpfRig rig;
        rig.set ("HpfFrequency", knobFor (2000.0));
        rig.set ("HpfMode", twoPasses ? 1.0f : 0.0f);
        rig.deliver();
        EXPECT_EQ (rig.highPass.hasSecondPass(), twoPasses);

        auto run = perSample (rig, rig.highPass);
        const double passes = twoPasses ? 2.0 : 1.0;

        // At its cutoff one pass has a gain equal to Q, here 0.707 or about -3 dB, so two passes
        // in series give about -6 dB.
        EXPECT_NEAR (gainDb (run, fs, 2000.0), passes * toDb (0.707), 0.1);
        // Both frequencies lie three octaves or more below the cutoff, where the slope has become
        // straight. One octave apart they should differ by 12 dB per pass.
        EXPECT_NEAR (gainDb (run, fs, 250.0) - gainDb (run, fs, 125.0), passes * 12.0, 0.3);
        EXPECT_NEAR (gainDb (run, fs, 12000.0), 0.0, 0.2);
    }
}

TEST (HpfStage, StateOffPassesTheBlockUntouched)
{
    struct Case { float frequency; float resonance; float mode; float tracking; };
    // One case puts every control at its maximum and the other uses mild values, so bypass must
    // win over all of them.
    const Case cases[] = { { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.5f, 0.0f, 0.0f, 0.0f } };

    for (const auto& c : cases)
    {
        HpfRig rig;
        rig.set ("HpfState", 0.0f);
        rig.set ("HpfFrequency", c.frequency);
        rig.set ("HpfResonance", c.resonance);
        rig.set ("HpfMode", c.mode);
        rig.set ("HpfKeyboardTracking", c.tracking);
        rig.deliver();
        rig.highPass.startNote (100, 1.0f);
        EXPECT_FALSE (rig.highPass.isOn());

        std::minstd_rand random (5);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::vector<float> input (256);

        for (auto& s : input)
            s = noise (random);

        // The stage overwrites its block, so the input is kept separately for comparison.
        std::copy (input.begin(), input.end(), rig.audio.begin());
        rig.highPass.process (256);

        // Exact equality rules out even a gain of 1 with rounding or a filter set to a very low
        // cutoff.
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ (rig.audio[i], input[i]) << i;

        // Switched on again, it filters (the states were left alone while off).
        rig.set ("HpfState", 1.0f);
        rig.deliver();
        EXPECT_TRUE (rig.highPass.isOn());
        // The block still holds the original noise because the bypassed pass left it unchanged, so
        // a difference now comes from filtering.
        rig.highPass.process (256);
        EXPECT_NE (rig.audio[10], input[10]);
    }
}

TEST (HpfStage, ResetClearsBothFilters)
{
    HpfRig rig;
    // Two-pass mode is needed here, otherwise the second filter would have no state to clear.
    rig.set ("HpfMode", 1.0f);
    rig.deliver();
    std::fill (rig.audio.begin(), rig.audio.begin() + 64, 1.0f);
    rig.highPass.process (64);
    // Confirms that there is something to reset. Without it the test would also pass with filters
    // that had never run.
    ASSERT_NE (rig.highPass.getFilter2().getLowPass(), 0.0f);

    rig.highPass.resetFilters();
    std::fill (rig.audio.begin(), rig.audio.begin() + 64, 0.0f);
    rig.highPass.process (64);

    // Silent input gives exact zeros only if both filters have lost their state, since any
    // remainder would ring on into the output.
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ (rig.audio[i], 0.0f);
}

TEST (HpfStage, BuiltAtARateItFiltersWithoutFurtherSetUp)
{
    // The voice builds the stage at 44.1 kHz; it must filter correctly before any rate change.
    FilterStagesRig rig;
    rig.set ("HpfState", 1.0f);
    rig.set ("HpfFrequency", knobFor (1000.0));
    rig.deliver();

    auto run = perSample (rig, rig.highPass);
    EXPECT_NEAR (gainDb (run, 44100.0, 1000.0), toDb (0.707), 0.1);
}
