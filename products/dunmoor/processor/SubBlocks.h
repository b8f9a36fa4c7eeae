#pragma once

#include <algorithm>

namespace Dunmoor
{

/** Calls fn (start, length) for consecutive pieces of at most maxLength samples that cover
    0 .. numSamples; a last piece may be shorter. Nothing runs for an empty block, and a
    length below 1 is treated as 1. */
template <typename Function>
void forEachSubBlock (int numSamples, int maxLength, Function&& fn)
{
    const auto step = std::max (1, maxLength);

    for (int start = 0; start < numSamples; start += step)
        fn (start, std::min (step, numSamples - start));
}

} // namespace Dunmoor
