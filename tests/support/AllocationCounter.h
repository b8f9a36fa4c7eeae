#pragma once

#include <cstddef>

namespace korvane::test
{

/** Counts heap allocations made on the calling thread while an instance is alive.

    The counting replaces the global operator new of the test executable, so any allocation
    inside the scope - std::function copies, vector growth, juce::String building - shows up.
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Allocations on this thread since construction: operator new always, and the C
        allocation functions (malloc, calloc, realloc) outside AddressSanitizer builds. */
    std::size_t allocations() const;

private:
    std::size_t startCount;
    bool wasCounting;
};

} // namespace korvane::test
