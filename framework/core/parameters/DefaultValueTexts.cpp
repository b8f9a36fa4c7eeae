/*
 * Turns parameter values into display text and text back into values. The step size of a parameter
 * gives the number of decimals, which the float formatter then prints. The parsers read a leading
 * number and give 0 when there is none; the boolean parser tries known words first and then falls
 * back on the integer parser.
 */
#include "core/parameters/DefaultValueTexts.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace korvane
{

int decimalPlacesForInterval (float interval)
{
    constexpr int maximumDecimals = 7;

    if (interval == 0.0f)
        return maximumDecimals;

    if (juce::approximatelyEqual (std::abs (interval - std::floor (interval)), 0.0f))
        return 0;

    // 64-bit so that a large fractional interval cannot overflow.
    auto scaled = std::llabs (std::llround (static_cast<double> (interval) * 1.0e7));
    int decimals = maximumDecimals;

    // Each trailing zero removes a decimal: 0.25 scales to 2500000, whose five zeros leave 2
    // places.
    while (decimals > 0 && scaled % 10 == 0)
    {
        --decimals;
        scaled /= 10;
    }

    return decimals;
}

juce::String floatValueToText (float value, int decimals, int maximumLength)
{
    // snprintf rather than juce::String (float, 0): that form switches to scientific notation
    // for large whole numbers.
    char buffer[64];
    // The largest float has 39 digits; with sign, point and seven decimals that is 48 characters,
    // which fits the buffer.
    std::snprintf (buffer, sizeof (buffer), "%.*f", juce::jlimit (0, 7, decimals), static_cast<double> (value));
    juce::String text (buffer);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float leadingFloatValue (const juce::String& text)
{
    // The parser accepts "inf" and "nan"; neither is a usable parameter value.
    const auto parsed = text.getDoubleValue();

    // Checked before the cast, as converting a double beyond the float range is undefined.
    if (! std::isfinite (parsed) || std::abs (parsed) > static_cast<double> (std::numeric_limits<float>::max()))
        return 0.0f;

    return static_cast<float> (parsed);
}

int leadingIntValue (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr long long limit = static_cast<long long> (std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;

    // Stops at the first non-digit, so "12abc" gives 12. Capping at 2147483648 prevents overflow
    // on long input and still lets the lowest int be read exactly.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        magnitude = std::min (limit, magnitude * 10 + static_cast<long long> (c - '0'));

    const auto signedValue = negative ? -magnitude : magnitude;
    return static_cast<int> (juce::jlimit (static_cast<long long> (std::numeric_limits<int>::min()),
                                           static_cast<long long> (std::numeric_limits<int>::max()),
                                           signedValue));
}

juce::String boolValueToText (bool value)
{
    return value ? TRANS ("On") : TRANS ("Off");
}

bool boolValueForText (const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();

    if (lower == "on" || lower == "yes" || lower == "true")
        return true;

    if (lower == "off" || lower == "no" || lower == "false")
        return false;

    // Other words give 0 and so false; "2" is true, while "0.5" reads as 0 and is false.
    return leadingIntValue (lower) != 0;
}

} // namespace korvane
