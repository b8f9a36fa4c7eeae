#pragma once

#include "core/dsp/LinearRampStep.h"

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

    /** One ramp step over `length` steps; `changed` restarts the ramp towards the target. */
    float nextValue (bool changed, int length) noexcept
    {
        return stepLinearRamp (changed, target, length, current, rampTarget, step, remaining);
    }
};

} // namespace korvane
