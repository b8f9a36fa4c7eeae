#pragma once

#include <climits>
#include <limits>

namespace Tarnex
{

/** One exponential segment: the value base + offset approaches a target, aiming `tolerance`
    beyond it, and ends exactly on the target after a length decided when it starts. The owner
    counts samples to find the end instead of comparing levels per sample.

    Plain value type for one thread (the audio thread); nothing allocates.
*/
struct EnvelopeSegment
{
    static constexpr int endless = INT_MAX;

    float offset = 1.0f;
    float tolerance = 0.00390625f;     // 2^-8
    float target = 0.0f;
    float coefficient = 0.99609375f;   // 1 - 2^-8
    float base = 0.0f;
    int length = computeLengthFor (offset, tolerance, coefficient);

    /** Starts from level x towards the stored target (set target, tolerance and coefficient
        beforehand). Within 0.05 and within the tolerance of the target it is flat there. */
    void setTarget (float x) noexcept;

    /** The samples until the value reaches or crosses the target; endless for a hold. A
        restart with the inputs of the last one (a glide set every pass) takes its length again. */
    void computeLength() noexcept
    {
        // A NaN never compares equal, so it is taken again each time, as uncached.
        if (! (offset == lengthOffset && tolerance == lengthTolerance && coefficient == lengthCoefficient))
        {
            lengthOffset = offset;
            lengthTolerance = tolerance;
            lengthCoefficient = coefficient;
            lastLength = computeLengthFor (offset, tolerance, coefficient);
        }

        length = lastLength;
    }

    /** Moves n samples on; reaching the end lands exactly on the target. */
    void advance (int numSamples) noexcept;

    float value() const noexcept { return base + offset; }

    /** Continues from the present value under new settings. */
    void restart() noexcept
    {
        setTarget (value());
        computeLength();
    }

    static int computeLengthFor (float offset, float tolerance, float coefficient) noexcept;

    // The inputs of the last computeLength and its result.
    float lengthOffset = std::numeric_limits<float>::quiet_NaN();
    float lengthTolerance = std::numeric_limits<float>::quiet_NaN();
    float lengthCoefficient = std::numeric_limits<float>::quiet_NaN();
    int lastLength = 0;
};

} // namespace Tarnex
