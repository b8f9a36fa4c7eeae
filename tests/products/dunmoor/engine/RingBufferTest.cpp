/*
 * Checks a ring that copies one mono source into two channels and moves a shared write position.
 * Each test fills a ring from a known source and then compares both the stored samples and the
 * position, above all where a write crosses the end of the ring.
 */
#include "dunmoor/engine/RingBuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{

std::vector<float> ramp (int n, float first = 1.0f)
{
    std::vector<float> x (static_cast<size_t> (n));
    std::iota (x.begin(), x.end(), first);
    return x;
}

TEST (RingBuffer, StartsSilentWithTwoChannelsAtPositionZero)
{
    Dunmoor::RingBuffer ring (257);
    EXPECT_EQ (ring.getLength(), 257);
    EXPECT_EQ (ring.getNumChannels(), 2);
    EXPECT_EQ (ring.getWritePosition(), 0);

    // The two channels lie one after the other in one stretch of 514 floats.
    for (int i = 0; i < 2 * 257; ++i)
        ASSERT_EQ (ring.getData()[i], 0.0f);
}

TEST (RingBuffer, WriteWrapsAtTheEndIntoBothChannels)
{
    struct Case { int length; int position; int count; int start; };
    const Case cases[] = {
        { 257, 0, 64, 10 },        // no wrap, reading from an offset into the source
        { 257, 193, 64, 0 },       // ends exactly at the end: position back to 0
        { 16385, 16380, 64, 0 },   // the modulation-stream ring
        { 64, 5, 64, 0 },          // a whole ring's worth
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.length << " @" << c.position << " +" << c.count);
        Dunmoor::RingBuffer ring (c.length);
        // The filler moves the position to its start value. Its -1 never occurs in the ramp, so a
        // sample that was not overwritten is noticed.
        const auto filler = std::vector<float> (static_cast<size_t> (c.position), -1.0f);
        ring.write (filler.data(), 0, c.position);
        ASSERT_EQ (ring.getWritePosition(), c.position % c.length);

        const auto source = ramp (c.start + c.count);
        ring.write (source.data(), c.start, c.count);
        EXPECT_EQ (ring.getWritePosition(), (c.position + c.count) % c.length);

        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < c.count; ++k)
                ASSERT_EQ (ring.getChannel (ch)[(c.position + k) % c.length], source[static_cast<size_t> (c.start + k)])
                    << "channel " << ch << " sample " << k;
    }
}

TEST (RingBuffer, ScopeRingExample)
{
    Dunmoor::RingBuffer ring (257);
    const std::vector<float> skip (250, 0.0f);
    ring.write (skip.data(), 0, 250);
    const auto source = ramp (64, 0.0f);
    ring.write (source.data(), 0, 64);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i <= 6; ++i)
            EXPECT_EQ (ring.getChannel (ch)[250 + i], static_cast<float> (i));

        // Seven samples fit from 250 to 256, so sample 7 lands at index 0 and sample 63 at index
        // 56.
        for (int i = 7; i < 64; ++i)
            EXPECT_EQ (ring.getChannel (ch)[i - 7], static_cast<float> (i));
    }

    EXPECT_EQ (ring.getWritePosition(), 57);
}

TEST (RingBuffer, OverlongWriteKeepsOnlyTheLastLengthSamples)
{
    Dunmoor::RingBuffer ring (10);
    const auto source = ramp (25);
    ring.write (source.data(), 0, 25);

    // The last ten samples are laid down from index 0, whatever the total: 25 modulo 10 would give
    // 5, but the position has to be 0.
    EXPECT_EQ (ring.getWritePosition(), 0);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (ring.getChannel (1)[i], source[static_cast<size_t> (15 + i)]);

    ring.write (source.data(), 0, 0);   // nothing to write
    ring.write (nullptr, 0, 5);
    EXPECT_EQ (ring.getWritePosition(), 0);
}

} // namespace
