/*
 * Tests the reverb stage from outside, through its parameters and output, and its network directly
 * for the silence shortcut. Processing works in place and the stage keeps both ramped parameters
 * and an audio history, so tests that need a known start run silence through it and then reset it.
 * Bypass, block splitting and skipped silence are compared bit for bit; the impulse response is
 * checked against a formula with tolerances.
 */
#include "products/tarnex/effects/EffectsFixture.h"

#include "tarnex/effects/ReverbStage.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

constexpr float rate = 48000.0f;

struct ReverbTest : tarnex::test::EffectsFixture, testing::Test
{
    ReverbTest()
    {
        reverb.setSampleRate (rate);
        set (ID::ReverbState, 1.0f);
        set (ID::ReverbMix, 0.5f);
    }

    /** A block that lets the ramped bindings reach their targets, then a cleared network. */
    void settle()
    {
        juce::AudioBuffer<float> buffer (2, 64);

        for (int i = 0; i < 32; ++i)
        {
            // Processing overwrites the buffer, so without this clear the output would be fed back
            // in. The 32 passes give the ramps 2048 samples, about 43 ms.
            buffer.clear();
            reverb.process (0, 64, buffer);
        }

        reverb.reset();
    }

    KV_ReverbStage reverb { processor.state, 44100.0f, xmodUnit };
};

TEST_F (ReverbTest, OffOrMixZeroLeavesTheSignalBitForBit)
{
    struct Case
    {
        float state, mix;
    };

    for (const auto& c : { Case { 0.0f, 0.5f }, Case { 1.0f, 0.0f }, Case { 0.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << "state " << c.state << ", mix " << c.mix);
        set (ID::ReverbState, c.state);
        set (ID::ReverbMix, c.mix);

        juce::AudioBuffer<float> buffer (2, 2048);
        tarnex::test::fillNoise (buffer, 0, 2048, 0.7f, 11);
        juce::AudioBuffer<float> original (buffer);
        // No settling runs first, so the signal must pass unchanged from the very first sample
        // after the parameters are set.
        tarnex::test::processInSubBlocks (reverb, buffer, 128);
        EXPECT_TRUE (tarnex::test::sameBits (buffer, original));
    }
}

TEST_F (ReverbTest, DecayZeroGivesOneTapOfTheFirstLine)
{
    set (ID::ReverbDecay, 0.0f);
    set (ID::ReverbDamping, 0.0f);

    for (const float size : { 0.0f, 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (size);
        set (ID::ReverbSize, size);
        settle();

        // About 33600 samples, far beyond the latest tap expected (near 134 ms at size 2), which
        // leaves room to measure the tail.
        const int length = static_cast<int> (rate * 0.7f);
        juce::AudioBuffer<float> buffer (2, length);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        tarnex::test::processInSubBlocks (reverb, buffer, 256);

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (ch == 0 ? "left" : "right");
            // The search starts at sample 1 because the dry impulse at sample 0 would otherwise
            // win.
            int peak = 1;

            for (int i = 1; i < length; ++i)
                if (std::abs (buffer.getSample (ch, i)) > std::abs (buffer.getSample (ch, peak)))
                    peak = i;

            // At size 0.5 the centre is 0.007 * 5.5 = 38.5 ms, so left is expected at 38 ms and
            // right at 39 ms. The tolerance of about 0.33 ms is smaller than that 1 ms gap, so
            // swapped channels fail.
            const double seconds = 0.007 * (1.0 + 9.0 * size) + (ch == 0 ? -0.0005 : 0.0005);
            EXPECT_NEAR (peak / rate, seconds, 0.0003 + 1.5 / rate);

            // No feedback: the tap, and after it only the 20 Hz high-pass's slow tail.
            double tap = 0.0, tail = 0.0;

            // Energy within 47 samples of the peak, about 1 ms, counts as the tap and the rest as
            // tail. The root of the tap's energy stands for its amplitude even when filtering
            // smears it over several samples; 0.175 is expected.
            for (int i = 1; i < length; ++i)
                (std::abs (i - peak) < 48 ? tap : tail) += buffer.getSample (ch, i) * buffer.getSample (ch, i);

            EXPECT_NEAR (std::sqrt (tap), 0.5 * 0.35, 0.05);   // mix x the tank's output gain
            EXPECT_LT (tail, 5e-3 * tap);
        }
    }
}

TEST_F (ReverbTest, LongBlocksSoundLikeTheSameAudioInShortOnes)
{
    set (ID::ReverbDecay, 0.8f);
    set (ID::ReverbSize, 0.5f);
    settle();

    // The second stage reads the same parameters but has its own ramps and history. It needs the
    // same 2048 samples of silence and the same reset, as settle() only treats the fixture's
    // stage.
    KV_ReverbStage other { processor.state, 44100.0f, xmodUnit };
    other.setSampleRate (rate);
    juce::AudioBuffer<float> warmUp (2, 64);

    for (int i = 0; i < 32; ++i)
    {
        warmUp.clear();
        other.process (0, 64, warmUp);
    }

    other.reset();

    juce::AudioBuffer<float> oneBlock (2, 20000);
    tarnex::test::fillNoise (oneBlock, 0, 20000, 0.5f, 21);
    // The copy has to be taken before processing, which overwrites the input.
    juce::AudioBuffer<float> pieces (oneBlock);

    reverb.process (0, 20000, oneBlock);
    tarnex::test::processInSubBlocks (other, pieces, 5000);

    // Longer than the wet buffer and the network's work arrays, and still sample for sample.
    EXPECT_TRUE (tarnex::test::sameBits (oneBlock, pieces));
    // Equal silence would also pass the comparison, so the tail must still sound at the last
    // sample.
    EXPECT_GT (std::abs (oneBlock.getSample (0, 19999)), 0.0f);
}

// A network that has gone silent skips its +0 input; one fed -0 (which it must process) has
// written the same +0 into its lines. After the same burst and tail, both sound the same, bit
// for bit: the skip moved every line, head and the sweep on exactly as processing would.
TEST (ReverbNetwork, SkippingSilenceSoundsExactlyLikeProcessingIt)
{
    constexpr int block = 256;
    // 62 blocks are 15872 samples, about 331 ms at 48 kHz.
    constexpr int silence = 62 * block;   // longer than the lines and the predelay
    constexpr int sound = 40 * block;
    KV_ReverbNetwork skipping, processing;
    skipping.prepare (rate);
    processing.prepare (rate);

    std::vector<float> positiveZeros (block, 0.0f), negativeZeros (block, -0.0f);
    std::vector<float> outL (block), outR (block), otherL (block), otherR (block);
    juce::AudioBuffer<float> burst (2, sound);
    burst.clear();
    // Noise fills the first 10 of the 40 blocks; the other 30 carry only the tail.
    tarnex::test::fillNoise (burst, 0, sound / 4, 0.6f, 21);

    // Settings and block length are fixed here, so the two networks can differ only through their
    // input.
    const auto run = [&] (const float* inL, const float* inR, float* l, float* r, KV_ReverbNetwork& network)
    { network.process (inL, inR, 0.03f, 0.8f, 0.7f, 1.0f, 0.3f, -0.4f, l, r, block); };

    for (int done = 0; done < silence; done += block)
    {
        run (positiveZeros.data(), positiveZeros.data(), outL.data(), outR.data(), skipping);
        run (negativeZeros.data(), negativeZeros.data(), otherL.data(), otherR.data(), processing);
    }

    for (int done = 0; done < sound; done += block)
    {
        run (burst.getReadPointer (0, done), burst.getReadPointer (1, done), outL.data(), outR.data(), skipping);
        run (burst.getReadPointer (0, done), burst.getReadPointer (1, done), otherL.data(), otherR.data(), processing);
        // Comparing bytes is stricter than comparing floats, which would take -0 and +0 as equal.
        ASSERT_EQ (std::memcmp (outL.data(), otherL.data(), sizeof (float) * block), 0) << done;
        ASSERT_EQ (std::memcmp (outR.data(), otherR.data(), sizeof (float) * block), 0) << done;
    }

    // The output buffers still hold the last block, so this proves that the tail lasted to the end
    // of the comparison.
    EXPECT_GT (std::abs (outL[block / 2]) + std::abs (outR[block / 2]), 0.0f);
    EXPECT_EQ (skipping.getLfo().getPhase(), processing.getLfo().getPhase());
}

TEST_F (ReverbTest, LoadPresetSetsTheHostParametersOfValidNumbersOnly)
{
    const auto before = [this]
    {
        return std::array<float, 5> { plain (ID::ReverbPredelay), plain (ID::ReverbSize), plain (ID::ReverbDecay),
                                      plain (ID::ReverbDamping), plain (ID::ReverbMix) };
    };

    const auto untouched = before();

    // These numbers must set nothing at all, so the values are compared exactly; those of a loaded
    // preset are allowed a rounding error of 1e-6.
    for (const int n : { -1, 5, 100 })
    {
        SCOPED_TRACE (n);
        reverb.loadPreset (n);
        EXPECT_EQ (before(), untouched);
    }

    reverb.loadPreset (2);
    EXPECT_NEAR (plain (ID::ReverbPredelay), 0.07999999821186066, 1e-6);
    EXPECT_NEAR (plain (ID::ReverbSize), 0.6100000143051147, 1e-6);
    EXPECT_NEAR (plain (ID::ReverbDecay), 0.449999988079071, 1e-6);
    EXPECT_NEAR (plain (ID::ReverbDamping), -0.4800000190734863, 1e-6);
    EXPECT_NEAR (plain (ID::ReverbMix), 0.4899999797344208, 1e-6);

    // The two modulation entries name no host parameter and are skipped.
    const auto& preset = reverb.getPreset (2);
    // Seven entries: the five host parameters checked above and the two that are skipped, one of
    // them at index 3.
    EXPECT_EQ (preset.getNumChildren(), 7);
    EXPECT_EQ (preset.getChild (3).getProperty ("id").toString(), ID::ReverbModFreq);
    EXPECT_EQ (processor.state.getParameter (ID::ReverbModFreq), nullptr);
}

} // namespace
