/*
 * Checks snapToNearestValue and fastExp against fixed tables and independent references. Snapping
 * is compared first with hand-picked points, then with nearestByScan, a slow search that is easy
 * to verify by eye. fastExp is compared with std::exp under tolerances that scale with the result,
 * then pushed past the float range. Both functions are also given NaN.
 */
#include "core/parameters/ParameterMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{

using korvane::fastExp;
using korvane::snapToNearestValue;

// The nearest element by linear scan; a tie goes to the upper neighbour.
float nearestByScan (const std::vector<float>& values, float v)
{
    // Needs a non-empty list in ascending order: with <= the later of two equally near elements
    // wins, which is the upper one only if the list rises. For {1, 2, 4} and 3, best goes from 1
    // to 2 and then to 4.
    float best = values.front();

    for (auto candidate : values)
        if (std::abs (candidate - v) <= std::abs (best - v))
            best = candidate;

    return best;
}

TEST (SnapToNearestValue, PicksTheNearestElementWithTiesGoingUp)
{
    struct Case { std::vector<float> values; float v; float expected; };

    const Case cases[] = {
        { { 1.0f, 2.0f, 4.0f }, 3.0f, 4.0f },     // tie between 2 and 4
        { { 1.0f, 2.0f, 4.0f }, 2.9f, 2.0f },
        { { 1.0f, 2.0f, 4.0f }, 0.0f, 1.0f },
        { { 1.0f, 2.0f, 4.0f }, 9.0f, 4.0f },
        { { 1.0f, 2.0f, 4.0f }, 2.0f, 2.0f },
        { { 1.0f, 2.0f, 4.0f }, 1.5f, 2.0f },     // tie between 1 and 2
        { { 1.0f, 2.0f, 4.0f }, 1.49f, 1.0f },
        { { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f }, 0.75f, 1.0f },
        { { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f }, 24.0f, 32.0f },
        { { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f }, 23.9f, 16.0f },
        { { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f }, 0.3f, 0.25f },
        { { 5.0f }, -3.0f, 5.0f },
        { { 5.0f }, 7.0f, 5.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (snapToNearestValue (c.values, c.v), c.expected) << "v = " << c.v;
}

TEST (SnapToNearestValue, AgreesWithALinearScanOnRandomInput)
{
    // A fixed seed gives the same engine sequence on each run, so a failure can be repeated.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> element (-100.0f, 100.0f);

    for (int list = 0; list < 200; ++list)
    {
        // Lengths cycle through 1 to 17, which covers the single-element list as well as odd and
        // even sizes.
        std::vector<float> values (static_cast<size_t> (1 + list % 17));

        for (auto& v : values)
            v = std::round (element (random));   // whole numbers so that exact ties occur

        // Rounding can produce duplicates. std::unique drops adjacent equals only, so the sort has
        // to come first.
        std::sort (values.begin(), values.end());
        values.erase (std::unique (values.begin(), values.end()), values.end());

        for (int probe = 0; probe < 50; ++probe)
        {
            // Probes lie on half steps, so they can hit an element exactly or fall midway: 3.5
            // ties between 3 and 4. Halves are exact in float, so rounding cannot break a tie.
            const auto v = std::round (element (random) * 2.0f) / 2.0f;
            ASSERT_EQ (snapToNearestValue (values, v), nearestByScan (values, v)) << "v = " << v;
        }
    }
}

TEST (SnapToNearestValue, DegenerateInputFallsBackCleanly)
{
    // An empty list has nothing to snap to, so the input comes back unchanged; NaN gives the first
    // element.
    EXPECT_EQ (snapToNearestValue ({}, 3.5f), 3.5f);
    EXPECT_EQ (snapToNearestValue ({ 1.0f, 2.0f, 4.0f }, std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST (FastExp, WholeNumbersArePowersOfE)
{
    EXPECT_EQ (fastExp (0.0f), 1.0f);
    EXPECT_NEAR (fastExp (1.0f), 2.7183f, 1.0e-4f);
    EXPECT_NEAR (fastExp (-1.0f), 0.3679f, 1.0e-4f);
    EXPECT_NEAR (fastExp (10.0f), std::exp (10.0f), std::exp (10.0f) * 1.0e-6f);
    EXPECT_NEAR (fastExp (-10.0f), std::exp (-10.0f), std::exp (-10.0f) * 1.0e-6f);
}

TEST (FastExp, StaysCloseToExpAcrossItsRange)
{
    // The shortened series (0.333 for 1/3) is good to about 7e-4 for fractions towards +1
    // and 3e-3 towards -1.
    for (float x = -30.0f; x <= 30.0f; x += 0.0625f)
    {
        // The reference is computed in double so that its own rounding takes no share of the
        // tolerance.
        const auto exact = std::exp (static_cast<double> (x));
        const auto tolerance = exact * (x < 0.0f ? 3.5e-3 : 1.0e-3);
        ASSERT_NEAR (static_cast<double> (fastExp (x)), exact, tolerance) << "x = " << x;
    }
}

TEST (FastExp, ExtremeArgumentsOverflowOrVanishWithoutHanging)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (fastExp (100.0f), inf);
    EXPECT_EQ (fastExp (-100.0f), 0.0f);
    EXPECT_EQ (fastExp (1.0e30f), inf);
    // e^-100 is about 3.7e-44, which a subnormal float could still hold, yet exactly 0 is
    // expected.
    EXPECT_EQ (fastExp (-1.0e30f), 0.0f);
    EXPECT_EQ (fastExp (inf), inf);
    EXPECT_EQ (fastExp (-inf), 0.0f);
    EXPECT_TRUE (std::isnan (fastExp (std::numeric_limits<float>::quiet_NaN())));
    // e^88.5 is about 2.7e38, just below the float maximum of 3.4e38, so overflow must not set in
    // early.
    EXPECT_TRUE (std::isfinite (fastExp (88.5f)));
}

} // namespace
