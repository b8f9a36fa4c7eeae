/*
 * Formats parameter numbers and reads typed ones back. leadingNumber marks off the longest decimal
 * number at the start of the text and passes just that slice to JUCE for conversion.
 */
#include "dunmoor/parameters/NumberFormat.h"

#include "core/parameters/DefaultValueTexts.h"

#include <cmath>
#include <cstdio>

namespace Dunmoor::NumberFormat
{

juce::String twoDecimals (double value)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.2f", value);
    return buffer;
}

juce::String general (double value)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%g", value);
    return buffer;
}

double roundHalfAway (double value)
{
    return std::round (value);
}

double leadingNumber (const juce::String& text)
{
    // Scan the number's extent ourselves: the library readers also take "inf", "nan" and
    // hexadecimal forms, none of which a user means as a parameter value.
    const auto utf8 = text.toStdString();
    // The pointers below point into utf8, and its terminating zero stops the scans.
    const char* const begin = utf8.c_str();
    const char* p = begin;

    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;

    const char* const start = p;

    if (*p == '+' || *p == '-')
        ++p;

    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    int digits = 0;

    for (; isDigit (*p); ++p)
        ++digits;

    if (*p == '.')
        for (++p; isDigit (*p); ++p)
            ++digits;

    // A lone sign or point has no digits and reads as 0, while ".5" and "5." are accepted.
    if (digits == 0)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        const char* q = p + 1;

        if (*q == '+' || *q == '-')
            ++q;

        // The exponent counts if a digit follows: "5e" reads as 5, "5e-2" as 0.05.
        if (isDigit (*q))
        {
            while (isDigit (*q))
                ++q;

            p = q;
        }
    }

    const auto parsed = juce::String (start, static_cast<size_t> (p - start)).getDoubleValue();
    // "1e999" overflows to infinity and so becomes 0.
    return std::isfinite (parsed) ? parsed : 0.0;
}

int leadingInteger (const juce::String& text)
{
    return korvane::leadingIntValue (text);
}

} // namespace Dunmoor::NumberFormat
