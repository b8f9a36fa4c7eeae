#include "core/tempo/BeatFraction.h"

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

} // namespace korvane::ohm::mppi
