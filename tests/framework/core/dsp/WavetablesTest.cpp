/*
 * Checks the contents of the Wavetables set: which tables exist after which builder calls, the
 * values of the periodic shapes, and the statistics and repeatability of the noise. Tests that
 * need a full set share one through the BuiltWavetables fixture; those about building or
 * rebuilding make their own. Tables are reached through pointers to getter members, so one loop
 * can cover the different shapes. Before its builder has run, a getter is expected to return null.
 */
#include "core/dsp/Wavetables.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using korvane::Wavetables;

namespace
{
// The literal indices in the tests below, such as 65535 for the last entry, assume 65536 entries.
constexpr int size = Wavetables::tableSize;

using Getter = const float* (Wavetables::*) () const noexcept;

struct NamedTable
{
    const char* name;
    // Called as (set.*t.get)(), which lets one list serve different sets.
    Getter get;
};

const NamedTable allTables[] = {
    { "white noise", &Wavetables::getWhiteNoiseTable },
    { "pink noise", &Wavetables::getPinkNoiseTable },
    { "sine", &Wavetables::getSineTable },
    { "quarter sine", &Wavetables::getQuarterSineTable },
    { "ramp", &Wavetables::getRampTable },
    { "square", &Wavetables::getSquareTable },
    { "pulse", &Wavetables::getPulseTable },
    { "triangle", &Wavetables::getTriangleTable },
};

// A set building only some tables, as a product's set does: no square, no triangle.
struct PartialWavetables : Wavetables
{
    // The two builders left out here must match the two getters that
    // PartialSetLeavesUnbuiltTablesNull expects to be null.
    PartialWavetables()
    {
        createNoiseTables();
        createSineTable();
        createQuarterSineTable();
        createRampTable();
        createPulseTable();
    }
};

struct Moments
{
    double mean;
    double deviation;
};

// Two passes: the mean has to be known before the squares are summed. The sum is divided by size,
// not size - 1, so this is the deviation of the table itself and not an estimate.
Moments momentsOf (const float* table)
{
    double sum = 0.0, squares = 0.0;

    for (int i = 0; i < size; ++i)
        sum += table[i];

    const auto mean = sum / size;

    for (int i = 0; i < size; ++i)
        squares += (table[i] - mean) * (table[i] - mean);

    return { mean, std::sqrt (squares / size) };
}

// Correlation of neighbouring entries, scaled by the variance: near 0 for independent samples,
// towards 1 when the signal moves slowly. There are size - 1 neighbouring pairs, hence that
// divisor. A constant table would divide zero by zero.
double lagOneCorrelation (const float* table)
{
    const auto m = momentsOf (table);
    double sum = 0.0;

    for (int i = 1; i < size; ++i)
        sum += (table[i] - m.mean) * (table[i - 1] - m.mean);

    return sum / (size - 1) / (m.deviation * m.deviation);
}

// Builds one full set before the suite's first test and frees it after the last. The tests share
// it, so they must only read: a rebuild in one would change what the others see.
class BuiltWavetables : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        tables = new Wavetables();
        tables->createTables();
    }

    static void TearDownTestSuite()
    {
        delete tables;
        tables = nullptr;
    }

    static Wavetables* tables;
};

Wavetables* BuiltWavetables::tables = nullptr;
} // namespace

TEST (Wavetables, NewSetHasNoTables)
{
    Wavetables set;

    for (const auto& t : allTables)
        EXPECT_EQ ((set.*t.get)(), nullptr) << t.name;
}

TEST (Wavetables, PartialSetLeavesUnbuiltTablesNull)
{
    PartialWavetables set;

    for (const auto& t : allTables)
    {
        // Comparing member pointers singles out the two shapes that PartialWavetables does not
        // build.
        const bool expectBuilt = t.get != &Wavetables::getSquareTable && t.get != &Wavetables::getTriangleTable;
        EXPECT_EQ ((set.*t.get)() != nullptr, expectBuilt) << t.name;
    }

    // The tables it did build are the same as a full set's.
    Wavetables full;
    full.createTables();

    for (const auto& t : allTables)
    {
        // The unbuilt tables are skipped because memcmp must not be given a null pointer.
        if ((set.*t.get)() != nullptr)
        {
            EXPECT_EQ (std::memcmp ((set.*t.get)(), (full.*t.get)(), sizeof (float) * size), 0) << t.name;
        }
    }
}

TEST_F (BuiltWavetables, NamedEntriesHoldTheirWaveformValues)
{
    // A tolerance of 0 asks for the exact float. The ramp at 16384 is 2 * 0.25 - 1 = -0.5; the
    // triangle at 65535 is 4 * 65535 / 65536 - 3 = 16383 / 16384. Sine entries that cannot come
    // out exact get a small margin.
    struct Case { Getter get; const char* name; int index; float expected; float tolerance; };
    const Case cases[] = {
        { &Wavetables::getSineTable, "sine", 0, 0.0f, 0.0f },
        { &Wavetables::getSineTable, "sine", 8192, 0.70710678f, 1e-7f },
        { &Wavetables::getSineTable, "sine", 16384, 1.0f, 0.0f },
        { &Wavetables::getSineTable, "sine", 32768, 0.0f, 1e-6f },
        { &Wavetables::getSineTable, "sine", 49152, -1.0f, 0.0f },
        { &Wavetables::getQuarterSineTable, "quarter sine", 0, 0.0f, 0.0f },
        { &Wavetables::getQuarterSineTable, "quarter sine", 32768, 0.70710678f, 1e-7f },
        { &Wavetables::getRampTable, "ramp", 0, -1.0f, 0.0f },
        { &Wavetables::getRampTable, "ramp", 16384, -0.5f, 0.0f },
        { &Wavetables::getRampTable, "ramp", 32768, 0.0f, 0.0f },
        { &Wavetables::getRampTable, "ramp", 65535, 1.0f - 1.0f / 32768.0f, 0.0f },
        { &Wavetables::getSquareTable, "square", 0, 1.0f, 0.0f },
        { &Wavetables::getSquareTable, "square", 32767, 1.0f, 0.0f },
        { &Wavetables::getSquareTable, "square", 32768, -1.0f, 0.0f },
        { &Wavetables::getSquareTable, "square", 65535, -1.0f, 0.0f },
        { &Wavetables::getPulseTable, "pulse", 0, 1.0f, 0.0f },
        { &Wavetables::getPulseTable, "pulse", 32767, 1.0f, 0.0f },
        { &Wavetables::getPulseTable, "pulse", 32768, 0.0f, 0.0f },
        { &Wavetables::getPulseTable, "pulse", 65535, 0.0f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 0, 1.0f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 8192, 0.5f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 16384, 0.0f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 24576, -0.5f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 32768, -1.0f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 49152, 0.0f, 0.0f },
        { &Wavetables::getTriangleTable, "triangle", 65535, 16383.0f / 16384.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto* table = (tables->*c.get)();
        // Stops the test here, since the next line would read through the null pointer.
        ASSERT_NE (table, nullptr) << c.name;
        EXPECT_NEAR (table[c.index], c.expected, c.tolerance) << c.name << " [" << c.index << "]";
    }

    // The quarter sine stops one step short of its top; in single precision that last
    // entry, cos (pi / 131072), rounds to 1. It rises all the way and never passes 1.
    const auto* quarter = tables->getQuarterSineTable();
    EXPECT_NEAR (quarter[size - 1], 1.0f, 1e-7f);
    // is_sorted accepts equal neighbours, which matters near the top, where neighbouring values
    // round to the same float.
    EXPECT_TRUE (std::is_sorted (quarter, quarter + size));
    EXPECT_LE (*std::max_element (quarter, quarter + size), 1.0f);
}

TEST_F (BuiltWavetables, PeriodicTablesRunTheirShapeEverywhere)
{
    const auto* sine = tables->getSineTable();
    const auto* quarter = tables->getQuarterSineTable();
    const auto* ramp = tables->getRampTable();
    const auto* triangle = tables->getTriangleTable();

    for (int i = 0; i < size; ++i)
    {
        // The phase runs from 0 up to, but not including, 1, so the last entry is one step short
        // of a full cycle. The triangle falls from 1 to -1 in the first half and climbs back in
        // the second; at 0.5 both formulas give -1.
        const auto phase = static_cast<double> (i) / size;
        // ASSERT ends the test at the first bad entry instead of reporting up to 65536 of them.
        ASSERT_NEAR (sine[i], std::sin (juce::MathConstants<double>::twoPi * phase), 1e-6) << i;
        ASSERT_NEAR (quarter[i], std::sin (juce::MathConstants<double>::halfPi * phase), 1e-6) << i;
        ASSERT_NEAR (ramp[i], 2.0 * phase - 1.0, 1e-6) << i;
        ASSERT_NEAR (triangle[i], phase <= 0.5 ? 1.0 - 4.0 * phase : 4.0 * phase - 3.0, 1e-6) << i;
    }
}

TEST_F (BuiltWavetables, WhiteNoiseIsGaussianWithDeviationOneTenth)
{
    const auto* white = tables->getWhiteNoiseTable();
    const auto m = momentsOf (white);
    // The mean of 65536 samples with deviation 0.1 scatters by about 0.1 / 256 = 0.0004, so 0.003
    // leaves ample room.
    EXPECT_NEAR (m.mean, 0.0, 0.003);
    EXPECT_NEAR (m.deviation, 0.1, 0.003);

    // Gaussian shape: about 68.3 % within one deviation, 95.4 % within two; independent samples.
    const auto within = [white] (double limit)
    {
        return static_cast<double> (std::count_if (white, white + size, [limit] (float x) { return std::abs (x) < limit; })) / size;
    };

    EXPECT_NEAR (within (0.1), 0.683, 0.01);
    EXPECT_NEAR (within (0.2), 0.954, 0.01);
    // For independent samples this figure scatters by about 1 / 256 = 0.004, well inside the
    // limit.
    EXPECT_NEAR (lagOneCorrelation (white), 0.0, 0.02);
}

TEST_F (BuiltWavetables, PinkNoiseIsFiniteBoundedAndCorrelated)
{
    const auto* pink = tables->getPinkNoiseTable();

    for (int i = 0; i < size; ++i)
    {
        ASSERT_TRUE (std::isfinite (pink[i])) << i;
        ASSERT_LT (std::abs (pink[i]), 2.0f) << i;
    }

    const auto m = momentsOf (pink);
    EXPECT_GT (m.deviation, 0.1);  // the filter gains on its white input
    EXPECT_LT (m.deviation, 1.0);
    EXPECT_GT (lagOneCorrelation (pink), 0.5); // low frequencies dominate, unlike white noise
}

TEST (Wavetables, NoiseIsTheSameInEverySet)
{
    Wavetables first, second;
    first.createTables();
    // The second set builds its noise alone, so a match also shows that building the other tables
    // does not alter the noise.
    second.createNoiseTables();

    EXPECT_EQ (std::memcmp (first.getWhiteNoiseTable(), second.getWhiteNoiseTable(), sizeof (float) * size), 0);
    EXPECT_EQ (std::memcmp (first.getPinkNoiseTable(), second.getPinkNoiseTable(), sizeof (float) * size), 0);

    // Not a constant or a short repeat.
    const auto* white = first.getWhiteNoiseTable();
    EXPECT_NE (white[0], white[1]);
    // Comparing the two halves catches a repeat whose period divides 32768 entries.
    EXPECT_NE (std::memcmp (white, white + size / 2, sizeof (float) * (size / 2)), 0);
}

TEST (Wavetables, RebuildingNoiseRepeatsWhiteAndContinuesThePinkFilter)
{
    Wavetables set;
    set.createNoiseTables();
    // Copies are kept so that the comparison does not depend on the old table pointers or contents
    // surviving the rebuild.
    const std::vector<float> firstWhite (set.getWhiteNoiseTable(), set.getWhiteNoiseTable() + size);
    const std::vector<float> firstPink (set.getPinkNoiseTable(), set.getPinkNoiseTable() + size);

    set.createNoiseTables();
    const auto* white = set.getWhiteNoiseTable();
    const auto* pink = set.getPinkNoiseTable();

    EXPECT_TRUE (std::equal (firstWhite.begin(), firstWhite.end(), white));

    // The filter starts from its last state, so the pink run differs at the start ...
    EXPECT_NE (pink[0], firstPink[0]);

    // ... and the difference dies away as the filter forgets its start.
    double lateDifference = 0.0;

    // The white input is the same in both runs, so what is left between the pink tables comes from
    // the filter's starting state. By the last 1000 entries it must have faded below 0.001.
    for (int i = size - 1000; i < size; ++i)
        lateDifference = std::max (lateDifference, static_cast<double> (std::abs (pink[i] - firstPink[static_cast<size_t> (i)])));

    EXPECT_LT (lateDifference, 1e-3);
}
