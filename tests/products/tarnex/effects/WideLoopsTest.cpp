/*
 * Checks two AVX-512 loops, a peak test and a gain, against results defined one sample at a time.
 * Both are run at lengths on either side of a multiple of sixteen, with a spare sample behind the
 * end to show reads or writes that go too far. Results are compared as bit patterns where the sign
 * of zero matters.
 */
#include "tarnex/dsp/ProcessorFeatures.h"
#include "tarnex/effects/OutputGainAvx512.h"
#include "tarnex/effects/PeakBitsAvx512.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The wide loops are built where the effects' CMake builds them: x86-64 with GCC or Clang.
#if defined (__x86_64__) && (defined (__GNUC__) || defined (__clang__))

namespace
{

using namespace Tarnex;

std::int32_t bitsOf (float x)
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

/** Lengths around the sixteen-sample step, and the silent voices' sub-block. */
constexpr int lengths[] = { 1, 15, 16, 17, 31, 64 };

class WideLoopsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, and with it instructions this
        // processor would not know.
        if (! ProcessorFeatures::has (ProcessorFeatures::Feature::avx512))
            GTEST_SKIP() << "no AVX-512 here";
    }
};

TEST_F (WideLoopsTest, ThePeakTestFindsTheOneSampleThatReachesTheLimitWhereverItStands)
{
    const float limit = 1e-6f;

    struct Case
    {
        const char* name;
        float loud;
        bool reaches;
    };

    // The limit itself counts as reached, and the sign is ignored. NaN must count too, although an
    // ordinary float comparison with it is false.
    const Case cases[] = {
        { "just below", std::nextafter (limit, 0.0f), false },
        { "at the limit", limit, true },
        { "negative at the limit", -limit, true },
        { "negative zero", -0.0f, false },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), true },
    };

    for (const int n : lengths)
    {
        for (const auto& c : cases)
        {
            // At length 17 these are samples 0, 8 and 16, the last being alone after a full step
            // of sixteen; at length 1 all three coincide.
            for (const int at : { 0, n / 2, n - 1 })
            {
                SCOPED_TRACE (testing::Message() << c.name << ", n " << n << ", sample " << at);
                // A loud sample just past the end must not count.
                std::vector<float> x (static_cast<size_t> (n) + 1, 1e-9f);
                x.back() = 1.0f;
                x[static_cast<size_t> (at)] = c.loud;
                EXPECT_EQ (reachesBitsAvx512 (x.data(), n, bitsOf (limit)), c.reaches);
            }
        }
    }
}

TEST_F (WideLoopsTest, TheGainMultipliesEverySampleAsTheScalarProductAndNothingPastTheEnd)
{
    const float gain = 0.7071f;

    for (const int n : lengths)
    {
        SCOPED_TRACE (n);
        std::vector<float> x (static_cast<size_t> (n) + 1);

        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (i % 3 == 0 ? -1.0f : 1.0f) * (0.1f + 0.37f * static_cast<float> (i));

        x[0] = -0.0f;   // keeps its sign

        const auto before = x;
        multiplyByGainAvx512 (x.data(), gain, n);

        // The wide product must round exactly as the scalar one does, so no tolerance is given.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (bitsOf (x[static_cast<size_t> (i)]), bitsOf (before[static_cast<size_t> (i)] * gain)) << i;

        EXPECT_EQ (bitsOf (x.back()), bitsOf (before.back()));
    }
}

} // namespace

#endif
