/*
 * Checks the pieces that move a value or a gain in a straight line: a slew with a fixed speed, a
 * switch crossfade, and block routines that ramp a gain while adding, copying, splitting or
 * mixing. The movers are given a time and a rate, then a target, and are advanced by sample counts
 * that end just before, on or past the arrival. The block routines are fed ones or sign patterns,
 * so that the gains can be read directly from the output.
 */
#include "tarnex/dsp/GainRamps.h"
#include "tarnex/dsp/LinearSlew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tarnex;

namespace
{

using namespace Tarnex::Gains;

TEST (TarnexSlew, ZeroTimeJumpsAndAdvanceNeverPassesTheTarget)
{
    KV_LinearSlew slew;
    slew.slewTime = 0.0f;
    // With a slew time of zero the target is taken over at once, and a step of 0 marks the slew as
    // resting.
    slew.setTarget (0.7);
    EXPECT_EQ (slew.current, 0.7);
    EXPECT_EQ (slew.step, 0.0);

    slew.slewTime = 0.01f;   // 441 samples per unit at 44.1 kHz
    slew.setTarget (0.0);
    // The time is per unit of distance, so 0.7 takes about 308.7 samples. After 300 of them about
    // 0.02 is left.
    slew.advance (300);
    EXPECT_NEAR (slew.current, 0.7 - 300.0 / 441.0, 1e-7);
    // Far more samples than the nine or so still needed: the slew has to stop on the target
    // exactly and clear its step, or the advance after this one would carry it on.
    slew.advance (10000);
    EXPECT_EQ (slew.current, 0.0);
    EXPECT_EQ (slew.step, 0.0);
    slew.advance (10);
    EXPECT_EQ (slew.current, 0.0);
}

TEST (TarnexSlew, SampleRateChangeKeepsTheTimeInSeconds)
{
    KV_LinearSlew slew;
    slew.slewTime = 1.0f;
    slew.sampleRate = 48000.0f;
    slew.setTarget (1.0);
    slew.advance (24000);               // half a second
    // Half the distance is left, which is 48000 samples at the new rate. The advance of 47990
    // stops ten short and the one of 20 passes the end, a margin that keeps rounding in the step
    // from deciding the result.
    slew.setSampleRate (96000.0f);
    slew.advance (47990);               // just short of the other half second
    EXPECT_TRUE (slew.isMoving());
    slew.advance (20);
    EXPECT_EQ (slew.current, 1.0);
    EXPECT_FALSE (slew.isMoving());
}

TEST (TarnexCrossfade, FullChangeTakesTheCrossfadeTime)
{
    SwitchCrossfade fade;
    fade.setSampleRate (48000.0);
    fade.setTime (0.02);
    fade.setTarget (true);
    // 0.02 s at 48 kHz is 960 samples for a change from 0 to 1.
    EXPECT_EQ (fade.samplesRemaining(), 960);

    fade.advance (480);
    EXPECT_NEAR (fade.getValue(), 0.5, 1e-6);
    // The value from before the advance is still available beside the new one, here 0 next to 0.5,
    // which gives both ends of a gain ramp over those 480 samples.
    EXPECT_EQ (fade.getPreviousValue(), 0.0);
    EXPECT_EQ (fade.samplesRemaining(), 480);

    fade.snap();
    EXPECT_EQ (fade.getValue(), 1.0);
    EXPECT_FALSE (fade.isMoving());
    EXPECT_EQ (fade.samplesRemaining(), 0);
}

TEST (TarnexGainRamps, RampStartsOnTheFirstGainAndStopsOneStepShortOfTheLast)
{
    constexpr int n = 8;
    const std::vector<float> ones (n, 1.0f);

    struct Case
    {
        const char* name;
        // Lambdas without a capture convert to plain function pointers. They can still use n
        // because it is a constant expression.
        void (*apply) (float*, const float*);
    };

    const Case cases[] = {
        { "add", [] (float* d, const float* s) { addWithGainRamp (d, s, n, 0.0f, 1.0f); } },
        { "add always", [] (float* d, const float* s) { addWithGainRampAlways (d, s, n, 0.0f, 1.0f); } },
        { "copy", [] (float* d, const float* s) { copyWithGainRamp (d, s, n, 0.0f, 1.0f); } },
        { "copy always", [] (float* d, const float* s) { copyWithGainRampAlways (d, s, n, 0.0f, 1.0f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> out (n, 0.0f);
        c.apply (out.data(), ones.data());
        EXPECT_EQ (out.front(), 0.0f);
        // The gain at sample i is first + i (last - first) / n, so with n = 8 the block ends on
        // 7/8. The full gain belongs to the first sample of the next block, and consecutive ramps
        // join without repeating a value.
        EXPECT_FLOAT_EQ (out.back(), 7.0f / 8.0f);

        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ (out[static_cast<size_t> (i)], static_cast<float> (i) / n);
    }

    std::vector<float> a (n), b (n, 2.0f);
    // Gain a falls from 1 to 0 while gain b rises, so both are 0.5 at index 4 of 8. b held 2.0
    // before the call, and reading 0.5 shows that a split overwrites its outputs rather than
    // adding to them.
    splitWithGainRamps (a.data(), b.data(), ones.data(), n, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ (a[4], 0.5f);
    EXPECT_FLOAT_EQ (b[4], 0.5f);

    addWithGain (b.data(), ones.data(), n, 2.0f);
    EXPECT_FLOAT_EQ (b[4], 2.5f);
    addSignal (b.data(), ones.data(), n);
    EXPECT_FLOAT_EQ (b[4], 3.5f);
    copySignal (a.data(), b.data(), n);
    EXPECT_EQ (a, b);
    clearSignal (a.data(), n);
    EXPECT_EQ (a, std::vector<float> (n, 0.0f));
}

TEST (TarnexGainRamps, AddingASplitEqualsSplittingThenAddingBitForBit)
{
    struct Case
    {
        const char* name;
        int n;
        float a0, b0, a1, b1;
    };

    // A length of 37 is no multiple of 4 or 8, and a length of 1 is shorter than either, so code
    // that works in groups has to handle leftover samples too.
    const Case cases[] = {
        { "constant", 37, 0.3f, 0.7f, 0.3f, 0.7f },
        { "both ramping", 37, 0.3f, 0.7f, 0.9f, 0.1f },
        { "one ramping", 64, 0.5f, 0.5f, 0.5f, 0.25f },
        { "one sample", 1, 0.2f, 0.4f, 0.6f, 0.8f },
        { "hard left", 16, 1.0f, 0.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> src (static_cast<size_t> (c.n)), a (src.size()), b (src.size());

        for (size_t i = 0; i < src.size(); ++i)
        {
            // Zeros in src meet negative zeros in a: the sums must agree in sign too.
            src[i] = i % 4 == 2 ? 0.0f : (i % 3 == 0 ? -1.0f : 1.0f) * 0.1f * static_cast<float> (i + 1);
            a[i] = i % 2 == 0 ? -0.0f : 0.37f * static_cast<float> (i);
            b[i] = 1.0f / static_cast<float> (i + 3);
        }

        // The expected sums start from copies of a and b, taken before the call under test adds
        // into them.
        std::vector<float> sideA (src.size()), sideB (src.size()), expectedA (a), expectedB (b);
        splitWithGainRamps (sideA.data(), sideB.data(), src.data(), c.n, c.a0, c.b0, c.a1, c.b1);

        for (size_t i = 0; i < src.size(); ++i)
        {
            expectedA[i] += sideA[i];
            expectedB[i] += sideB[i];
        }

        addSplitWithGainRamps (a.data(), b.data(), src.data(), c.n, c.a0, c.b0, c.a1, c.b1);

        for (size_t i = 0; i < src.size(); ++i)
        {
            // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign is compared on its own.
            EXPECT_EQ (std::signbit (a[i]), std::signbit (expectedA[i])) << i;
            EXPECT_EQ (a[i], expectedA[i]) << i;
            EXPECT_EQ (b[i], expectedB[i]) << i;
        }
    }
}

TEST (TarnexGainRamps, MatrixCrossfadeSwapsChannelsOverTheBlock)
{
    constexpr int n = 4;
    std::vector<float> left (n, 1.0f), right (n, -1.0f);

    // Straight through to fully crossed, in place.
    matrixCrossfade (left.data(), right.data(), left.data(), right.data(), n, { 1, 0, 0, 1 }, { 0, 1, 1, 0 });

    // Left goes from gains (1, 0) to (0, 1), so sample i is (1 - i/4) * 1 + (i/4) * -1 = 1 - i/2.
    // As the outputs are also the inputs, both channels must be read before either is written.
    const float expectedLeft[] = { 1.0f, 0.5f, 0.0f, -0.5f };
    const float expectedRight[] = { -1.0f, -0.5f, 0.0f, 0.5f };

    for (int i = 0; i < n; ++i)
    {
        EXPECT_FLOAT_EQ (left[static_cast<size_t> (i)], expectedLeft[i]) << i;
        EXPECT_FLOAT_EQ (right[static_cast<size_t> (i)], expectedRight[i]) << i;
    }
}

} // namespace
