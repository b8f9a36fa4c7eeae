#pragma once

#include "tarnex/framework/family/TarnexFamily.h"

#include "core/tempo/TimeUnitCore.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace korvane::ohm::mppi
{
inline namespace tarnex_family
{

/** Tarnex's tempo unit: the tempo one family of tempo-synced controls follows (the host's
    while synced, a fixed 120 otherwise) and the conversions between seconds, beats and the
    texts those controls show and accept.

    setTempo and setSync may run on the audio thread while value texts are asked for on the
    message thread: the sync flag, the display mode and both tempos are atomic. Listeners are
    added and removed on the message thread while audio is stopped; they are told on the
    thread that changes the tempo. Nothing here allocates except the juce::String overload.
*/
class TimeUnit : public TimeUnitCore
{
public:
    static constexpr double unsyncedTempo = 120.0;

    TimeUnit() = default;
    virtual ~TimeUnit() = default;

    TimeUnit (const TimeUnit&) = delete;
    TimeUnit& operator= (const TimeUnit&) = delete;

    /** Follows the host tempo (beats display) or the fixed 120 (milliseconds display), and
        tells the listeners the tempo that results. */
    void setSync (bool synced);
    bool isSynced() const noexcept { return syncToHost.load(); }

    void setDisplayMode (int newMode);
    int getDisplayMode() const noexcept { return displayMode.load(); }

    /** Stores the host tempo and tells every listener the effective tempo. A tempo that is not
        a finite number above 0 is ignored. */
    void setTempo (double bpm);

    /** The effective tempo: the host's while synced, else 120. */
    double getTempo() const noexcept { return tempo.load(); }
    double getHostTempo() const noexcept { return hostTempo.load(); }

    double beatsToSeconds (double beatValue) const noexcept;
    double secondsToBeats (double secondsValue) const noexcept;

    /** Seconds in the display mode's unit: beats, milliseconds or seconds. */
    double timeToUnits (double secondsValue) const noexcept;

    /** Reads a time as seconds. A unit word at the end decides how the number is read: "ms"
        milliseconds, "s" seconds, "beat" or "beats" a beat fraction ("1/4 Beats"); without
        one the parse mode decides. ok is false for negative times and texts without a number.
    */
    double textToTime (const char* text, bool& ok) const;

    /** Reads a typed time as seconds: as textToTime in beats mode; otherwise the number is
        seconds unless a unit word at its end says otherwise ("250 ms", "1/4 Beats"). */
    double readTypedTime (const char* text, bool& ok) const;

    /** Writes beats as a whole number and a fraction with small denominators ("1 1/2",
        "3/10"), at most maxLength characters; the buffer holds maxLength + 1 bytes. */
    virtual void beatsToText (char* buffer, double beatValue, int maxLength) const;

    /** The fraction text in at most ten characters. */
    juce::String beatsToText (float beatValue) const;

    /** Writes a time in the display mode's unit, at most maxLength characters: the beat text
        in beats mode, else the number in "%g" form. The buffer holds maxLength + 1 bytes. */
    void timeToText (char* buffer, double secondsValue, int maxLength) const;

    // Read by the modulators and the value texts; written through the operations above.
    std::atomic<bool> syncToHost { false };
    int mode = milliseconds;                 // the parse mode
    std::atomic<int> displayMode { seconds };
    std::atomic<double> tempo { unsyncedTempo };
    std::atomic<double> hostTempo { unsyncedTempo };
};

} // inline namespace tarnex_family
} // namespace korvane::ohm::mppi
