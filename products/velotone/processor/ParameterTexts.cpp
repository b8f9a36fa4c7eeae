/*
 * Converts parameter values to the texts a host shows and typed texts back to values. Both
 * directions switch on the row's unit, so a change to the format in valueToText() needs a matching
 * change in textToValue(). The helpers above them do the rounding, find a number inside free text
 * and handle the two-sided units, where a letter stands for the sign. Reading ends in one place
 * that replaces unusable input by the default and limits the rest to the row's range.
 */
#include "velotone/processor/ParameterTexts.h"

#include <cmath>
#include <optional>

namespace velotone
{
namespace
{
    /** Rounded to a multiple of step; never -0, which would read "-0.00". */
    float roundTo (float value, float step) { return std::round (value / step) * step + 0.0f; }

    /** The first number in the text, with its sign. */
    std::optional<float> numberIn (const juce::String& text)
    {
        // Anything before the number is skipped, and reading stops at the first character that is
        // neither digit nor point: "-6 db" gives the sign -1 and the digits "6".
        const auto start = text.indexOfAnyOf ("+-.0123456789");

        if (start < 0)
            return std::nullopt;

        const auto rest = text.substring (start);
        const auto sign = rest.startsWithChar ('-') ? -1.0f : 1.0f;
        const auto digits = rest.trimCharactersAtStart ("+-").initialSectionContainingOnly ("0123456789.");

        // A lone sign or point is not a number.
        if (! digits.containsAnyOf ("0123456789"))
            return std::nullopt;

        return sign * digits.getFloatValue();
    }

    /** "50 % L", "C", "50 % R" (and the same with A and B for the balance). */
    juce::String sideText (float value, const char* negativeSide, const char* centre, const char* positiveSide)
    {
        // The centre is decided on the rounded percentage, so 0.004 shows as the centre and not as
        // "0 % R".
        const auto percent = juce::roundToInt (std::abs (value) * 100.0f);

        if (percent == 0)
            return centre;

        return juce::String (percent) + " % " + (value < 0.0f ? negativeSide : positiveSide);
    }

    std::optional<float> sideValue (const juce::String& lower, juce::juce_wchar negativeSide, juce::juce_wchar positiveSide)
    {
        const auto number = numberIn (lower);

        // Without a number only the centre's letter counts; a side's letter alone gives nothing,
        // and the caller falls back to the default.
        if (! number.has_value())
            return lower.containsChar ('c') ? std::optional<float> (0.0f) : std::nullopt;

        // A side's letter decides the sign and overrides a typed one: "50 % l" gives -0.5 and "-30
        // r" gives 0.3. With no letter the typed sign holds, so "-30" gives -0.3.
        const auto magnitude = std::abs (*number) / 100.0f;

        if (lower.containsChar (negativeSide))
            return -magnitude;

        if (lower.containsChar (positiveSide))
            return magnitude;

        return *number / 100.0f;
    }
} // namespace

juce::String valueToText (const EngineParameterRow& row, float value)
{
    switch (row.unit)
    {
        case ValueUnit::semitones:
        {
            const auto shown = roundTo (value, 0.01f);
            return (shown > 0.0f ? "+" : "") + juce::String (shown, 2) + " st";
        }

        case ValueUnit::pan:     return sideText (value, "L", "C", "R");
        case ValueUnit::balance: return sideText (value, "A", "0 %", "B");

        case ValueUnit::seconds:
        {
            // Thresholds on the rounded figure, so that a shown text reads back to itself.
            if (const auto ms = roundTo (value * 1000.0f, 0.1f); ms < 10.0f)
                return juce::String (ms, 1) + " ms";

            // 0.00996 s rounds to 10.0 ms above and so comes here to read "10 ms"; 0.9996 s rounds
            // to 1000 ms and goes on to read "1.00 s".
            if (const auto ms = std::round (value * 1000.0f); ms < 1000.0f)
                return juce::String (juce::roundToInt (ms)) + " ms";

            return juce::String (roundTo (value, 0.01f), 2) + " s";
        }

        case ValueUnit::hertz:
        {
            // 99.96 rounds to 100.0 and so takes the whole-number form, "100 Hz".
            if (const auto hz = roundTo (value, 0.1f); hz < 100.0f)
                return juce::String (hz, 1) + " Hz";

            return juce::String (juce::roundToInt (value)) + " Hz";
        }

        case ValueUnit::percent: return juce::String (juce::roundToInt (value * 100.0f)) + " %";

        case ValueUnit::decibels:
        {
            const auto shown = roundTo (value, 0.1f);
            // Values that round to the row's minimum show as silence; textToValue() maps "inf"
            // back to that minimum.
            return shown <= row.minimum ? juce::String ("-inf dB") : juce::String (shown, 1) + " dB";
        }

        case ValueUnit::toggle:  return value >= 0.5f ? "On" : "Off";
        case ValueUnit::none:    break;
    }

    return juce::String (value);
}

float textToValue (const EngineParameterRow& row, const juce::String& text)
{
    // Lower case throughout, since the unit and side letters below are compared in lower case.
    const auto lower = text.trim().toLowerCase();
    const auto number = numberIn (lower);
    std::optional<float> value;

    switch (row.unit)
    {
        case ValueUnit::pan:     value = sideValue (lower, 'l', 'r'); break;
        case ValueUnit::balance: value = sideValue (lower, 'a', 'b'); break;

        case ValueUnit::seconds:
            // "ms" is tested first because it also contains an "s": "250 ms" and "250" give 0.25,
            // "1.5 s" gives 1.5.
            if (number.has_value())
                value = lower.contains ("ms") || ! lower.containsChar ('s') ? *number / 1000.0f : *number;
            break;

        case ValueUnit::hertz:
            if (number.has_value())
                value = lower.containsChar ('k') ? *number * 1000.0f : *number;
            break;

        case ValueUnit::percent:
            if (number.has_value())
                value = *number / 100.0f;
            break;

        case ValueUnit::decibels:
            value = lower.contains ("inf") ? std::optional<float> (row.minimum) : number;
            break;

        case ValueUnit::toggle:
            // A text with neither a known word nor a number, such as "off", counts as 0, so a
            // toggle never falls back to its default.
            value = lower == "on" || lower == "true" || lower == "yes" ? 1.0f : number.value_or (0.0f);
            break;

        case ValueUnit::semitones:
        case ValueUnit::none:
            value = number;
            break;
    }

    // A very long row of digits can overflow to infinity; it gets the default, not the maximum.
    if (! value.has_value() || ! std::isfinite (*value))
        return row.defaultValue;

    return juce::jlimit (row.minimum, row.maximum, *value);
}

} // namespace velotone
