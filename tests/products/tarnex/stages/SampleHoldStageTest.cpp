/*
 * Drives the sample-and-hold stage by writing noise into its scratch buffer and calling process
 * with or without a trigger. Noise is taken only after rearmInput, so tests that expect it call
 * that first.
 */
#include "tarnex/stages/KV_SampleHoldStage.h"

#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Tarnex;

namespace
{

struct TarnexSampleHold : ::testing::Test
{
    korvane::ohm::mppi::TimeUnit unit;
    korvane::test::TestProcessor processor { juce::AudioProcessorValueTreeState::ParameterLayout() };
    std::vector<float> scratch = std::vector<float> (16 * SampleHoldStage::bufferSize, 0.0f);
    // Declared last because it is built from the unit and processor above, and so that it is
    // destroyed before the scratch memory it uses.
    KV_SampleHoldStage stage { &processor.state, 48000.0f, unit };

    TarnexSampleHold()
    {
        stage.setSampleRate (96000.0f);
        stage.setScratchBuffer (scratch.data());
    }

    float* noise() { return scratch.data() + SampleHoldStage::noiseBufferIndex * SampleHoldStage::bufferSize; }

    void fillNoise (float first)
    {
        // The rising ramp tells the first sample apart from those after it.
        for (int i = 0; i < 128; ++i)
            noise()[i] = first + 0.001f * static_cast<float> (i);
    }
};

// A trigger without rearmInput yields 0.5 although the buffer starts at -0.7.
TEST_F (TarnexSampleHold, HoldsHalfUntilTheInputIsArmed)
{
    fillNoise (-0.7f);
    EXPECT_FLOAT_EQ (stage.process (128, true), 0.5f);
}

TEST_F (TarnexSampleHold, TriggerHoldsTheFirstSampleOfItsSubBlock)
{
    stage.rearmInput();
    fillNoise (-0.7f);
    EXPECT_FLOAT_EQ (stage.process (128, true), -0.7f);

    // New input must not show before the next trigger.
    fillNoise (0.3f);
    EXPECT_FLOAT_EQ (stage.process (128, false), -0.7f);
    EXPECT_FLOAT_EQ (stage.process (128, false), -0.7f);
    EXPECT_FLOAT_EQ (stage.process (128, true), 0.3f);

    stage.reset();
    EXPECT_EQ (stage.getOutput(), 0.0f);
}

TEST_F (TarnexSampleHold, InputBoundsSweepStaysFinite)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    stage.rearmInput();

    for (const float rate : { 88200.0f, 96000.0f, 192000.0f })
    {
        stage.setSampleRate (rate);

        for (int block = 0; block < 100; ++block)
        {
            for (int i = 0; i < 128; ++i)
                noise()[i] = block % 2 == 0 ? d (random) : 0.0f;

            // With a trigger on every third block, both random blocks (0, 6) and zero blocks (3,
            // 9) are held.
            const float out = stage.process (128, block % 3 == 0);
            ASSERT_TRUE (std::isfinite (out));
            ASSERT_LE (std::abs (out), 1.0f);
        }
    }
}

} // namespace
