/*
 * Checks the gain the output amplifier applies: its volume, its compensation for unison voices and
 * its ramps. Most tests feed it ones, so an output sample is the gain itself. For each sub-block
 * the queued parameters are processed first and the audio second; the audio pass then ramps from
 * the gain it last applied to the new one.
 */
#include "VoiceTestRig.h"

#include "dunmoor/engine/OutputAmp.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace dunmoor_voice_test;

namespace
{

class OutputAmpTest : public ::testing::Test
{
protected:
    /** Runs one sub-block of ones through the amplifier, as the processor's block loop does. */
    juce::AudioBuffer<float> step (int numSamples = 32)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, numSamples);

        // Has to come before process(), which applies the gain these parameters lead to.
        amp.processQueuedParameters (numSamples);
        amp.process (buffer, 0, numSamples);
        return buffer;
    }

    Rig rig;
    Dunmoor::OutputAmp amp { rig.state(), 48000.0f, &rig.xmodUnit, rig.macros };
};

TEST_F (OutputAmpTest, FirstSubBlockFadesInFromSilence)
{
    const auto buffer = step (32);
    const auto gain = amp.getLastGain();
    ASSERT_NEAR (gain, juce::Decibels::decibelsToGain (-6.0f), 0.01f);   // the default volume

    // The last applied gain starts at 0, so sample 0 is silent and sample 31 has 31/32 of the
    // gain.
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), static_cast<float> (i) * gain / 32.0f);
}

TEST_F (OutputAmpTest, VoiceCountCompensationAppliesOnlyWithUnison)
{
    struct Case { float polyphony; float detune; float expected; };
    // The factor falls as voices are added, down to 0.3548134, or -9 dB, at 16. With no detune 16
    // voices keep a gain of 1.
    const Case cases[] = {
        { 1.0f, 0.5f, 1.0f }, { 2.0f, 0.5f, 0.8794f }, { 4.0f, 0.5f, 0.6851f },
        { 8.0f, 0.5f, 0.4527f }, { 16.0f, 0.5f, 0.3548134f }, { 16.0f, 0.0f, 1.0f },
    };

    rig.set (Ids::Volume, 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "voices " << c.polyphony << " detune " << c.detune);
        rig.set (Ids::Polyphony, c.polyphony);
        rig.set (Ids::UnisonDetune, c.detune);

        for (int i = 0; i < 8; ++i)   // let the bindings' own ramps finish
            step();

        const auto steady = step();

        for (int i = 0; i < 32; ++i)
            ASSERT_NEAR (steady.getSample (0, i), c.expected, 1e-4f);
    }
}

TEST_F (OutputAmpTest, GainChangesRampLinearlyOverExactlyOneSubBlock)
{
    rig.set (Ids::Volume, 1.0f);

    for (int i = 0; i < 8; ++i)
        step (64);

    rig.set (Ids::Volume, 0.25f);
    bool moved = false;

    for (int block = 0; block < 8; ++block)
    {
        // Read on both sides of step() to get the ends of this sub-block's ramp. Dividing by 48
        // means that the end value is first heard at the start of the next sub-block.
        const auto from = amp.getLastGain();
        const auto buffer = step (48);
        const auto to = amp.getLastGain();
        moved = moved || to != from;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 48; ++i)
                ASSERT_FLOAT_EQ (buffer.getSample (ch, i), from + static_cast<float> (i) * (to - from) / 48.0f)
                    << "block " << block << " sample " << i;
    }

    // Without this the test would pass with a gain that stood still.
    EXPECT_TRUE (moved);
    EXPECT_FLOAT_EQ (amp.getLastGain(), 0.25f);
}

TEST_F (OutputAmpTest, ClearedBufferIsLeftAloneAndOnlyTheSubBlockIsScaled)
{
    rig.set (Ids::Volume, 1.0f);

    for (int i = 0; i < 8; ++i)
        step();

    juce::AudioBuffer<float> cleared (2, 32);
    cleared.clear();
    amp.process (cleared, 0, 32);
    // JUCE drops this flag when a write pointer is taken, so it stays set only if the amplifier
    // skips the buffer.
    EXPECT_TRUE (cleared.hasBeenCleared());

    rig.set (Ids::Volume, 0.5f);

    // Moves the volume to 0.5 without processing audio, so the last applied gain is still 1 and
    // the whole change falls into the next process() call.
    for (int i = 0; i < 8; ++i)
        amp.processQueuedParameters (16);

    juce::AudioBuffer<float> buffer (1, 64);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 64);
    amp.process (buffer, 16, 16);
    amp.process (buffer, 32, 16);

    EXPECT_EQ (buffer.getSample (0, 15), 1.0f);
    EXPECT_EQ (buffer.getSample (0, 16), 1.0f);
    // Eight samples into the first range: 1 - 8 x 0.5 / 16 = 0.75. The second range starts at 32
    // and is flat at 0.5, and samples 15 and 48 lie just outside both.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 24), 1.0f - 8.0f * 0.5f / 16.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 40), 0.5f);
    EXPECT_EQ (buffer.getSample (0, 48), 1.0f);
}

TEST_F (OutputAmpTest, GainStepAllocatesNothing)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // Writing a sample drops the cleared flag, so the amplifier does its full work and does not
    // skip the buffer.
    buffer.setSample (0, 0, 1.0f);
    korvane::test::AllocationCounter counter;

    for (int i = 0; i < 100; ++i)
    {
        amp.processQueuedParameters (64);
        amp.process (buffer, 0, 64);
    }

    EXPECT_EQ (counter.allocations(), 0u);
}

} // namespace
