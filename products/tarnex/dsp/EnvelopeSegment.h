#pragma once

#include <climits>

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

    /** The samples until the value reaches or crosses the target; endless for a hold. */
    void computeLength() noexcept { length = computeLengthFor (offset, tolerance, coefficient); }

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
};
