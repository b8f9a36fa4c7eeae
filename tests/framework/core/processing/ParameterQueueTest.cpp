/*
 * Checks the order and completeness of what ParameterQueue delivers, with one thread and with four
 * producers against one consumer. Bindings live in one vector, and the tests recognise a drained
 * binding by its position there. A binding counts as pending from its first push until a drain
 * hands it out; pushing it again in between changes nothing, while pushing it during its own
 * delivery queues it for the next drain.
 */
#include "core/bindings/ParameterQueue.h"
#include "core/bindings/StaticParameter.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using korvane::Parameter;
using korvane::ParameterQueue;

struct ParameterQueueFixture : testing::Test
{
    static constexpr int numBindings = 10000;

    Parameter* binding (int index) { return &bindings[static_cast<size_t> (index)]; }

    /** The indices of the drained bindings, in delivery order. */
    std::vector<int> drain (ParameterQueue& q)
    {
        std::vector<int> order;
        // Every queued binding is an element of the vector, so subtracting the start address gives
        // its index.
        q.drain ([&] (Parameter& b) { order.push_back (static_cast<int> (static_cast<korvane::StaticParameter*> (&b) - bindings.data())); });
        return order;
    }

    // Built at full size and never resized, so pointers held by a queue stay valid. Declared
    // before the queue, the bindings also outlive it.
    std::vector<korvane::StaticParameter> bindings = std::vector<korvane::StaticParameter> (numBindings);
    ParameterQueue queue { ParameterQueue::Kind::change };
};

TEST_F (ParameterQueueFixture, DeliversInFirstPushOrderAndEachPendingBindingOnce)
{
    struct Case
    {
        const char* name;
        std::vector<int> pushes;
        std::vector<int> delivered;
    };

    // Pushing from the last binding to the first shows that delivery follows push order and not
    // the order in memory.
    std::vector<int> allDescending;
    for (int i = numBindings - 1; i >= 0; --i)
        allDescending.push_back (i);

    const Case cases[] = {
        { "empty", {}, {} },
        { "order kept", { 3, 1, 2 }, { 3, 1, 2 } },
        { "a repeat stays at its first place", { 5, 6, 5, 7, 6, 5 }, { 5, 6, 7 } },
        { "more bindings than any fixed array would hold", allDescending, allDescending },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // push reports success for a binding that is already pending too, as the repeated 5 and 6
        // require.
        for (const auto i : c.pushes)
            EXPECT_TRUE (queue.push (binding (i)));

        EXPECT_EQ (drain (queue), c.delivered);
        EXPECT_TRUE (queue.isEmpty());
        EXPECT_TRUE (drain (queue).empty()) << "nothing is delivered twice";
    }
}

TEST_F (ParameterQueueFixture, ABindingPushedWhileItIsDeliveredWaitsForTheNextDrain)
{
    ParameterQueue ramps { ParameterQueue::Kind::ramp };
    queue.push (binding (0));
    queue.push (binding (1));
    ramps.push (binding (0));   // the other kind of queue has a link of its own

    std::vector<int> first;
    queue.drain ([&] (Parameter& b)
    {
        const auto index = static_cast<int> (static_cast<korvane::StaticParameter*> (&b) - bindings.data());
        first.push_back (index);
        queue.push (&b);   // a running ramp re-queues itself
        if (index == 0)
            queue.push (binding (2));
    });

    EXPECT_EQ (first, (std::vector<int> { 0, 1 }));
    // Delivering 0 pushed 0 and then 2, and delivering 1 pushed 1, which gives 0, 2, 1.
    EXPECT_EQ (drain (queue), (std::vector<int> { 0, 2, 1 }));
    EXPECT_EQ (drain (ramps), (std::vector<int> { 0 }));
}

TEST_F (ParameterQueueFixture, PushAndDrainDoNotAllocate)
{
    const korvane::test::AllocationCounter counter;
    for (int round = 0; round < 3; ++round)
    {
        // 64 pushes reach only 40 bindings, so each round covers 40 first pushes and 24 repeats.
        for (int i = 0; i < 64; ++i)
            queue.push (binding (i % 40));
        // Drained with an empty callback, because the drain helper would allocate its result
        // vector and spoil the count.
        queue.drain ([] (Parameter&) {});
    }
    EXPECT_EQ (counter.allocations(), 0u);
}

TEST_F (ParameterQueueFixture, ManyProducersLoseNoChange)
{
    // Each producer owns a range of bindings and stamps a binding's value before pushing it;
    // after the last push, the consumer must have seen every binding at its final stamp.
    constexpr int numProducers = 4;
    constexpr int perProducer = 50;
    constexpr int rounds = 2000;

    std::vector<std::atomic<int>> stamps (numProducers * perProducer);
    // Only the consuming thread writes this, so plain ints are enough; the stamps are shared
    // between threads and must be atomic.
    std::vector<int> seen (stamps.size(), -1);
    std::atomic<int> running { numProducers };

    auto consume = [&]
    {
        queue.drain ([&] (Parameter& b)
        {
            const auto index = static_cast<size_t> (static_cast<korvane::StaticParameter*> (&b) - bindings.data());
            seen[index] = stamps[index].load();
        });
    };

    std::vector<std::thread> producers;
    for (int p = 0; p < numProducers; ++p)
        producers.emplace_back ([&, p]
        {
            for (int round = 0; round < rounds; ++round)
                for (int k = 0; k < perProducer; ++k)
                {
                    const auto index = p * perProducer + k;
                    stamps[static_cast<size_t> (index)].store (round);
                    queue.push (binding (index));
                }
            // Lowered after the producer's last push, so a count of zero means that no push is
            // still to come.
            --running;
        });

    while (running.load() > 0)
        consume();

    for (auto& t : producers)
        t.join();

    // Collects what was pushed after the loop's last drain.
    consume();

    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ (seen[i], rounds - 1) << "binding " << i;
}

} // namespace
