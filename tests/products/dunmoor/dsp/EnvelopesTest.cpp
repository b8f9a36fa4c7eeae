/*
 * Checks the exponential Envelope1 and the linear Envelope2 against closed-form timings by running
 * them one sample at a time and counting how long each state lasts. Most tests configure an
 * envelope with setUp(), start it with noteOn() or by writing state and level directly, and then
 * let samplesIn() step it to the next state. Times come from a 0..1 setting x through a
 * sixth-power law with a minimum, so a segment's expected length is its time multiplied by the
 * sample rate. Tests of level alone rely on the velocity gain being out of the way, which is why
 * setUp() sets its amount to 0.
 */
#include "dunmoor/dsp/Envelope1.h"
#include "dunmoor/dsp/Envelope2.h"

#include <gtest/gtest.h>

#include <cmath>

using Dunmoor::DSP::Envelope1;
using Dunmoor::DSP::Envelope2;

namespace
{

constexpr float fs = 48000.0f;
const float decayRatio = std::exp (-4.5f);

/** Both envelope classes set up alike: full velocity gain (amount 0), the given values. */
template <typename Envelope>
void setUp (Envelope& e, float attack, float decay, float sustain, float release)
{
    // A rate change idles the envelope and zeroes its level, so a test that writes state or level
    // itself has to do so after setUp().
    e.setSampleRate (fs);
    e.setAttack (attack);
    e.setDecay (decay);
    e.setSustain (sustain);
    e.setRelease (release);
    e.setVelocityAmount (0.0f);
}

/** Segment lengths in samples may drift from the exact time by rounding: the level is a float
    stepped once per sample, which over seconds-long segments adds up to a fraction of a
    percent. Short segments land within a sample. */
double lengthTolerance (double expectedSamples) { return std::max (1.5, 0.01 * expectedSamples); }

/** Samples until the envelope leaves `state` (at most limit). */
template <typename Envelope>
int samplesIn (Envelope& e, int state, int limit)
{
    // The sample that causes the change is counted too, and on return the level is the one that
    // sample left. A return value equal to limit may mean the state never ended, so callers also
    // check the state they expect next.
    int n = 0;

    while (e.state == state && n < limit)
    {
        e.getNextSample();
        ++n;
    }

    return n;
}

} // namespace

TEST (Envelopes, SegmentTimesFollowTheSixthPowerLaws)
{
    // Decay and release share one law, hence one expected value. At x = 0.5 the sixth power is
    // 1/64, so 6 s becomes 0.09375 s; at x = 0 the power is 0 and the minimum applies.
    struct Case { bool exponential; float x; double attack; double decayRelease; };
    const Case cases[] = {
        { true, 0.0f, 0.005, 0.005 },
        { true, 1.0f, 6.0, 9.1 },
        { true, 0.5f, 6.0 / 64.0, 9.1 / 64.0 },   // 94 ms attack, 142 ms decay
        { false, 0.0f, 0.015, 0.015 },
        { false, 1.0f, 6.5, 12.5 },
        { false, 0.5f, 6.5 / 64.0, 12.5 / 64.0 },
    };

    for (const auto& c : cases)
    {
        const double attack = c.attack;
        Envelope1 e1;
        Envelope2 e2;
        const double gotAttack = c.exponential ? e1.attackTime (c.x) : e2.attackTime (c.x);
        const double gotDecay = c.exponential ? e1.decayTime (c.x) : e2.decayTime (c.x);
        const double gotRelease = c.exponential ? e1.releaseTime (c.x) : e2.releaseTime (c.x);
        // The tolerance is relative, one part in a million, so the 5 ms and the 12.5 s cases are
        // held to the same float precision.
        EXPECT_NEAR (gotAttack, attack, 1.0e-6 * attack) << (c.exponential ? "env 1" : "env 2") << " x " << c.x;
        EXPECT_NEAR (gotDecay, c.decayRelease, 1.0e-6 * c.decayRelease);
        EXPECT_NEAR (gotRelease, c.decayRelease, 1.0e-6 * c.decayRelease);
    }
}

TEST (Envelopes, AttackFromZeroReachesOneAfterItsTimeThenDecays)
{
    struct Case { bool exponential; float x; double seconds; };
    const Case cases[] = {
        { true, 0.0f, 0.005 }, { true, 0.7f, 6.0 * std::pow (0.7, 6) }, { true, 1.0f, 6.0 },
        { false, 0.0f, 0.015 }, { false, 0.7f, 6.5 * std::pow (0.7, 6) }, { false, 1.0f, 6.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.exponential ? "env 1" : "env 2") << ", x " << c.x);
        // For x = 0.7 in envelope 1, 0.7^6 is 0.1176, giving 0.706 s or 33883 samples with a
        // tolerance of about 339. For x = 0 it is 240 samples with a tolerance of 2.4.
        const int expected = static_cast<int> (std::lround (c.seconds * fs));
        int samples = 0;
        float peak = 0.0f;

        if (c.exponential)
        {
            Envelope1 e;
            setUp (e, c.x, 0.3f, 0.5f, 0.3f);
            e.noteOn();
            // Twice the expected length bounds the loop, so an attack that never ends fails the
            // state check below instead of hanging.
            samples = samplesIn (e, Envelope1::attackState, expected * 2);
            // Taken right after the change to decay, before any decay step, so the attack must
            // finish on exactly 1 with no overshoot.
            peak = e.level;
            EXPECT_EQ (e.state, Envelope1::decayState);
        }
        else
        {
            Envelope2 e;
            setUp (e, c.x, 0.3f, 0.5f, 0.3f);
            e.noteOn();
            samples = samplesIn (e, Envelope2::attackState, expected * 2);
            peak = e.level;
            EXPECT_EQ (e.state, Envelope2::decayState);
        }

        EXPECT_NEAR (samples, expected, lengthTolerance (expected));
        EXPECT_EQ (peak, 1.0f);
    }
}

TEST (Envelopes, ExponentialReleaseFromAnyLevelLastsAsPredicted)
{
    // The release aims at -e^-4.5 and is cut at 0: from level L it takes
    // T ln (r / (L + r)) / ln (r / (1 + r)).
    struct Case { float release; float level; };
    const Case cases[] = { { 1.0f, 1.0f }, { 0.6f, 1.0f }, { 0.6f, 0.5f }, { 0.3f, 0.1f }, { 0.0f, 1.0f } };

    for (const auto& c : cases)
    {
        Envelope1 e;
        // The release starts from the sustain level, so sustain is set to the wanted start. Attack
        // and decay at 0 last at most 240 samples each, well inside the limits of 1000.
        setUp (e, 0.0f, 0.0f, c.level, c.release);
        e.noteOn();
        samplesIn (e, Envelope1::attackState, 1000);
        samplesIn (e, Envelope1::decayState, 1000);
        ASSERT_EQ (e.state, Envelope1::sustainState);
        ASSERT_EQ (e.level, c.level);

        e.noteOff();
        const double T = e.releaseTime (c.release);
        const double r = decayRatio;
        // The distance to the target, level + r, shrinks by a constant factor per sample, which
        // makes the time a ratio of logarithms. Release 0.6 from level 0.5: T is 0.4246 s or 20379
        // samples, the ratio is 3.829 / 4.511 = 0.849, so about 17297 samples. Half the level
        // still takes 85 % of the full time.
        const double expected = T * fs * std::log (r / (c.level + r)) / std::log (r / (1.0 + r));
        const int samples = samplesIn (e, Envelope1::releaseState, static_cast<int> (expected) * 2 + 10);

        EXPECT_NEAR (samples, expected, lengthTolerance (expected)) << "release " << c.release << ", from " << c.level;
        EXPECT_EQ (e.state, Envelope1::idleState);
        EXPECT_EQ (e.level, 0.0f);
    }
}

TEST (Envelopes, LinearSegmentsSpanTheirRangeInTheirTime)
{
    Envelope2 e;
    setUp (e, 0.0f, 0.5f, 0.25f, 0.5f);
    e.noteOn();
    samplesIn (e, Envelope2::attackState, 10000);

    // Decay and release cover the whole 0..1 range in their time, so partial spans are shorter.
    const double segment = 12.5 / 64.0 * fs;
    EXPECT_NEAR (samplesIn (e, Envelope2::decayState, 100000), 0.75 * segment, 1.0);
    EXPECT_EQ (e.level, 0.25f);

    e.getNextSample();
    e.noteOff();
    EXPECT_NEAR (samplesIn (e, Envelope2::releaseState, 100000), 0.25 * segment, 1.0);
    EXPECT_EQ (e.level, 0.0f);
}

TEST (Envelopes, ZeroSustainDecaysToZeroAndHoldsTheNote)
{
    Envelope1 e;
    setUp (e, 0.0f, 0.2f, 0.0f, 0.2f);
    e.noteOn();

    // One second far outlasts the few milliseconds of attack and decay. Reaching level 0 must not
    // end the note: the envelope waits in sustain, not idle, until noteOff().
    for (int i = 0; i < static_cast<int> (fs); ++i)
        e.getNextSample();

    EXPECT_EQ (e.state, Envelope1::sustainState);
    EXPECT_EQ (e.level, 0.0f);
}

TEST (Envelopes, NoteOnDuringReleaseRestartsFromTheCurrentLevel)
{
    Envelope1 e1;
    Envelope2 e2;
    setUp (e1, 0.5f, 0.0f, 1.0f, 0.8f);
    setUp (e2, 0.5f, 0.0f, 1.0f, 0.8f);

    // Starts both attacks without noteOn(). Writing Envelope1's constant into Envelope2 relies on
    // the two classes numbering their states alike, as the fade test also does.
    for (auto* state : { &e1.state, &e2.state })
        *state = Envelope1::attackState;

    // Enough for either attack, 4500 or 4875 samples, plus the minimum decay, so both sit at
    // sustain level 1 with the velocity gain settled. That lets the outputs below be compared
    // directly with levels.
    for (int i = 0; i < 20000; ++i)
    {
        e1.getNextSample();
        e2.getNextSample();
    }

    e1.noteOff();
    e2.noteOff();

    // Release 0.8 lasts over two seconds, so 2000 samples only bring the levels down to about 0.92
    // and 0.99.
    for (int i = 0; i < 2000; ++i)
    {
        e1.getNextSample();
        e2.getNextSample();
    }

    const float level1 = e1.level, level2 = e2.level;
    ASSERT_GT (level1, 0.2f);
    ASSERT_GT (level2, 0.2f);

    e1.noteOn();
    e2.noteOn();
    // Rising above the old level rules out a restart from 0, and the bound of 0.01 below rules out
    // a jump to the top.
    EXPECT_GT (e1.getNextSample(), level1);
    EXPECT_GT (e2.getNextSample(), level2);
    EXPECT_LT (e1.level, level1 + 0.01f);
    EXPECT_LT (e2.level, level2 + 0.01f);
}

TEST (Envelopes, LoweringSustainDuringDecayStopsAtTheNewLevel)
{
    Envelope1 e;
    setUp (e, 0.0f, 0.6f, 0.8f, 0.2f);
    e.noteOn();
    samplesIn (e, Envelope1::attackState, 1000);
    // A single decay sample leaves the level near 1, above both the old sustain of 0.8 and the new
    // one of 0.3.
    e.getNextSample();
    ASSERT_EQ (e.state, Envelope1::decayState);

    e.setSustain (0.3f);
    samplesIn (e, Envelope1::decayState, 1000000);
    EXPECT_EQ (e.state, Envelope1::sustainState);
    EXPECT_EQ (e.level, 0.3f);
}

TEST (Envelopes, FadeDropsToZeroWithinHalfAMillisecondThenResets)
{
    struct Case { float startLevel; int samples; };
    // The fade falls by 1/24 per sample whatever the start, so half the level takes half the
    // samples. From 0 one sample is still needed to leave the state.
    const Case cases[] = { { 1.0f, 24 }, { 0.5f, 12 }, { 0.0f, 1 } };   // 0.5 ms = 24 samples at 48 kHz

    for (const auto& c : cases)
    {
        Envelope1 e1;
        Envelope2 e2;
        // The long 0.9 settings make the reset visible, since the times checked below are the
        // minimum ones.
        setUp (e1, 0.9f, 0.9f, 1.0f, 0.9f);
        setUp (e2, 0.9f, 0.9f, 1.0f, 0.9f);
        e1.level = e2.level = c.startLevel;
        e1.state = e2.state = Envelope1::fadeState;

        EXPECT_NEAR (samplesIn (e1, Envelope1::fadeState, 100), c.samples, 1) << "from " << c.startLevel;
        EXPECT_NEAR (samplesIn (e2, Envelope2::fadeState, 100), c.samples, 1) << "from " << c.startLevel;

        // Reset: idle with the minimum times; the sustain is kept.
        EXPECT_EQ (e1.state, Envelope1::idleState);
        EXPECT_FLOAT_EQ (e1.attackTime (e1.getAttack()), 0.005f);
        EXPECT_FLOAT_EQ (e1.releaseTime (e1.getRelease()), 0.005f);
        EXPECT_FLOAT_EQ (e2.decayTime (e2.getDecay()), 0.015f);
        EXPECT_EQ (e1.getSustain(), 1.0f);
        EXPECT_EQ (e2.getSustain(), 1.0f);
    }
}

TEST (Envelopes, NoteOffWhileIdleStaysIdleAndFadeCanBeReleased)
{
    Envelope1 e;
    setUp (e, 0.5f, 0.5f, 0.5f, 0.5f);
    e.noteOff();
    EXPECT_EQ (e.state, Envelope1::idleState);

    e.level = 0.5f;
    e.state = Envelope1::fadeState;
    e.noteOff();
    EXPECT_EQ (e.state, Envelope1::releaseState);
}

TEST (Envelopes, VelocityGainFollowsVelocityToTheTwoThirdsAndRampsOverFiveMs)
{
    struct Case { float amount; float velocity; double expected; };
    const double v23 = std::pow (0.5, 2.0 / 3.0);
    const Case cases[] = {
        { 1.0f, 0.5f, v23 },                  // about 0.63
        { 0.5f, 0.5f, 0.5 + 0.5 * v23 },
        { 0.0f, 0.1f, 1.0 },
        { 1.0f, 1.0f, 1.0 },
        { 1.0f, 0.0f, 0.0 },
    };

    EXPECT_NEAR (v23, 0.63, 0.005);

    for (const auto& c : cases)
    {
        Envelope1 e;
        setUp (e, 0.0f, 0.0f, 1.0f, 0.0f);
        e.setVelocityAmount (c.amount);
        // The term is velocity squared, so velocity^(2/3) is its cube root: 0.25^(1/3) = 0.63.
        // With amount 0.5 the gain lies halfway between 1 and that, 0.815.
        e.setVelocityTerm (c.velocity * c.velocity);
        EXPECT_NEAR (e.getVelocityGain().getTargetValue(), c.expected, 1.0e-5) << c.amount << ", " << c.velocity;
    }

    // A change ramps linearly over floor (fs * 5 ms) samples from the previous gain.
    Envelope2 e;
    setUp (e, 0.0f, 0.0f, 1.0f, 0.0f);
    // With the level held at 1 the output is the velocity gain itself.
    e.level = 1.0f;
    e.state = Envelope2::sustainState;

    for (int i = 0; i < 1000; ++i)   // the gain starts at 0 and ramps to its first target
        e.getNextSample();

    ASSERT_EQ (e.getNextSample(), 1.0f);
    // No sample is taken between the two setters, so the output sees one ramp from 1 to the final
    // target.
    e.setVelocityAmount (1.0f);
    e.setVelocityTerm (0.25f);   // velocity 0.5: target 0.63 from 1

    const int ramp = static_cast<int> (std::floor (fs * 0.005));
    // The ramp is 240 samples, so each step is -0.370 / 240, about -0.00154.
    const double step = (v23 - 1.0) / ramp;

    for (int i = 1; i <= ramp; ++i)
    {
        const float out = e.getNextSample();

        if (i == ramp)
            EXPECT_FLOAT_EQ (out, static_cast<float> (v23));
        else
            ASSERT_NEAR (out, 1.0 + i * step, 1.0e-5) << "sample " << i;
    }

    EXPECT_FLOAT_EQ (e.getNextSample(), static_cast<float> (v23));
}

TEST (Envelopes, SampleRateChangeIdlesAndRetimesTheSegments)
{
    // An envelope set up at one rate and moved to another behaves as one set up at the new rate.
    for (const float rate : { 22050.0f, 96000.0f })
    {
        Envelope1 moved1, fresh1;
        Envelope2 moved2, fresh2;
        setUp (moved1, 0.6f, 0.7f, 0.4f, 0.5f);
        setUp (moved2, 0.6f, 0.7f, 0.4f, 0.5f);
        moved1.setVelocityAmount (1.0f);
        moved1.setVelocityTerm (0.25f);
        moved1.noteOn();
        moved2.noteOn();

        // Stops at 100 samples, in the middle of both the attack and the 240-sample gain ramp, so
        // the rate change has a level to clear and a ramp to cut short.
        for (int i = 0; i < 100; ++i)
        {
            moved1.getNextSample();
            moved2.getNextSample();
        }

        moved1.setSampleRate (rate);
        moved2.setSampleRate (rate);
        EXPECT_EQ (moved1.state, Envelope1::idleState);
        EXPECT_EQ (moved1.level, 0.0f);
        EXPECT_FALSE (moved1.getVelocityGain().isRamping());
        EXPECT_EQ (moved1.getVelocityGain().getCurrentValue(), moved1.getVelocityGain().getTargetValue());

        // Configured by hand because setUp() would first apply the 48 kHz rate.
        fresh1.setSampleRate (rate);
        fresh1.setAttack (0.6f); fresh1.setDecay (0.7f); fresh1.setSustain (0.4f); fresh1.setRelease (0.5f);
        fresh2.setSampleRate (rate);
        fresh2.setAttack (0.6f); fresh2.setDecay (0.7f); fresh2.setSustain (0.4f); fresh2.setRelease (0.5f);

        // Compared exactly: the same settings at the same rate must give the same bits, with no
        // residue of the earlier rate.
        EXPECT_EQ (moved1.getAttackCoef(), fresh1.getAttackCoef()) << rate;
        EXPECT_EQ (moved1.getDecayCoef(), fresh1.getDecayCoef());
        EXPECT_EQ (moved1.getReleaseCoef(), fresh1.getReleaseCoef());
        EXPECT_EQ (moved2.getAttackStep(), fresh2.getAttackStep());
        EXPECT_EQ (moved2.getReleaseStep(), fresh2.getReleaseStep());

        moved1.noteOn();
        const double attackSamples = 6.0 * std::pow (0.6, 6) * rate;
        EXPECT_NEAR (samplesIn (moved1, Envelope1::attackState, 1000000), attackSamples, lengthTolerance (attackSamples));
    }
}

TEST (Envelopes, VariationScalesMultiplyTimesAndSustain)
{
    Envelope1 e;
    setUp (e, 1.0f, 1.0f, 0.5f, 1.0f);
    e.attackScale = 0.5f;
    e.decayScale = 1.1f;
    e.sustainScale = 0.9f;
    e.releaseScale = 1.2f;
    // Each setter is called again with its stored value after the scales are written, so that what
    // it derives takes the new scale in.
    e.setAttack (e.getAttack());
    e.setDecay (e.getDecay());
    e.setSustain (e.getSustain());
    e.setRelease (e.getRelease());

    EXPECT_FLOAT_EQ (e.attackTime (1.0f), 3.0f);
    EXPECT_FLOAT_EQ (e.decayTime (1.0f), 9.1f * 1.1f);
    EXPECT_FLOAT_EQ (e.releaseTime (1.0f), 9.1f * 1.2f);
    // 0.5 * 0.9. The attack below is 6 s * 0.5 = 3 s, or 144000 samples.
    EXPECT_FLOAT_EQ (e.getSustainLevel(), 0.45f);

    e.noteOn();
    EXPECT_NEAR (samplesIn (e, Envelope1::attackState, 1000000), 3.0 * fs, lengthTolerance (3.0 * fs));
}
