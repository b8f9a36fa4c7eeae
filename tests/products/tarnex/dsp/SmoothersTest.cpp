/*
 * Checks the smoothers: an exponential segment, the glide that exposes such a segment as its
 * progress, and a linear ramp. A segment aims past its target by a tolerance, so that it reaches
 * the target after a finite length that can be computed beforehand. Settings come first, then
 * setTarget(), then advance(). Two tests walk one object through a sequence of changing inputs and
 * compare each result with one computed afresh, which shows whether anything from an earlier
 * setting lingers.
 */
#include "tarnex/dsp/EnvelopeSegment.h"
#include "tarnex/dsp/Glide.h"
#include "tarnex/dsp/LinearRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using namespace Tarnex;

namespace
{

TEST (TarnexEnvelopeSegment, AimsBeyondItsTargetOrIsFlatWithinTheTolerance)
{
    struct Case
    {
        float start, tolerance, base, offset;
    };

    // The base lies beyond the target by the tolerance, on the side away from the start, and the
    // offset is start minus base. From 0.9 with tolerance 0.5 the base is 1.5 and the offset -0.6;
    // from 1.2 with tolerance 0.1 they are 0.9 and 0.3.
    const Case cases[] = {
        { 0.9f, 0.5f, 1.5f, -0.6f },
        { 0.97f, 0.5f, 1.0f, 0.0f },     // within 0.05 and within the tolerance
        { 0.995f, 0.01f, 1.0f, 0.0f },
        { 1.2f, 0.1f, 0.9f, 0.3f },
        { 0.96f, 0.01f, 1.01f, -0.05f }, // within 0.05 but beyond the tolerance
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        EnvelopeSegment segment;
        segment.target = 1.0f;
        segment.tolerance = c.tolerance;
        segment.setTarget (c.start);
        EXPECT_FLOAT_EQ (segment.base, c.base);
        EXPECT_NEAR (segment.offset, c.offset, 1e-6f);
        // The value is base plus offset, so a normal segment begins on its start. A flat one has
        // no offset and stands on the target at once.
        EXPECT_NEAR (segment.value(), c.offset == 0.0f ? 1.0f : c.start, 1e-6f);
    }
}

TEST (TarnexEnvelopeSegment, LengthIsTheFirstSampleThatReachesTheTarget)
{
    EnvelopeSegment segment;
    segment.target = 1.0f;
    segment.tolerance = 0.01f;
    segment.coefficient = 0.999f;
    // Starting at 0 gives base 1.01 and offset -1.01. The offset shrinks by the coefficient each
    // sample, and the target is reached once it is down to 0.01 in size, after about ln (101) /
    // 0.0010005, or some 4613 samples.
    segment.setTarget (0.0f);
    segment.computeLength();

    // Step it one sample at a time: the value reaches 1 exactly at `length`, not before.
    EnvelopeSegment stepped = segment;
    const int length = segment.length;
    ASSERT_GT (length, 1);

    for (int i = 1; i < length; ++i)
    {
        stepped.advance (1);
        ASSERT_LT (stepped.value(), 1.0f) << i;
    }

    // This step uses up the length, and the value must then be the target exactly rather than
    // whatever the rounded curve gives.
    stepped.advance (1);
    EXPECT_EQ (stepped.value(), 1.0f);
    EXPECT_EQ (stepped.length, 0);

    // One long step past the end lands exactly there too.
    segment.advance (length + 1000);
    EXPECT_EQ (segment.value(), 1.0f);
}

TEST (TarnexEnvelopeSegment, CoefficientOneHoldsForever)
{
    EnvelopeSegment segment;
    segment.coefficient = 1.0f;
    segment.target = 0.0f;
    segment.setTarget (0.7f);
    segment.computeLength();
    // The largest 32-bit integer stands for a segment without an end. A coefficient of 1 never
    // shrinks the offset, and advance() must leave this length as it is instead of counting it
    // down.
    EXPECT_EQ (segment.length, 2147483647);

    const float held = segment.value();
    segment.advance (1000000);
    EXPECT_EQ (segment.value(), held);
    EXPECT_EQ (segment.length, 2147483647);
}

TEST (TarnexEnvelopeSegment, RepeatedLengthsFollowEveryInput)
{
    // Applied in order to one segment: each row changes one input (or none) of the row before.
    struct Inputs
    {
        float offset, tolerance, coefficient;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN compares unequal even to itself, so each NaN row is followed by ordinary inputs, which
    // must get their own length again. The hold and the flat row are left in the same way.
    const Inputs steps[] = {
        { -1.01f, 0.01f, 0.999f },
        { -1.01f, 0.01f, 0.999f },  // unchanged
        { -0.5f, 0.01f, 0.999f },   // offset
        { -0.5f, 0.001f, 0.999f },  // tolerance
        { -0.5f, 0.001f, 0.99f },   // coefficient
        { -0.5f, 0.001f, 1.0f },    // a hold
        { -0.5f, 0.001f, 0.99f },   // back from it
        { 0.0f, 0.001f, 0.99f },    // flat
        { -0.5f, 0.001f, 0.99f },
        { -0.5f, nan, 0.99f },
        { -0.5f, 0.001f, 0.99f },
        { nan, 0.001f, 0.99f },
        { -0.5f, 0.001f, 0.99f },
        { -0.5f, 0.001f, nan },
        { -0.5f, 0.001f, 0.99f },
        { -1.01f, 0.01f, 0.999f },  // the first again
    };

    EnvelopeSegment segment;

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& step = steps[i];
        SCOPED_TRACE (i);
        segment.offset = step.offset;
        segment.tolerance = step.tolerance;
        segment.coefficient = step.coefficient;
        // An impossible length is planted first, so a computeLength() that leaves the field
        // untouched is caught even when the inputs have not changed.
        segment.length = -1;
        segment.computeLength();
        EXPECT_EQ (segment.length, EnvelopeSegment::computeLengthFor (step.offset, step.tolerance, step.coefficient));
    }
}

TEST (TarnexGlide, RepeatedSettingsFollowEveryInputOfTheCoefficient)
{
    // Applied in order to one glide; after each, its coefficient and length must be those of
    // a glide given the same settings from new.
    struct Settings
    {
        float time, ratio, rate;
    };

    // 0.2 s at 96 kHz and 0.4 s at 48 kHz are both 19200 samples, so that row changes two inputs
    // while the product stays the same.
    const Settings steps[] = {
        { 0.1f, 0.01f, 48000.0f },
        { 0.1f, 0.01f, 48000.0f },  // unchanged
        { 0.2f, 0.01f, 48000.0f },  // time
        { 0.2f, 0.001f, 48000.0f }, // ratio
        { 0.2f, 0.001f, 96000.0f }, // rate
        { 0.4f, 0.001f, 48000.0f }, // time and rate, same samples
        { 0.0f, 0.001f, 48000.0f }, // no glide
        { 0.4f, 0.001f, 48000.0f }, // back
        { 0.1f, 0.01f, 48000.0f },  // the first again
    };

    Glide glide;
    glide.jumpTo (100.0f);

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& step = steps[i];
        SCOPED_TRACE (i);
        glide.setSampleRate (step.rate);
        glide.setRatio (step.ratio);
        glide.setTime (step.time);
        // The target changes in each row, so a new move begins each time. Its distance differs
        // from the fresh glide's 200, yet the lengths can be compared because they do not depend
        // on the distance.
        glide.setTarget (200.0f + static_cast<float> (i));

        Glide fresh;
        fresh.setSampleRate (step.rate);
        fresh.setRatio (step.ratio);
        fresh.setTime (step.time);
        fresh.jumpTo (100.0f);
        fresh.setTarget (300.0f);

        EXPECT_EQ (glide.getProgress().coefficient, fresh.getProgress().coefficient);
        EXPECT_EQ (glide.getProgress().length, fresh.getProgress().length);
        glide.advance (50);
    }
}

TEST (TarnexGlide, TakesItsTimeForAnyMoveAndLandsExactly)
{
    for (const float distance : { 1.0f, 12.0f, -3000.0f })
    {
        SCOPED_TRACE (distance);
        Glide glide;
        glide.setSampleRate (48000.0f);
        glide.setTime (0.1f);
        glide.jumpTo (100.0f);
        glide.setTarget (100.0f + distance);

        // The time covers a fall of the offset to 0.01, but the move ends at 0.01 / 1.01 of its
        // start. 4800 * ln (0.01 / 1.01) / ln (0.01) is about 4810.4, rounded up to 4811.
        EXPECT_EQ (glide.getProgress().length, 4811);
        glide.advance (4810);
        EXPECT_TRUE (glide.isMoving());
        glide.advance (1);
        EXPECT_EQ (glide.getValue(), 100.0f + distance);
    }
}

TEST (TarnexGlide, NewTargetContinuesFromThePresentValue)
{
    Glide glide;
    glide.setSampleRate (48000.0f);
    glide.jumpTo (0.0f);
    glide.setTarget (10.0f);

    while (glide.getValue() < 5.0f)
        glide.advance (1);

    const float present = glide.getValue();
    glide.setTarget (0.0f);
    // Changing the target rebuilds the curve from the value just reached, so the output must not
    // jump at that moment.
    EXPECT_NEAR (glide.getValue(), present, 1e-5f);
    glide.advance (100000);
    EXPECT_EQ (glide.getValue(), 0.0f);

    // A fresh glide and a glide of time 0 stand on their targets.
    Glide fresh;
    EXPECT_EQ (fresh.getValue(), 0.0f);
    EXPECT_FALSE (fresh.isMoving());
    fresh.setTime (0.0f);
    fresh.setTarget (3.0f);
    fresh.advance (1);
    EXPECT_EQ (fresh.getValue(), 3.0f);
}

TEST (TarnexLinearRamp, MovesAFixedFractionPerSampleAndStopsOnTheTarget)
{
    LinearRamp ramp;
    ramp.setRampTime (0.02f);
    ramp.setSampleRate (48000.0f);
    ramp.setTarget (1.0f);
    EXPECT_NEAR (ramp.getStep(), 1.0 / 960.0, 1e-12);

    // One sample short of the 960 that 0.02 s takes at 48 kHz.
    ramp.advance (959);
    EXPECT_TRUE (ramp.isMoving());
    ramp.advance (1);
    EXPECT_FALSE (ramp.isMoving());
    EXPECT_EQ (ramp.getValue(), 1.0);

    ramp.setTarget (-1.0f);
    // The distance is now 2 and the step grows with it, to 2/960. At the old step of 1/960 a
    // thousand samples would end near -0.04 instead of on the target.
    ramp.advance (1000);
    EXPECT_EQ (ramp.getValue(), -1.0);

    ramp.setTarget (0.0f);
    const double step = ramp.getStep();
    // The rate changes in the middle of a ramp: the step must drop from 1/960 to 1/1920 so that
    // the ramp keeps its time in seconds.
    ramp.setSampleRate (96000.0f);
    EXPECT_DOUBLE_EQ (ramp.getStep(), step / 2.0);

    LinearRamp instant;
    instant.setRampTime (0.0f);
    instant.setTarget (0.5f);
    EXPECT_EQ (instant.getValue(), 0.5);
    EXPECT_FALSE (instant.isMoving());
}

TEST (TarnexTuning, GlideRatioComesFromTheFirstValue)
{
    Tuning tuning;
    // The tolerance asks for double precision: 0.01 rounded to float is off by about 2e-10 and
    // would fail.
    EXPECT_NEAR (tuning.glideRatio(), 0.01, 1e-15);
}

} // namespace
