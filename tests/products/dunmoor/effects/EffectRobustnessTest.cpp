/*
 * Runs the delay and then the reverb in place on one buffer, both fed by a shared parameter host.
 * The first test drives them with extreme settings at three sample rates and judges the loud part
 * and the dying tail by counting bad samples, tracking the peak and counting allocations. The
 * second renders the same noise with several block layouts and compares each result with a
 * reference rendered in render()'s default layout. Settings go into the host before the stages are
 * built, and the stages get their real sample rate only afterwards.
 */
#include "EffectFixture.h"

#include "dunmoor/effects/DelayStage.h"
#include "dunmoor/effects/ReverbStage.h"
#include "dunmoor/parameters/ParameterIds.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using namespace dunmoor_effects_test;
namespace Ids = Dunmoor::ParameterIds;
using Dunmoor::Stages::DelayStage;
using Dunmoor::Stages::ReverbStage;

using Settings = std::vector<std::pair<const char*, float>>;

/** Both effects built the processor's way, with their settings in place beforehand. */
struct Effects
{
    Effects (const Settings& settings, float rate)
    {
        host.set (Ids::DelayState, 1.0f);
        host.set (Ids::ReverbState, 1.0f);

        // Applied after the two on switches, so an entry for either state would override them.
        for (const auto& [id, value] : settings)
            host.set (id, value);

        // Both stages get a pointer to the start of the host's tempoUnits; the two spellings give
        // the same address.
        delay = std::make_unique<DelayStage> (host.parameters, 44100.0f, host.tempoUnits.data(), nullptr);
        reverb = std::make_unique<ReverbStage> (host.parameters, 44100.0f, &host.tempoUnits[0], nullptr);
        delay->setSampleRate (rate);
        reverb->setSampleRate (rate);
    }

    // The order matters: the reverb reads what the delay has just written to the same range of the
    // buffer.
    void process (int start, int n, juce::AudioBuffer<float>& buffer) noexcept
    {
        delay->process (start, n, buffer);
        reverb->process (start, n, buffer);
    }

    // Declared first, so it exists before the stages that are given its parameters and is
    // destroyed after them.
    EffectHost host;
    std::unique_ptr<DelayStage> delay;
    std::unique_ptr<ReverbStage> reverb;
};

// Both sets hold feedback, decay and modulation depth at 1 and take opposite values for reverb
// size and damping. The second adds crossfeed, tempo sync and predelay.
const Settings extremes[] = {
    { { Ids::DelayFeedback, 1.0f }, { Ids::DelayTimeLeft, 0.125f }, { Ids::DelayTimeRight, 0.13f },
      { Ids::ReverbDecay, 1.0f }, { Ids::ReverbSize, 1.0f }, { Ids::ReverbModDepth, 1.0f },
      { Ids::ReverbModFreq, 5.0f }, { Ids::ReverbDamping, -1.0f } },
    { { Ids::DelayFeedback, 1.0f }, { Ids::DelayCrossfeed, 1.0f }, { Ids::DelaySync, 1.0f },
      { Ids::DelayTimeLeft, 0.125f }, { Ids::DelayTimeRight, 4.0f },
      { Ids::ReverbDecay, 1.0f }, { Ids::ReverbSize, 0.0f }, { Ids::ReverbModDepth, 1.0f },
      { Ids::ReverbModFreq, 0.5f }, { Ids::ReverbDamping, 1.0f }, { Ids::ReverbPredelay, 1.0f } },
};

// Full-scale noise, then silence so the tails run out: the output stays finite and bounded,
// never turns subnormal, and processing allocates nothing.
TEST (DelayReverbBounds, OutputStaysFiniteAndBoundedAtEveryRate)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const auto& settings : extremes)
        {
            // The settings are taken by reference, so the pointer difference is their index in
            // extremes, 0 or 1.
            SCOPED_TRACE (testing::Message() << "rate " << rate << " settings " << (&settings - extremes));
            Effects fx (settings, rate);
            // Crossfeed is a switch the stage takes on its first pass.
            fx.host.set (Ids::DelayCrossfeed, fx.host.plain (Ids::DelayCrossfeed));

            const int hostBlock = 512, subBlock = 32;
            // Two seconds of noise and four of silence: 96000 and 288000 samples at 48 kHz.
            const int loud = static_cast<int> (2.0f * rate), total = static_cast<int> (6.0f * rate);
            auto source = noise (2, loud, 21);
            juce::AudioBuffer<float> block (2, hostBlock);
            float peak = 0.0f;
            int bad = 0, subnormal = 0;
            std::size_t allocations = 0;

            for (int pos = 0; pos < total; pos += hostBlock)
            {
                // The noise can end inside a block, and the test on pos + i keeps reads within
                // source. At 48 kHz block 187 starts at 95744 and takes 256 samples of noise, then
                // 256 zeros.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < hostBlock; ++i)
                        block.setSample (c, i, pos + i < loud ? source.getSample (c, pos + i) : 0.0f);

                {
                    // Scoped to the processing loop, so that filling and checking the block stay
                    // out of the count.
                    korvane::test::AllocationCounter counter;

                    for (int start = 0; start < hostBlock; start += subBlock)
                        fx.process (start, subBlock, block);

                    allocations += counter.allocations();
                }

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < hostBlock; ++i)
                    {
                        const float x = block.getSample (c, i);
                        bad += std::isfinite (x) ? 0 : 1;
                        subnormal += std::fpclassify (x) == FP_SUBNORMAL ? 1 : 0;
                        // std::max keeps the old peak when x is NaN, so NaNs show up in bad and
                        // not here.
                        peak = std::max (peak, std::abs (x));
                    }
            }

            EXPECT_EQ (bad, 0);
            EXPECT_EQ (subnormal, 0);
            EXPECT_LT (peak, 100.0f);
            // The lower limit stops a silent output from passing the other checks.
            EXPECT_GT (peak, 1.0f);
            EXPECT_EQ (allocations, 0u);
        }
}

// Whatever the host's block length and the sub-block's place in it, the sound is the same:
// blocks longer than the wet buffers or the reverb's scratch are processed in pieces.
TEST (DelayReverbBlocks, LongBlocksSoundLikeShortOnes)
{
    struct Case { int hostBlock; int subBlock; };
    // Three cases hand over a whole host block as one sub-block; 8192 / 64 cuts it into 128.
    const Case cases[] = { { 20000, 20000 }, { 8192, 64 }, { 5000, 5000 }, { 16384 + 7, 16384 + 7 } };
    const Settings settings = { { Ids::DelayFeedback, 0.6f }, { Ids::ReverbDecay, 0.7f }, { Ids::ReverbSize, 0.3f } };
    const int length = 60000;

    Effects reference (settings, 48000.0f);
    auto expected = noise (2, length, 4);
    render (*reference.delay, expected);
    render (*reference.reverb, expected);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hostBlock << " / " << c.subBlock);
        Effects fx (settings, 48000.0f);
        // The same seed gives the same noise as the reference input. Only its first 32 samples are
        // used; rest supplies the others.
        auto actual = noise (2, length, 4);

        // The first pass delivers the settings; run it on the same short piece as the reference.
        juce::AudioBuffer<float> first (2, 32);
        for (int ch = 0; ch < 2; ++ch)
            first.copyFrom (ch, 0, actual, ch, 0, 32);
        fx.delay->process (0, 32, first);
        fx.reverb->process (0, 32, first);

        auto rest = noise (2, length, 4);
        juce::AudioBuffer<float> tail (2, length - 32);
        for (int ch = 0; ch < 2; ++ch)
            tail.copyFrom (ch, 0, rest, ch, 32, length - 32);

        render (*fx.delay, tail, c.hostBlock, c.subBlock);
        render (*fx.reverb, tail, c.hostBlock, c.subBlock);

        // The first 32 samples must match exactly, while the tail may differ by 1e-5. The tail
        // starts at sample 32 of the signal, hence the offset into expected.
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 32; ++i)
                ASSERT_EQ (first.getSample (ch, i), expected.getSample (ch, i));

            for (int i = 0; i < length - 32; ++i)
                ASSERT_NEAR (tail.getSample (ch, i), expected.getSample (ch, i + 32), 1.0e-5f) << ch << " " << i;
        }
    }
}

} // namespace
