#include "core/parameters/ParameterMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace korvane
{

float snapToNearestValue (const std::vector<float>& values, float v)
{
    if (values.empty())
        return v;

    if (std::isnan (v))
        return values.front();

    if (v <= values.front())
        return values.front();

    if (v >= values.back())
        return values.back();

    // values.front() < v < values.back() from here on, so every step narrows [lo, hi).
    std::size_t lo = 0;
    std::size_t hi = values.size();
    const auto last = values.size() - 1;

    while (lo < hi)
    {
        const auto mid = (lo + hi) / 2;
        const auto here = values[mid];

        if (here == v)
            return here;

        if (here < v)
        {
            if (mid != last && v < values[mid + 1])
                return (v - here < values[mid + 1] - v) ? here : values[mid + 1];

            lo = mid + 1;
        }
        else
        {
            if (mid > 0 && values[mid - 1] < v)
                return (here - v <= v - values[mid - 1]) ? here : values[mid - 1];

            hi = mid;
        }
    }

    // Only reached when the list is not ascending.
    return values[std::min (lo, last)];
}

namespace
{
    // e^n for n = 0 to 88 as fastExp has always built it, one rounded multiplication by e at a
    // time, and the reciprocals it divides by below zero: a table instead of the loop.
    struct IntegerPowersOfE
    {
        static constexpr size_t size = 89;
        float up[size] {};
        float down[size] {};
    };

    constexpr IntegerPowersOfE makeIntegerPowersOfE()
    {
        constexpr double e = 2.718281828459045;
        IntegerPowersOfE table;
        table.up[0] = table.down[0] = 1.0f;

        for (size_t i = 1; i < IntegerPowersOfE::size; ++i)
        {
            table.up[i] = static_cast<float> (static_cast<double> (table.up[i - 1]) * e);
            table.down[i] = 1.0f / table.up[i];
        }

        return table;
    }

    constexpr IntegerPowersOfE integerPowers = makeIntegerPowersOfE();

    const IntegerPowersOfE& integerPowersOfE() noexcept { return integerPowers; }
}

float fastExp (float x)
{
    if (std::isnan (x))
        return x;

    // From |n| = 89 on, e^|n| is beyond the float range: the result is infinity above zero and
    // zero below it. Answering here also keeps the table index in range.
    if (x >= 89.0f)
        return std::numeric_limits<float>::infinity();

    if (x <= -89.0f)
        return 0.0f;

    const float n = x > 0.0f ? std::floor (x) : std::ceil (x);
    const auto& powers = integerPowersOfE();
    const auto count = static_cast<size_t> (std::abs (n));
    const float f = x - n;
    const float p = 1.0f + f * (1.0f + (f / 2.0f) * (1.0f + 0.333f * f * (1.0f + (f / 4.0f) * (1.0f + f / 5.0f))));

    return x > 0.0f ? p * powers.up[count] : p * powers.down[count];
}

} // namespace korvane
