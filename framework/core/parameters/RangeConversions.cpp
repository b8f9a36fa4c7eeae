/*
 * Maps parameter values to 0..1 and back, computing in double and narrowing to float on return.
 * The time and 256 pairs share one exponential curve with different tops and steps, the LFO pair
 * works in octaves and the bipolar pair is linear.
 */
#include "core/parameters/RangeConversions.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    double clamp01 (double x)
    {
        return std::isnan (x) ? 0.0 : std::clamp (x, 0.0, 1.0);
    }

    float toFloat01 (double x)
    {
        return static_cast<float> (clamp01 (x));
    }

    // Inverse of e^(ln(steps) x) scaled so that 0 maps to 0 and `top` to 1.
    float exponentialTo0to1 (double top, double steps, double v)
    {
        // Written as a negation so that a NaN top is caught along with zero and negatives.
        if (! (top > 0.0))
            return 0.0f;

        const auto ratio = std::max (0.0, v / top);
        return toFloat01 (std::log (1.0 + (steps - 1.0) * ratio) / std::log (steps));
    }

    // With top 256 and steps 4096, an x of 0.5 gives 256 * 63 / 4095, about 3.94.
    float exponentialFrom0to1 (double top, double steps, double x)
    {
        return static_cast<float> (top * (std::pow (steps, clamp01 (x)) - 1.0) / (steps - 1.0));
    }
}

float exponentialTimeTo0to1 (float, float rangeEnd, float value)
{
    return exponentialTo0to1 (rangeEnd, 65536.0, value);
}

float exponentialTimeFrom0to1 (float, float rangeEnd, float normalised)
{
    return exponentialFrom0to1 (rangeEnd, 65536.0, normalised);
}

float lfoRateTo0to1 (float, float, float value)
{
    if (! (value > 0.0f))
        return 0.0f;

    // The lowest rate, 1/64, is 2 to the power -6, so adding 6 starts the scale at 0; a rate of 2
    // gives 7 / 14 = 0.5.
    return toFloat01 ((std::log2 (static_cast<double> (value)) + 6.0) / 14.0);
}

float lfoRateFrom0to1 (float, float, float normalised)
{
    return static_cast<float> (std::exp2 (14.0 * clamp01 (normalised) - 6.0));
}

float exponential256To0to1 (float, float, float value)
{
    return exponentialTo0to1 (256.0, 4096.0, value);
}

float exponential256From0to1 (float, float, float normalised)
{
    return exponentialFrom0to1 (256.0, 4096.0, normalised);
}

float bipolarTo0to1 (float, float, float value)
{
    return toFloat01 ((static_cast<double> (value) + 1.0) / 2.0);
}

float bipolarFrom0to1 (float, float, float normalised)
{
    return static_cast<float> (2.0 * clamp01 (normalised) - 1.0);
}

} // namespace korvane
