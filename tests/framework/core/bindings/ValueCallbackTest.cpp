/*
 * Tests a move-only style of use for a callable wrapper that takes one float: storing small and
 * large callables, being empty, and passing ownership on. A moved-from callback tests false, and
 * the callable it held is destroyed once its last holder is replaced or goes away.
 */
#include "core/bindings/ValueCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace
{

using korvane::ValueCallback;

TEST (ValueCallback, SmallAndLargeCallablesReceiveTheValue)
{
    float small = 0.0f;
    ValueCallback inlineCallback ([&small] (float v) { small = v; });
    inlineCallback (0.5f);
    EXPECT_EQ (small, 0.5f);

    // Too large for the inline storage and not trivially copyable: kept on the heap.
    auto sink = std::make_shared<float> (0.0f);
    const float offset = 2.0f;
    ValueCallback heapCallback ([sink, offset] (float v) { *sink = v + offset; });
    heapCallback (0.25f);
    EXPECT_EQ (*sink, 2.25f);

    std::function<void (float)> function = [&small] (float v) { small = -v; };
    ValueCallback fromFunction (std::move (function));
    fromFunction (1.0f);
    EXPECT_EQ (small, -1.0f);
}

TEST (ValueCallback, EmptySourcesMakeAnEmptyCallback)
{
    // A typed null pointer, which takes a different conversion from the nullptr literal but must
    // also give an empty callback.
    void (*nullFunction) (float) = nullptr;

    EXPECT_FALSE (ValueCallback());
    EXPECT_FALSE (ValueCallback (nullptr));
    EXPECT_FALSE (ValueCallback (std::function<void (float)>()));
    EXPECT_FALSE (ValueCallback (nullFunction));
    EXPECT_TRUE (ValueCallback ([] (float) {}));
}

TEST (ValueCallback, MovingHandsTheCallableOverAndDestroysItOnce)
{
    auto counter = std::make_shared<int> (0);
    std::weak_ptr<int> watch = counter;

    {
        ValueCallback first ([counter] (float) { ++*counter; });
        // Drops the test's own reference, so the captured copy is the only owner and the weak
        // pointer expires just when the callable is destroyed.
        counter.reset();

        ValueCallback second (std::move (first));
        EXPECT_FALSE (first);
        second (0.0f);

        ValueCallback third;
        third = std::move (second);
        EXPECT_FALSE (second);
        third (0.0f);
        // One call through second and one through third reached the same counter, so the moves
        // kept the callable's state.
        EXPECT_EQ (*watch.lock(), 2);

        // Replacing a held callable destroys it.
        third = ValueCallback ([] (float) {});
        EXPECT_TRUE (watch.expired());
        EXPECT_TRUE (third);
    }

    EXPECT_TRUE (watch.expired());
}

} // namespace
