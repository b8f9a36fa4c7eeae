#include "dunmoor/dsp/LFO.h"
#include "dunmoor/dsp/Wavetables.h"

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

// A deferring LFO (a sleeping voice's) against one stepped at once, through the changes
// that move the step or the phase: rate, tempo with sync, rate offsets, a phase reset.
TEST (LfoPhaseTest, DeferredSamplesRunAtTheRateThatHeldThem)
{
    auto tables = Dunmoor::DSP::Wavetables::getShared();
    LFO deferring (*tables), stepped (*tables);

    for (auto* lfo : { &deferring, &stepped })
    {
        lfo->setSampleRate (48000.0f);
        lfo->setRate (0.37f);
    }

    const auto both = [&] (auto&& change) { change (deferring); change (stepped); };
    const auto idle = [&] (int n) { deferring.deferPhase (n); stepped.advancePhase (n); };
    const auto same = [&] { EXPECT_EQ (bitsOf (deferring.getPhase()), bitsOf (stepped.getPhase())); };

    idle (70'001);
    same();
    both ([] (LFO& l) { l.setRate (2.5f); });
    idle (12'345);
    both ([] (LFO& l) { l.setSync (true); });
    idle (999);
    both ([] (LFO& l) { l.setTempo (97.0f); });
    idle (48'000);
    both ([] (LFO& l) { l.setRateOffsets (0.2f, 0.1f); });
    idle (31);
    same();

    float a[64], b[64];
    deferring.render (a, 64);
    stepped.render (b, 64);

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (bitsOf (a[i]), bitsOf (b[i])) << i;

    idle (5'000);
    both ([] (LFO& l) { l.resetPhase(); });
    EXPECT_EQ (deferring.getPhase(), 0.0f) << "a reset drops what was deferred";
    idle (100);
    same();
}

} // namespace
