/*
 * Checks where InPlaceFunction keeps its callable and who owns it: small trivially copyable ones
 * without the heap, others on it. Allocation counts prove the first, and the use count of a
 * captured shared_ptr shows when copies of the second are made and destroyed.
 */
#include "core/parameters/InPlaceFunction.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace
{

using korvane::InPlaceFunction;
using Describe = InPlaceFunction<std::string (int value, int maximumLength)>;

std::string twice (int value, int) { return std::to_string (2 * value); }

TEST (InPlaceFunction, SmallTriviallyCopyableCallablesAreKeptWithoutTheHeap)
{
    const std::string prefix = "v";
    const int offset = 10;
    const auto* prefixPointer = &prefix;

    korvane::test::AllocationCounter counter;
    // Captures a pointer and an int. Capturing the string itself would make the lambda no longer
    // trivially copyable.
    Describe f = [prefixPointer, offset] (int v, int) { return *prefixPointer + std::to_string (v + offset); };
    Describe copy = f;
    Describe moved = std::move (copy);
    Describe pointer = &twice;
    // Read before the calls below, whose strings may allocate by themselves.
    const auto allocations = counter.allocations();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (f (1, 0), "v11");
    EXPECT_EQ (moved (2, 0), "v12");
    EXPECT_EQ (pointer (4, 0), "8");
    EXPECT_EQ (copy, nullptr);   // moved from
}

TEST (InPlaceFunction, OtherCallablesLiveOnTheHeapAndCopiesStayIndependent)
{
    // The use count is this pointer plus one for each living copy of the lambda.
    auto shared = std::make_shared<std::string> ("held");
    auto f = std::make_unique<Describe> ([shared] (int v, int) { return *shared + std::to_string (v); });
    EXPECT_EQ (shared.use_count(), 2);

    Describe copy = *f;
    EXPECT_EQ (shared.use_count(), 3);

    f.reset();
    EXPECT_EQ (shared.use_count(), 2);
    EXPECT_EQ (copy (3, 0), "held3");

    Describe target = &twice;
    // Assigning over a plain function pointer makes a new copy of the lambda, so the count rises
    // to 3.
    target = copy;
    EXPECT_EQ (shared.use_count(), 3);

    copy = nullptr;
    EXPECT_EQ (shared.use_count(), 2);
    EXPECT_EQ (target (5, 0), "held5");

    // A move hands the lambda over without a copy: the count stays at 2 and the source is empty.
    Describe moved = std::move (target);
    EXPECT_EQ (shared.use_count(), 2);
    EXPECT_EQ (target, nullptr);
    EXPECT_EQ (moved (6, 0), "held6");

    moved = nullptr;
    EXPECT_EQ (shared.use_count(), 1);
}

TEST (InPlaceFunction, EmptyFunctionsCompareToNullAndThrowWhenCalled)
{
    // A null function pointer has to give an empty function, not one that would call through null.
    std::string (*none) (int, int) = nullptr;
    const Describe cases[] = { Describe(), Describe (nullptr), Describe (none) };

    for (const auto& f : cases)
    {
        EXPECT_TRUE (f == nullptr);
        EXPECT_FALSE (static_cast<bool> (f));
        EXPECT_THROW (f (1, 0), std::bad_function_call);
    }

    EXPECT_TRUE (Describe (&twice) != nullptr);
}

} // namespace
