#include "products/tarnex/effects/EffectsFixture.h"

#include "tarnex/effects/DelayLine.h"
#include "tarnex/effects/DelayStage.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

constexpr double rate = 48000.0;

/** A line fed with the ramp 0, 1, 2, ... that records what its heads read. */
struct RampLine
{
    explicit RampLine (double delaySamples)
    {
        line.setSampleRate (rate);
        line.setDelayTime (delaySamples / rate);
        line.setFeedbackTarget (0.0f);
        line.reset();
    }

    /** Runs whole chunks until `samples` more have been read; returns what was read. */
    std::vector<float> run (int samples)
    {
        std::vector<float> read;

        while (samples > 0)
        {
            const int k = std::min (line.prepareChunk(), samples);
            std::vector<float> out (static_cast<size_t> (k)), in (static_cast<size_t> (k));

            for (int i = 0; i < k; ++i)
                in[static_cast<size_t> (i)] = static_cast<float> (time + i);

            line.read (out.data(), k);
            line.write (in.data(), out.data(), k);
            read.insert (read.end(), out.begin(), out.end());
            time += k;
            samples -= k;
        }

        return read;
    }

    DelayLine line;
    int time = 0;
};

TEST (DelayLine, SmallTimeChangesGlideWithinAChunkAndLargerOnesCrossfade)
{
    struct Case
    {
        double change;
        DelayLine::ReadMode mode;
    };

    const Case cases[] = {
        { 385.0, DelayLine::ReadMode::glide },
        { 386.0, DelayLine::ReadMode::crossfade },
        { -129.0, DelayLine::ReadMode::glide },
        { -130.0, DelayLine::ReadMode::crossfade },
        { 20.0, DelayLine::ReadMode::glide },
        { 3000.0, DelayLine::ReadMode::crossfade },
    };

    const double start = 2000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        RampLine ramp (start);
        const auto settled = ramp.run (8192);
        EXPECT_NEAR (settled.back(), 8191.0 - start, 1e-3);
        EXPECT_EQ (ramp.line.getReadMode(), DelayLine::ReadMode::steady);

        ramp.line.setDelayTime ((start + c.change) / rate);
        const auto during = ramp.run (DelayLine::chunkSize);
        EXPECT_EQ (ramp.line.getReadMode(), c.mode);

        if (c.mode == DelayLine::ReadMode::glide)
        {
            const double r = 1.0 - c.change / DelayLine::chunkSize;
            EXPECT_NEAR (ramp.line.getReadRate(), r, 1e-12);

            // The head moves at the new rate through the ramp.
            for (size_t i = 1; i < during.size(); ++i)
                ASSERT_NEAR (during[i] - during[i - 1], r, 2e-3) << i;
        }
        else
        {
            // Old head fading into the new one.
            EXPECT_NEAR (during.front(), 8192.0 - start, 1e-3);
            EXPECT_NEAR (during.back(), 8319.0 - start - c.change * 127.0 / 128.0, 1e-2);
        }

        // The next chunk reads steadily at the new delay.
        const auto after = ramp.run (DelayLine::chunkSize);
        EXPECT_EQ (ramp.line.getReadMode(), DelayLine::ReadMode::steady);
        EXPECT_NEAR (after.front(), 8320.0 - (start + c.change), 1e-2);
        EXPECT_NEAR (after.back(), 8447.0 - (start + c.change), 1e-2);
    }
}

struct DelayTest : tarnex::test::EffectsFixture, testing::Test
{
    DelayTest()
    {
        delay.setScratchBuffer (scratch.data());
        delay.setSampleRate (static_cast<float> (rate));
        set (ID::DelayState, 1.0f);
        set (ID::DelayFeedback, 0.0f);
        set (ID::DelayAmount, 1.0f);
    }

    /** A stage starting from idle fades its first chunk in: the impulse comes later. */
    static constexpr int at = 300;

    /** An impulse on the given channels at sample `at` of `length` samples, processed in
        sub-blocks. */
    juce::AudioBuffer<float> impulse (int length, bool left, bool right, int subBlock = 256)
    {
        juce::AudioBuffer<float> buffer (2, length);
        buffer.clear();
        buffer.setSample (0, at, left ? 1.0f : 0.0f);
        buffer.setSample (1, at, right ? 1.0f : 0.0f);
        tarnex::test::processInSubBlocks (delay, buffer, subBlock);
        return buffer;
    }

    static int loudestAfter (const juce::AudioBuffer<float>& buffer, int channel, int from)
    {
        int best = from;

        for (int i = from; i < buffer.getNumSamples(); ++i)
            if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, best)))
                best = i;

        return best;
    }

    KV_DelayStage delay { processor.state, 44100.0f, delayUnit };
};

TEST_F (DelayTest, StateOffLeavesTheSignalUnchanged)
{
    set (ID::DelayState, 0.0f);
    juce::AudioBuffer<float> buffer (2, 4096);
    tarnex::test::fillNoise (buffer, 0, 4096, 0.5f, 3);
    juce::AudioBuffer<float> original (buffer);
    tarnex::test::processInSubBlocks (delay, buffer, 256);
    EXPECT_TRUE (tarnex::test::sameBits (buffer, original));
}

TEST_F (DelayTest, UnsyncedTimeValueLastsHalfItsValueInSeconds)
{
    for (const float v : { 0.25f, 1.0f, 1.5f })
    {
        SCOPED_TRACE (v);
        set (ID::DelayTimeL, v);
        set (ID::DelayTimeR, v / 2.0f);
        delay.reset();

        const auto out = impulse (static_cast<int> (rate * v / 2.0) + 2000, true, true);
        EXPECT_EQ (loudestAfter (out, 0, at + 1) - at, static_cast<int> (std::lround (rate * v / 2.0)));
        EXPECT_EQ (loudestAfter (out, 1, at + 1) - at, static_cast<int> (std::lround (rate * v / 4.0)));
        // The host value's round trip can put the echo a fraction of a sample off.
        EXPECT_NEAR (out.getSample (0, loudestAfter (out, 0, at + 1)), 1.0f, 0.01f);
    }
}

TEST_F (DelayTest, SlowHostTempoHoldsTheTimeAtTheLinesLength)
{
    // 2 beats at 20 bpm would be 6 s: the lines hold 4 s.
    delayUnit.setSync (true);
    delayUnit.setTempo (20.0);
    set (ID::DelayTimeL, 2.0f);
    set (ID::DelayTimeR, 0.25f);   // 0.75 s

    const auto out = impulse (static_cast<int> (rate * 4.0) + 4096, true, true, 4096);
    EXPECT_EQ (loudestAfter (out, 0, at + 1) - at, static_cast<int> (rate * 4.0));
    EXPECT_EQ (loudestAfter (out, 1, at + 1) - at, static_cast<int> (rate * 0.75));
}

TEST_F (DelayTest, PingPongSendsTheLeftEchoToTheRightAndBack)
{
    set (ID::DelayPPMode, 1.0f);
    set (ID::DelayFeedback, 0.5f);
    set (ID::DelayTimeL, 0.25f);   // 6000 samples
    set (ID::DelayTimeR, 0.5f);    // 12000 samples
    juce::AudioBuffer<float> settle (2, 4096);
    settle.clear();
    tarnex::test::processInSubBlocks (delay, settle, 256);   // the 20 ms crossfade completes
    delay.reset();

    const auto out = impulse (20000, true, false);
    EXPECT_NEAR (out.getSample (1, at + 6000), 1.0f, 1e-3f);
    EXPECT_NEAR (out.getSample (0, at + 6000), 0.0f, 1e-6f);
    EXPECT_NEAR (out.getSample (0, at + 18000), 0.5f, 1e-3f);
    EXPECT_NEAR (out.getSample (1, at + 18000), 0.0f, 1e-6f);
}

TEST_F (DelayTest, AmountZeroIdlesAfterTheHoldAndRestartsFromClearedLinesWithAFadeIn)
{
    set (ID::DelayFeedback, 0.99f);
    set (ID::DelayTimeL, 0.1f);   // 2400 samples, kept alive by the feedback
    set (ID::DelayTimeR, 0.1f);
    impulse (24000, true, true);
    ASSERT_FALSE (delay.isIdle());

    set (ID::DelayAmount, 0.0005f);   // below 0.001 counts as 0
    juce::AudioBuffer<float> silence (2, 256);
    int processed = 0;

    while (! delay.isIdle() && processed < 3 * static_cast<int> (rate))
    {
        silence.clear();
        delay.process (0, 256, silence);
        processed += 256;
    }

    // The hold starts once the amount has ramped down (a few sub-blocks).
    EXPECT_TRUE (delay.isIdle());
    EXPECT_GE (processed, delay.getHoldLength());
    EXPECT_LE (processed, delay.getHoldLength() + 8 * 256);

    // Raised again: the old echoes are gone, and the first chunk's input fades in.
    set (ID::DelayAmount, 1.0f);
    juce::AudioBuffer<float> ones (2, 2400 + 512);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (ones.getWritePointer (ch), 1.0f, ones.getNumSamples());

    tarnex::test::processInSubBlocks (delay, ones, 256);
    EXPECT_FALSE (delay.isIdle());

    for (int i = 0; i < 2400; ++i)
        ASSERT_NEAR (ones.getSample (0, i), 1.0f, 1e-5f) << i;

    EXPECT_NEAR (ones.getSample (0, 2400), 1.0f, 1e-5f);           // the faded first sample, 0 x 1
    EXPECT_NEAR (ones.getSample (0, 2400 + 64), 1.5f, 0.02f);      // half-way up the fade
    EXPECT_NEAR (ones.getSample (0, 2400 + 200), 2.0f, 0.02f);     // dry plus a full echo
}

} // namespace
