#include "core/tempo/TimeUnit.h"

#include "core/tempo/BeatFraction.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace korvane::ohm::mppi
{

namespace
{
// Lifts values that sit just below a fraction (0.2499999) onto it.
constexpr double roundingGuard = 1.00001;

constexpr int denominators[] = { 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024 };

int powerOfTenMinusOne (int digits)
{
    int value = 1;

    for (int i = 0; i < digits; ++i)
        value *= 10;

    return value - 1;
}

// The whole-beat count, saturated so that huge or non-finite values cannot overflow the cast.
int wholeBeatsOf (double value)
{
    if (std::isnan (value))
        return 0;

    const auto whole = std::floor (value);

    if (whole >= static_cast<double> (INT_MAX))
        return INT_MAX;

    if (whole <= static_cast<double> (INT_MIN))
        return INT_MIN;

    return static_cast<int> (whole);
}
} // namespace

void TimeUnit::beatsToText (char* buffer, double beatValue, int maxLength) const
{
    if (buffer == nullptr || maxLength < 0)
        return;

    const auto v = beatValue * roundingGuard;
    const auto whole = wholeBeatsOf (v);

    char text[64] = {};
    int used = 0;

    if (whole > 0)
        used = std::snprintf (text, sizeof (text), "%d/1", whole) + 1;

    const int room = maxLength - used - 1;
    const int numeratorDigits = room / 2;
    const int denominatorDigits = juce::jmin (room - numeratorDigits, 4);

    if (numeratorDigits < 1)
    {
        if (maxLength < used)
            text[0] = 0;
    }
    else
    {
        const int maxNum = powerOfTenMinusOne (juce::jmin (numeratorDigits, 4));
        const int maxDen = powerOfTenMinusOne (denominatorDigits);
        const double frac = std::isfinite (v) ? v - whole : 0.0;

        int numerator = 0;
        int denominator = 1;
        double bestError = 1.0;

        for (const int d : denominators)
        {
            const int n = static_cast<int> (std::floor (d * frac + 0.5));
            const bool fits = (n <= maxNum && d <= maxDen) || (10 * n <= maxNum && d <= 10 * maxDen + 9);

            if (! fits)
                break;

            const double error = std::abs (frac - static_cast<double> (n) / d);

            if (error < bestError)
            {
                // Long fractions with many-digit numerators read worse than a close short one.
                if (maxNum > 9 && d >= 16 && n > 8)
                    break;

                numerator = n;
                denominator = d;
                bestError = error;
            }
        }

        // A whole beat is tested on the found fraction: a triplet such as 2/3 becomes 2/2T,
        // which must keep its mark rather than read as a full beat.
        const bool fullBeat = numerator == denominator;
        const char* suffix = "";

        if (denominator % 3 == 0)
        {
            denominator = static_cast<int> (denominator / 1.5);
            suffix = "T";
        }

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
    const auto currentTempo = tempo.load();

    // A unit whose tempo is not positive has no beat length to convert with.
    if (ok && ! (currentTempo > 0.0))
        ok = false;

    return ok ? beatValue * 60.0 / currentTempo : 0.0;
}

void TimeUnit::notifyTempoChanged()
{
    const auto bpm = static_cast<float> (tempo.load());
    listeners.call ([bpm] (Listener& listener) { listener.tempoChanged (bpm); });
}

void TimeUnit::addListener (Listener* listener)
{
    listeners.add (listener);
}

void TimeUnit::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

} // namespace korvane::ohm::mppi
