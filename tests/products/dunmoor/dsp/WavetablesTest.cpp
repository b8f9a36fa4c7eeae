/*
 * Checks the contents of the 65536-entry oscillator tables and how one set is shared. The first
 * two tests build their own sets and read chosen entries; the last follows the lifetime of the
 * common set through its owners.
 */
#include "dunmoor/dsp/Wavetables.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

TEST (DunmoorWavetables, OwnRampAndTriangleAndNoSquare)
{
    Dunmoor::DSP::Wavetables tables;

    struct Entry { int index; float ramp; float triangle; };
    const Entry entries[] {
        { 0, 0.0f, 0.0f },
        { 16384, -0.25f, 1.0f },
        { 32768, -0.5f, 0.0f },
        { 49152, -0.75f, -1.0f },
        { 65535, -65535.0f / 65536.0f, -1.0f / 16384.0f },
    };

    ASSERT_NE (tables.getOwnTriangleTable(), nullptr);

    for (const auto& e : entries)
    {
        EXPECT_FLOAT_EQ (tables.getRampTable()[e.index], e.ramp) << e.index;
        EXPECT_FLOAT_EQ (tables.getOwnTriangleTable()[e.index], e.triangle) << e.index;
    }

    // Two getters return null, so callers must check them or use the own triangle table instead.
    EXPECT_EQ (tables.getSquareTable(), nullptr);
    EXPECT_EQ (tables.getTriangleTable(), nullptr);

    for (auto* table : { tables.getWhiteNoiseTable(), tables.getPinkNoiseTable(), tables.getSineTable(),
                         tables.getQuarterSineTable(), tables.getPulseTable() })
        EXPECT_NE (table, nullptr);

    EXPECT_EQ (tables.getPulseTable()[32767], 1.0f);
    EXPECT_EQ (tables.getPulseTable()[32768], 0.0f);
}

TEST (DunmoorWavetables, TwoSetsHoldTheSameNoise)
{
    Dunmoor::DSP::Wavetables a, b;

    // A stride of 997 samples 66 places across the table.
    for (int i = 0; i < 65536; i += 997)
    {
        ASSERT_EQ (a.getPinkNoiseTable()[i], b.getPinkNoiseTable()[i]);
        ASSERT_EQ (a.getWhiteNoiseTable()[i], b.getWhiteNoiseTable()[i]);
    }
}

TEST (DunmoorWavetables, InstancesShareOneSetWhileAnyHoldsIt)
{
    auto first = Dunmoor::DSP::Wavetables::getShared();
    auto second = Dunmoor::DSP::Wavetables::getShared();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first.get(), second.get());

    // Released by every holder, the set is freed; the next caller gets a complete new one.
    const std::weak_ptr<Dunmoor::DSP::Wavetables> watch = first;
    first.reset();
    second.reset();
    EXPECT_TRUE (watch.expired());

    const auto fresh = Dunmoor::DSP::Wavetables::getShared();
    ASSERT_NE (fresh, nullptr);
    EXPECT_NE (fresh->getSineTable(), nullptr);
    EXPECT_NE (fresh->getOwnTriangleTable(), nullptr);
}

} // namespace
