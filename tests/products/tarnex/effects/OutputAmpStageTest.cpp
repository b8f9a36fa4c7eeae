/*
 * Measures the output gain by sending constant ones through the stage, so that a processed sample
 * is itself the gain applied to it. The tests compare those samples with the current and previous
 * gain the stage reports after a block. The stage carries its gain from block to block, so the
 * order of the process() calls matters.
 */
#include "products/tarnex/effects/EffectsFixture.h"

#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

struct OutputAmpTest : tarnex::test::EffectsFixture, testing::Test
{
    juce::AudioBuffer<float> ones (int n)
    {
        juce::AudioBuffer<float> buffer (2, n);

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, n);

        return buffer;
    }

    KV_OutputAmpStage amp { processor.state, 44100.0f, xmodUnit };
};

TEST_F (OutputAmpTest, FadesInOnTheFirstBlockThenRampsToEachNewGain)
{
    set (ID::OutputAmp, 0.5f);
    auto first = ones (128);
    amp.process (first, 128);

    const float g1 = amp.getCurrentGain();
    EXPECT_NEAR (g1, 0.5f, 1e-5f);

    for (int ch = 0; ch < 2; ++ch)
    {
        // The first ramp starts at silence: sample i gets g1 * i / 128, so sample 64 sits at about
        // 0.25.
        EXPECT_EQ (first.getSample (ch, 0), 0.0f);
        EXPECT_NEAR (first.getSample (ch, 64), g1 * 64.0f / 128.0f, 1e-6f);
    }

    // The binding glides to 0.25 over a few blocks; each block ramps linearly from the gain
    // the last one ended on to the one just delivered.
    set (ID::OutputAmp, 0.25f);
    float previous = g1;

    for (int block = 0; block < 8; ++block)
    {
        SCOPED_TRACE (block);
        auto next = ones (128);
        amp.process (next, 128);
        const float current = amp.getCurrentGain();

        // The ramp stops one step short: sample 127 is 127/128 of the way, and the next block
        // starts on the new gain itself.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_NEAR (next.getSample (ch, i), previous + i * (current - previous) / 128.0f, 1e-6f) << i;

        EXPECT_EQ (amp.getPreviousGain(), current);
        previous = current;
    }

    EXPECT_NEAR (previous, 0.25f, 1e-5f);

    // With both ends of the ramp equal, the samples must match the gain exactly, not just closely.
    auto steady = ones (128);
    amp.process (steady, 128);

    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (steady.getSample (0, i), previous) << i;
}

TEST_F (OutputAmpTest, AnEmptyBlockOnlyTakesTheCurrentGainAsThePrevious)
{
    set (ID::OutputAmp, 0.3f);
    juce::AudioBuffer<float> empty (2, 0);
    amp.process (empty, 0);
    EXPECT_EQ (amp.getPreviousGain(), amp.getCurrentGain());
    EXPECT_GT (amp.getPreviousGain(), 0.0f);

    const float previous = amp.getPreviousGain();
    auto next = ones (16);
    // Sample 0 shows the gain the ramp starts from; it would be 0 if the fade-in were still
    // pending.
    amp.process (next, 16);
    EXPECT_EQ (next.getSample (1, 0), previous);
}

} // namespace
