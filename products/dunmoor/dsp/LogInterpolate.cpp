#include "dunmoor/dsp/LogInterpolate.h"

#include <cmath>

namespace Dunmoor::DSP
{

float logInterpolate (float start, float end, float y) noexcept
{
    if (! (y < 1.0f))   // NaN included: the start of the scale
        return start;

    if (y <= 0.0f)
        return end;

    return start * std::pow (end / start, 1.0f - y);
}

} // namespace Dunmoor::DSP
