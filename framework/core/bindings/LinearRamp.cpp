#include "core/bindings/LinearRamp.h"

#include <cmath>
#include <limits>

namespace korvane
{

void LinearRamp::setTarget (float newTarget) noexcept
{
    target.store (newTarget);
    changed.store (true);
}

void LinearRamp::setSampleRate (float newSampleRate) noexcept
{
    const float steps = std::floor (newSampleRate * rampTime);

    // A nonsense rate must not turn into an undefined float-to-int conversion.
    if (! (steps > 0.0f))
        length = 0;
    else if (steps >= static_cast<float> (std::numeric_limits<int>::max()))
        length = std::numeric_limits<int>::max();
    else
        length = static_cast<int> (steps);
}

void LinearRamp::jumpTo (float value) noexcept
{
    current = value;
    rampTarget = value;
    target.store (value);
    remaining = 0;
    changed.store (true);
}

void LinearRamp::snapToTarget() noexcept
{
    const float latest = target.load();
    current = latest;
    rampTarget = latest;
    remaining = 0;
}

float LinearRamp::getNextValue() noexcept
{
    // The plain load keeps the per-sample path free of a locked exchange while nothing changed.
    if (changed.load() && changed.exchange (false))
    {
        const float latest = target.load();

        // Written as a negated equality so that a NaN always counts as a new target.
        if (! (latest == rampTarget))
        {
            rampTarget = latest;
            remaining = length;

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
