/*
 * Runs the distortion and chorus stages at extreme parameter values and checks that the output
 * stays finite, within a limit and free of subnormals, and that rendering does not allocate. Both
 * tests cross three sample rates with four settings and build a new rig for each pair, so no state
 * carries over. They set the parameters one by one and hand the rig to checkBounds, which renders
 * noise and then silence in place and scans the result.
 */
#include "DistortionChorusRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{

using Settings = std::vector<std::pair<const char*, float>>;

/** Full-scale noise for a quarter second, then silence for half a second, so the tails decay
    toward the denormal range, processed in sub-blocks with the allocation counter running. */
template <typename Rig>
void checkBounds (Rig& rig, float rate, float limit)
{
    const int blockSize = 512;
    // At 44100 Hz this gives 11025 noise samples and a total length of 33075, so the 512-sample
    // loop ends on a short block of 307.
    const int noiseLength = static_cast<int> (rate / 4);
    const int length = noiseLength + static_cast<int> (rate / 2);

    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    dunmoor_test::fillNoise (buffer, 0, noiseLength, 77u);

    {
        // The scope holds just the rendering and the reading of the count; the test buffer is
        // created before it, so its own allocation stays out of the count.
        korvane::test::AllocationCounter counter;
        rig.processInBlocks (buffer, blockSize);
        EXPECT_EQ (counter.allocations(), 0u);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const float x = buffer.getSample (ch, i);
            // A fatal assertion in a void helper returns from that helper alone: one bad sample
            // ends this scan, and the caller's loops go on to the next setting. An exact zero is
            // not subnormal and passes.
            ASSERT_TRUE (std::isfinite (x)) << ch << ", " << i;
            ASSERT_LE (std::abs (x), limit) << ch << ", " << i;
            ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL) << ch << ", " << i;
        }
}

const float rates[] = { 44100.0f, 48000.0f, 96000.0f };

TEST (DistortionChorusBounds, DistortionStaysBoundedUnderExtremeSettings)
{
    const Settings settings[] = {
        { { "DistortionType", 0.0f }, { "DistortionDrive", 1.0f }, { "DistortionTone", 1.0f }, { "DistortionMix", 1.0f } },
        { { "DistortionType", 1.0f }, { "DistortionDrive", 1.0f }, { "DistortionTone", 0.0f }, { "DistortionMix", 1.0f } },
        { { "DistortionType", 2.0f }, { "DistortionDrive", 1.0f }, { "DistortionTone", 1.0f }, { "DistortionMix", 0.5f } },
        { { "DistortionType", 3.0f }, { "DistortionDrive", 1.0f }, { "DistortionTone", 1.0f }, { "DistortionMix", 1.0f } },
    };

    for (const float rate : rates)
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, type " << s[0].second);
            dunmoor_test::DistortionRig rig (rate, 512);

            for (const auto& [id, value] : s)
                rig.set (id, value);

            checkBounds (rig, rate, 12.0f);
        }
}

TEST (DistortionChorusBounds, ChorusStaysBoundedUnderExtremeSettings)
{
    const Settings settings[] = {
        { { "ChorusMode", 1.0f }, { "ChorusDepth", 1.0f }, { "ChorusRate", 3.0f }, { "ChorusMix", 1.0f } },
        { { "ChorusMode", 2.0f }, { "ChorusDepth", 0.0f }, { "ChorusRate", 0.1f }, { "ChorusMix", 1.0f } },
        { { "ChorusMode", 3.0f }, { "ChorusDepth", 1.0f }, { "ChorusRate", 3.0f }, { "ChorusMix", 1.0f } },
        { { "ChorusMode", 4.0f }, { "ChorusDepth", 1.0f }, { "ChorusRate", 3.0f }, { "ChorusMix", 1.0f } },
    };

    for (const float rate : rates)
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, mode " << s[0].second);
            dunmoor_test::ChorusRig rig (rate, 512);

            for (const auto& [id, value] : s)
                rig.set (id, value);

            checkBounds (rig, rate, 12.0f);
        }
}

} // namespace
