#pragma once

namespace Dunmoor::DSP
{

/** x raised to the power n by repeated squaring: about log2 (n) multiplications, no library
    call, so it is cheap enough for per-sample use. */
inline float integerPower (float x, unsigned int n) noexcept
{
    if (n == 0)
        return 1.0f;

    if (n == 1)
        return x;

    const float r = integerPower (x, n / 2);
    return (n & 1u) != 0 ? x * r * r : r * r;
}

} // namespace Dunmoor::DSP
