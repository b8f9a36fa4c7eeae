/*
 * Checks the shared store of sawtooth tables: that concurrent first use builds it once, how its
 * levels are laid out, and what each level contains. The data is reached through
 * WavetableData::get(), and level() gives a pointer into it. Level 12 is the full saw and level 0
 * its mean, and harmonicLevel() measures the levels between against level 12.
 */
#include "tarnex/dsp/SawTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{

using korvane::ohm::dsp::WavetableData;

/** The magnitude of harmonic h of a 4096-sample table, as a fraction of full scale. */
double harmonicLevel (const std::int16_t* table, int h)
{
    // Correlates the table with one cosine and one sine of h periods. Twice the length of that
    // vector over the sample count is the amplitude, and 16384 is the saw's full scale.
    double re = 0.0, im = 0.0;

    for (int k = 0; k < WavetableData::tableSize; ++k)
    {
        const double phase = 2.0 * M_PI * h * k / WavetableData::tableSize;
        re += table[k] * std::cos (phase);
        im += table[k] * std::sin (phase);
    }

    return 2.0 * std::hypot (re, im) / WavetableData::tableSize / 16384.0;
}

TEST (TarnexSawTables, BuiltOnceEvenWhenAskedForOnSeveralThreadsAtOnce)
{
    const WavetableData* seen[4] {};
    std::vector<std::thread> threads;

    // Each thread writes only its own slot, and the slots are read after the joins, so the test
    // needs no lock.
    for (auto& slot : seen)
        threads.emplace_back ([&slot] { slot = &WavetableData::get(); });

    for (auto& thread : threads)
        thread.join();

    for (const auto* data : seen)
        EXPECT_EQ (data, seen[0]);

    EXPECT_EQ (WavetableData::buildCount(), 1);
    // 53287 is 13 levels of 4099 samples, each a table of 4096 plus three guards. Levels are
    // stored from the top down: level 12 starts at 1, behind its leading guard, and level 0 at 1 +
    // 12 * 4099 = 49189.
    EXPECT_EQ (WavetableData::storeSize, 53287);
    EXPECT_EQ (WavetableData::levelOffset (12), 1);
    EXPECT_EQ (WavetableData::levelOffset (0), 49189);
}

TEST (TarnexSawTables, TopLevelIsTheNaiveSawAndLevelZeroItsMean)
{
    const auto& data = WavetableData::get();
    const auto* naive = data.level (12);

    // The saw is stored 64 samples early, so its jump lies between indices 4031 and 4032 rather
    // than at the table's end. The mean of 8 i - 16384 over 4096 samples is -4, which level 0 must
    // match to within one step of rounding.
    for (int i = 0; i < WavetableData::tableSize; ++i)
        ASSERT_EQ (naive[(i - 64 + 4096) % 4096], 8 * i - 16384) << i;

    EXPECT_EQ (naive[4031], 16376);
    EXPECT_EQ (naive[4032], -16384);

    const auto* flat = data.level (0);

    for (int i = 0; i < WavetableData::tableSize; ++i)
        ASSERT_TRUE (flat[i] == -4 || flat[i] == -3) << i << ": " << flat[i];
}

TEST (TarnexSawTables, EachLevelKeepsHarmonicsUpToItsLimitOnly)
{
    const auto& data = WavetableData::get();

    for (int m = 1; m <= 11; ++m)
    {
        SCOPED_TRACE (m);
        const auto* table = data.level (m);
        // For m = 4 the limit is 8: harmonics 1, 2 and 4 are compared with the full saw, and 9,
        // 10, 16, 17 and 2047 must be gone. At m = 11 twice the limit is 2048, beyond what the
        // loop measures, and counts as zero.
        const int limit = 1 << (m - 1);

        // Kept: the harmonics below the limit, as strong as in the naive saw; the one at
        // the limit keeps only its cosine part.
        for (int h = 1; h < limit; h *= 2)
            EXPECT_NEAR (harmonicLevel (table, h), harmonicLevel (data.level (12), h), 1e-4) << h;

        // Removed: the harmonics above the limit, down to the 16-bit truncation.
        for (const int h : { limit + 1, limit + 2, 2 * limit, 2 * limit + 1, 2047 })
            EXPECT_LT (h < 2048 ? harmonicLevel (table, h) : 0.0, 1e-4) << h;
    }
}

TEST (TarnexSawTables, GuardsRepeatTheEdgesOfEveryLevel)
{
    const auto& data = WavetableData::get();

    for (int m = 0; m < WavetableData::numLevels; ++m)
    {
        SCOPED_TRACE (m);
        const auto* t = data.level (m);
        // One sample is repeated before the table and two after it, so a read that starts near
        // either edge can take its neighbours without wrapping the index.
        EXPECT_EQ (t[-1], t[4095]);
        EXPECT_EQ (t[4096], t[0]);
        EXPECT_EQ (t[4097], t[1]);
    }
}

} // namespace
