/*
 * Feeds noise, impulses and sines through the distortion stage and its arctangent shapers, and
 * checks the results against the untouched input, closed formulas or a second rendering. Tests of
 * the stage set parameters first, then process a buffer in place, so they keep a copy of the input
 * wherever they compare with it. Tests of the shapers call them directly and pass gain and history
 * by hand. Shapers and filters carry history from one call to the next, so comparisons start both
 * sides from fresh objects and feed them the same samples in the same order.
 */
#include "products/tarnex/effects/EffectsFixture.h"

#include "support/AllocationCounter.h"
#include "tarnex/effects/ArctanPair.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

// GoogleTest builds a new fixture for each test, so parameters and filter history do not leak from
// one test to the next. Within a test they do persist, and loops over cases have to reset what
// matters.
struct DistortionTest : tarnex::test::EffectsFixture, testing::Test
{
    // The stage is constructed with 44100 but prepared at 48000, the rate that the frequency and
    // timing checks assume.
    DistortionTest() { distortion.prepareToPlay (rate); }

    static constexpr double rate = 48000.0;
    KV_DistortionStage distortion { processor.state, 44100.0f, xmodUnit };
};

// Converts an amplitude ratio, not a power ratio: 1 gives 0 dB and 0.7071 gives -3.01 dB. The
// magnitude must be above zero, since the logarithm of 0 is minus infinity.
double decibels (double magnitude) { return 20.0 * std::log10 (magnitude); }

// Root mean square of `n` samples from `start`. `n` must be positive and the range must lie inside
// the buffer, as neither is checked here.
float rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int n)
{
    // Summed in double so that thousands of small squares do not lose digits.
    double sum = 0.0;

    for (int i = start; i < start + n; ++i)
        sum += buffer.getSample (channel, i) * buffer.getSample (channel, i);

    return static_cast<float> (std::sqrt (sum / n));
}

TEST_F (DistortionTest, OffOrSilentInputLeavesTheSignalBitForBit)
{
    struct Case
    {
        const char* name;
        float state;
        float level;
        // Leaves the buffer as clear() made it, with JUCE's own "is clear" flag set, instead of
        // writing samples into it.
        bool markedClear;
        bool notANumber = false;   // one sample of loud noise, whose level then fails the test
    };

    const Case cases[] = {
        { "off, noise", 0.0f, 0.8f, false },
        { "on, silence", 1.0f, 0.0f, false },
        { "on, below the level test", 1.0f, 2e-6f, false },
        { "on, buffer marked clear", 1.0f, 0.0f, true },
        { "on, loud noise with a sample not a number", 1.0f, 0.8f, false, true },
    };

    // Full gain, so that shaping would plainly alter the noise if it ran when it should not.
    set (ID::DistGain, 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (ID::DistState, c.state);

        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();

        if (! c.markedClear)
            tarnex::test::fillNoise (buffer, 0, 512, c.level, 5);

        // Puts one bad sample into channel 1 of each 64-sample sub-block, at 17, 81, 145 and so on
        // up to 465. No sub-block is free of one, so the whole buffer is expected back unchanged,
        // the ordinary noise in channel 0 included.
        if (c.notANumber)
            for (int start = 0; start < 512; start += 64)
                buffer.setSample (1, start + 17, std::numeric_limits<float>::quiet_NaN());

        juce::AudioBuffer<float> original (buffer);
        tarnex::test::processInSubBlocks (distortion, buffer, 64);

        // Compared by bits because a NaN is not equal even to itself; a comparison of values would
        // fail on samples that were left alone.
        EXPECT_TRUE (tarnex::test::sameBits (buffer, original));
    }
}

TEST_F (DistortionTest, OneLoudSampleAnywhereInTheSubBlockIsShaped)
{
    // The level test must see every sample of both channels, the sub-block's edges included.
    struct Case
    {
        int channel;
        int position;
    };

    // With sub-blocks of 64, samples 64 and 127 are the first and last of the middle one, and 100
    // lies inside it. The sub-blocks on either side get silent input.
    const Case cases[] = { { 0, 64 }, { 0, 127 }, { 1, 64 }, { 1, 127 }, { 1, 100 } };

    set (ID::DistState, 1.0f);
    set (ID::DistGain, 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "channel " << c.channel << ", sample " << c.position);
        // One stage serves all the cases, so it is prepared again before each of them.
        distortion.prepareToPlay (rate);

        juce::AudioBuffer<float> buffer (2, 192);
        buffer.clear();
        buffer.setSample (c.channel, c.position, 0.5f);

        juce::AudioBuffer<float> original (buffer);
        tarnex::test::processInSubBlocks (distortion, buffer, 64);

        // Passes if anything in either channel changed; it does not tell which channel or sample
        // it was.
        EXPECT_FALSE (tarnex::test::sameBits (buffer, original));
    }
}

TEST_F (DistortionTest, SwitchingOnFadesTheFirstSubBlockInFromZeroGain)
{
    // The stage first processes a block while off, so that turning the parameter on afterwards is
    // a real change of state.
    set (ID::DistState, 0.0f);
    set (ID::DistGain, 0.5f);
    juce::AudioBuffer<float> buffer (2, 256);
    tarnex::test::fillNoise (buffer, 0, 256, 0.5f, 9);
    distortion.process (0, 256, buffer);

    set (ID::DistState, 1.0f);
    tarnex::test::fillNoise (buffer, 0, 256, 0.5f, 10);
    // Works on a copy, which leaves `buffer` as the dry reference for the comparison and as the
    // source of the next sub-block.
    juce::AudioBuffer<float> switchedOn (buffer);
    distortion.process (0, 64, switchedOn);

    for (int ch = 0; ch < 2; ++ch)
    {
        // Exact equality is right here: the fade starts at a gain of zero, so the first sample is
        // 0 whatever the noise was. By sample 40 the output only has to differ from the input.
        EXPECT_EQ (switchedOn.getSample (ch, 0), 0.0f);
        EXPECT_NE (switchedOn.getSample (ch, 40), buffer.getSample (ch, 40));
    }

    // Already on: no fade, the next sub-block starts at full level.
    juce::AudioBuffer<float> running (buffer);
    // Continues at sample 64, directly after the samples just processed, as a host would.
    distortion.process (64, 64, running);
    // A fade started again would make this sample 0 in both channels. Adding the two magnitudes
    // keeps a chance zero in one channel from failing the test.
    EXPECT_GT (std::abs (running.getSample (0, 64)) + std::abs (running.getSample (1, 64)), 0.0f);
}

TEST_F (DistortionTest, ToneZeroSetsTheLowPassAndTheHighShelves)
{
    set (ID::DistortionTone, 0.0f);
    set (ID::DistState, 1.0f);

    // The emphasis glides to its targets while it processes sound.
    const auto run = [this]
    {
        juce::AudioBuffer<float> buffer (2, 64);

        // Eight passes of 64 samples give the glide 512 samples, about 10.7 ms at 48 kHz, to
        // arrive. The input has to be noise: silence is passed through unshaped and would not move
        // the filters.
        for (int i = 0; i < 8; ++i)
        {
            tarnex::test::fillNoise (buffer, 0, 64, 0.1f, i);
            distortion.process (0, 64, buffer);
        }
    };

    run();

    EXPECT_FLOAT_EQ (distortion.getToneFrequency(), 150.0f);
    // -3.01 dB is the half-power point, so this checks the filter's actual response at 150 Hz and
    // not just the stored frequency.
    EXPECT_NEAR (decibels (distortion.getToneMagnitude (150.0)), -3.01, 0.02);   // designed at the host rate

    const auto& high = distortion.getHighEmphasis();
    EXPECT_FLOAT_EQ (high.getPreFrequency(), 1000.0f);
    EXPECT_FLOAT_EQ (high.getPreGain(), 18.0f);
    EXPECT_FLOAT_EQ (high.getPostFrequency(), 1200.0f);
    // The post gain is kept as a positive number although the filter cuts; the magnitude check
    // below sees it as -19.5 dB.
    EXPECT_FLOAT_EQ (high.getPostGain(), 19.5f);

    // Well above the shelf the pre filter lifts by 18 dB, the post filter cuts by 19.5 dB.
    EXPECT_NEAR (decibels (high.getMagnitude (true, 20000.0)), 18.0, 0.3);
    EXPECT_NEAR (decibels (high.getMagnitude (false, 20000.0)), -19.5, 0.3);
    // Far below both shelf frequencies the pre filter must leave the level alone.
    EXPECT_NEAR (decibels (high.getMagnitude (true, 20.0)), 0.0, 0.1);

    set (ID::DistortionTone, 1.0f);
    run();
    // With the tone at 1 this comes to 2223.2 + 150 = 2373.2 Hz; at 0 only the 150 remains.
    EXPECT_NEAR (distortion.getToneFrequency(), 39700.0f * 0.056f + 150.0f, 0.01f);
}

// The shaper returns the average of its curve between the previous input and the current one,
// taken as a difference of antiderivatives divided by the step. That quotient becomes 0/0 when the
// inputs are equal, so below a threshold the curve's value at their midpoint stands in for it.
TEST_F (DistortionTest, ShaperUsesTheMidpointForEqualSuccessiveInputs)
{
    struct Case
    {
        double previous, x;
    };

    const Case cases[] = { { 0.3, 0.3 }, { 0.3, 0.3 + 5e-6 }, { -0.2, 0.4 }, { 0.0, 2.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.previous << " then " << c.x);
        KV_Arctan shaper;
        // The first call only sets the history; its result is not needed.
        shaper.process (c.previous);
        const double y = shaper.process (c.x);

        // For -0.2 then 0.4 the quotient divides by 0.6. For 0.3 then 0.3 the step is 0, so the
        // expected value is the curve at 0.3.
        const double expected = std::abs (c.x - c.previous) < KV_Arctan::threshold
                                    ? KV_Arctan::curve (0.5 * (c.x + c.previous))
                                    : (KV_Arctan::antiderivative (c.x) - KV_Arctan::antiderivative (c.previous))
                                          / (c.x - c.previous);
        EXPECT_DOUBLE_EQ (y, expected);
        // Either way the result lies between the curve's values at the two inputs.
        EXPECT_GE (y, std::min (KV_Arctan::curve (c.previous), KV_Arctan::curve (c.x)) - 1e-9);
        // The small slack allows for digits lost when two nearly equal antiderivatives are
        // subtracted and divided by a small step.
        EXPECT_LE (y, std::max (KV_Arctan::curve (c.previous), KV_Arctan::curve (c.x)) + 1e-9);
    }
}

#if defined (__SSE2__)
TEST (ArctanPair, ItsArctangentAndLogarithmMatchTheLibraryToAFewUnitsInTheLastPlace)
{
    double worstAtan = 0.0, worstLog = 0.0;

    // Multiplying by 1.0173 visits about 2800 magnitudes over 21 decades. Each gives four inputs:
    // both signs, and two that start just above 0.66 and 2.41421356 and move away from there. None
    // is zero, so the relative errors below have a divisor.
    for (double magnitude = 1e-12; magnitude < 1e9; magnitude *= 1.0173)
        for (const double u : { magnitude, -magnitude, 0.66 + magnitude * 1e-3, 2.41421356 + magnitude * 1e-3 })
        {
            double a[2], l[2];
            _mm_storeu_pd (a, KV_ArctanPair::atan (_mm_set1_pd (u)));
            _mm_storeu_pd (l, KV_ArctanPair::log1p (_mm_set1_pd (std::abs (u))));
            worstAtan = std::max (worstAtan, std::abs (a[0] - std::atan (u)) / std::abs (std::atan (u)));
            worstLog = std::max (worstLog, std::abs (l[0] - std::log1p (std::abs (u))) / std::log1p (std::abs (u)));
        }

    // 1e-15 is between four and five times the spacing of doubles at 1.
    EXPECT_LT (worstAtan, 1e-15);
    EXPECT_LT (worstLog, 1e-15);

    double edges[2];
    // _mm_set_pd takes the high lane first, so edges[0] belongs to 1e-300 and edges[1] to 0.0.
    // Zero needs this separate check because a relative error cannot be formed for it.
    _mm_storeu_pd (edges, KV_ArctanPair::log1p (_mm_set_pd (0.0, 1e-300)));
    EXPECT_EQ (edges[1], 0.0);
    // For tiny x, log1p (x) equals x. Adding 1 first would round to exactly 1 and give 0.
    EXPECT_NEAR (edges[0], 1e-300, 1e-314);
}
#endif

// The pair shapes each channel as the scalar shaper does, within float rounding: across slow
// and fast inputs, repeated values (the midpoint branch), gain ramps and extremes.
TEST (ArctanPair, ShapesBothChannelsAsTheScalarShaperDoes)
{
    constexpr int m = 4096;
    std::vector<float> left (m), right (m);
    juce::Random random (3);

    for (int j = 0; j < m; ++j)
    {
        const float slow = 0.9f * std::sin (0.003f * static_cast<float> (j));
        left[static_cast<size_t> (j)] = j % 512 < 40 ? 0.25f : slow;
        right[static_cast<size_t> (j)] = j % 700 < 3 ? 80.0f * (random.nextFloat() - 0.5f) : 2.0f * random.nextFloat() - 1.0f;
    }

    // Despite their names these hold the untouched input: the pair overwrites `left` and `right`,
    // and the scalar shaper needs the original samples later.
    const auto expectedLeft = left, expectedRight = right;
    KV_Arctan scalarLeft, scalarRight, stateLeft, stateRight;
    KV_ArctanPair pair;
    const float g0 = 0.1f, g1 = 0.9f, step = (g1 - g0) / m;

    // Pieces start at 0, 1000, 2000, 3000 and 4000, the last with 96 samples. Loading and storing
    // around each one carries the history over the seam, and passing `piece` lets the gain ramp go
    // on from there instead of starting again at g0.
    for (int piece = 0; piece < m; piece += 1000)
    {
        const int n = std::min (1000, m - piece);
        pair.load (stateLeft, stateRight);
        pair.process (left.data() + piece, right.data() + piece, n, g0, g1, step, piece);
        pair.store (stateLeft, stateRight);
    }

    int differing = 0;

    for (int j = 0; j < m; ++j)
    {
        const float g = g0 + static_cast<float> (j) * step;
        // Half-way, at j = 2048, the gain is 0.5 and the drive 30.5. The scalar shapers run
        // straight through without pieces, so a fault at a seam would show as a difference.
        const float drive = 59.0f * g + 1.0f;
        const auto k = static_cast<size_t> (j);
        const auto l = static_cast<float> (scalarLeft.process (drive * expectedLeft[k] * 0.4f) * 1.8);
        const auto r = static_cast<float> (scalarRight.process (drive * expectedRight[k] * 0.4f) * 1.8);
        // The tolerance is absolute up to a magnitude of 1 and relative above it.
        ASSERT_NEAR (left[k], l, 1e-6f * std::max (1.0f, std::abs (l))) << j;
        ASSERT_NEAR (right[k], r, 1e-6f * std::max (1.0f, std::abs (r))) << j;
        differing += (left[k] != l) + (right[k] != r);
    }

    // Fewer than 40 of the 8192 output samples may differ at all, even within the tolerance.
    EXPECT_LT (differing, m / 100);
    EXPECT_DOUBLE_EQ (stateLeft.x1, scalarLeft.x1);
    EXPECT_DOUBLE_EQ (stateRight.f1, scalarRight.f1);
}

// The wide path (where the processor has it) gives the baseline's results bit for bit, its
// state included: odd piece lengths (a sample left for the baseline), constant and ramping
// gains, repeated values (the midpoint branch in one lane of a pair), extremes and one
// channel shaped in place through both lanes.
TEST (ArctanPair, TheWidePathShapesBitForBitAsTheBaseline)
{
    if (! KV_ArctanPair::hasWidePath())
        GTEST_SKIP() << "no wide path on this processor";

    constexpr int m = 6000;
    std::vector<float> left (m), right (m);
    juce::Random random (11);

    for (int j = 0; j < m; ++j)
    {
        const float slow = 0.7f * std::sin (0.002f * static_cast<float> (j));
        // The constant run is tested first, so sample 0 is 0.125 although it is also a multiple of
        // 997. 3.0e38 lies close to the largest float, about 3.4e38.
        left[static_cast<size_t> (j)] = j % 300 < 7 ? 0.125f : (j % 997 == 0 ? 3.0e38f : slow);
        right[static_cast<size_t> (j)] = j % 611 < 2 ? -1.0e-30f : 200.0f * (random.nextFloat() - 0.5f);
    }

    struct Case { const char* name; float g0, g1; bool mono; };
    const Case cases[] = {
        { "ramping", 0.05f, 0.95f, false },
        { "constant", 0.6f, 0.6f, false },
        { "one channel in both lanes", 0.9f, 0.2f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto wideLeft = left, wideRight = right, baseLeft = left, baseRight = right;
        KV_Arctan wideState[2], baseState[2];
        const float step = c.g0 != c.g1 ? (c.g1 - c.g0) / m : 0.0f;

        // The lengths run 1, 5, 9, 13, 4, 8, 12, 16, 7, 11, 15, 6, 10, 14 and then repeat from 5,
        // so every length from 4 to 16 occurs. The line below shortens the last piece to fit.
        for (int piece = 0, n = 1; piece < m; piece += n, n = n % 13 + 4)
        {
            n = std::min (n, m - piece);
            const auto at = static_cast<size_t> (piece);
            float* wl = wideLeft.data() + at;
            float* bl = baseLeft.data() + at;
            KV_ArctanPair wide, base;
            // In the one-channel case both lanes load state 0. The store still writes both states,
            // but the next piece reads only the first.
            wide.load (wideState[0], wideState[c.mono ? 0 : 1]);
            base.load (baseState[0], baseState[c.mono ? 0 : 1]);
            // The one-channel case passes the same pointer twice and never touches the right
            // buffers, so their comparison below holds trivially.
            wide.process (wl, c.mono ? wl : wideRight.data() + at, n, c.g0, c.g1, step, piece);
            base.processBaseline (bl, c.mono ? bl : baseRight.data() + at, n, c.g0, c.g1, step, piece);
            wide.store (wideState[0], wideState[1]);
            base.store (baseState[0], baseState[1]);
        }

        for (size_t j = 0; j < left.size(); ++j)
        {
            ASSERT_EQ (std::memcmp (&wideLeft[j], &baseLeft[j], sizeof (float)), 0) << j;
            ASSERT_EQ (std::memcmp (&wideRight[j], &baseRight[j], sizeof (float)), 0) << j;
        }

        // A difference in the history alone would be heard only in a later piece, so it is
        // compared as well.
        EXPECT_EQ (std::memcmp (wideState, baseState, sizeof wideState), 0);
    }
}

TEST_F (DistortionTest, OversamplingFactorSwitchesBetweenBlocksWithoutAllocatingOrMovingTheSound)
{
    set (ID::DistState, 1.0f);
    set (ID::DistGain, 0.3f);
    set (ID::DistortionTone, 0.5f);

    // A 300 Hz sine: the loudness of its distorted output should not depend on the factor.
    juce::AudioBuffer<float> sine (2, 4800);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < sine.getNumSamples(); ++i)
            sine.setSample (ch, i, 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 300.0f * i / 48000.0f));

    float reference = 0.0f;

    // The order matters: 5 comes straight after 16, which must then stay in force, and the closing
    // 4 shows that going back restores the first loudness.
    for (const int factor : { 4, 8, 16, 5, 4 })
    {
        SCOPED_TRACE (factor);
        const int expected = factor == 5 ? 16 : factor;   // 5 is not a factor: the last stays
        // Copied before the counter starts, because the copy itself allocates.
        juce::AudioBuffer<float> buffer (sine);

        {
            korvane::test::AllocationCounter counter;
            distortion.setOversamplingFactor (factor);
            tarnex::test::processInSubBlocks (distortion, buffer, 480);
            EXPECT_EQ (counter.allocations(), 0u);
        }

        EXPECT_EQ (distortion.getOversamplingFactor(), expected);
        // Measures the second half only, 15 whole periods of 160 samples, so that the start-up and
        // the change of factor do not count.
        const float level = rmsOf (buffer, 0, 2400, 2400);

        // Zero means "not set yet": the first round supplies the reference and so compares with
        // itself, while the last round is measured against it.
        if (factor == 4 && reference == 0.0f)
            reference = level;

        EXPECT_GT (level, 0.05f);
        // 0.5 dB allows a difference of about 6 percent.
        EXPECT_NEAR (decibels (level / reference), 0.0, 0.5);
    }
}

// A stereo buffer runs every stage of both channels in one loop; a one-channel buffer runs the
// stages one after another. Each channel must come out of the one exactly as out of the other,
// for sub-blocks of every length (down to shorter than the loop's lag) and every factor.
TEST_F (DistortionTest, StereoSoundsBitForBitAsEachChannelAlone)
{
    set (ID::DistState, 1.0f);
    set (ID::DistGain, 0.5f);
    set (ID::DistortionTone, 0.4f);

    constexpr int length = 1200;
    juce::AudioBuffer<float> input (2, length);

    for (int i = 0; i < length; ++i)
    {
        // The channels get different waveforms and clicks at different spacings, so a swap or a
        // leak between them would show.
        input.setSample (0, i, 0.6f * std::sin (0.031f * static_cast<float> (i)) + (i % 97 == 0 ? 0.4f : 0.0f));
        input.setSample (1, i, 0.3f * std::sin (0.17f * static_cast<float> (i) + 1.0f) - (i % 61 < 3 ? 0.5f : 0.0f));
    }

    for (const int factor : { 4, 8, 16 })
        for (const int subBlock : { 1, 2, 3, 5, 8, 13, 32, 100 })
        {
            SCOPED_TRACE (testing::Message() << "factor " << factor << ", sub-blocks of " << subBlock);

            // A negative channel renders both channels together; 0 or 1 renders that one alone in
            // a one-channel buffer. Each call builds its own stage, so no history passes between
            // renderings.
            const auto render = [&] (int channel)
            {
                KV_DistortionStage stage { processor.state, 44100.0f, xmodUnit };
                stage.setOversamplingFactor (factor);
                stage.prepareToPlay (rate);
                juce::AudioBuffer<float> buffer (channel < 0 ? 2 : 1, length);

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.copyFrom (ch, 0, input, channel < 0 ? ch : channel, 0, length);

                tarnex::test::processInSubBlocks (stage, buffer, subBlock);
                return buffer;
            };

            const auto stereo = render (-1);

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto alone = render (ch);
                // The lone rendering has its result in channel 0, whichever input channel it came
                // from.
                EXPECT_EQ (std::memcmp (stereo.getReadPointer (ch), alone.getReadPointer (0), sizeof (float) * length), 0)
                    << "channel " << ch;
            }

            // Two silent renderings would match as well, so the output must also be audible.
            EXPECT_GT (stereo.getMagnitude (0, length), 0.1f);
        }
}

// Where the processor has the wide stereo loop, it gives the baseline loop's results bit for bit:
// every factor, sub-blocks from one sample (shorter than the loop's lags) to long ones, a gain
// that glides (the shaper's ramp), extremes and silence between bursts.
TEST_F (DistortionTest, TheWideStereoLoopSoundsBitForBitAsTheBaseline)
{
    if (! KV_DistortionStage::hasWidePath())
        GTEST_SKIP() << "no wide path on this processor";

    set (ID::DistState, 1.0f);
    set (ID::DistortionTone, 0.3f);

    constexpr int length = 1500;
    juce::AudioBuffer<float> input (2, length);
    juce::Random random (21);

    for (int i = 0; i < length; ++i)
    {
        const bool silent = i % 400 >= 300;
        // The conditional covers the whole sum, clicks included, so samples 300 to 399, 700 to 799
        // and 1100 to 1199 are exactly zero.
        input.setSample (0, i, silent ? 0.0f : 0.8f * std::sin (0.023f * static_cast<float> (i)) + (i % 89 == 0 ? 2.0f : 0.0f));
        input.setSample (1, i, silent ? 0.0f : (i % 211 < 2 ? -40.0f : random.nextFloat() - 0.5f));
    }

    for (const int factor : { 4, 8, 16 })
        for (const int subBlock : { 1, 3, 8, 32, 100 })
        {
            SCOPED_TRACE (testing::Message() << "factor " << factor << ", sub-blocks of " << subBlock);

            const auto render = [&] (bool wide)
            {
                // Set back for every rendering, because the previous one left the shared parameter
                // at 0.9.
                set (ID::DistGain, 0.2f);
                KV_DistortionStage stage { processor.state, 44100.0f, xmodUnit };
                stage.setWidePathAllowed (wide);
                stage.setOversamplingFactor (factor);
                stage.prepareToPlay (rate);
                juce::AudioBuffer<float> buffer (input);

                for (int start = 0; start < length; start += subBlock)
                {
                    // True for exactly one sub-block, the first to start at or after sample 750:
                    // 750 for lengths 1 and 3, 752 for 8, 768 for 32 and 800 for 100. Both
                    // renderings therefore change gain at the same place.
                    if (start >= length / 2 && start - subBlock < length / 2)
                        set (ID::DistGain, 0.9f);

                    stage.process (start, std::min (subBlock, length - start), buffer);
                }

                return buffer;
            };

            const auto wide = render (true), baseline = render (false);

            for (int ch = 0; ch < 2; ++ch)
                EXPECT_EQ (std::memcmp (wide.getReadPointer (ch), baseline.getReadPointer (ch), sizeof (float) * length), 0)
                    << "channel " << ch;

            EXPECT_GT (wide.getMagnitude (0, length), 0.1f);
        }
}

} // namespace
