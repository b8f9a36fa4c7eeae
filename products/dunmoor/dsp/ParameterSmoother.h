#pragma once

namespace Dunmoor::DSP
{

/** A value that decays exponentially towards a point just beyond its target and lands on the
    target exactly once it is within epsilon, after a number of samples known in advance.
    The overshoot makes the arrival finite instead of asymptotic.
*/
class ExponentialRamp
{
public:
    /** Starts from `start` towards the target. A start already within epsilon (and within
        0.05) of the target counts as arrived. */
    void restart (float start) noexcept;

    /** Samples until arrival, from the distance and the coefficient (double precision). */
    void computeRemaining() noexcept;

    /** Moves numSamples samples on; the last step lands exactly on the target. */
    void advance (int numSamples) noexcept;

    /** Lands on the target at once. */
    void arrive() noexcept;

    float getValue() const noexcept          { return base + distance; }
    bool hasArrived() const noexcept;
    int getRemaining() const noexcept        { return remaining; }

    float distance = 1.0f;
    float epsilon = 1.0f / 256.0f;
    float target = 0.0f;
    float coefficient = 0.99609375f;
    float base = 0.0f;
    int remaining = 0;
};

/** Glides a value from where it is to a new target along an exponential progress curve that
    arrives exactly: value = from + (to - from) * progress, progress running from 0 to 1.
    The glide takes about `time` seconds (the progress is within `ratio` of 1 by then).
    No allocation; audio thread after construction.
*/
class ParameterSmoother
{
public:
    ParameterSmoother() noexcept;

    /** Each of these re-derives the progress coefficient for the glide in progress. */
    void setSampleRate (float newSampleRate) noexcept;
    void setTime (float seconds) noexcept;
    void setRatio (float newRatio) noexcept;

    /** Coefficient = ratio^(1 / (time * sampleRate)) (0 for a time of 0); the progress
        continues from its present value towards 1 with the new coefficient. */
    void prepare() noexcept;

    /** Starts a new glide from the present value to x. */
    void setTarget (float x) noexcept;

    /** Ends the glide on its target. */
    void snapToTarget() noexcept;

    /** Sits at `value` with no glide. */
    void reset (float value) noexcept;

    void advance (int numSamples) noexcept   { progress.advance (numSamples); }

    /** from + (to - from) * progress, written so that an arrived glide gives `to` exactly. */
    float getValue() const noexcept          { return to - (to - from) * (1.0f - progress.getValue()); }
    float getFrom() const noexcept           { return from; }
    float getTarget() const noexcept         { return to; }
    bool isGliding() const noexcept          { return from != to && ! progress.hasArrived(); }
    int getRemaining() const noexcept        { return progress.getRemaining(); }
    float getCoefficient() const noexcept    { return progress.coefficient; }
    float getSampleRate() const noexcept     { return sampleRate; }
    float getTime() const noexcept           { return time; }

private:
    float sampleRate = 44100.0f;
    float time = 0.1f;
    float from = 0.0f;
    float to = 0.0f;
    float ratio = 0.01f;
    ExponentialRamp progress;
};

} // namespace Dunmoor::DSP
