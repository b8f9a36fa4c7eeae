#pragma once

#include <cstdint>
#include <cstring>

namespace korvane::dsp
{

/** True when every sample's bits are 0. Only +0 counts: a -0 fed through a filter or line can
    come out as +0, so a block of -0 is not one a silent stage may skip. */
inline bool isPositiveSilence (const float* x, int n) noexcept
{
    std::uint32_t bits = 0;

    for (int i = 0; i < n; ++i)
    {
        std::uint32_t b;
        std::memcpy (&b, x + i, sizeof b);
        bits |= b;
    }

    return bits == 0;
}

} // namespace korvane::dsp
