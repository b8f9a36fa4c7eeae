#pragma once

#include <cstdint>

namespace Tarnex
{

/** True where the magnitude bits of some x[0..n-1] (its bits without the sign) reach
    limitBits. Built with AVX-512 (F): call it only where the processor has it. */
bool reachesBitsAvx512 (const float* x, int n, std::int32_t limitBits) noexcept;

} // namespace Tarnex
