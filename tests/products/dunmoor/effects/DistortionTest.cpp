/*
 * Checks the distortion from single curve values up to whole renders. The first test compares the
 * waveshaper with its formulas; the stage tests then use a rig to check gain, tone, mix, rate
 * changes, skipped channels, slicing and the on switch. The last three work on the channel class
 * directly and compare its ways of running: resting against running, two channels at once against
 * one at a time, and a render against stored hashes. Processing is in place and carries state
 * between calls, so tests that compare renders copy their input and start from new channels.
 */
#include "DistortionChorusRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using dunmoor_test::DistortionRig;
using Curve = Dunmoor::DSP::Waveshaper::Curve;

constexpr double pi = 3.14159265358979323846;

TEST (Waveshaper, CurvesFollowTheirFormulas)
{
    struct Case
    {
        Curve curve;
        float x;
        float expected;
    };

    // The soft clip is x - 0.333333 x^3 up to |x| = 1 and a constant beyond. The sine fold is |sin
    // (2x)| with the sign of x: at x = 2, sin (4) is about -0.757, and the result is +0.757.
    const Case cases[] = {
        { Curve::softClip, 1.0f, 0.666667f },
        { Curve::softClip, 1.5f, 0.666666f },
        { Curve::softClip, -7.0f, -0.666666f },
        { Curve::softClip, 0.5f, 0.5f - 0.333333f * 0.125f },
        { Curve::hardClip, 2.0f, 1.0f },
        { Curve::hardClip, -3.0f, -1.0f },
        { Curve::hardClip, 0.3f, 0.3f },
        { Curve::exponential, 1.0f, 1.0f - std::exp (-1.0f) },
        { Curve::exponential, -2.0f, std::exp (-2.0f) - 1.0f },
        { Curve::sineFold, 0.25f, std::sin (0.5f) },
        { Curve::sineFold, -0.25f, -std::sin (0.5f) },
        { Curve::sineFold, 2.0f, std::abs (std::sin (4.0f)) },     // folded past pi, still positive
        { Curve::sineFold, -2.0f, -std::abs (std::sin (4.0f)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "curve " << static_cast<int> (c.curve) << ", x " << c.x);
        // The tolerance is as wide as the gap between the polynomial's 0.666667 at x = 1 and the
        // constant 0.666666, so it cannot show which of the two was used. The exact comparison
        // after the loop does that.
        EXPECT_NEAR (Dunmoor::DSP::Waveshaper::shape (c.curve, c.x), c.expected, 1.0e-6f);
    }

    // Beyond |x| = 1 the soft clip is exactly the constant, not the polynomial.
    EXPECT_EQ (Dunmoor::DSP::Waveshaper::shape (Curve::softClip, 1.0001f), 0.666666f);
}

TEST (DistortionStage, SettledDcShowsPreGainAndCurve)
{
    // At DC the filters pass 1, so the output settles at curve (pre-gain * input).
    const auto gain = [] (float drive) { return 1.0f + 59.0f * std::pow (drive, 1.6f); };

    struct Case
    {
        const char* name;
        float drive, type, input, expected;
    };

    // The expected values are the curve applied to gain times input. With drive 1 and input 0.01
    // the shaper sees 0.6, and 0.6^3 = 0.216 gives a soft clip of 0.528. Drive 0.5 gives a gain of
    // about 20.46, so 0.01 becomes about 0.205. For the fold past pi, 0.03 * 60 = 1.8 is doubled
    // to 3.6.
    const Case cases[] = {
        { "drive 0 is gain 1",        0.0f, 1, 0.01f, 0.01f },
        { "drive 1 is gain 60",       1.0f, 1, 0.01f, 0.6f },
        { "drive 0.5 follows v^1.6",  0.5f, 1, 0.01f, 0.01f * gain (0.5f) },
        { "hard clip limits",         1.0f, 1, 0.1f, 1.0f },
        { "soft clip polynomial",     1.0f, 0, 0.01f, 0.6f - 0.333333f * 0.216f },
        { "soft clip constant",       1.0f, 0, 0.05f, 0.666666f },
        { "exponential",              1.0f, 2, 0.01f, 1.0f - std::exp (-0.6f) },
        { "exponential, negative",    1.0f, 2, -0.01f, std::exp (-0.6f) - 1.0f },
        { "sine fold",                1.0f, 3, 0.02f, std::sin (2.4f) },
        { "sine fold past pi",        1.0f, 3, 0.03f, std::abs (std::sin (3.6f)) },
        { "sine fold, negative",      1.0f, 3, -0.01f, -std::sin (1.2f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DistortionRig rig (48000.0f, 512);
        rig.set ("DistortionDrive", c.drive);
        rig.set ("DistortionType", c.type);
        // Full wet, because any dry share would add the input's own DC to the settled value.
        rig.set ("DistortionMix", 1.0f);

        juce::AudioBuffer<float> buffer (2, 4096);

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), c.input, 4096);

        rig.processInBlocks (buffer, 512);

        // Only the last sample is compared, since the filters need the earlier part of the 4096
        // samples to settle on the constant input.
        EXPECT_NEAR (buffer.getSample (0, 4095), c.expected, 1.0e-4f);
        EXPECT_NEAR (buffer.getSample (1, 4095), c.expected, 1.0e-4f);
    }
}

TEST (DistortionStage, ToneSetsFrequencyAndCoefficient)
{
    struct Case
    {
        float tone, hz;
    };

    // The middle case shows that the control is not linear in Hz: 1437.5 is 200 plus 0.0625 of the
    // 19800 Hz span, and 0.0625 is 0.5^4. A linear control would give 10100 there.
    const Case cases[] = { { 0.0f, 200.0f }, { 0.5f, 1437.5f }, { 1.0f, 20000.0f } };

    DistortionRig rig (48000.0f, 256);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tone);
        rig.set ("DistortionTone", c.tone);

        for (int ch = 0; ch < 2; ++ch)
        {
            // Both channels are read, since each holds its own tone setting and a change must
            // reach them both.
            auto& channel = rig.stage.getChannelProcessor (ch);
            EXPECT_FLOAT_EQ (channel.getToneFrequency(), c.hz);
            EXPECT_FLOAT_EQ (channel.getToneCoefficient(), static_cast<float> (pi * c.hz / 48000.0));
        }
    }
}

/** |H|^2 of y = c x + (1 - c) y[-1] at w radians per sample. */
double onePolePower (double c, double w)
{
    // The pole lies at r = 1 - c, and the denominator is |1 - r e^(-jw)|^2. At w = 0 the result is
    // c^2 / c^2 = 1, the unity DC gain that the settled DC test relies on. For c above 1 the pole
    // is negative and the formula still holds.
    const double r = 1.0 - c;
    return c * c / (1.0 - 2.0 * r * std::cos (w) + r * r);
}

TEST (DistortionStage, ToneFilterIsTwoEqualPoles)
{
    // With hard clipping at small levels the shaper is linear; the ratio of two tone settings
    // then leaves only the tone filter's response.
    const double rate = 48000.0;
    const double hz = 5000.0;

    const auto measure = [&] (float tone)
    {
        // Drive keeps its initial value in both measurements, so the pre-gain cancels in the ratio
        // as long as the signal stays below the clipping level.
        DistortionRig rig (static_cast<float> (rate), 512);
        rig.set ("DistortionType", 1.0f);
        rig.set ("DistortionMix", 1.0f);
        rig.set ("DistortionTone", tone);

        juce::AudioBuffer<float> buffer (1, 9600);
        dunmoor_test::fillSine (buffer, hz, rate, 0.01f);
        rig.processInBlocks (buffer, 512);
        // The first 4800 samples are left out to let the filter's start-up die away. At 5000 Hz a
        // period is 9.6 samples, so the measured half holds exactly 500 periods and no partial one
        // skews the level.
        return dunmoor_test::rms (buffer.getReadPointer (0, 4800), 4800);
    };

    const double w = 2.0 * pi * hz / rate;
    // The power response of one pole is also the amplitude response of two equal poles in series,
    // so this ratio compares directly with a ratio of rms values. It comes to about 0.00039; a
    // single pole would give its square root, about 0.02.
    const double expected = onePolePower (pi * 200.0 / rate, w) / onePolePower (pi * 20000.0 / rate, w);

    EXPECT_NEAR (measure (0.0f) / measure (1.0f), expected, expected * 0.01);
}

TEST (DistortionStage, ToneStaysStableAtLowSampleRates)
{
    // A pole at 1 - c is stable only for c between 0 and 2. The limit is about 1.425, which puts
    // the pole near -0.425. Without it, 20000 Hz at a rate of 8000 would give c = 7.85 and a pole
    // at -6.85, and the output would grow without bound.
    const float limit = Dunmoor::DSP::Distortion::maximumToneCoefficient();
    EXPECT_NEAR (limit, static_cast<float> (pi * 20000.0 / 44100.0), 1.0e-6f);

    for (const float rate : { 44100.0f, 32000.0f, 22050.0f, 11025.0f, 8000.0f })
    {
        SCOPED_TRACE (rate);
        DistortionRig rig (rate, 256);
        rig.set ("DistortionType", 1.0f);
        rig.set ("DistortionMix", 1.0f);
        rig.set ("DistortionTone", 1.0f);

        const float coefficient = rig.stage.getChannelProcessor (0).getToneCoefficient();
        EXPECT_LE (coefficient, limit);
        // At 44100 Hz the formula meets the limit; at the lower rates the limit is the smaller
        // value and must win.
        EXPECT_NEAR (coefficient, std::min (limit, static_cast<float> (pi * 20000.0 / rate)), 1.0e-6f);

        juce::AudioBuffer<float> buffer (1, 8192);
        buffer.clear();
        buffer.setSample (0, 0, 0.5f);
        rig.processInBlocks (buffer, 256);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;

        // The impulse must have died out by the end, which rules out a filter that stays finite
        // but keeps ringing.
        EXPECT_LT (std::abs (buffer.getSample (0, 8191)), 1.0e-6f);
        EXPECT_LT (buffer.getMagnitude (0, 0, 8192), 4.0f);
    }
}

TEST (DistortionStage, RateChangeKeepsToneAndDrive)
{
    DistortionRig rig (48000.0f, 512);
    rig.set ("DistortionTone", 0.5f);
    rig.set ("DistortionDrive", 1.0f);
    rig.set ("DistortionType", 1.0f);
    rig.set ("DistortionMix", 1.0f);

    // No parameter is set after this call, so the tone and drive must come through the new
    // preparation by themselves, with the coefficient recalculated for the new rate: about 0.047
    // instead of 0.094.
    rig.prepare (96000.0f, 512);

    EXPECT_FLOAT_EQ (rig.stage.getChannelProcessor (1).getToneCoefficient(), static_cast<float> (pi * 1437.5 / 96000.0));

    juce::AudioBuffer<float> buffer (2, 8192);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.01f, 8192);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.01f, 8192);
    rig.processInBlocks (buffer, 512);
    EXPECT_NEAR (buffer.getSample (1, 8191), 0.6f, 1.0e-4f);
}

TEST (DistortionStage, MixBlendsDryAndFilteredWet)
{
    juce::AudioBuffer<float> input (2, 2048);
    dunmoor_test::fillNoise (input, 0, 2048, 11u);

    // Each render starts from a new rig and a copy of the same input, so the three results differ
    // by the mix alone.
    const auto render = [&] (float mix)
    {
        DistortionRig rig (44100.0f, 512);
        rig.set ("DistortionDrive", 1.0f);
        rig.set ("DistortionType", 3.0f);
        rig.set ("DistortionTone", 0.3f);
        rig.set ("DistortionMix", mix);
        juce::AudioBuffer<float> buffer (input);
        rig.processInBlocks (buffer, 512);
        return buffer;
    };

    const auto dry = render (0.0f);
    const auto half = render (0.5f);
    const auto wet = render (1.0f);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
        {
            // Mix 0 must return the input bit for bit; the half mix gets a small tolerance for the
            // rounding of the blend.
            ASSERT_EQ (dry.getSample (ch, i), input.getSample (ch, i)) << ch << ", " << i;
            ASSERT_NEAR (half.getSample (ch, i), 0.5f * (input.getSample (ch, i) + wet.getSample (ch, i)), 1.0e-5f) << ch << ", " << i;
        }

    // The wet signal really is different from the input.
    EXPECT_GT (std::abs (wet.getSample (0, 1000) - input.getSample (0, 1000))
               + std::abs (wet.getSample (0, 1500) - input.getSample (0, 1500)), 1.0e-3f);
}

TEST (DistortionStage, ChannelStateSurvivesBlocksItSkips)
{
    // A mono block runs only the first channel's processor, and the second continues from
    // its state afterwards, as it does when the whole stage is switched off and on.
    juce::AudioBuffer<float> a (2, 512), b (1, 512), c (2, 512);
    dunmoor_test::fillNoise (a, 0, 512, 1u);
    dunmoor_test::fillNoise (b, 0, 512, 2u);
    dunmoor_test::fillNoise (c, 0, 512, 3u);

    const auto render = [&] (bool withMonoBlock)
    {
        DistortionRig rig (48000.0f, 512);
        rig.set ("DistortionDrive", 0.7f);
        rig.set ("DistortionTone", 0.2f);
        rig.set ("DistortionMix", 1.0f);

        // Rendering overwrites its buffer, so each run works on copies and both runs see the same
        // three signals.
        juce::AudioBuffer<float> first (a), mono (b), last (c);
        rig.processInBlocks (first, 512);

        if (withMonoBlock)
            rig.processInBlocks (mono, 512);

        rig.processInBlocks (last, 512);
        return last;
    };

    const auto withMono = render (true);
    const auto without = render (false);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (withMono.getSample (1, i), without.getSample (1, i)) << i;

    // Guards the comparison above: the first channel did run through the mono block, so its state,
    // and with it the next output, must differ.
    EXPECT_NE (withMono.getSample (0, 0), without.getSample (0, 0));
}

TEST (DistortionStage, LongCallsAreProcessedInSlices)
{
    struct Case
    {
        int preparedBlockSize, callLength;
    };

    // The first case makes a call far longer than the prepared 64 samples; the second prepares for
    // a very long block and fills it in one call.
    const Case cases[] = { { 64, 1000 }, { 20000, 20000 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.preparedBlockSize << " / " << c.callLength);
        juce::AudioBuffer<float> input (2, c.callLength);
        dunmoor_test::fillNoise (input, 0, c.callLength, 5u);

        const auto render = [&] (int preparedBlockSize, int sliceLength)
        {
            DistortionRig rig (48000.0f, preparedBlockSize);
            rig.set ("DistortionDrive", 0.4f);
            rig.set ("DistortionMix", 0.8f);
            juce::AudioBuffer<float> buffer (input);
            rig.processInBlocks (buffer, sliceLength);
            return buffer;
        };

        const auto oneCall = render (c.preparedBlockSize, c.callLength);
        // The reference uses 256-sample blocks, so 1000 samples arrive as three full blocks and
        // one of 232. Parameters have settled before rendering, which leaves the slicing as the
        // only difference, and the results must be equal without tolerance.
        const auto reference = render (256, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.callLength; ++i)
                ASSERT_EQ (oneCall.getSample (ch, i), reference.getSample (ch, i)) << ch << ", " << i;
    }
}

TEST (DistortionStage, StateSwitchIsPolled)
{
    DistortionRig rig (48000.0f, 256);
    // The stage starts switched off. No audio is rendered here: the polling inside set is enough
    // to move the switch.
    EXPECT_FALSE (rig.stage.isOn());
    rig.set ("DistortionState", 1.0f);
    EXPECT_TRUE (rig.stage.isOn());
    rig.set ("DistortionState", 0.0f);
    EXPECT_FALSE (rig.stage.isOn());
}

namespace resting_test
{
// One channel fed a burst, a long silence and a second burst in 64-sample blocks.
std::vector<float> run (Dunmoor::DSP::Distortion& channel, float silence, bool& restedInSilence)
{
    // The fixed seed gives each run the same bursts, so the outputs of two channels can be
    // compared sample by sample.
    juce::Random random (7);
    std::vector<float> out;
    restedInSilence = false;

    const auto block = [&] (bool burst)
    {
        float samples[64];

        for (auto& s : samples)
            s = burst ? random.nextFloat() * 1.6f - 0.8f : silence;

        channel.process (samples, 64);
        out.insert (out.end(), std::begin (samples), std::end (samples));
    };

    for (int i = 0; i < 8; ++i)
        block (true);

    // 750 blocks of 64 are 48000 samples, one second at the rate the test prepares, which gives
    // the filter tails time to decay.
    for (int i = 0; i < 750; ++i)
        block (false);

    // Must be read before the second burst, which sets the channel running again.
    restedInSilence = channel.isRestingOnSilence();

    for (int i = 0; i < 8; ++i)
        block (true);

    return out;
}
} // namespace resting_test

// After a run of +0 the channel stops running its waveshaper; it must give what a channel that
// keeps running gives (one fed -0, which never rests and differs at most in the sign of zero).
TEST (Distortion, RestsOnSilenceAndResumesAsAChannelThatKeptRunning)
{
    const juce::ScopedNoDenormals noDenormals;   // as the stage runs it: the tails reach zero
    // Counts the curves whose channel came to rest, so that the test can tell whether the resting
    // path was reached.
    int restedTypes = 0;

    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE (type);
        Dunmoor::DSP::Distortion resting, running;

        for (auto* channel : { &resting, &running })
        {
            channel->prepareToPlay (48000.0f, 64);
            channel->setDrive (0.6f);
            channel->setToneFrequency (3000.0f);
            channel->setType (type);
            channel->setMix (0.8f);
        }

        bool rested = false, runningRested = false;
        // Both runs use the same code and differ only in the sign of the zeros fed in as silence.
        const auto a = resting_test::run (resting, 0.0f, rested);
        const auto b = resting_test::run (running, -0.0f, runningRested);

        EXPECT_FALSE (runningRested);
        ASSERT_EQ (a.size(), b.size());

        // Float comparison treats +0 and -0 as equal, which is the one difference allowed here; a
        // comparison of bits would reject it.
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ (a[i], b[i]) << i;

        // The tail may also settle into a cycle just above zero; once it is exactly silent
        // (the last silent block of the running channel) the resting one must have stopped.
        const auto lastSilent = b.begin() + 64 * (8 + 750);
        // Looks at the last 64 samples before the second burst, indices 48448 to 48511. A zero of
        // either sign counts as silent.
        const bool silentTail = std::all_of (lastSilent - 64, lastSilent, [] (float x) { return x == 0.0f; });
        EXPECT_EQ (rested, silentTail);
        restedTypes += rested ? 1 : 0;

        // A changed setting ends the rest: the next silent block runs the channel again.
        resting.setDrive (0.3f);
        EXPECT_FALSE (resting.isRestingOnSilence());
    }

    EXPECT_GE (restedTypes, 2);
}

// The stereo pass runs both channels' cascades side by side, with edge steps at every block's
// start and end: it must give each channel's own bits, over short, odd and sliced blocks, and
// while one channel rests on silence and the other plays.
TEST (Distortion, BothChannelsAtOnceMatchEachChannelAlone)
{
    const juce::ScopedNoDenormals noDenormals;
    // The channels are prepared for 64 samples, so the 200 here and the 512 used below make calls
    // longer than a prepared block, while the shortest lengths leave little or nothing between the
    // edge steps.
    const int lengths[] = { 1, 2, 3, 4, 5, 17, 64, 200 };
    int restedTypes = 0;

    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE (type);
        Dunmoor::DSP::Distortion pair[2], alone[2];

        for (auto* channel : { &pair[0], &pair[1], &alone[0], &alone[1] })
        {
            channel->prepareToPlay (44100.0f, 64);
            channel->setDrive (0.7f);
            channel->setToneFrequency (5000.0f);
            channel->setType (type);
            channel->setMix (0.9f);
        }

        juce::Random random (11);
        std::vector<float> l, r, expectedL, expectedR;

        for (int round = 0; round < 300; ++round)
        {
            // The right channel falls silent for a stretch long enough to rest.
            const bool rightSilent = round >= 20 && round < 260;
            // Even rounds are stretched to 512 during the silence. The 240 silent rounds then add
            // up to 68130 samples, about 1.5 seconds at 44100 Hz, where the short lengths alone
            // would give far less time for the tail to decay.
            const int n = rightSilent && round % 2 == 0 ? 512 : lengths[round % 8];
            l.resize (static_cast<size_t> (n));
            r.resize (static_cast<size_t> (n));

            for (int i = 0; i < n; ++i)
            {
                l[static_cast<size_t> (i)] = random.nextFloat() * 2.4f - 1.2f;
                r[static_cast<size_t> (i)] = rightSilent ? 0.0f : random.nextFloat() * 2.4f - 1.2f;
            }

            // The copies must be taken before any processing, as both paths overwrite their
            // samples.
            expectedL = l;
            expectedR = r;
            alone[0].process (expectedL.data(), n);
            alone[1].process (expectedR.data(), n);
            Dunmoor::DSP::Distortion::process (pair[0], pair[1], l.data(), r.data(), n);

            // Compares bits, so even a zero of the other sign fails, unlike the float comparison
            // in the resting test.
            ASSERT_EQ (0, std::memcmp (l.data(), expectedL.data(), l.size() * sizeof (float))) << round;
            ASSERT_EQ (0, std::memcmp (r.data(), expectedR.data(), r.size() * sizeof (float))) << round;
            // Going to rest and waking must happen in the same round on both paths, not just give
            // the same sound.
            ASSERT_EQ (pair[1].isRestingOnSilence(), alone[1].isRestingOnSilence()) << round;
            // Round 259 is the last silent one; the rounds after it check that the right channel
            // resumes correctly.
            restedTypes += round == 259 && pair[1].isRestingOnSilence() ? 1 : 0;
        }
    }

    // Some tails settle just above zero and never rest; the resting path must be reached.
    EXPECT_GE (restedTypes, 1);
}

// Renders of every curve pinned to the bits the one-stage-at-a-time cascade gave (FNV-1a over
// every sample): uneven block lengths, one channel falling silent, then a mono call.
TEST (Distortion, EveryCurveMatchesItsPinnedRender)
{
    const juce::ScopedNoDenormals noDenormals;
    // Indexed by type, so the order must follow the type numbers.
    const std::uint64_t expected[] = { 0x05f80e0e7512b453ull, 0xc9dcdbf504976bc4ull,
                                       0xf451ac4619694066ull, 0x18425723d6412726ull };

    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE (type);
        Dunmoor::DSP::Distortion pair[2];

        for (auto& channel : pair)
        {
            channel.prepareToPlay (48000.0f, 256);
            channel.setDrive (0.8f);
            channel.setToneFrequency (7000.0f);
            channel.setType (type);
            channel.setMix (0.9f);
        }

        std::uint64_t hash = 1469598103934665603ull;
        const auto add = [&hash] (float v)
        {
            std::uint32_t bits = 0;
            std::memcpy (&bits, &v, sizeof bits);
            // Each step takes in a whole 32-bit sample, not one byte at a time. The start value,
            // the multiplier and this step size all shape the pinned numbers, so changing one of
            // them invalidates all four.
            hash = (hash ^ bits) * 1099511628211ull;
        };

        juce::Random random (9);
        // 300 exceeds the prepared 256, so that round is sliced. It is also the size of l and r,
        // which a longer entry would overrun.
        const int lengths[] = { 1, 2, 3, 7, 64, 256, 300, 5 };
        std::vector<float> l (300), r (300);

        for (int round = 0; round < 400; ++round)
        {
            const auto n = static_cast<size_t> (lengths[round % 8]);

            for (size_t k = 0; k < n; ++k)
            {
                // The left sample is drawn before the right, and from round 301 on the right draws
                // nothing. This order of draws fixes the input, so reordering it changes the
                // hashes.
                l[k] = (random.nextFloat() - 0.5f) * 3.0f;
                r[k] = round > 300 ? 0.0f : (random.nextFloat() - 0.5f) * 3.0f;
            }

            Dunmoor::DSP::Distortion::process (pair[0], pair[1], l.data(), r.data(), static_cast<int> (n));

            for (size_t k = 0; k < n; ++k)
            {
                // The hash depends on order: left and right alternate sample by sample, and the
                // mono samples come last.
                add (l[k]);
                add (r[k]);
            }
        }

        float mono[64];

        for (int k = 0; k < 64; ++k)
            mono[k] = std::sin (0.1f * static_cast<float> (k)) * 2.0f;

        // The first channel goes straight from the stereo pass to the single-channel one, so the
        // hash also covers the state handed over between them.
        pair[0].process (mono, 64);

        for (const float v : mono)
            add (v);

        EXPECT_EQ (hash, expected[type]);
    }
}

} // namespace
