#pragma once

#include <array>

namespace Dunmoor
{

/** The beat fractions the cross-modulation envelope time controls step through, ascending.
    The table keeps 1/92 where 1/96 might be expected. */
inline constexpr std::array<float, 36> envelopeTimeDivisions {
    0.0f, 1.0f / 256.0f, 1.0f / 192.0f, 1.0f / 128.0f, 1.0f / 92.0f, 1.0f / 64.0f,
    1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f, 1.0f / 12.0f, 1.0f / 8.0f, 1.0f / 6.0f,
    1.0f / 4.0f, 1.0f / 3.0f, 3.0f / 8.0f, 1.0f / 2.0f, 2.0f / 3.0f, 3.0f / 4.0f,
    1.0f, 4.0f / 3.0f, 3.0f / 2.0f, 2.0f, 3.0f, 4.0f,
    6.0f, 8.0f, 12.0f, 16.0f, 24.0f, 32.0f,
    48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f
};

} // namespace Dunmoor
