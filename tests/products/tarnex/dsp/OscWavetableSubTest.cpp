#include "tarnex/dsp/OscWavetableSub.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using korvane::ohm::dsp::OscWavetableSub;

// A long call runs sixteen (where the processor has AVX-512: from one window of the table or
// one for each half, or gathered where the reads spread wider or wrap), eight (AVX2) and four
// samples at a time; one-sample calls take the per-sample path. All must give the same saw,
// pulse and phases, bit for bit, wherever the pitch, level, pulse and phase put the read heads.
TEST (TarnexOscWavetableSub, BlocksOfAnyLengthGiveTheSamplesOfOneSampleCalls)
{
    struct Case
    {
        const char* name;
        int pitchBelowNyquist;   // pitch words (1/65536 octave) below the oscillator's limit
        std::uint32_t threshold;
        std::int16_t offset;
        int length;
        std::uint64_t phase = 0x0000'0abc'1234'5678ull;
    };

    const Case cases[] {
        { "just below the limit: fewest harmonics, square", 1, OscWavetableSub::squareThreshold, 0, 64 },
        { "13 octaves down: the naive saw, narrow pulse", 13 * 65536, 0x10000000u, 1200, 61 },
        { "40 octaves down: a crawling phase, wide pulse", 40 * 65536, 0xf0000000u, -1200, 64 },
        { "mid range, the pulse wraps its 16 bits", 5 * 65536 + 12345, 0x7fffffffu, 32767, 37 },
        { "lowest threshold, negative wrap", 3 * 65536 + 999, 0u, -32768, 130 },
        { "slow, all-ones threshold", 9 * 65536 + 40000, 0xffffffffu, 77, 6 },
        { "four table samples a step: reads just beyond one window", 8 * 65536 + 63000, 0x20000000u, 100, 96 },
        { "eight table samples a step: each half within a window", 7 * 65536 + 62000, 0xa0000000u, -100, 96 },
        { "nine table samples a step: reads just beyond two half windows", 7 * 65536 + 57000, 0x60000000u, 30, 96 },
        { "four samples a step, wrapping at the table's end", 9 * 65536, 0x30000000u, 500, 96, 0x0000'0fe0'8000'0000ull },
        { "one sample a step, wrapping at the table's end", 11 * 65536 + 7, 0x90000000u, -700, 96, 0x0000'0fc0'0000'0001ull },
        { "near the limit, wrapping at the table's end", 2 * 65536, 0x50000000u, 0, 96, 0x0000'0ff8'ffff'ffffull },
    };

    constexpr int nyquist = 16 * 65536;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        OscWavetableSub block, single;

        for (auto* osc : { &block, &single })
        {
            osc->nyquistPitch = nyquist;
            osc->phase1 = c.phase;
            osc->setPitch (nyquist - c.pitchBelowNyquist);
            osc->applyPulse (c.threshold, c.offset);
        }

        std::vector<std::int16_t> saw (static_cast<size_t> (c.length)), pulse (saw.size());
        std::vector<std::int16_t> sawOneByOne (saw.size()), pulseOneByOne (saw.size());

        // Two calls, so the second starts where the first left the phases.
        const int split = c.length / 3;
        block.process (saw.data(), pulse.data(), split);
        block.process (saw.data() + split, pulse.data() + split, c.length - split);

        for (size_t i = 0; i < saw.size(); ++i)
            single.process (&sawOneByOne[i], &pulseOneByOne[i], 1);

        EXPECT_EQ (saw, sawOneByOne);
        EXPECT_EQ (pulse, pulseOneByOne);
        EXPECT_EQ (block.phase1, single.phase1);
        EXPECT_EQ (block.phase2, single.phase2);
    }
}

} // namespace
