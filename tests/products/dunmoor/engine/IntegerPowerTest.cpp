/*
 * Checks integerPower() against a running product in double, for negative, zero and positive
 * bases, then against std::pow at a large exponent.
 */
#include "dunmoor/dsp/IntegerPower.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (IntegerPower, MatchesRepeatedMultiplication)
{
    for (const float x : { -1.5f, -1.0f, 0.0f, 0.5f, 0.9933f, 2.0f })
    {
        double expected = 1.0;

        for (unsigned n = 0; n <= 13; ++n)
        {
            // The absolute term leaves some tolerance when a zero base makes expected 0.
            EXPECT_NEAR (Dunmoor::DSP::integerPower (x, n), expected, std::abs (expected) * 1e-6 + 1e-12)
                << x << "^" << n;
            expected *= x;
        }
    }

    const auto deep = std::pow (0.99, 4096.0);
    EXPECT_NEAR (Dunmoor::DSP::integerPower (0.99f, 4096), deep, deep * 1e-4);
}
