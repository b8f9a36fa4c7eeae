/*
 * Keeps the tempo that synced controls follow and converts between seconds, beats and text. A
 * tempo from the host goes through setTempo, which stores it, derives the effective tempo from the
 * sync flag and tells the listeners; setSync changes the flag and display and then runs the same
 * path. The conversions read that effective tempo. Text input goes by its trailing unit word first
 * and by the current mode second, while text output follows the display mode, with beats written
 * as a whole number and a fraction.
 */
#include "tarnex/framework/tempo/TimeUnit.h"

#include "core/tempo/BeatFraction.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace korvane::ohm::mppi
{

namespace
{
    // Lifts values that sit just below a fraction (0.2499999) onto it.
    constexpr double roundingGuard = 1.00001;

    // Denominators offered to closestBeatFraction, in rising order. 1 is not needed, as whole
    // beats are split off before a fraction is sought.
    constexpr int denominators[] = { 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 20, 24, 32, 48, 64, 96, 128, 192, 256 };

    // Both none and other leave the choice of unit to the caller, so "5" and "5 xyz" read alike.
    enum class UnitWord
    {
        none,
        milliseconds,
        seconds,
        beats,
        other
    };

    // The unit a time text ends with: its trailing run of letters, in any case.
    UnitWord unitWordOf (const char* text)
    {
        // Scans backwards from the end: "1/4 Beats " drops the space, then walks back over the
        // letters to "Beats". "250ms" needs no space, since the digit stops the walk. The casts
        // matter because the ctype functions are undefined for negative char values.
        const auto length = std::strlen (text);
        auto end = length;

        while (end > 0 && std::isspace (static_cast<unsigned char> (text[end - 1])))
            --end;

        auto start = end;

        while (start > 0 && std::isalpha (static_cast<unsigned char> (text[start - 1])))
            --start;

        const auto wordLength = end - start;

        if (wordLength == 0)
            return UnitWord::none;

        const auto is = [&] (const char* word)
        {
            return std::strlen (word) == wordLength && juce::String (text + start, wordLength).equalsIgnoreCase (word);
        };

        if (is ("ms"))
            return UnitWord::milliseconds;

        if (is ("s"))
            return UnitWord::seconds;

        if (is ("beat") || is ("beats"))
            return UnitWord::beats;

        return UnitWord::other;
    }

    // A plain number of seconds (or milliseconds, with the factor); negative or missing fails.
    double readNumber (const char* text, double factor, bool& ok)
    {
        double value = 0.0;

        // sscanf reads the leading number and ignores what follows, so the unit word may stay in
        // the text. It also accepts "inf" and "nan", which the finite test turns away.
        if (std::sscanf (text, "%lf", &value) != 1 || ! std::isfinite (value))
        {
            ok = false;
            return 0.0;
        }

        // A negative number comes back without the factor, so callers go by ok and not by the
        // value. This function only clears ok; the caller sets it to true first.
        if (value < 0.0)
        {
            ok = false;
            return value;
        }

        return value * factor;
    }
}

void TimeUnit::setSync (bool synced)
{
    // The flag must be stored before setTempo runs, as setTempo picks the effective tempo by it.
    // Passing the stored host tempo back in leaves that tempo as it was: with a host at 90,
    // syncing gives 90 and unsyncing gives 120.
    syncToHost.store (synced);
    const int newMode = synced ? beats : milliseconds;
    mode = newMode;
    displayMode.store (newMode);
    setTempo (hostTempo.load());
}

void TimeUnit::setDisplayMode (int newMode)
{
    // The parse mode moves with the display mode, so a number without a unit is read by textToTime
    // in the unit being shown.
    mode = newMode;
    displayMode.store (newMode);
}

void TimeUnit::setTempo (double bpm)
{
    // Written as a negated condition so that NaN fails as well. A rejected tempo leaves the old
    // one in place and tells no listener, and keeps a zero out of the division in beatsToSeconds.
    if (! (std::isfinite (bpm) && bpm > 0.0))
        return;

    // The host tempo is kept even while unsynced, so a later setSync (true) can take it up at
    // once.
    hostTempo.store (bpm);
    const double effective = syncToHost.load() ? bpm : unsyncedTempo;
    tempo.store (effective);

    tellListeners (static_cast<float> (effective));
}

double TimeUnit::beatsToSeconds (double beatValue) const noexcept
{
    // At 120 beats per minute one beat gives 1 * 60 / 120 = 0.5 seconds.
    return beatValue * 60.0 / tempo.load();
}

double TimeUnit::secondsToBeats (double secondsValue) const noexcept
{
    return secondsValue * tempo.load() / 60.0;
}

double TimeUnit::timeToUnits (double secondsValue) const noexcept
{
    switch (displayMode.load())
    {
        case beats:         return secondsToBeats (secondsValue);
        case milliseconds:  return secondsValue * 1000.0;
        default:            return secondsValue;
    }
}

double TimeUnit::textToTime (const char* text, bool& ok) const
{
    ok = true;

    if (text == nullptr)
    {
        ok = false;
        return 0.0;
    }

    auto word = unitWordOf (text);

    // From here the word is one of the three real units; the none and other labels in the switch
    // only complete the enum.
    if (word == UnitWord::none || word == UnitWord::other)
        word = mode == beats ? UnitWord::beats : mode == milliseconds ? UnitWord::milliseconds : UnitWord::seconds;

    switch (word)
    {
        case UnitWord::milliseconds:  return readNumber (text, 0.001, ok);
        case UnitWord::beats:
        {
            // At a tempo of 120, "1/4 Beats" is 0.25 beats and returns 0.125 seconds. A fraction
            // that can't be read returns 0 with ok false.
            const double beatValue = parseBeatFraction (text, ok);
            return ok ? beatsToSeconds (beatValue) : 0.0;
        }
        case UnitWord::seconds:
        case UnitWord::none:
        case UnitWord::other:
        default:                      return readNumber (text, 1.0, ok);
    }
}

double TimeUnit::readTypedTime (const char* text, bool& ok) const
{
    ok = true;

    if (text == nullptr)
    {
        ok = false;
        return 0.0;
    }

    const auto word = unitWordOf (text);

    // A bare number is where this differs from textToTime: in milliseconds mode "2" means 2
    // seconds here but 0.002 seconds there.
    if (displayMode.load() == beats || (word != UnitWord::none && word != UnitWord::other))
        return textToTime (text, ok);

    return readNumber (text, 1.0, ok);
}

void TimeUnit::beatsToText (char* buffer, double beatValue, int maxLength) const
{
    if (buffer == nullptr || maxLength < 0)
        return;

    const double a = beatValue * roundingGuard;
    // The limit of INT_MAX - 1 leaves room for the + 1 further down, when the fraction rounds up
    // to a whole beat.
    const int whole = saturatedWholeBeats (a, INT_MAX - 1);

    char prefix[16] = {};
    int prefixRoom = 0;

    if (whole >= 1)
        prefixRoom = std::snprintf (prefix, sizeof (prefix), "%d", whole) + 1;

    // Shares out the characters left after the whole number, its space and the slash. With
    // maxLength 10 and a whole of 1, prefixRoom is 2, so the numerator gets (10 - 1 - 2) / 2 = 3
    // digits and the denominator the other 4.
    const int numeratorDigits = (maxLength - 1 - prefixRoom) / 2;
    const int denominatorDigits = maxLength - 1 - prefixRoom - numeratorDigits;

    char text[64] = {};

    if (numeratorDigits <= 0)
    {
        // With no room for a fraction only the whole number is written, and a whole of 0 leaves
        // the text empty.
        if (prefixRoom <= maxLength)
            std::snprintf (text, sizeof (text), "%s", prefix);
    }
    else
    {
        const int maxNumerator = largestNumberOfDigits (juce::jmin (numeratorDigits, 4));
        const int maxDenominator = largestNumberOfDigits (juce::jmin (denominatorDigits, 4));
        // For 1.5 beats a is 1.500015, so the rest is 0.500015 and the result "1 1/2". A value
        // that is not finite gets a rest of 0.
        const double rest = std::isfinite (a) ? a - juce::jmax (0, whole) : 0.0;

        const auto found = closestBeatFraction (rest, maxNumerator, maxDenominator, denominators, std::size (denominators));
        const int numerator = found.numerator;
        const int denominator = found.denominator;

        if (whole <= 0 && numerator == 0)
            std::snprintf (text, sizeof (text), "0");
        else if (numerator == denominator)
            std::snprintf (text, sizeof (text), "%d", juce::jmax (0, whole) + 1);
        else if (numerator > 0 && whole >= 1)
            std::snprintf (text, sizeof (text), "%d %d/%d", whole, numerator, denominator);
        else if (numerator > 0)
            std::snprintf (text, sizeof (text), "%d/%d", numerator, denominator);
        else
            std::snprintf (text, sizeof (text), "%s", prefix);
    }

    std::snprintf (buffer, static_cast<size_t> (maxLength) + 1, "%s", text);
    buffer[maxLength] = 0;
}

juce::String TimeUnit::beatsToText (float beatValue) const
{
    constexpr int width = 10;
    char text[width + 1] = {};
    // Goes through the virtual overload, so a subclass that overrides it changes this text too.
    beatsToText (text, beatValue, width);
    return juce::String (text);
}

void TimeUnit::timeToText (char* buffer, double secondsValue, int maxLength) const
{
    if (buffer == nullptr || maxLength < 0)
        return;

    // Loaded once, so the branch and the scaling below agree even if another thread changes the
    // mode meanwhile.
    const auto currentMode = displayMode.load();

    if (currentMode == beats)
    {
        beatsToText (buffer, secondsToBeats (secondsValue), maxLength);
        return;
    }

    const double value = currentMode == milliseconds ? secondsValue * 1000.0 : secondsValue;
    char text[32];
    // "%g" keeps six significant digits: 0.25 seconds shows as "250" in milliseconds mode, and
    // very large values turn to exponent form.
    std::snprintf (text, sizeof (text), "%g", value);
    std::snprintf (buffer, static_cast<size_t> (maxLength) + 1, "%s", text);
    buffer[maxLength] = 0;
}

} // namespace korvane::ohm::mppi
