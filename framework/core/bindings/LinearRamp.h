#pragma once

#include "core/dsp/LinearRampStep.h"

#include <atomic>

namespace korvane
{

/** The value state inside every parameter binding: the latest host-side target and a short
    linear ramp towards it.

    `target` and `changed` are written by whichever thread reports a host change; everything
    else belongs to the thread that calls getNextValue (normally the audio thread).
*/
struct LinearRamp
{
    std::atomic<float> target { 0.0f };
    std::atomic<bool> changed { true };
    float current = 0.0f;
    float rampTarget = 0.0f;
    int remaining = 0;
    int length = 0;
    float step = 0.0f;
    float rampTime = 0.0f;

    /** Stores a new target and marks it for the next ramp step. */
    void setTarget (float newTarget) noexcept;

    /** Recomputes the ramp length (in steps) for this rate and the current ramp time. The
        rate itself is not kept: only the length is read afterwards. */
    void setSampleRate (float newSampleRate) noexcept;

    /** Puts the ramp at rest on a value: target, current and rampTarget all become it. */
    void jumpTo (float value) noexcept;

    /** Ends any running ramp on the latest target; a pending change stays pending. */
    void snapToTarget() noexcept;

    /** One ramp step. A new target restarts the ramp from the current value with the full
        length; the last step lands exactly on the target. Inline: per-sample loops call it. */
    float getNextValue() noexcept
    {
        // The plain load keeps the per-sample path free of a locked exchange while nothing changed.
        const bool isNew = changed.load() && changed.exchange (false);
        return stepLinearRamp (isNew, target, length, current, rampTarget, step, remaining);
    }
};

} // namespace korvane
