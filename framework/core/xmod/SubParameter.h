#pragma once

#include <atomic>
#include <cstdint>

namespace korvane
{

/** One modulator sub-parameter as one voice sees it: the host value (plus this voice's macro
    offset) as target, and the short linear ramp towards it.

    Every destination of every voice carries fifteen of these, so the state is kept to what
    differs between voices; the host parameter, its listener and the ramp length are shared
    (see SubParameterLink). `target` and `macroOffset` are written by whichever thread reports
    a change; the rest belongs to the thread that processes the modulator.
*/
struct SubParameter
{
    std::atomic<float> target { 0.0f };
    std::atomic<float> macroOffset { 0.0f };   // normalised, ramped kinds only
    float current = 0.0f;
    float rampTarget = 0.0f;
    float step = 0.0f;
    std::uint16_t remaining = 0;

    /** Puts the ramp at rest on a value. */
    void jumpTo (float value) noexcept
    {
        current = value;
        rampTarget = value;
        target.store (value);
        remaining = 0;
    }

    /** Ends a running ramp on the latest target. */
    void snapToTarget() noexcept
    {
        const float latest = target.load();
        current = latest;
        rampTarget = latest;
        remaining = 0;
    }

    /** One ramp step over `length` steps. A new target (`changed`) restarts the ramp from the
        current value; the last step lands exactly on the target. */
    float nextValue (bool changed, int length) noexcept
    {
        if (changed)
        {
            const float latest = target.load();

            // Written as a negated equality so that a NaN always counts as a new target.
            if (! (latest == rampTarget))
            {
                rampTarget = latest;
                remaining = static_cast<std::uint16_t> (length);

                if (length > 0)
                    step = (latest - current) / static_cast<float> (length);
                else
                    current = latest;
            }
        }

        if (remaining == 0)
            return rampTarget;

        if (--remaining > 0)
        {
            current += step;
            return current;
        }

        current = rampTarget;
        return current;
    }
};

} // namespace korvane
