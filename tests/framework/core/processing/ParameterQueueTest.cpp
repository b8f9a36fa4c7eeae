#include "core/bindings/StaticParameter.h"
#include "core/processing/AudioProcessorBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Base = korvane::AudioProcessorBase;

struct ParameterQueueFixture : testing::Test
{
    // The queue only stores the pointers; these give it distinct ones.
    korvane::Parameter* binding (int index) { return &bindings[static_cast<size_t> (index)]; }

    std::unique_ptr<korvane::StaticParameter[]> bindingStore { new korvane::StaticParameter[Base::queueSize + 1] };
    korvane::StaticParameter* bindings = bindingStore.get();
    std::unique_ptr<Base> base = std::make_unique<Base>();
    std::unique_ptr<Base::ParameterQueue> queue = std::make_unique<Base::ParameterQueue>();
    std::unique_ptr<Base::ParameterBatch> batch = std::make_unique<Base::ParameterBatch>();
};

TEST_F (ParameterQueueFixture, AFullQueueDropsThePushAndKeepsItsEntries)
{
    constexpr int capacity = Base::queueSize - 1;

    for (int i = 0; i < capacity; ++i)
        ASSERT_TRUE (Base::queueParameter (*queue, binding (i))) << "push " << i;

    EXPECT_FALSE (Base::queueParameter (*queue, binding (capacity)));
    EXPECT_EQ (queue->fifo.getNumReady(), capacity);
    EXPECT_EQ (queue->fifo.getFreeSpace(), 0);

    ASSERT_EQ (base->drainParameterQueue (*queue, *batch), capacity);

    for (int i = 0; i < capacity; ++i)
        ASSERT_EQ ((*batch)[static_cast<size_t> (i)], binding (i)) << "entry " << i;

    EXPECT_EQ (base->drainParameterQueue (*queue, *batch), 0);
    EXPECT_TRUE (Base::queueParameter (*queue, binding (capacity))) << "room again after the drain";
}

TEST_F (ParameterQueueFixture, ADrainAcrossTheEndOfTheSlotsKeepsFifoOrder)
{
    struct Case { int before; int count; };
    const Case cases[] = {
        { 5000, 5000 },                            // the second run wraps round the end
        { Base::queueSize - 1, Base::queueSize - 1 },
        { 3, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.before << " then " << c.count);

        for (int i = 0; i < c.before; ++i)
            Base::queueParameter (*queue, binding (i));

        ASSERT_EQ (base->drainParameterQueue (*queue, *batch), c.before);

        for (int i = 0; i < c.count; ++i)
            Base::queueParameter (*queue, binding (c.count - 1 - i));

        ASSERT_EQ (base->drainParameterQueue (*queue, *batch), c.count);

        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ ((*batch)[static_cast<size_t> (i)], binding (c.count - 1 - i)) << "entry " << i;
    }
}

} // namespace
