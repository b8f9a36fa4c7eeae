/*
 * Turns typed beat counts into numbers and numbers back into short fractions. Parsing lets the
 * count of fields read choose between a whole number, a fraction and a mixed number, then checks
 * each number before any arithmetic. The fraction search rounds the value onto one denominator
 * after another and keeps the closest result. The functions share no state.
 */
#include "core/tempo/BeatFraction.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace korvane::ohm::mppi
{

double parseBeatFraction (const char* text, bool& ok)
{
    if (text == nullptr)
    {
        ok = false;
        return 0.0;
    }

    double a = 0.0, b = 0.0, c = 0.0;
    char firstSeparator[16] = {}, secondSeparator[16] = {};
    const int fields = std::sscanf (text, "%lf%15[/ ]%lf%15[/ ]%lf", &a, firstSeparator, &b, secondSeparator, &c);

    // "inf" and "nan" parse as numbers but are no time.
    const auto isValid = [] (double x) { return std::isfinite (x) && x >= 0.0; };

    // Separators count as fields too: "3" gives 1, "1/4" gives 3 and "1 1/2" gives 5. Counts of 2
    // and 4 mean a separator trails the last number.
    const int numbers = fields >= 5 ? 3 : fields >= 3 ? 2 : fields >= 1 ? 1 : 0;
    const double parsed[] = { a, b, c };

    for (int i = 0; i < numbers; ++i)
        if (! isValid (parsed[i]))
            ok = false;

    double beatValue = 0.0;

    if (ok)
    {
        const auto divide = [&ok] (double dividend, double divisor)
        {
            if (std::abs (divisor) < 1e-9)
            {
                ok = false;
                return 0.0;
            }

            return dividend / divisor;
        };

        switch (fields)
        {
            case 1:
            case 2:  beatValue = a; break;
            case 3:
            case 4:  beatValue = divide (a, b); break;
            case 5:  beatValue = a + divide (b, c); break;
            default: ok = false; break;
        }
    }

    return ok ? beatValue : 0.0;
}

int largestNumberOfDigits (int digits) noexcept
{
    int value = 1;

    for (int i = 0; i < digits; ++i)
        value *= 10;

    return value - 1;
}

int saturatedWholeBeats (double value, int largest) noexcept
{
    if (std::isnan (value))
        return 0;

    // Both limits are tested before the cast, because converting an out-of-range double to int is
    // undefined.
    const auto whole = std::floor (value);

    if (whole >= static_cast<double> (largest))
        return largest;

    if (whole <= static_cast<double> (INT_MIN))
        return INT_MIN;

    return static_cast<int> (whole);
}

BeatFractionText closestBeatFraction (double value, int maxNumerator, int maxDenominator,
                                      const int* denominators, std::size_t numDenominators) noexcept
{
    BeatFractionText best;
    double bestError = 1.0;

    for (std::size_t i = 0; i < numDenominators; ++i)
    {
        const int d = denominators[i];
        const int n = static_cast<int> (std::floor (d * value + 0.5));
        // With limits 99 and 9, 3/16 passes the second test (30 <= 99, 16 <= 99), while 11/16
        // fails it (110 > 99).
        const bool fits = (n <= maxNumerator && d <= maxDenominator)
                       || (10 * n <= maxNumerator && d <= 10 * maxDenominator + 9);

        if (! fits)
            break;

        const double error = std::abs (value - static_cast<double> (n) / d);

        // Strictly smaller, so equal fractions keep their shortest form: 0.25 stays 1/4 when 2/8
        // comes up.
        if (error < bestError)
        {
            if (maxNumerator > 9 && d >= 16 && n > 8)
                break;

            best = { n, d };
            bestError = error;
        }
    }

    return best;
}

} // namespace korvane::ohm::mppi
