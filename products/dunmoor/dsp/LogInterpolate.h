#pragma once

namespace Dunmoor::DSP
{

/** The value at position y on a logarithmic scale from end (y = 0) to start (y = 1):
    start * (end / start)^(1 - y), with y clamped to 0..1. Both bounds must be positive. */
float logInterpolate (float start, float end, float y) noexcept;

} // namespace Dunmoor::DSP
