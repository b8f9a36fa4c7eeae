#include "dunmoor/dsp/LFO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using Dunmoor::DSP::LFO;

namespace
{

constexpr float fullCycle = 65536.0f;

float steppedOneByOne (float phase, float step, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
    {
        phase += step;

        if (phase >= fullCycle)
            phase = 0.0f;
    }

    return phase;
}

std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// A sleeping voice moves its LFO on by whole stretches at once: the phase must be the very
// float that stepping sample by sample gives, across exponent boundaries, wraps and whole
// cycles, for steps whose rounding ties, for steps that stall and for steps of a cycle or more.
TEST (LfoPhaseTest, JumpsLandOnTheSamePhaseAsSingleSteps)
{
    struct Case
    {
        float phase, step;
    };

    const Case cases[] = {
        { 0.0f, 65536.0f / 48000.0f },       // 1 s at 48 kHz
        { 12345.678f, 65536.0f / 44100.0f },
        { 40000.0f, 1.365234375f },          // ties at the top exponent
        { 3.0f, 1.5f },
        { 1.0f, 0.75f },
        { 0.0f, 2.0f },                      // exact sums
        { 32767.5f, 0.001f },
        { 60000.0f, 0.001f },                // too small for the ulp there: stalls
        { 100.0f, 65536.0f / 768000.0f },    // 16 s
        { 0.0f, 43690.668f },                // a cycle of two samples
        { 500.0f, 65536.0f },                // a cycle every sample
        { 777.0f, 0.0f },
        { 65000.0f, 123.456f },
    };

    const std::vector<std::int64_t> counts { 0, 1, 2, 3, 31, 32, 1000, 48000, 250'001 };

    for (const auto& c : cases)
    {
        for (const auto count : counts)
        {
            SCOPED_TRACE (testing::Message() << "phase " << c.phase << ", step " << c.step << ", count " << count);
            const auto expected = steppedOneByOne (c.phase, c.step, count);
            EXPECT_EQ (bitsOf (LFO::phaseAfter (c.phase, c.step, count)), bitsOf (expected)) << expected;
        }
    }
}

TEST (LfoPhaseTest, SplitJumpsEqualOneJump)
{
    const float step = 65536.0f / 52919.0f;
    float split = 1234.5f;

    for (const auto count : { 17, 4096, 100'000, 3 })
        split = LFO::phaseAfter (split, step, count);

    EXPECT_EQ (bitsOf (split), bitsOf (steppedOneByOne (1234.5f, step, 17 + 4096 + 100'000 + 3)));
}

} // namespace
