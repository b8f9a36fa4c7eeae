#pragma once

#include <cmath>

namespace Tarnex
{

/** The distortion's arctangent shaper with first-order antiderivative anti-aliasing: the
    output is the difference quotient of the antiderivative between successive inputs, or the
    curve at their midpoint when they are too close. One per channel; audio thread. */
struct KV_Arctan
{
    static constexpr double threshold = 1e-5;
    static constexpr double twoOverPi = 0.63661977236758134308;

    static double curve (double x) noexcept { return twoOverPi * std::atan (1.8 * x); }

    /** The curve's antiderivative, with the constant 0.277776 close to 1 / 3.6. */
    static double antiderivative (double x) noexcept
    {
        return twoOverPi * (x * std::atan (1.8 * x) - 0.277776 * std::log1p (3.24 * x * x));
    }

    double process (double x) noexcept
    {
        const double f = antiderivative (x);
        const double y = std::abs (x - x1) >= threshold ? (f - f1) / (x - x1) : curve (0.5 * (x + x1));
        f1 = f;
        x1 = x;
        return y;
    }

    double x1 = 0.0;
    double f1 = 0.0;
};

} // namespace Tarnex
