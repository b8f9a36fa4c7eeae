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

float fastExp (float x)
{
    if (std::isnan (x))
        return x;

    // From |n| = 89 on, e^|n| is beyond the float range: the result is infinity above zero and
    // zero below it. Answering here also keeps a huge argument from running the loop for ages.
    if (x >= 89.0f)
        return std::numeric_limits<float>::infinity();

    if (x <= -89.0f)
        return 0.0f;

    const float n = x > 0.0f ? std::floor (x) : std::ceil (x);
    auto count = static_cast<int> (std::abs (n));

    constexpr double e = 2.718281828459045;
    float m = 1.0f;
    const auto multiply = [&m] { m = static_cast<float> (static_cast<double> (m) * e); };

    for (; count >= 8; count -= 8)
    {
        multiply(); multiply(); multiply(); multiply();
        multiply(); multiply(); multiply(); multiply();
    }

    for (; count > 0; --count)
        multiply();

    const float f = x - n;
    const float p = 1.0f + f * (1.0f + (f / 2.0f) * (1.0f + 0.333f * f * (1.0f + (f / 4.0f) * (1.0f + f / 5.0f))));

    return x > 0.0f ? p * m : p * (1.0f / m);
}

} // namespace korvane
