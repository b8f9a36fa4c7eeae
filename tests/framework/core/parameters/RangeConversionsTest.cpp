/*
 * Checks pairs of curve functions that map host units to 0..1 and back. One table of known points
 * feeds two tests: the first compares both directions with the defined figures, the second walks
 * 101 positions per row and requires a rising curve that inverts itself. Inputs outside a curve's
 * domain are checked separately. The last test plugs the LFO rate pair into a
 * ProcessorParameterFloat range.
 */
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/RangeConversions.h"

#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Remap = float (*) (float, float, float);

// One known point on a curve, with both directions as plain function pointers. The bounds are
// passed to both, but the rate and exp256 formulas do not use them: those rows pass 0..1 while
// their values reach 256.
struct ConversionCase
{
    const char* name;
    Remap to0to1;
    Remap from0to1;
    float rangeStart, rangeEnd;
    float value;        // host units
    float normalised;
};

// Expected figures follow from the curves' definitions:
// time: end (65536^x - 1) / 65535, rate: 2^(14x - 6), exp256: 256 (4096^x - 1) / 4095.
const ConversionCase conversionCases[] = {
    { "time 0",       korvane::exponentialTimeTo0to1, korvane::exponentialTimeFrom0to1, 0.0f, 10.0f, 0.0f, 0.0f },
    { "time end",     korvane::exponentialTimeTo0to1, korvane::exponentialTimeFrom0to1, 0.0f, 10.0f, 10.0f, 1.0f },
    { "time half",    korvane::exponentialTimeTo0to1, korvane::exponentialTimeFrom0to1, 0.0f, 10.0f, 10.0f * 255.0f / 65535.0f, 0.5f },
    { "time end 2",   korvane::exponentialTimeTo0to1, korvane::exponentialTimeFrom0to1, 0.0f, 2.0f, 2.0f, 1.0f },
    { "rate 0",       korvane::lfoRateTo0to1, korvane::lfoRateFrom0to1, 0.0f, 1.0f, 1.0f / 64.0f, 0.0f },
    { "rate half",    korvane::lfoRateTo0to1, korvane::lfoRateFrom0to1, 0.0f, 1.0f, 2.0f, 0.5f },
    { "rate 1",       korvane::lfoRateTo0to1, korvane::lfoRateFrom0to1, 0.0f, 1.0f, 256.0f, 1.0f },
    { "rate 1 Hz",    korvane::lfoRateTo0to1, korvane::lfoRateFrom0to1, 0.0f, 1.0f, 1.0f, 6.0f / 14.0f },
    { "exp256 0",     korvane::exponential256To0to1, korvane::exponential256From0to1, 0.0f, 1.0f, 0.0f, 0.0f },
    { "exp256 half",  korvane::exponential256To0to1, korvane::exponential256From0to1, 0.0f, 1.0f, 256.0f * 63.0f / 4095.0f, 0.5f },
    { "exp256 1",     korvane::exponential256To0to1, korvane::exponential256From0to1, 0.0f, 1.0f, 256.0f, 1.0f },
    { "bipolar -1",   korvane::bipolarTo0to1, korvane::bipolarFrom0to1, -1.0f, 1.0f, -1.0f, 0.0f },
    { "bipolar 0",    korvane::bipolarTo0to1, korvane::bipolarFrom0to1, -1.0f, 1.0f, 0.0f, 0.5f },
    { "bipolar 0.5",  korvane::bipolarTo0to1, korvane::bipolarFrom0to1, -1.0f, 1.0f, 0.5f, 0.75f },
};

TEST (RangeConversions, MapKnownPointsBothWays)
{
    for (const auto& c : conversionCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (c.to0to1 (c.rangeStart, c.rangeEnd, c.value), c.normalised, 1.0e-6f);
        // The tolerance is relative to the value. The added 1e-7 keeps it above zero for rows
        // whose value is 0.
        EXPECT_NEAR (c.from0to1 (c.rangeStart, c.rangeEnd, c.normalised), c.value, std::abs (c.value) * 1.0e-6f + 1.0e-7f);
    }
}

TEST (RangeConversions, RoundTripAndRiseMonotonically)
{
    for (const auto& c : conversionCases)
    {
        SCOPED_TRACE (c.name);
        // Starts far below the lowest value of these curves, so the first point passes the rising
        // check.
        float previous = -1.0e30f;

        for (int i = 0; i <= 100; ++i)
        {
            const auto x = static_cast<float> (i) / 100.0f;
            const auto v = c.from0to1 (c.rangeStart, c.rangeEnd, x);
            EXPECT_GT (v, previous) << "x = " << x;
            // Feeds the curve's own output back, so an error in either direction shows up even
            // between the table's points.
            EXPECT_NEAR (c.to0to1 (c.rangeStart, c.rangeEnd, v), x, 1.0e-5f) << "x = " << x;
            previous = v;
        }
    }
}

TEST (RangeConversions, ValuesOutsideTheDomainLandOnTheNearerEnd)
{
    // The inverse of 2^(14x - 6) needs a logarithm, which has no finite result for 0 or below;
    // such rates are expected at 0.
    EXPECT_EQ (korvane::lfoRateTo0to1 (0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_EQ (korvane::lfoRateTo0to1 (0.0f, 1.0f, -5.0f), 0.0f);
    EXPECT_EQ (korvane::lfoRateTo0to1 (0.0f, 1.0f, 1000.0f), 1.0f);
    EXPECT_EQ (korvane::exponentialTimeTo0to1 (0.0f, 10.0f, 20.0f), 1.0f);
    EXPECT_EQ (korvane::exponentialTimeTo0to1 (0.0f, 10.0f, -1.0f), 0.0f);
    // With an end of 0 the time range has no width, and the result has to be 0 rather than a
    // division by zero.
    EXPECT_EQ (korvane::exponentialTimeTo0to1 (0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ (korvane::exponential256To0to1 (0.0f, 1.0f, 512.0f), 1.0f);
    EXPECT_EQ (korvane::bipolarTo0to1 (-1.0f, 1.0f, 3.0f), 1.0f);
    // NaN has no nearer end; it is expected at 0.
    EXPECT_EQ (korvane::bipolarTo0to1 (-1.0f, 1.0f, std::nanf ("")), 0.0f);
    // Positions are clamped too: -1 counts as 0, which is 2^-6 = 1/64.
    EXPECT_FLOAT_EQ (korvane::lfoRateFrom0to1 (0.0f, 1.0f, -1.0f), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (korvane::bipolarFrom0to1 (-1.0f, 1.0f, 2.0f), 1.0f);
}

TEST (RangeConversions, DriveAParameterRange)
{
    // The range takes the function from 0..1 first and its inverse second; swapping them would
    // still compile, as both have the same signature. The default of 2 lies at (1 + 6) / 14 = 0.5.
    korvane::ProcessorParameterFloat rate ("rate", "Rate",
                                           { 1.0f / 64.0f, 256.0f, korvane::lfoRateFrom0to1, korvane::lfoRateTo0to1 },
                                           2.0f);

    EXPECT_FLOAT_EQ (rate.getDefaultValue(), 0.5f);
    // No interval is set, so the text has seven decimals.
    EXPECT_EQ (rate.getText (0.5f, 0), "2.0000000");
    EXPECT_FLOAT_EQ (rate.getValueForText ("256"), 1.0f);

    rate.setValue (1.0f);
    EXPECT_FLOAT_EQ (rate.value.load(), 256.0f);
}

} // namespace
