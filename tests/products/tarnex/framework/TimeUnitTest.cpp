/*
 * Checks how a TimeUnit picks its tempo and display mode, converts between beats, seconds and
 * text, and tells listeners about the tempo. Unsynced, the tempo is a fixed 120; synced, it is the
 * last accepted host tempo. Listeners are registered by address, so the recorders are taken out
 * again before they go out of scope.
 */
#include "tarnex/framework/tempo/TimeUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using korvane::ohm::mppi::TimeUnit;

struct TempoRecorder final : TimeUnit::Listener
{
    void tempoChanged (float bpm) override { received.push_back (bpm); }
    std::vector<float> received;
};

TEST (TarnexTimeUnit, SyncChoosesBetweenHostTempoAndTheFixedTempoAndModes)
{
    TimeUnit unit;
    TempoRecorder recorder;
    unit.addListener (&recorder);

    EXPECT_EQ (unit.mode, TimeUnit::milliseconds);
    // A new unit displays seconds although its mode is milliseconds; a later setSync (false) turns
    // the display to milliseconds as well.
    EXPECT_EQ (unit.getDisplayMode(), TimeUnit::seconds);

    unit.setTempo (90.0);
    EXPECT_DOUBLE_EQ (unit.getTempo(), 120.0);

    unit.setSync (true);
    EXPECT_DOUBLE_EQ (unit.getTempo(), 90.0);
    EXPECT_EQ (unit.mode, TimeUnit::beats);
    EXPECT_EQ (unit.getDisplayMode(), TimeUnit::beats);

    unit.setSync (false);
    EXPECT_DOUBLE_EQ (unit.getTempo(), 120.0);
    EXPECT_EQ (unit.getDisplayMode(), TimeUnit::milliseconds);

    // A listener gets the tempo in force, not the one passed in: setTempo (90) while unsynced
    // sends 120, then the two setSync calls send 90 and 120.
    EXPECT_EQ (recorder.received, (std::vector<float> { 120.0f, 90.0f, 120.0f }));
    unit.removeListener (&recorder);
}

TEST (TarnexTimeUnit, IgnoresTempoThatIsNoFiniteNumberAboveZero)
{
    TimeUnit unit;
    unit.setSync (true);
    unit.setTempo (100.0);

    TempoRecorder recorder;
    unit.addListener (&recorder);

    // A refused tempo leaves the old one in force, so a beat stays 60/100 = 0.6 s, and the
    // listener hears nothing.
    for (const double bad : { 0.0, -90.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (bad);
        unit.setTempo (bad);
        EXPECT_DOUBLE_EQ (unit.getTempo(), 100.0);
        EXPECT_DOUBLE_EQ (unit.getHostTempo(), 100.0);
        EXPECT_DOUBLE_EQ (unit.beatsToSeconds (1.0), 0.6);
    }

    EXPECT_TRUE (recorder.received.empty());
    unit.removeListener (&recorder);
}

TEST (TarnexTimeUnit, ReadsTimesByTheirUnitWordAtTheEnd)
{
    struct Case
    {
        const char* text;
        bool synced;
        double seconds;
        bool ok;
    };

    // At 120 beats per minute a beat lasts 0.5 s.
    const Case cases[] = {
        { "250 ms", false, 0.25, true },
        { "250 MS", true, 0.25, true },
        { "250ms", true, 0.25, true },
        { "2 s", true, 2.0, true },
        { "2S", false, 2.0, true },
        { "-3 s", false, -3.0, false },
        { "1 beats", false, 0.5, true },
        { "1/4 Beats", false, 0.125, true },
        { "1 1/2 Beats", false, 0.75, true },
        { "1/4", true, 0.125, true },             // beats mode without a word
        { "250", false, 0.25, true },             // milliseconds mode without a word
        { "1/0 Beats", false, 0.0, false },
        { "Beats", false, 0.0, false },
        { "", true, 0.0, false },
        { "inf s", false, 0.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        TimeUnit unit;
        unit.setSync (c.synced);
        unit.setTempo (120.0);

        // Starts as the opposite of the expected result, so textToTime has to write it on success
        // and on failure.
        bool ok = ! c.ok;
        const double seconds = unit.textToTime (c.text, ok);
        EXPECT_EQ (ok, c.ok);

        // For a refused text the value is checked only where the table gives one: -3 s fails but
        // still returns -3.
        if (c.ok || c.seconds != 0.0)
        {
            EXPECT_NEAR (seconds, c.seconds, 1e-12);
        }
    }
}

TEST (TarnexTimeUnit, WritesBeatsAsMixedFractionsWithoutDottedOrTripletForms)
{
    struct Case
    {
        double beats;
        const char* text;
    };

    // Values go to a nearby simple fraction: 0.33 becomes 1/3 but 0.3 stays 3/10, and 1.999
    // carries over into the whole beats as 2.
    const Case cases[] = {
        { 0.25, "1/4" }, { 1.5, "1 1/2" }, { 3.0, "3" }, { 0.0, "0" }, { 1.999, "2" }, { 0.3, "3/10" },
        { 0.33, "1/3" }, { 2.0 / 3.0, "2/3" }, { 0.2, "1/5" }, { 1.0 / 7.0, "1/7" }, { 255.75, "255 3/4" },
        { 1.0 / 64.0, "1/64" }, { 0.75, "3/4" },
    };

    TimeUnit unit;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.beats);
        EXPECT_EQ (unit.beatsToText (static_cast<float> (c.beats)), juce::String (c.text));
    }

    // Narrow widths: no room for a fraction leaves the whole beats, or nothing.
    char text[8] = {};
    unit.beatsToText (text, 12.5, 3);
    EXPECT_STREQ (text, "12");
    // With a width of 3, two characters fit but three do not, so 123 is dropped whole instead of
    // being cut to a wrong number.
    unit.beatsToText (text, 123.5, 3);
    EXPECT_STREQ (text, "");
}

TEST (TarnexTimeUnit, ShowsTimesInTheDisplayModesUnit)
{
    TimeUnit unit;
    char text[16] = {};

    unit.timeToText (text, 0.5, 7);
    EXPECT_STREQ (text, "0.5");

    unit.setSync (false);   // milliseconds
    unit.timeToText (text, 0.5, 7);
    EXPECT_STREQ (text, "500");
    EXPECT_DOUBLE_EQ (unit.timeToUnits (0.5), 500.0);

    unit.setSync (true);
    unit.setTempo (90.0);
    unit.timeToText (text, 1.0, 7);   // 1.5 beats at 90
    EXPECT_STREQ (text, "1 1/2");
    EXPECT_DOUBLE_EQ (unit.timeToUnits (1.0), 1.5);
}

TEST (TarnexTimeUnit, ListenerRemovingItselfDuringTheCallIsSkippedSafely)
{
    TimeUnit unit;

    struct SelfRemover final : TimeUnit::Listener
    {
        explicit SelfRemover (TimeUnit& u) : unit (u) {}
        // Takes itself out while the unit is still telling its listeners. Each remover ends with
        // one call over two tempo changes, so the removal also holds afterwards.
        void tempoChanged (float) override { ++calls; unit.removeListener (this); }
        TimeUnit& unit;
        int calls = 0;
    };

    SelfRemover first (unit), second (unit);
    unit.addListener (&first);
    unit.addListener (&second);
    unit.setTempo (100.0);
    unit.setTempo (110.0);

    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);
}

} // namespace
