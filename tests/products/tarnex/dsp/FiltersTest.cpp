/*
 * Feeds constants, sines, noise and hand-picked samples to biquad sections, a peak limiter and 2:1
 * decimators, and compares the outputs with values worked out from the filter formulas. One fixed
 * table of eight coefficients serves the eight-stage decimators, and the design test ties that
 * table to designHalfBandCoefficients(). decimatedLevel() reduces a sine of a given frequency to
 * one output amplitude, which the stop-band test reads in decibels. The last test runs a
 * saturating low-pass into a decimator, as a chain, over extremes of rate, corner and Q.
 */
#include "tarnex/dsp/Downsampler2x.h"
#include "tarnex/dsp/PrototypeBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Tarnex;

namespace
{

using korvane::ohm::dsp::Downsampler2x;
using korvane::ohm::dsp::designHalfBandCoefficients;
using korvane::ohm::dsp::halfBandOrder;

// These are the values designHalfBandCoefficients (69.0, 0.01) has to give within 1e-12. Keeping
// them as literals lets the decimator tests that use them run without the design function, so an
// error in the design shows up in its own test only.
const std::vector<double> decimatorCoefficients { 0.07711507983241622, 0.2659685265210946, 0.4820706250610472,
                                                  0.6651041532634957, 0.7968204713315797, 0.8841015085506159,
                                                  0.9412514277740471, 0.9820054141886075 };

TEST (TarnexBiquad, ConstructedSectionPassesItsInput)
{
    PrototypeBiquad section;
    std::vector<float> signal { 1.0f, -0.5f, 0.25f, 3.0f, -7.0f, 0.0f };
    // process() below writes over its own input, so the comparison needs this copy. Passing one
    // buffer as both source and destination also covers in-place use.
    const auto input = signal;
    section.process (signal.data(), signal.data(), static_cast<int> (signal.size()));

    for (size_t i = 0; i < signal.size(); ++i)
        EXPECT_NEAR (signal[i], input[i], 1e-6f) << i;
}

TEST (TarnexBiquad, LowPassHasUnityGainAtDcInBothUpdates)
{
    for (const bool fast : { false, true })
    {
        SCOPED_TRACE (fast);
        PrototypeBiquad section;
        section.type = PrototypeBiquad::lowPass;
        section.p1 = 0.7071f;
        section.sampleRate = 48000.0f;
        section.cornerFrequency = 1000.0f;
        // Called after the fields it works from have been written. The second round adds
        // updateFast() on top, so the two checks below hold for either way of getting the
        // coefficients.
        section.setType();

        if (fast)
            section.updateFast();

        // At DC the gain is (b0 + b1 + b2) / (1 + a1 + a2), so equal sums mean a gain of one. The
        // signs follow the convention in which a1 and a2 are subtracted in the recursion.
        EXPECT_NEAR (section.b0 + section.b1 + section.b2, 1.0f + section.a1 + section.a2, 1e-6f);

        // 4000 samples at 48 kHz are about 83 periods of the 1 kHz corner. The step response has
        // settled by then and the last sample is the DC gain itself.
        std::vector<float> dc (4000, 1.0f);
        section.process (dc.data(), dc.data(), static_cast<int> (dc.size()));
        EXPECT_NEAR (dc.back(), 1.0f, 1e-4f);
    }
}

TEST (TarnexBiquad, HighPassAndBandPassBlockDc)
{
    for (const int type : { int (PrototypeBiquad::highPass), int (PrototypeBiquad::bandPass) })
    {
        SCOPED_TRACE (type);
        PrototypeBiquad section;
        section.type = type;
        section.sampleRate = 48000.0f;
        section.setType();

        // The corner and p1 keep their defaults here. The long run, about 0.42 s, gives the
        // start-up transient time to fall below the tolerance before the last sample is read.
        std::vector<float> dc (20000, 1.0f);
        section.process (dc.data(), dc.data(), static_cast<int> (dc.size()));
        EXPECT_NEAR (dc.back(), 0.0f, 1e-3f);
    }
}

TEST (TarnexBiquad, SaturationActsInsideTheLoop)
{
    PrototypeBiquad section;
    section.b0 = 1.0f;   // y = x, then saturated
    section.b1 = section.b2 = section.a1 = section.a2 = 0.0f;
    // The curve is y (1 - y² / (6 L²)) with L = 256, so an input equal to L comes out at 5/6 of
    // itself, about 213.33.
    EXPECT_NEAR (section.processSaturatingSample (256.0f, 256.0f), 256.0f * (1.0f - 1.0f / 6.0f), 1e-3f);

    // Beyond the curve's peak (256 sqrt 2) the output stays at the peak instead of turning back.
    const float peak = 256.0f * std::sqrt (2.0f) * (2.0f / 3.0f);
    // The curve's slope, 1 - y² / (2 L²), reaches zero at y = L sqrt 2, where the factor is 1 -
    // 2/6 = 2/3. That makes the peak about 241.36. Without a clamp the cubic term would win for an
    // input this large and flip the output's sign.
    EXPECT_NEAR (section.processSaturatingSample (1.0e6f, 256.0f), peak, 0.01f);
    EXPECT_NEAR (section.processSaturatingSample (-1.0e6f, 256.0f), -peak, 0.01f);

    // With feedback, the saturated output is what the next sample sees.
    PrototypeBiquad feedback;
    feedback.b0 = 1.0f;
    feedback.b1 = feedback.b2 = feedback.a2 = 0.0f;
    // A negative a1 adds to the output: half of the previous sample is fed back. The first output
    // is 213.33, so the second sample starts from y = 106.67 and saturates to about 103.58.
    // Feeding back the unsaturated 256 would give 128 and then about 122.67, far outside the
    // tolerance.
    feedback.a1 = -0.5f;
    const float first = feedback.processSaturatingSample (256.0f, 256.0f);
    const float second = feedback.processSaturatingSample (0.0f, 256.0f);
    const float y = 0.5f * first;
    EXPECT_NEAR (second, y * (1.0f - y * y / (6.0f * 256.0f * 256.0f)), 1e-4f);
}

TEST (TarnexPeakLimiter, FollowsAtOnceWithoutAttackAndReleasesWithoutHold)
{
    PeakLimiter limiter;
    limiter.setSampleRate (96000.0f);
    limiter.setAttackTime (0.0f);
    limiter.setHoldTime (0.0f);
    limiter.setReleaseTime (0.01f);
    limiter.reset();

    limiter.follow (4.0f);
    EXPECT_EQ (limiter.envelope, 4.0f);
    limiter.follow (0.0f);
    EXPECT_LT (limiter.envelope, 4.0f);
    // The release is exponential with its time as the time constant: 0.01 s at 96 kHz is 960
    // samples, so one step multiplies the envelope by exp (-1/960), from 4 to about 3.9958.
    EXPECT_NEAR (limiter.envelope, 4.0f * std::exp (-1.0f / 960.0f), 1e-5f);

    // A hold keeps the envelope for its length before the release starts.
    limiter.setHoldTime (0.001f);   // 96 samples
    // A peak above the envelope is taken over at once and starts the hold. The next 96 zeros use
    // the hold up with the envelope exactly unchanged, and the 97th is the first to release.
    limiter.follow (5.0f);
    for (int i = 0; i < 96; ++i)
        limiter.follow (0.0f);
    EXPECT_EQ (limiter.envelope, 5.0f);
    limiter.follow (0.0f);
    EXPECT_LT (limiter.envelope, 5.0f);
}

TEST (TarnexHalfBandDesign, GivesTheOrdersAndCoefficients)
{
    // An odd order n gives (n - 1) / 2 coefficients: 17 gives 8 here, and 7 gives 3 below. Raising
    // the second argument from 0.01 to 0.2 is what brings the order down.
    EXPECT_EQ (halfBandOrder (69.0, 0.01), 17);
    const auto eight = designHalfBandCoefficients (69.0, 0.01);
    ASSERT_EQ (eight.size(), 8u);

    for (size_t i = 0; i < eight.size(); ++i)
        EXPECT_NEAR (eight[i], decimatorCoefficients[i], 1e-12) << i;

    EXPECT_EQ (halfBandOrder (69.0, 0.2), 7);
    const auto three = designHalfBandCoefficients (69.0, 0.2);
    ASSERT_EQ (three.size(), 3u);
    EXPECT_NEAR (three[0], 0.08143002317661586, 1e-12);
    EXPECT_NEAR (three[1], 0.31565984021665966, 1e-12);
    EXPECT_NEAR (three[2], 0.7097708001024772, 1e-12);
}

/** The decimator's output level for a sine of this frequency (fraction of the input rate). */
double decimatedLevel (double frequency)
{
    Downsampler2x<8> decimator;
    decimator.setCoefficients (decimatorCoefficients);

    constexpr int outputs = 8192;
    // The decimator reads two input samples for each output, so the input is twice as long.
    std::vector<float> input (2 * outputs), output (outputs);

    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float> (std::sin (2.0 * M_PI * frequency * static_cast<double> (i)));

    decimator.processBlock (output.data(), input.data(), outputs);

    // The amplitude from the RMS of the settled half: sampled peaks would miss the crests.
    double sum = 0.0;

    // Only outputs 4096 to 8191 are summed, which leaves the filter's start-up out of the level.
    for (int i = outputs / 2; i < outputs; ++i)
        sum += static_cast<double> (output[static_cast<size_t> (i)]) * output[static_cast<size_t> (i)];

    // A sine of amplitude A has a mean square of A² / 2, so doubling the mean before the root
    // gives A. A mean square of 0.5 reads as a level of 1.
    return std::sqrt (2.0 * sum / (outputs / 2));
}

TEST (TarnexDownsampler, PassesDcAsOneAndPutsTheStopBandFarDown)
{
    Downsampler2x<8> decimator;
    decimator.setCoefficients (decimatorCoefficients);
    std::vector<float> ones (4000, 1.0f), out (2000);
    decimator.processBlock (out.data(), ones.data(), 2000);
    EXPECT_NEAR (out.back(), 1.0f, 1e-5f);

    EXPECT_NEAR (decimatedLevel (0.1), 1.0, 0.01);              // pass band
    // A frequency above a quarter of the input rate cannot exist at the halved rate and folds
    // back: 0.3 of the input rate is 0.6 of the output rate and lands at 0.4. The level measured
    // here is therefore the alias that is left.
    EXPECT_LT (20.0 * std::log10 (decimatedLevel (0.3)), -68.0); // stop band, above a quarter of the rate
    EXPECT_LT (20.0 * std::log10 (decimatedLevel (0.45)), -68.0);
}

TEST (TarnexDownsampler, ThreeCoefficientsBehaveAlikeAndClearing)
{
    Downsampler2x<3> decimator;
    decimator.setCoefficients (designHalfBandCoefficients (69.0, 0.2));
    std::vector<float> ones (400, 1.0f), out (200);
    decimator.processBlock (out.data(), ones.data(), 200);
    EXPECT_NEAR (out.back(), 1.0f, 1e-5f);

    // The 200 outputs of ones have filled the filter's state. An exact zero for a pair of zeros is
    // possible only if nothing of that state remains.
    decimator.clearBuffers();
    const float pair[] = { 0.0f, 0.0f };
    EXPECT_EQ (decimator.processSample (pair), 0.0f);
    EXPECT_TRUE (decimator.hasNoDenormals());

    // Writes straight into the state that hasNoDenormals() inspects, starting with the smallest
    // subnormal float. The negative zero further down must fail as well, although it is no
    // subnormal, so the check is stricter than a comparison of magnitudes.
    decimator.y[1] = std::numeric_limits<float>::denorm_min();
    EXPECT_FALSE (decimator.hasNoDenormals());
    decimator.y[1] = -0.0f;
    EXPECT_FALSE (decimator.hasNoDenormals());
}

TEST (TarnexDownsampler, PairedChainsGiveTheOutputsBitForBitAndClear)
{
    using korvane::ohm::dsp::PairedDownsampler2x;

    Downsampler2x<8> decimator;
    PairedDownsampler2x<8> paired;
    decimator.setCoefficients (decimatorCoefficients);
    paired.setCoefficients (decimatorCoefficients);

    // Noise, then full-scale steps and tiny values: every output as the plain decimator's.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> input (4000);

    // Noise fills the first 2000 samples, then the sign flips every 100: sample 2000 is +1, sample
    // 2100 is -1. From 3000 on the same steps are scaled to 1e-30, which lets small-number
    // behaviour differ if the two versions treat it differently.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = i < 2000 ? noise (random) : (i / 100 % 2 == 0 ? 1.0f : -1.0f) * (i < 3000 ? 1.0f : 1e-30f);

    for (size_t i = 0; i < input.size(); i += 2)
    {
        SCOPED_TRACE (i);
        // Stops at the first difference. The filters are recursive, so one differing state would
        // spoil the later outputs too and bury the place where it began.
        ASSERT_EQ (paired.processSample (&input[i]), decimator.processSample (&input[i]));
    }

    decimator.clearBuffers();
    paired.clearBuffers();
    const float pair[] { 0.25f, -0.5f };
    EXPECT_EQ (paired.processSample (pair), decimator.processSample (pair));
}

TEST (TarnexFilterPrimitives, InputBoundsSweepStaysFiniteAndBounded)
{
    // The fixed seed repeats the same noise on each run, so a failing combination can be replayed.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (const float rate : { 88200.0f, 96000.0f, 192000.0f })
    {
        // The last corner follows the rate and sits just below half of it, for example 42336 Hz at
        // 88.2 kHz.
        for (const float corner : { 1.0f, 20.0f, 1000.0f, 0.48f * rate })
        {
            for (const float q : { 0.5f, 0.7071f, 4.0f, 20.0f })
            {
                SCOPED_TRACE (testing::Message() << rate << " " << corner << " " << q);
                PrototypeBiquad section;
                section.type = PrototypeBiquad::lowPass;
                section.p1 = q;
                section.sampleRate = rate;
                section.cornerFrequency = corner;
                section.setType();
                section.updateFast();

                Downsampler2x<8> decimator;
                decimator.setCoefficients (decimatorCoefficients);

                std::vector<float> signal (8192), half (4096);

                // Both passes use the same section and decimator. The silent second pass lets the
                // state left by the noise die away, and such a decay is where subnormal values
                // would turn up.
                for (int pass = 0; pass < 2; ++pass)
                {
                    for (auto& s : signal)
                        s = pass == 0 ? noise (random) : 0.0f;   // full-scale noise, then silence

                    section.processSaturating (signal.data(), signal.data(), 8192, 2.0f);
                    decimator.processBlock (half.data(), signal.data(), 4096);

                    for (const float s : half)
                    {
                        ASSERT_TRUE (std::isfinite (s));
                        ASSERT_LT (std::abs (s), 50.0f);
                        // min() is the smallest normal float, so a non-zero magnitude below it is
                        // subnormal, which many processors handle slowly. Zero itself is allowed.
                        ASSERT_FALSE (s != 0.0f && std::abs (s) < std::numeric_limits<float>::min());
                    }
                }
            }
        }
    }
}

} // namespace
