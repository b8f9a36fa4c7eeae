#pragma once

#include <atomic>

namespace korvane
{

/** One step of a short linear ramp towards the latest target, shared by the bindings' ramp
    and the voices' sub-parameter state (which keep the same values in different widths).

    A new target (`changed`) restarts the ramp from the current value over `length` steps;
    the last step lands exactly on the target.
*/
template <typename Count>
inline float stepLinearRamp (bool changed, const std::atomic<float>& target, int length,
                             float& current, float& rampTarget, float& step, Count& remaining) noexcept
{
    if (changed)
    {
        const float latest = target.load();

        // Written as a negated equality so that a NaN always counts as a new target.
        if (! (latest == rampTarget))
        {
            rampTarget = latest;
            remaining = static_cast<Count> (length);

            if (length > 0)
                step = (latest - current) / static_cast<float> (length);
            else
                current = latest;
        }
    }

    if (remaining <= 0)
        return rampTarget;

    if (--remaining > 0)
    {
        current += step;
        return current;
    }

    current = rampTarget;
    return current;
}

} // namespace korvane
