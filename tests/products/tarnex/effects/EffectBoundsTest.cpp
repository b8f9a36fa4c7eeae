/*
 * Runs noise followed by silence through distortion, delay, reverb and output amp at extreme
 * settings, and checks every output sample. The chain works in place on one long buffer, handed
 * over in host blocks of a given length. Parameters are set before the first block, and the stages
 * keep their state from block to block, so the blocks must be processed in order. Allocations are
 * counted from the second block on.
 */
#include "products/tarnex/effects/EffectsFixture.h"

#include "support/AllocationCounter.h"
#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/parameters/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

using Settings = std::vector<std::pair<juce::String, float>>;

/** The whole effect chain as the processor runs it: distortion, delay and reverb per
    sub-block, then the output ramp over the host block. */
struct Chain : tarnex::test::EffectsFixture
{
    // The stages are handed members of the fixture, which are built first because they belong to
    // the base class. The delay also needs the shared scratch memory before it processes anything.
    explicit Chain (float rate)
    {
        distortion.prepareToPlay (rate);
        delay.setScratchBuffer (scratch.data());
        delay.setSampleRate (rate);
        reverb.setSampleRate (rate);
        amp.setSampleRate (rate);
    }

    void processHostBlock (juce::AudioBuffer<float>& buffer, int start, int n)
    {
        // Refers to the caller's memory from `start` on without copying, so the stages write
        // straight into `buffer` while counting samples from 0.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);

        // The casts give the braced list one common type, which the loop needs to deduce it.
        for (auto* stage : { static_cast<Tarnex::EffectStage*> (&distortion), static_cast<Tarnex::EffectStage*> (&delay),
                             static_cast<Tarnex::EffectStage*> (&reverb) })
            stage->process (0, n, block);

        amp.process (block, n);
    }

    KV_DistortionStage distortion { processor.state, 44100.0f, xmodUnit };
    KV_DelayStage delay { processor.state, 44100.0f, delayUnit };
    KV_ReverbStage reverb { processor.state, 44100.0f, xmodUnit };
    KV_OutputAmpStage amp { processor.state, 44100.0f, xmodUnit };
};

TEST (EffectBounds, ExtremeSettingsStayFiniteBoundedAndFreeOfDenormalsAtEveryBlockLength)
{
    // The first set pushes gain, feedback, decay and mix to 1 with short delays; the second uses
    // zero gain, feedback and decay with long delays.
    const Settings extremes[] = {
        { { ID::DistState, 1.0f }, { ID::DistGain, 1.0f }, { ID::DistortionTone, 1.0f }, { ID::DelayAmount, 1.0f },
          { ID::DelayFeedback, 1.0f }, { ID::DelayPPMode, 1.0f }, { ID::DelayTimeL, 0.03125f },
          { ID::DelayTimeR, 0.05f }, { ID::ReverbDecay, 1.0f }, { ID::ReverbSize, 2.0f }, { ID::ReverbMix, 1.0f },
          { ID::ReverbDamping, 1.0f }, { ID::ReverbPredelay, 1.0f }, { ID::OutputAmp, 1.0f } },
        { { ID::DistState, 1.0f }, { ID::DistGain, 0.0f }, { ID::DistortionTone, 0.0f }, { ID::DelayAmount, 0.5f },
          { ID::DelayFeedback, 0.0f }, { ID::DelayTimeL, 2.0f }, { ID::DelayTimeR, 2.0f }, { ID::ReverbDecay, 0.0f },
          { ID::ReverbSize, 0.0f }, { ID::ReverbMix, 0.3f }, { ID::ReverbDamping, -1.0f }, { ID::OutputAmp, 0.5f } },
    };

    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const int blockLength : { 1, 17, 64, 512, 8192, 20000 })
            for (size_t s = 0; s < std::size (extremes); ++s)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockLength << ", settings " << s);
                Chain chain (rate);

                for (const auto& [id, value] : extremes[s])
                    chain.set (id, value);

                // Full-scale noise for a quarter second, then silence so the tails decay.
                const int noise = static_cast<int> (rate / 4);
                // At 44100 Hz this is 11025 samples of noise and 22050 of silence, 33075 in all.
                // Blocks of 20000 then make two calls, the second with 13075 samples.
                const int length = noise + static_cast<int> (rate / 2);
                juce::AudioBuffer<float> buffer (2, length);
                buffer.clear();
                tarnex::test::fillNoise (buffer, 0, noise, 1.0f, 31);

                const int first = std::min (blockLength, length);
                // The first block runs before counting starts, so allocations made there are not
                // held against the chain.
                chain.processHostBlock (buffer, 0, first);

                {
                    korvane::test::AllocationCounter counter;

                    for (int start = first; start < length; start += blockLength)
                        chain.processHostBlock (buffer, start, std::min (blockLength, length - start));

                    EXPECT_EQ (counter.allocations(), 0u);
                }

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < length; ++i)
                    {
                        const float x = buffer.getSample (ch, i);
                        ASSERT_TRUE (std::isfinite (x)) << ch << ", " << i;
                        // A loose ceiling, 64 times full scale or about 36 dB above it, meant to
                        // catch runaway feedback rather than judge loudness.
                        ASSERT_LE (std::abs (x), 64.0f) << ch << ", " << i;
                        // Subnormal floats, nonzero values below about 1.2e-38, tend to arise as
                        // tails decay into silence and can slow arithmetic badly. An exact zero
                        // passes.
                        ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL) << ch << ", " << i;
                    }
            }
}

} // namespace
