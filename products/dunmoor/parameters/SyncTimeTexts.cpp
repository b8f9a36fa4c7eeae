/*
 * Turns tempo-syncable times into display text and typed text back into values. With sync on, a
 * value is snapped to its parameter's list of beat lengths and then looked up by exact match in a
 * table of division names; with sync off it is a time in seconds, shown in hertz or milliseconds.
 * Typed text tries the division names first when synced and otherwise goes to the number reader.
 * The lists and tables are built once on first use and then shared by reference.
 */
#include "dunmoor/parameters/SyncTimeTexts.h"

#include "dunmoor/parameters/NumberFormat.h"
#include "dunmoor/parameters/ValueTexts.h"

#include "core/parameters/ParameterMath.h"

#include <limits>

namespace Dunmoor::SyncTimeTexts
{

namespace
{
    // The sync lists and the name table both take their triplet lengths from these constants.
    // syncedText compares floats with ==, so the two sides must hold the very same bits.
    constexpr float third = 1.0f / 3.0f;
    constexpr float sixth = 1.0f / 6.0f;
    constexpr float twoThirds = 2.0f / 3.0f;
    constexpr float fourThirds = 4.0f / 3.0f;

    DivisionMap makeDivisions (bool withOff)
    {
        DivisionMap map;

        if (! withOff)
        {
            map.emplace_back (0.03125f, "1/128");
            map.emplace_back (0.0625f, "1/64");
        }
        else
        {
            // "Off" takes the place of the two shortest divisions. Its key of 0.1 sorts below
            // 0.125, keeping the table ascending, and is the same literal that starts
            // lfoDelaySyncValues.
            map.emplace_back (0.1f, "Off");
        }

        // Lengths are in quarter notes. T is two thirds of the plain note and D is one and a half
        // times it: 1/16 is 0.25, so 1/16T is 1/6 and 1/16D is 0.375. Keep the entries ascending,
        // as syncedValue returns the first match.
        const std::pair<float, const char*> common[] = {
            { 0.125f, "1/32" }, { sixth, "1/16T" }, { 0.1875f, "1/32D" }, { 0.25f, "1/16" },
            { third, "1/8T" }, { 0.375f, "1/16D" }, { 0.5f, "1/8" }, { twoThirds, "1/4T" },
            { 0.75f, "1/8D" }, { 1.0f, "1/4" }, { fourThirds, "1/2T" }, { 1.5f, "1/4D" },
            { 2.0f, "1/2" }, { 3.0f, "1/2D" }, { 4.0f, "1/1" }, { 5.0f, "5/4" },
            { 6.0f, "1/1D" }, { 7.0f, "7/4" }, { 8.0f, "2/1" }, { 12.0f, "3/1" }, { 16.0f, "4/1" }
        };

        for (const auto& [beats, name] : common)
            map.emplace_back (beats, name);

        return map;
    }

    juce::String millisecondsText (float seconds)
    {
        // 0.25 s shows as "250 ms". The integer cast drops the decimals and keeps a tiny negative
        // value from showing as "-0".
        return juce::String (static_cast<long long> (NumberFormat::roundHalfAway (static_cast<double> (seconds) * 1000.0))) + " ms";
    }
}

const std::vector<float>& lfoRateSyncValues()
{
    // Every entry needs a key in divisionNames, or syncedText shows the bare number.
    static const std::vector<float> values { 0.03125f, 0.0625f, 0.125f, 0.25f, third, 0.5f, 0.75f, 1.0f, 1.5f,
                                             2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 12.0f, 16.0f };
    return values;
}

const std::vector<float>& lfoDelaySyncValues()
{
    static const std::vector<float> values { 0.1f, 0.125f, 0.25f, third, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f,
                                             3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 12.0f, 16.0f };
    return values;
}

const std::vector<float>& delayTimeSyncValues()
{
    static const std::vector<float> values { 0.125f, sixth, 0.25f, third, 0.375f, 0.5f, twoThirds,
                                             0.75f, 1.0f, fourThirds, 1.5f, 2.0f, 3.0f, 4.0f };
    return values;
}

const DivisionMap& divisionNames()
{
    static const DivisionMap map = makeDivisions (false);
    return map;
}

const DivisionMap& divisionNamesWithOff()
{
    static const DivisionMap map = makeDivisions (true);
    return map;
}

juce::String syncedText (const std::vector<float>& syncValues, const DivisionMap& names, float value)
{
    // Snapping comes first because the lookup below finds exact keys only; an unsnapped 0.26 would
    // match nothing.
    const auto snapped = korvane::snapToNearestValue (syncValues, value);

    for (const auto& [beats, name] : names)
        if (beats == snapped)
            return name;

    return NumberFormat::general (static_cast<double> (snapped));
}

bool syncedValue (const DivisionMap& names, const juce::String& text, float& value)
{
    for (const auto& [beats, name] : names)
    {
        if (name == text)
        {
            // Written only on a match, so the caller's variable is untouched when false is
            // returned.
            value = beats;
            return true;
        }
    }

    return false;
}

juce::String lfoRateText (float value, bool synced)
{
    if (synced)
        return syncedText (lfoRateSyncValues(), divisionNames(), value);

    // The free value is a period in seconds, so 0.5 is handed on as 2 Hz.
    return ValueTexts::rateText (1.0f / value);
}

float lfoRateValue (const juce::String& text, bool synced)
{
    float beats = 0.0f;

    // Synced text that is no division name falls through and is read as hertz. A name missing from
    // lfoRateSyncValues, such as "1/16T", is still accepted; lfoRateText then shows the nearest
    // listed value.
    if (synced && syncedValue (divisionNames(), text, beats))
        return beats;

    // A rate of zero or below has no period; the slowest setting is the closest.
    const auto hertz = NumberFormat::leadingNumber (text);
    return hertz > 0.0 ? static_cast<float> (1.0 / hertz) : std::numeric_limits<float>::max();
}

juce::String lfoDelayText (float value, bool synced)
{
    if (synced)
        return syncedText (lfoDelaySyncValues(), divisionNamesWithOff(), value);

    return millisecondsText (value);
}

float lfoDelayValue (const juce::String& text, bool synced)
{
    float beats = 0.0f;

    // "Off" is in this table and comes back as 0.1 beats, not 0.
    if (synced && syncedValue (divisionNamesWithOff(), text, beats))
        return beats;

    // Typed numbers are milliseconds: "250" gives 0.25 s.
    return static_cast<float> (NumberFormat::leadingNumber (text) * 0.001);
}

juce::String delayTimeText (float value, bool synced)
{
    if (synced)
        return syncedText (delayTimeSyncValues(), divisionNames(), value);

    return millisecondsText (value);
}

float delayTimeValue (const juce::String& text, bool synced)
{
    float beats = 0.0f;

    // The name table reaches lower than delayTimeSyncValues, so "1/128" returns 0.03125 although
    // the shortest listed delay is 0.125.
    if (synced && syncedValue (divisionNames(), text, beats))
        return beats;

    return static_cast<float> (NumberFormat::leadingNumber (text) * 0.001);
}

} // namespace Dunmoor::SyncTimeTexts
