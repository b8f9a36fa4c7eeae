/*
 * Holds the four-lane float helpers to the results of plain scalar code, by running both on the
 * same inputs and comparing bit patterns. Inputs are loaded from aligned groups of four, passed
 * through a helper, stored back and checked lane by lane. NaN results are accepted with any bit
 * pattern, since sign and payload may differ. The copy and layout helpers are checked with
 * sentinel values around the data, so a write outside the requested area shows up too.
 */
#include "core/dsp/FloatLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

using korvane::dsp::FloatLanes;

namespace
{
// Plain == would call 0 and -0 equal and NaN unequal to itself; comparing bytes tells the two
// zeros apart.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Aligned to 16 bytes, the size of four floats, so that it suits the aligned form of SSE loads and
// stores.
struct alignas (16) Four
{
    float v[4];
};
}

// The lane helpers must decide as the scalar expressions they stand for: the batched filter
// is only bit-exact if NaN, -0 and denormal-range values go the same way.
TEST (FloatLanes, SelectsAndFlushesAsTheScalarExpressions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    // NaN compares unequal to zero and so picks from a, while -0 equals zero and picks from b. The
    // selected lanes are 5, 6, 3 and 4.
    const Four tests { { 0.0f, -0.0f, nan, 2.5f } };
    // The first, second and fourth values are below 1e-15 in magnitude and become +0, the -0
    // included. A comparison with NaN is false, so NaN passes through.
    const Four values { { -1.0e-16f, -0.0f, nan, denormal } };
    const Four a { { 1.0f, 2.0f, 3.0f, 4.0f } }, b { { 5.0f, 6.0f, 7.0f, 8.0f } };

    Four selected, flushed, absolute;
    FloatLanes::selectIfNonZero (FloatLanes::load (tests.v), FloatLanes::load (a.v), FloatLanes::load (b.v)).store (selected.v);
    const auto x = FloatLanes::load (values.v);
    FloatLanes::zeroIfBelow (x, FloatLanes::abs (x), FloatLanes::broadcast (1.0e-15f)).store (flushed.v);
    FloatLanes::abs (x).store (absolute.v);

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (sameBits (selected.v[i], tests.v[i] != 0.0f ? a.v[i] : b.v[i]));

        auto scalar = values.v[i];
        if (std::abs (scalar) < 1.0e-15f)
            scalar = 0.0f;
        // The second condition is needed for the NaN lane, whose bits may differ between the two
        // paths.
        EXPECT_TRUE (sameBits (flushed.v[i], scalar) || (std::isnan (flushed.v[i]) && std::isnan (scalar)));

        const auto scalarAbs = std::abs (values.v[i]);
        EXPECT_TRUE (sameBits (absolute.v[i], scalarAbs) || (std::isnan (absolute.v[i]) && std::isnan (scalarAbs)));
    }
}

TEST (FloatLanes, ArithmeticIsTheScalarArithmeticPerLane)
{
    // The lanes cover inexact rounding, mixed signs, a product of 1e-40 in the denormal range and
    // one that overflows. The denormal lane matches only if scalar and vector code treat denormals
    // alike.
    const Four a { { 1.0f / 3.0f, -7.25f, 1.0e-30f, 3.0e38f } }, b { { 3.0f, 0.1f, 1.0e-10f, 10.0f } };
    Four sum, difference, product, quotient;
    const auto x = FloatLanes::load (a.v), y = FloatLanes::load (b.v);
    (x + y).store (sum.v);
    (x - y).store (difference.v);
    (x * y).store (product.v);
    (x / y).store (quotient.v);

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (sameBits (sum.v[i], a.v[i] + b.v[i]));
        EXPECT_TRUE (sameBits (difference.v[i], a.v[i] - b.v[i]));
        EXPECT_TRUE (sameBits (product.v[i], a.v[i] * b.v[i]));   // 3e39 overflows to inf in both
        EXPECT_TRUE (sameBits (quotient.v[i], a.v[i] / b.v[i]));
    }
}

// SSE2 has no rounding instruction: floor is built from truncation and must agree with
// std::floor everywhere, sign of zero included.
TEST (FloatLanes, FloorIsStdFloor)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Truncation alone turns -0.5 into 0 instead of -1. From 8388608, which is 2^23, floats have
    // no fraction, and 3e9 no longer fits a 32-bit integer, so such values must not go through an
    // integer conversion. The tiny negative value -1e-40 must still give -1.
    const float values[] = { 0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.9999999f, -1.0000001f, 8388607.5f, -8388607.5f,
                             8388608.0f, 3.0e9f, -3.0e9f, 1.0e-40f, -1.0e-40f, inf, -inf,
                             std::numeric_limits<float>::quiet_NaN(), 123456.78f, -0.99999994f };

    // Takes whole groups of four and would skip a remainder, so keep the number of values a
    // multiple of four; the 20 here make five groups.
    for (size_t first = 0; first + 4 <= std::size (values); first += 4)
    {
        Four in, out;
        std::memcpy (in.v, values + first, sizeof (in.v));
        FloatLanes::floor (FloatLanes::load (in.v)).store (out.v);

        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (testing::Message() << in.v[i]);
            const auto expected = std::floor (in.v[i]);
            EXPECT_TRUE (sameBits (out.v[i], expected) || (std::isnan (out.v[i]) && std::isnan (expected)));
        }
    }
}

TEST (FloatLanes, ComparisonsSelectAndNegateAsCpp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One lane each for less, equal, unordered and zeros of opposite sign. Only the first compares
    // as less, and none as greater.
    const Four a { { 1.0f, 2.0f, nan, -0.0f } }, b { { 2.0f, 2.0f, 1.0f, 0.0f } };
    Four less, greater, negated;
    const auto x = FloatLanes::load (a.v), y = FloatLanes::load (b.v);
    FloatLanes::select (FloatLanes::lessThan (x, y), x, y).store (less.v);
    // Either comparison being true means the lanes are ordered and differ. Equal values, NaN and
    // the pair of zeros all take y.
    FloatLanes::select (FloatLanes::greaterThan (x, y) | FloatLanes::lessThan (x, y), x, y).store (greater.v);
    (-x).store (negated.v);

    // A single matching lane is enough for any().
    EXPECT_TRUE (FloatLanes::lessThan (x, y).any());
    EXPECT_FALSE (FloatLanes::greaterThan (x, y).any());

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (sameBits (less.v[i], a.v[i] < b.v[i] ? a.v[i] : b.v[i]));
        EXPECT_TRUE (sameBits (greater.v[i], (a.v[i] > b.v[i] || a.v[i] < b.v[i]) ? a.v[i] : b.v[i]));
        const auto minus = -a.v[i];
        EXPECT_TRUE (sameBits (negated.v[i], minus) || (std::isnan (negated.v[i]) && std::isnan (minus)));
    }
}

// Both layouts hold the same samples after a move either way, the tail past the last group
// of four included; lanes beyond numLanes are left alone.
TEST (FloatLanes, LanesAndRowsMoveEverySampleToItsPlace)
{
    // Eleven samples are two groups of four plus a tail of three. The strides exceed the used
    // sizes, leaving four spare lanes per sample and five spare places per row.
    constexpr int lanes = 8, stride = 12, samples = 11, rowStride = 16;
    alignas (16) float interleaved[samples * stride];
    alignas (16) float rows[lanes * rowStride];
    alignas (16) float back[samples * stride];

    for (int i = 0; i < samples * stride; ++i)
        interleaved[i] = static_cast<float> (i) + 0.5f;

    std::fill (std::begin (rows), std::end (rows), -1.0f);
    std::fill (std::begin (back), std::end (back), -1.0f);
    korvane::dsp::lanesToRows (interleaved, stride, rows, rowStride, lanes, samples);
    korvane::dsp::rowsToLanes (rows, rowStride, back, stride, lanes, samples);

    for (int l = 0; l < lanes; ++l)
        for (int i = 0; i < samples; ++i)
        {
            SCOPED_TRACE (testing::Message() << "lane " << l << ", sample " << i);
            // Sample 3 of lane 2 sits at interleaved[3 * 12 + 2] and must arrive at rows[2 * 16 +
            // 3], with the value 38.5.
            EXPECT_EQ (rows[l * rowStride + i], interleaved[i * stride + l]);
            EXPECT_EQ (back[i * stride + l], interleaved[i * stride + l]);
        }

    // Lanes 8 to 11 of the destination must still hold the sentinel, which proves that a group
    // write does not spill into them.
    for (int i = 0; i < samples; ++i)
        for (int l = lanes; l < stride; ++l)
            EXPECT_EQ (back[i * stride + l], -1.0f);
}

TEST (FloatLanes, CopySamplesCopiesExactlyTheCountAskedFor)
{
    // Runs from an empty copy through partial and full groups of four to two groups with a
    // one-sample tail.
    for (int count = 0; count <= 9; ++count)
    {
        SCOPED_TRACE (count);
        float from[12], to[12];

        for (int i = 0; i < 12; ++i)
        {
            from[i] = static_cast<float> (i + 1);
            to[i] = -1.0f;
        }

        korvane::dsp::copySamples (to + 1, from + 2, count);   // neither 16-byte aligned

        // With a count of 5, places 1 to 5 receive 3 to 7, while places 0 and 6 to 11 keep the
        // sentinel.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (to[i], i >= 1 && i <= count ? from[i + 1] : -1.0f) << "at " << i;
    }
}
