/*
 * Checks how a tempo-aware unit turns times into text, reads text back into seconds and tells its
 * listeners about a new tempo. The conversions are table-driven: each row sets the tempo or length
 * and compares the exact text or time. Two helpers hand the unit buffers filled with a marker
 * character, so that a missing terminator or a write past the end shows up. The listener tests
 * cover repeated registration, removal during a call and the absence of allocations.
 */
#include "core/tempo/TimeUnit.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using korvane::ohm::mppi::TimeUnit;

namespace
{
std::string beatsText (const TimeUnit& unit, double beats, int maxLength)
{
    // One byte more than the text may use. As the buffer is full of '#', the zero expected at
    // maxLength must have been written there, even when the text is shorter.
    std::vector<char> buffer (static_cast<size_t> (maxLength) + 1, '#');
    unit.beatsToText (buffer.data(), beats, maxLength);
    EXPECT_EQ (buffer[static_cast<size_t> (maxLength)], 0) << "terminator at maxLength";
    return buffer.data();
}

std::string timeText (const TimeUnit& unit, double seconds)
{
    // The eight extra bytes are a guard zone: they must still hold '#' after the call.
    char buffer[TimeUnit::timeTextBufferSize + 8];
    std::memset (buffer, '#', sizeof (buffer));
    unit.timeToText (buffer, seconds);

    // Nothing written past the eight bytes the caller promises.
    for (size_t i = TimeUnit::timeTextBufferSize; i < sizeof (buffer); ++i)
        EXPECT_EQ (buffer[i], '#') << "overrun at byte " << i;

    // The bounded length keeps the read inside the promised bytes even if no terminator was
    // written.
    return std::string (buffer, strnlen (buffer, TimeUnit::timeTextBufferSize));
}
} // namespace

TEST (TimeUnit, StartsAt120BpmShowingSeconds)
{
    TimeUnit unit;
    EXPECT_FALSE (unit.syncToHost.load());
    EXPECT_EQ (unit.mode, 2);
    EXPECT_EQ (unit.displayMode.load(), 0);
    EXPECT_DOUBLE_EQ (unit.tempo.load(), 120.0);
    EXPECT_DOUBLE_EQ (unit.hostTempo.load(), 120.0);
}

TEST (TimeUnit, BeatsToTextWritesMusicalFractions)
{
    struct Case { double beats; const char* text; };
    // T marks two thirds of the fraction and D one and a half times it: 1/6 is 1/4 x 2/3, so
    // "1/4T", and 0.1875 is 1/8 x 1.5, so "1/8D". Values between the steps take a near one: 0.6
    // becomes "7/8T", which is 0.5833.
    const Case cases[] = {
        { 0.25, "1/4" },     { 0.375, "1/4D" }, { 1.0 / 3.0, "1/2T" }, { 1.0 / 6.0, "1/4T" },
        { 0.1875, "1/8D" },  { 1.0, "1/1" },    { 1.5, "1 1/2" },      { 2.0, "2/1" },
        { 0.0, "0" },        { 0.6, "7/8T" },   { 0.2499999, "1/4" },  { 0.5, "1/2" },
        { 2.0 / 3.0, "2/2T" }, { 0.9999, "1/1" }, { 3.25, "3 1/4" },   { 0.125, "1/8" },
    };

    TimeUnit unit;

    for (const auto& c : cases)
        EXPECT_EQ (beatsText (unit, c.beats, 7), c.text) << "beats " << c.beats;
}

TEST (TimeUnit, BeatsToTextFitsItsLength)
{
    struct Case { double beats; int maxLength; const char* text; };
    // Text that does not fit is dropped in whole parts, not cut in the middle. "1 1/4" needs five
    // characters, so at length 4 the fraction goes and the whole part appears as "1/1".
    const Case cases[] = {
        { 0.25, 2, "" },          // no room for a fraction
        { 1.0, 3, "" },           // the whole part and its blank do not fit
        { 1.25, 4, "1/1" },       // room for the whole part only
        { 12345.0, 7, "" },       // the whole part alone overflows the length
        { 0.25, 0, "" },
        { 1.0e300, 7, "" },       // far beyond the integer range: no overflow
    };

    TimeUnit unit;

    for (const auto& c : cases)
        EXPECT_EQ (beatsText (unit, c.beats, c.maxLength), c.text) << "beats " << c.beats << ", length " << c.maxLength;

    // Checks only the bound, on values that need long texts, at lengths from nothing up to more
    // than enough.
    for (int length = 0; length <= 12; ++length)
        for (const double beats : { 0.6, 1.5, 17.0 / 24.0, 123.456, 9999.99 })
            EXPECT_LE (beatsText (unit, beats, length).size(), static_cast<size_t> (length));
}

TEST (TimeUnit, TimeToTextFollowsDisplayMode)
{
    struct Case { int displayMode; double tempo; double seconds; const char* text; };
    // The seconds and millisecond rows fit a value raised by a factor of 1.00001, written with six
    // significant digits and cut to seven characters. So 0.25 s gives 250.0025 and then "250.003",
    // while 1e300 gives "1.00001e+300" and loses its exponent. In beats, 0.75 s is 1.5 beats at
    // 120 but 0.75 of a beat at 60.
    const Case cases[] = {
        { 0, 120.0, 0.5, "0.50000" },   // 0.500005 cut to seven characters
        { 0, 120.0, 2.0, "2.00002" },
        { 2, 120.0, 0.25, "250.003" },
        { 2, 120.0, 123.456, "123457" },
        { 1, 120.0, 0.5, "1/1" },
        { 1, 120.0, 0.125, "1/4" },
        { 1, 120.0, 0.75, "1 1/2" },
        { 1, 60.0, 0.75, "1/2D" },   // three quarters of a beat: dotted half
        { 0, 120.0, 1.0e300, "1.00001" },
    };

    for (const auto& c : cases)
    {
        TimeUnit unit;
        unit.displayMode = c.displayMode;
        unit.tempo = c.tempo;
        EXPECT_EQ (timeText (unit, c.seconds), c.text) << "mode " << c.displayMode << ", " << c.seconds << " s";
    }
}

TEST (TimeUnit, TextToTimeReadsBeatTexts)
{
    struct Case { const char* text; double tempo; bool ok; double seconds; };
    // A beat lasts 60 / tempo seconds: at 120, "1 1/2" is 1.5 x 0.5 = 0.75 s. A rejected text must
    // give both false and exactly 0.
    const Case cases[] = {
        { "1/4", 120.0, true, 0.125 },
        { "1 1/2", 120.0, true, 0.75 },
        { "3", 120.0, true, 1.5 },
        { "1/4T", 120.0, true, 0.125 },    // suffix letters are not read
        { "1//  4", 120.0, true, 0.125 },  // runs of separators
        { "2/", 120.0, true, 1.0 },        // a dangling separator keeps the first number
        { "1/4", 60.0, true, 0.25 },
        { "0", 120.0, true, 0.0 },
        { "-1", 120.0, false, 0.0 },
        { "1/-4", 120.0, false, 0.0 },
        { "1 1/-2", 120.0, false, 0.0 },
        { "1/0", 120.0, false, 0.0 },
        { "1 1/0", 120.0, false, 0.0 },
        { "", 120.0, false, 0.0 },
        { "beats", 120.0, false, 0.0 },
        { "inf", 120.0, false, 0.0 },
        { "nan", 120.0, false, 0.0 },
        { "1/inf", 120.0, false, 0.0 },
        { "1 nan/2", 120.0, false, 0.0 },
        { "1e400", 120.0, false, 0.0 },    // overflows to infinity
        { "1/4", 0.0, false, 0.0 },        // no beat length at a tempo of 0
    };

    for (const auto& c : cases)
    {
        TimeUnit unit;
        unit.tempo = c.tempo;
        // Has to start as true, because a false passed in is kept and would fail the valid rows.
        bool ok = true;
        const auto seconds = unit.textToTime (c.text, ok);
        EXPECT_EQ (ok, c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ (seconds, c.seconds) << '"' << c.text << '"';
    }
}

TEST (TimeUnit, TextToTimeKeepsACallersFailure)
{
    TimeUnit unit;
    // The flag goes in as well as out: valid text neither clears an earlier failure nor returns a
    // time.
    bool ok = false;
    EXPECT_DOUBLE_EQ (unit.textToTime ("1/4", ok), 0.0);
    EXPECT_FALSE (ok);

    ok = true;
    EXPECT_DOUBLE_EQ (unit.textToTime (nullptr, ok), 0.0);
    EXPECT_FALSE (ok);
}

TEST (TimeUnit, BeatTextsReadBackAtTheirValue)
{
    TimeUnit unit;
    unit.displayMode = TimeUnit::beats;

    // Plain fractions (no triplet or dotted mark) read back to the time they were made from.
    for (const double seconds : { 0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 3.0 })
    {
        const auto text = timeText (unit, seconds);
        bool ok = true;
        EXPECT_NEAR (unit.textToTime (text.c_str(), ok), seconds, 1e-9) << text;
        EXPECT_TRUE (ok) << text;
    }
}

namespace
{
// Stores the tempos it is told, in order. With removeSelfFrom set, it also takes itself off that
// unit's list in the middle of the call.
struct RecordingListener : TimeUnit::Listener
{
    void tempoChanged (float bpm) override
    {
        // Recorded before the removal, so the call during which it leaves still counts.
        received.push_back (bpm);

        if (removeSelfFrom != nullptr)
            removeSelfFrom->removeListener (this);
    }

    std::vector<float> received;
    TimeUnit* removeSelfFrom = nullptr;
};
} // namespace

TEST (TimeUnit, NotifiesEachListenerOnceWithTheTempo)
{
    TimeUnit unit;
    RecordingListener first, second;
    unit.addListener (&first);
    unit.addListener (&second);
    unit.addListener (&first); // already there: still told once

    // Setting the tempo alone tells nobody; the listeners hear of it through notifyTempoChanged.
    // 97.5 is exact as a float, so the lists can be compared for equality.
    unit.tempo = 97.5;
    unit.notifyTempoChanged();
    EXPECT_EQ (first.received, std::vector<float> ({ 97.5f }));
    EXPECT_EQ (second.received, std::vector<float> ({ 97.5f }));

    // A single removal is enough although the listener was added twice.
    unit.removeListener (&first);
    unit.tempo = 140.0;
    unit.notifyTempoChanged();
    EXPECT_EQ (first.received, std::vector<float> ({ 97.5f }));
    EXPECT_EQ (second.received, std::vector<float> ({ 97.5f, 140.0f }));
}

TEST (TimeUnit, ListenerMayRemoveItselfDuringTheCall)
{
    TimeUnit unit;
    RecordingListener before, leaving, after;
    leaving.removeSelfFrom = &unit;
    unit.addListener (&before);
    // Registered between the other two, so that its removal shifts the list while it is being
    // walked. `after` must still get the first tempo, 120, and neither neighbour may hear a tempo
    // twice.
    unit.addListener (&leaving);
    unit.addListener (&after);

    unit.notifyTempoChanged();
    unit.tempo = 90.0;
    unit.notifyTempoChanged();

    EXPECT_EQ (before.received, std::vector<float> ({ 120.0f, 90.0f }));
    EXPECT_EQ (leaving.received, std::vector<float> ({ 120.0f }));
    EXPECT_EQ (after.received, std::vector<float> ({ 120.0f, 90.0f }));
}

TEST (TimeUnit, NotifyingAllocatesNothing)
{
    // The host tempo reaches the listeners on the audio thread.
    struct CountingListener : TimeUnit::Listener
    {
        void tempoChanged (float bpm) override { ++calls; last = bpm; }
        int calls = 0;
        float last = 0.0f;
    };

    TimeUnit unit;
    CountingListener a, b;
    unit.addListener (&a);
    unit.addListener (&b);
    unit.tempo = 133.0;

    // Created after the listeners are added, so that just the notification is measured.
    korvane::test::AllocationCounter counter;
    unit.notifyTempoChanged();
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_EQ (a.calls + b.calls, 2);
    EXPECT_EQ (b.last, 133.0f);
}
