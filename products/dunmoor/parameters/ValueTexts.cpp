/*
 * Formats parameter values as text with units and parses typed text back, one pair of functions
 * for each kind of value. Formatting scales the value to display units, rounds it explicitly and
 * appends the unit; parsing takes the leading number and undoes the scaling. The functions keep no
 * state and most parsers do not limit their result, so range checks are left to the caller. When a
 * scale changes, both halves of its pair must change together.
 */
#include "dunmoor/parameters/ValueTexts.h"

#include "dunmoor/parameters/NumberFormat.h"

#include "core/parameters/DefaultValueTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dunmoor::ValueTexts
{

using namespace NumberFormat;

namespace
{
    // The value in hundredths of a percent, rounded; held as an integer so that a value just
    // below zero cannot show as "-0.00".
    long long percentCount (double value)
    {
        // 0.5 becomes 5000, which percentOfCount shows as 50.00.
        return static_cast<long long> (roundHalfAway (value * 10000.0));
    }

    juce::String percentOfCount (long long count)
    {
        return twoDecimals (static_cast<double> (count) / 100.0) + " %";
    }
}

juce::String percentText (float value)
{
    return percentOfCount (percentCount (static_cast<double> (value)));
}

float percentValue (const juce::String& text)
{
    return static_cast<float> (leadingNumber (text) / 100.0);
}

juce::String bipolarPercentText (float value)
{
    // 0.75 maps to 0.5 and shows as "50.00 %"; bipolarPercentValue undoes it as (0.5 + 1) * 0.5 =
    // 0.75.
    return percentOfCount (percentCount (2.0 * static_cast<double> (value) - 1.0));
}

float bipolarPercentValue (const juce::String& text)
{
    return static_cast<float> ((leadingNumber (text) / 100.0 + 1.0) * 0.5);
}

juce::String mixText (float value)
{
    const auto count = percentCount (static_cast<double> (value));
    // The left side is taken from the rounded count rather than rounded by itself, so the two
    // sides add up to exactly 100.00.
    return twoDecimals (static_cast<double> (10000 - count) / 100.0) + "/"
         + twoDecimals (static_cast<double> (count) / 100.0) + " %";
}

float mixValue (const juce::String& text)
{
    const auto slash = text.indexOfChar ('/');
    const auto first = slash < 0 ? text : text.substring (0, slash);
    // The text before the slash is the complement of the value, so "75" gives 0.25.
    return static_cast<float> (1.0 - leadingNumber (first) / 100.0);
}

juce::String gainText (float value)
{
    // The factor is 20 / ln 10, which turns a natural logarithm into decibels: a gain of 0.5 gives
    // about -6.02.
    const auto decibels = static_cast<double> (std::log (value)) * 8.685889638065035;

    // The logarithm is minus infinity for 0 and NaN below it. Both fail this test and show as
    // silence, as do gains at or under -100 dB.
    if (decibels > -100.0)
        return (decibels >= 0.0 ? "+" : "") + twoDecimals (decibels) + " dB";

    return "-INF dB";
}

float gainValue (const juce::String& text)
{
    // removeCharacters drops each listed character wherever it stands, not the word as a whole.
    const auto stripped = text.removeCharacters ("dB");

    // Silence shows as "-INF"; the number reader does not take infinities, so it is read here.
    if (stripped.trimStart().startsWithIgnoreCase ("-INF"))
        return 0.0f;

    // The factor is ln 10 / 20, the inverse of the one in gainText: -6 gives about 0.501.
    return static_cast<float> (std::exp (leadingNumber (stripped) * 0.11512925464970229));
}

juce::String semitonesText (float value)
{
    return general (roundHalfAway (static_cast<double> (value) * 100.0) / 100.0) + " ST";
}

float semitonesValue (const juce::String& text)
{
    return static_cast<float> (leadingNumber (text.removeCharacters ("ST")));
}

juce::String centsText (float value)
{
    // Rounding before the cut absorbs float error: 11.9999 becomes 12 and shows as 12, where
    // truncating alone would show 11.
    const auto hundredths = roundHalfAway (static_cast<double> (value) * 100.0) / 100.0;
    return juce::String (static_cast<long long> (std::trunc (hundredths))) + " cents";
}

float centsValue (const juce::String& text)
{
    return static_cast<float> (leadingNumber (text.removeCharacters (" cents")));
}

juce::String rateText (float hertz)
{
    return twoDecimals (roundHalfAway (static_cast<double> (hertz) * 100.0) / 100.0) + " Hz";
}

float rateValue (const juce::String& text)
{
    return static_cast<float> (leadingNumber (text.removeCharacters (" Hz")));
}

juce::String secondsText (float value)
{
    return general (roundHalfAway (static_cast<double> (value) * 1000.0) / 1000.0) + " s";
}

float secondsValue (const juce::String& text)
{
    return static_cast<float> (leadingNumber (text));
}

juce::String portamentoText (float value)
{
    // The factor does the scaling to milliseconds as well: 0.5 shows as "250 ms".
    return general (roundHalfAway (static_cast<double> (value) * 500.0)) + " ms";
}

float portamentoValue (const juce::String& text)
{
    return static_cast<float> (std::clamp (leadingNumber (text) / 500.0, 0.0, 1.0));
}

juce::String envelopeTimeText (float value, float scaleSeconds)
{
    // With a scale of 10 s, 0.5 gives 1/64 of 10000 ms, shown as "156 ms", while 0.2 gives 0.64 ms
    // and keeps its decimals.
    const auto milliseconds = std::pow (static_cast<double> (value), 6.0) * static_cast<double> (scaleSeconds) * 1000.0;

    if (milliseconds < 1.0)
        return general (roundHalfAway (milliseconds * 1000.0) / 1000.0) + " ms";

    return general (roundHalfAway (milliseconds)) + " ms";
}

float envelopeTimeValue (const juce::String& text, float scaleSeconds)
{
    const auto typed = leadingNumber (text);
    // A fractional power of a negative number is NaN, so the root is taken of the magnitude and
    // the sign is put back at the end.
    const auto ratio = std::abs (typed) / (static_cast<double> (scaleSeconds) * 1000.0);
    // The exponent is about 1/6, undoing the sixth power: 156.25 ms on a 10 s scale is a ratio of
    // 0.015625 and gives 0.5.
    const auto knob = std::clamp (std::pow (ratio, 0.1666667), 0.0, 1.0);
    return static_cast<float> (typed < 0.0 ? -knob : knob);
}

juce::String highPassText (float value)
{
    // 0.5 gives 0.0625 * 7480 + 20 = 487.5, shown as "488 Hz".
    const auto hertz = std::pow (static_cast<double> (value), 4.0) * 7480.0 + 20.0;
    return juce::String (static_cast<long long> (roundHalfAway (hertz))) + " Hz";
}

float highPassValue (const juce::String& text)
{
    // Code-point order: the empty text, "0" and signed texts all sort at or below "0".
    if (text.compare ("0") <= 0)
        return 0.0f;

    // Clamping before the root keeps its base from going negative; frequencies under 20 Hz give 0.
    const auto position = std::clamp ((leadingNumber (text) - 20.0) / 7480.0, 0.0, 1.0);
    return static_cast<float> (std::pow (position, 0.25));
}

juce::String onOffText (bool value)
{
    return value ? "On" : "Off";
}

juce::String switchText (bool value, const juce::String& offText, const juce::String& onText)
{
    return value ? onText : offText;
}

bool switchValue (const juce::String& text, const juce::String& offText, const juce::String& onText)
{
    const auto typed = text.trim();

    // The on word is tested first, so it wins if both words are the same.
    if (typed.equalsIgnoreCase (onText))
        return true;

    if (typed.equalsIgnoreCase (offText))
        return false;

    return korvane::boolValueForText (typed);
}

juce::String integerText (int value)
{
    return juce::String (value);
}

int integerValue (const juce::String& text)
{
    return leadingInteger (text);
}

juce::String octaveOffsetText (int value)
{
    // The stored value 2 is the centre, so 4 shows as "+2" and 2 as "0" without a sign.
    const auto offset = value - 2;
    return (offset > 0 ? "+" : "") + general (offset);
}

int octaveOffsetValue (const juce::String& text)
{
    const auto typed = leadingInteger (text);
    // Adding 2 near the top of int would overflow, which is undefined for signed values; such
    // input is returned unshifted.
    return typed > std::numeric_limits<int>::max() - 2 ? typed : typed + 2;
}

juce::String detuneText (float value)
{
    // Exactly zero only: a tiny non-zero value still shows as a percentage.
    return value == 0.0f ? juce::String ("Off") : percentText (value);
}

float detuneValue (const juce::String& text)
{
    return percentValue (text);
}

juce::String choiceText (const juce::StringArray& choices, int value)
{
    return juce::isPositiveAndBelow (value, choices.size()) ? choices[value] : juce::String();
}

int choiceValue (const juce::StringArray& choices, const juce::String& text)
{
    const auto typed = text.trim();

    // The first match wins when two choices differ only in case.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].equalsIgnoreCase (typed))
            return i;

    // The number is taken as a zero-based index and is not checked against the list size.
    return leadingInteger (typed);
}

} // namespace Dunmoor::ValueTexts
