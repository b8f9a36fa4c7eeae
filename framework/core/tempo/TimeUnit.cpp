/*
 * Converts times to the text a parameter shows and beat text back to seconds. timeToText follows
 * displayMode: beats are scaled by tempo / 60 and go through beatsToText, other modes print a
 * number. beatsToText splits off the whole beats, searches a fraction that fits the characters
 * left, and rewrites it as a triplet or dotted value where it can. textToTime parses the beats and
 * multiplies by 60 / tempo.
 */
#include "core/tempo/TimeUnit.h"

#include "core/tempo/BeatFraction.h"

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

constexpr int denominators[] = { 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024 };
} // namespace

void TimeUnit::beatsToText (char* buffer, double beatValue, int maxLength) const
{
    if (buffer == nullptr || maxLength < 0)
        return;

    const auto v = beatValue * roundingGuard;
    const auto whole = saturatedWholeBeats (v, INT_MAX);

    char text[64] = {};
    int used = 0;

    if (whole > 0)
        used = std::snprintf (text, sizeof (text), "%d/1", whole) + 1;

    // The characters left after the whole beats and the slash are shared by numerator and
    // denominator. With maxLength 7 and one whole beat, used is 4 and room is 2, which gives one
    // digit each.
    const int room = maxLength - used - 1;
    const int numeratorDigits = room / 2;
    const int denominatorDigits = juce::jmin (room - numeratorDigits, 4);

    // No digit is left for a fraction: the whole beats stand alone, or the text is emptied when
    // used exceeds maxLength.
    if (numeratorDigits < 1)
    {
        if (maxLength < used)
            text[0] = 0;
    }
    else
    {
        const int maxNum = largestNumberOfDigits (juce::jmin (numeratorDigits, 4));
        const int maxDen = largestNumberOfDigits (denominatorDigits);
        // An infinite value has no fraction: subtracting the saturated whole part would leave
        // infinity for the search to convert to int.
        const double frac = std::isfinite (v) ? v - whole : 0.0;

        const auto found = closestBeatFraction (frac, maxNum, maxDen, denominators, std::size (denominators));
        int numerator = found.numerator;
        int denominator = found.denominator;

        // A whole beat is tested on the found fraction: a triplet such as 2/3 becomes 2/2T,
        // which must keep its mark rather than read as a full beat.
        const bool fullBeat = numerator == denominator;
        const char* suffix = "";

        // A denominator divisible by 3 is a triplet of the note 1.5 times as long: 1/12 becomes
        // 1/8T.
        if (denominator % 3 == 0)
        {
            denominator = static_cast<int> (denominator / 1.5);
            suffix = "T";
        }

        // Three of a note equal one dotted note of twice the length: 3/8 becomes 1/4D.
        if (numerator == 3)
        {
            numerator = 1;
            denominator = static_cast<int> (denominator * 0.5);
            suffix = "D";
        }

        if (fullBeat)
            std::snprintf (text, sizeof (text), "%d/1", whole + 1);
        else if (numerator > 0 && whole > 0)
            std::snprintf (text, sizeof (text), "%d %d/%d%s", whole, numerator, denominator, suffix);
        else if (numerator > 0)
            std::snprintf (text, sizeof (text), "%d/%d%s", numerator, denominator, suffix);
        else if (whole == 0)
            std::snprintf (text, sizeof (text), "0");
    }

    std::snprintf (buffer, static_cast<size_t> (maxLength) + 1, "%s", text);
    buffer[maxLength] = 0;
}

void TimeUnit::timeToText (char* buffer, double timeInSeconds) const
{
    if (buffer == nullptr)
        return;

    // Loaded once, so that every test below sees the same mode even if another thread changes it.
    const auto currentMode = displayMode.load();

    if (currentMode == beats)
    {
        beatsToText (buffer, timeInSeconds * tempo.load() / 60.0, timeTextBufferSize - 1);
        return;
    }

    const auto value = currentMode == milliseconds ? timeInSeconds * 1000.0 : timeInSeconds;
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value * roundingGuard);
    std::snprintf (buffer, timeTextBufferSize, "%.7s", text); // keep at most seven characters
}

double TimeUnit::textToTime (const char* text, bool& ok) const
{
    if (text == nullptr)
    {
        ok = false;
        return 0.0;
    }

    const double beatValue = parseBeatFraction (text, ok);
    // Loaded once, so that the tempo tested is also the one divided by. At 120, "1/4" gives 0.25 *
    // 60 / 120 = 0.125 seconds.
    const auto currentTempo = tempo.load();

    // A unit whose tempo is not positive has no beat length to convert with.
    if (ok && ! (currentTempo > 0.0))
        ok = false;

    return ok ? beatValue * 60.0 / currentTempo : 0.0;
}

// Sends the tempo stored at the moment of the call, so a new tempo must be stored first.
void TimeUnit::notifyTempoChanged()
{
    tellListeners (static_cast<float> (tempo.load()));
}

} // namespace korvane::ohm::mppi
