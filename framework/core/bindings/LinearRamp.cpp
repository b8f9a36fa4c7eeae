/*
 * Holds the ramp's setters; the stepping itself is in getNextValue(), which picks up a new target
 * through the changed flag.
 */
#include "core/bindings/LinearRamp.h"

#include <cmath>
#include <limits>

namespace korvane
{

void LinearRamp::setTarget (float newTarget) noexcept
{
    // The value goes in before the flag, so a reader that sees the flag also finds the new target.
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
    // Read once, so current and rampTarget agree even if another thread stores a target meanwhile.
    const float latest = target.load();
    current = latest;
    rampTarget = latest;
    remaining = 0;
}

} // namespace korvane
