/*
 * Checks the glide of a smoothed parameter against its closed formula, 1.01 (1 - c^n), which heads
 * for 1.01 so that it crosses 1 after a finite number of samples. Most tests take a 25 ms smoother
 * from one helper, set a target, advance it by sample counts and compare value and remaining
 * length with numbers computed in double precision. Other tests break into a running glide with a
 * new target, a snap or a new sample rate, where the value must not jump unless the snap asks for
 * it. The last test drives the underlying ramp directly, by setting its fields and then restarting
 * it.
 */
#include "dunmoor/dsp/ParameterSmoother.h"

#include <gtest/gtest.h>

#include <cmath>

using Dunmoor::DSP::ExponentialRamp;
using Dunmoor::DSP::ParameterSmoother;

namespace
{

ParameterSmoother makeFilterGlide (float sampleRate)
{
    ParameterSmoother smoother;
    smoother.setSampleRate (sampleRate);
    smoother.setTime (0.025f);
    return smoother;
}

/** ceil (ln (eps / (1 + eps)) / ln (c)), c = 0.01^(1 / (0.025 fs)): the glide length in samples. */
int expectedGlideSamples (double sampleRate)
{
    const double eps = 0.01;
    const double c = std::pow (0.01, 1.0 / (0.025 * sampleRate));
    // At 48 kHz ln (0.01 / 1.01) is -4.61512 and ln (c) is -4.60517 / 1200, so the quotient is
    // 1202.6 and the glide takes 1203 samples: slightly longer than the nominal 1200, because the
    // curve has to reach 1, not 0.99 of its aim.
    return static_cast<int> (std::ceil (std::log (eps / (1.0 + eps)) / std::log (c)));
}

} // namespace

TEST (ParameterSmoother, StartsAtZeroWithNoGlide)
{
    ParameterSmoother smoother;
    EXPECT_EQ (smoother.getValue(), 0.0f);
    EXPECT_FALSE (smoother.isGliding());
    EXPECT_EQ (smoother.getRemaining(), 0);
}

TEST (ParameterSmoother, GlideArrivesExactlyAfterItsLengthWithoutOvershoot)
{
    struct Case { float sampleRate; float from; float to; };
    const Case cases[] = {
        { 48000.0f, 0.0f, 1.0f }, { 48000.0f, 0.8f, 0.2f }, { 44100.0f, 0.25f, 0.75f },
        { 96000.0f, 1.0f, 0.0f }, { 22050.0f, 0.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, " << c.from << " -> " << c.to);

        auto smoother = makeFilterGlide (c.sampleRate);
        smoother.reset (c.from);
        smoother.setTarget (c.to);

        // The helper works in double while the smoother takes float settings, yet the two lengths
        // must agree to the sample: the loop below relies on stopping one sample before arrival.
        const int length = expectedGlideSamples (c.sampleRate);
        EXPECT_EQ (smoother.getRemaining(), length);

        const float lo = std::min (c.from, c.to), hi = std::max (c.from, c.to);
        float previous = c.from;

        for (int n = 1; n < length; ++n)
        {
            smoother.advance (1);
            const float v = smoother.getValue();
            ASSERT_GE (v, lo) << "sample " << n;
            ASSERT_LE (v, hi) << "sample " << n;
            // Rising and falling glides must both be monotonic; equal neighbours are allowed,
            // since late steps can be smaller than a float resolves.
            ASSERT_TRUE (c.to > c.from ? v >= previous : v <= previous) << "sample " << n;
            previous = v;
        }

        // One sample early the value must still differ from the target: for 0 to 1 at 48 kHz the
        // curve stands at about 0.99998 after 1202 samples. The last step then lands on the target
        // exactly, not just near it.
        EXPECT_NE (smoother.getValue(), c.to);
        smoother.advance (1);
        EXPECT_EQ (smoother.getValue(), c.to);
        EXPECT_FALSE (smoother.isGliding());
    }

    EXPECT_EQ (expectedGlideSamples (48000.0), 1203);
}

TEST (ParameterSmoother, ProgressFollowsTheOvershootingExponential)
{
    const float fs = 48000.0f;
    auto smoother = makeFilterGlide (fs);
    smoother.setTarget (1.0f);   // from 0: the value is the progress itself

    const double c = std::pow (0.01, 1.0 / (0.025 * fs));
    int done = 0;

    for (const int n : { 1, 8, 100, 600, 1200 })
    {
        // The counts are totals, so the smoother moves by 1, 7, 92, 500 and 600 samples. Long
        // jumps must give the same curve as the formula; at 1200 samples c^n is 0.01 and the
        // progress 0.9999, still short of arrival.
        smoother.advance (n - done);
        done = n;
        const double expected = 1.01 * (1.0 - std::pow (c, n));
        EXPECT_NEAR (smoother.getValue(), expected, 2.0e-5) << n << " samples";
    }
}

TEST (ParameterSmoother, NewTargetMidGlideStartsFromTheCurrentValue)
{
    auto smoother = makeFilterGlide (48000.0f);
    smoother.setTarget (1.0f);
    smoother.advance (300);
    const float reached = smoother.getValue();
    // After 300 samples c^n is about 0.316, so the value is about 0.69. The bounds make sure that
    // the glide is really under way before it is turned round.
    ASSERT_GT (reached, 0.1f);
    ASSERT_LT (reached, 0.9f);

    smoother.setTarget (0.0f);
    EXPECT_FLOAT_EQ (smoother.getValue(), reached);
    EXPECT_FLOAT_EQ (smoother.getFrom(), reached);
    EXPECT_EQ (smoother.getRemaining(), 1203);   // a full glide again
}

TEST (ParameterSmoother, SnapEndsTheGlideOnItsTarget)
{
    auto smoother = makeFilterGlide (48000.0f);
    smoother.setTarget (0.7f);
    smoother.advance (10);
    smoother.snapToTarget();

    EXPECT_EQ (smoother.getValue(), 0.7f);
    EXPECT_EQ (smoother.getRemaining(), 0);
    EXPECT_FALSE (smoother.isGliding());
}

TEST (ParameterSmoother, RateChangeMidGlideKeepsTheValueAndRetimesTheRest)
{
    auto smoother = makeFilterGlide (48000.0f);
    smoother.setTarget (1.0f);
    smoother.advance (600);
    const float before = smoother.getValue();

    smoother.setSampleRate (96000.0f);
    EXPECT_NEAR (smoother.getValue(), before, 1.0e-6f);
    // Half way, 603 of the 1203 samples are left. At twice the rate the same stretch of time needs
    // about 1206, just over this bound.
    EXPECT_GT (smoother.getRemaining(), 1203);   // the rest now spans more samples

    smoother.advance (smoother.getRemaining());
    EXPECT_EQ (smoother.getValue(), 1.0f);
}

TEST (ParameterSmoother, ZeroTimeJumps)
{
    ParameterSmoother smoother;
    smoother.setTime (0.0f);
    smoother.setTarget (0.4f);
    EXPECT_EQ (smoother.getRemaining(), 0);
    smoother.advance (1);
    EXPECT_EQ (smoother.getValue(), 0.4f);
}

TEST (ExponentialRamp, StartWithinEpsilonCountsAsArrived)
{
    struct Case { float epsilon; float start; bool arrived; };
    const Case cases[] = {
        { 0.01f, 0.995f, true }, { 0.01f, 1.0f, true }, { 0.01f, 0.98f, false },
        { 0.1f, 0.94f, false },  // within epsilon but beyond 0.05
        { 0.1f, 0.96f, true },
    };

    for (const auto& c : cases)
    {
        ExponentialRamp ramp;
        ramp.epsilon = c.epsilon;
        ramp.target = 1.0f;
        ramp.coefficient = 0.99f;
        ramp.restart (c.start);
        ramp.computeRemaining();

        EXPECT_EQ (ramp.getRemaining() == 0, c.arrived) << "start " << c.start << ", epsilon " << c.epsilon;
        // For a start that counts as arrived this advances by 0 samples, and the value must still
        // be exactly the target: 0.995 may not linger as 0.995.
        ramp.advance (ramp.getRemaining());
        EXPECT_EQ (ramp.getValue(), 1.0f);
    }
}
