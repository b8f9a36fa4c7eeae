/*
 * Exercises a queue of three-float events that must have its storage allocated before it accepts
 * anything, and that refuses new events when full instead of overwriting old ones. The
 * single-threaded cases pin down capacity, order and clearing, and the last one runs a real writer
 * thread against a reader. The queue is held by unique_ptr, so it stays off the test's stack.
 */
#include "dunmoor/sequencer/StepEventQueue.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{

using Dunmoor::StepEventQueue;

TEST (StepEventQueue, HoldsOneEventLessThanItsCapacityAndDropsTheRestWithoutAllocating)
{
    auto queue = std::make_unique<StepEventQueue>();

    // Before the reader builds the storage, pushes are dropped, not written anywhere.
    EXPECT_FALSE (queue->push (1.0f, 2.0f, 3.0f));
    EXPECT_EQ (queue->getNumReady(), 0);
    queue->allocate();

    constexpr int usable = StepEventQueue::capacity - 1;

    int accepted = 0;
    {
        // Scoped to the pushes alone, so the storage built by allocate() is not counted. The loop
        // goes five past the limit to cover refused pushes as well.
        korvane::test::AllocationCounter counter;

        for (int i = 0; i < usable + 5; ++i)
            accepted += queue->push (static_cast<float> (i % 16), static_cast<float> (i), 0.0f) ? 1 : 0;

        EXPECT_EQ (counter.allocations(), 0u);
    }

    EXPECT_EQ (accepted, usable);
    EXPECT_EQ (queue->getNumReady(), usable);

    // The dropped events are the newest ones: the oldest come out first and intact.
    StepEventQueue::Event e;
    ASSERT_TRUE (queue->pop (e));
    EXPECT_EQ (e.value1, 0.0f);

    // One slot freed: exactly one more event fits.
    EXPECT_TRUE (queue->push (1.0f, 2.0f, 3.0f));
    EXPECT_FALSE (queue->push (1.0f, 2.0f, 3.0f));
}

TEST (StepEventQueue, KeepsOrderAcrossTheWrapAndClearEmptiesIt)
{
    auto queue = std::make_unique<StepEventQueue>();
    queue->allocate();
    StepEventQueue::Event e;

    // Walk the indices close to the end of the storage so the next pushes wrap.
    for (int i = 0; i < StepEventQueue::capacity - 3; ++i)
    {
        ASSERT_TRUE (queue->push (0.0f, 0.0f, 0.0f));
        ASSERT_TRUE (queue->pop (e));
    }

    // Only a few slots remain before the end of the storage, so ten events must cross it. The
    // three fields carry different multiples of i, which exposes swapped or mixed fields.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (queue->push (static_cast<float> (i), static_cast<float> (i * 2), static_cast<float> (i * 3)));

    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE (queue->pop (e));
        EXPECT_EQ (e.step, static_cast<float> (i));
        EXPECT_EQ (e.value1, static_cast<float> (i * 2));
        EXPECT_EQ (e.value2, static_cast<float> (i * 3));
    }

    EXPECT_FALSE (queue->pop (e));

    for (int i = 0; i < 4; ++i)
        queue->push (1.0f, 1.0f, 1.0f);

    queue->clear();
    EXPECT_EQ (queue->getNumReady(), 0);
    EXPECT_FALSE (queue->pop (e));
}

TEST (StepEventQueue, OneWriterThreadAndOneReaderPassEveryAcceptedEventInOrder)
{
    auto queue = std::make_unique<StepEventQueue>();
    queue->allocate();
    // Steps and values stay far below 2^24, so each integer is exact as a float and equality
    // comparison is valid.
    constexpr int total = 200000;

    // A refused push leaves i unchanged, so the writer retries the same event until the reader
    // frees a slot.
    std::thread writer ([&] {
        for (int i = 0; i < total;)
            if (queue->push (static_cast<float> (i), static_cast<float> (i + 1), 0.0f))
                ++i;
    });

    int expected = 0;
    StepEventQueue::Event e;

    while (expected < total)
    {
        if (! queue->pop (e))
            continue;

        ASSERT_EQ (e.step, static_cast<float> (expected));
        ASSERT_EQ (e.value1, static_cast<float> (expected + 1));
        ++expected;
    }

    // Joining first means no push can still be under way when the queue is checked for being
    // empty.
    writer.join();
    EXPECT_FALSE (queue->pop (e));
}

} // namespace
