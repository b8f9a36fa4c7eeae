/*
 * Turns values into display text and typed text back into values, with the decibel pair working on
 * natural logarithms scaled by two reciprocal constants.
 */
#include "tarnex/parameters/NumberTexts.h"

#include "core/parameters/DefaultValueTexts.h"

#include <cmath>
#include <cstdio>

namespace Tarnex::Texts
{

namespace
{
    constexpr double decibelsPerNeper = 8.685889638065035;      // 20 / ln 10
    constexpr double nepersPerDecibel = 0.11512925464970229;    // ln 10 / 20
}

juce::String generalFormat (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return juce::String (text);
}

juce::String percentText (float value)
{
    // Four decimals of the fraction are two of the percentage: 0.333333 becomes 0.3333 and reads
    // "33.33 %".
    const double rounded = std::round (static_cast<double> (value) * 10000.0) / 10000.0;
    return generalFormat (rounded * 100.0) + " %";
}

float percentValue (const juce::String& text)
{
    return korvane::leadingFloatValue (text) / 100.0f;
}

juce::String decibelText (float value)
{
    // Zero gives minus infinity and a negative value NaN; the negated comparison below catches
    // both.
    const double decibels = std::log (static_cast<double> (value)) * decibelsPerNeper;

    // Silence, and anything that is no gain at all, reads as minus infinity.
    if (! (decibels > -100.0))
        return "-INF dB";

    // Negative numbers bring their own sign: 0.5 reads "-6.02 dB".
    return (decibels >= 0.0 ? "+" : "") + juce::String (decibels, 2) + " dB";
}

float decibelValue (const juce::String& text)
{
    // Removes each 'd' and 'B' wherever it stands; "-INF" contains neither and survives.
    const auto number = text.removeCharacters ("dB").trim();

    if (number.startsWithIgnoreCase ("-INF"))
        return 0.0f;

    const double decibels = korvane::leadingFloatValue (number);
    return static_cast<float> (std::exp (decibels * nepersPerDecibel));
}

juce::String glideText (float seconds)
{
    return generalFormat (seconds) + "S";
}

juce::String predelayText (float seconds)
{
    return generalFormat (std::round (static_cast<double> (seconds) * 1000.0) / 1000.0) + " S";
}

} // namespace Tarnex::Texts
