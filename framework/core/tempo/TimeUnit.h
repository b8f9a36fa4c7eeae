#pragma once

#include "core/family/CoreFamily.h"

#include "core/tempo/TimeUnitCore.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace korvane::ohm::mppi
{

inline namespace core_family
{

/** The tempo one family of tempo-synced parameters follows, and the conversions between
    seconds and the texts those parameters show and accept.

    The owner keeps tempo == hostTempo while syncToHost is set, else 120, and sets mode and
    displayMode together (1 beats when synced, 2 milliseconds when free). The conversions
    read tempo and displayMode without a lock.
*/
class TimeUnit : public TimeUnitCore
{
public:
    TimeUnit() = default;
    virtual ~TimeUnit() = default;

    TimeUnit (const TimeUnit&) = delete;
    TimeUnit& operator= (const TimeUnit&) = delete;

    /** Writes beats as a mixed fraction with musical denominators (1/4, 1/8T, 1/4D, 1 1/2).
        The buffer must hold maxLength + 1 bytes; byte maxLength is always the terminator.
    */
    virtual void beatsToText (char* buffer, double beatValue, int maxLength) const;

    /** Writes a time per displayMode into a buffer of at least timeTextBufferSize bytes. */
    void timeToText (char* buffer, double timeInSeconds) const;

    /** Reads a beat text ("3", "1/4", "1 1/2") as seconds at the current tempo.
        The caller sets ok beforehand; it is cleared when the text is not a valid,
        finite, non-negative beat value, and the result is then 0.
    */
    double textToTime (const char* text, bool& ok) const;

    /** Tells every listener the current tempo; a listener may remove itself meanwhile. */
    void notifyTempoChanged();

    static constexpr int timeTextBufferSize = 8;

    std::atomic<bool> syncToHost { false };
    int mode = milliseconds;                 // plain copy of displayMode for the time parsers
    std::atomic<int> displayMode { seconds };
    std::atomic<double> tempo { 120.0 };
    std::atomic<double> hostTempo { 120.0 };
};

} // inline namespace core_family
} // namespace korvane::ohm::mppi
