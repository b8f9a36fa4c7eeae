/*
 * Pins down the text forms of patches and instrument maps, and the lookup that turns a key and
 * velocity into a zone. Texts go through two small helpers into the parsers, and the writers'
 * output is fed back through the same helpers to prove round trips. In both formats a wrong
 * version line or too much content throws, while a bad row is dropped and the rows around it
 * survive.
 */
#include "velotone/engine/Instrument.h"
#include "velotone/engine/PatchFile.h"
#include "velotone/kvl/Exception.h"

#include <gtest/gtest.h>

using namespace velotone;

namespace
{
Patch parse (const juce::String& text)
{
    // The length is in UTF-8 bytes; a count of characters would cut off text with accented
    // letters.
    return parsePatch (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::vector<MapZone> parseMap (const juce::String& text)
{
    return parseInstrumentMap (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

TEST (PatchFile, RoundTripsEveryRow)
{
    Patch patch;
    patch.instruments = { juce::String ("03 Strings"), juce::String ("Choir: Aahs") };

    // Text rows are left out, as the instrument names are set above. The factor of 0.37 gives
    // values off the round numbers: a range of -24 to 24 would yield -6.24.
    for (const auto& row : engineParameters)
        if (row.kind != ParameterKind::text)
            patch.set (row.parameter, row.kind == ParameterKind::toggle ? 1.0f : row.minimum + (row.maximum - row.minimum) * 0.37f);

    const auto text = writePatch (patch);
    // The second name holds a colon itself, so only the first colon in a row may split the id from
    // the value.
    EXPECT_TRUE (text.startsWith ("0.1\n1:03 Strings\n2:Choir: Aahs\n")) << text;

    const auto back = parse (text);
    EXPECT_EQ (back.instruments, patch.instruments);

    for (const auto& row : engineParameters)
    {
        SCOPED_TRACE (row.id);
        // Exact equality, so the writer has to print enough digits to restore the same float.
        EXPECT_EQ (back.get (row.parameter), patch.get (row.parameter));
    }
}

TEST (PatchFile, SkipsWhatItDoesNotKnowAndMendsRanges)
{
    // Mixes line endings, an unknown id, a row without a colon and one without an id. The rows
    // with abc and nan leave their parameters unset, 0.7 on a toggle snaps to 1, and the spaces
    // around Piano are trimmed.
    const auto patch = parse ("0.1\r\n999:4\nnonsense\n:3\n16:abc\n10:1e9\n12:-0.5\n14:0.7\n60:nan\n2:  Piano  \n");

    EXPECT_EQ (patch.get (EngineParameter::layerATune), std::optional<float> (24.0f)) << "clamped to the range";
    EXPECT_EQ (patch.get (EngineParameter::layerAPan), std::optional<float> (-0.5f));
    EXPECT_EQ (patch.get (EngineParameter::layerASampleReverse), std::optional<float> (1.0f));
    EXPECT_FALSE (patch.get (EngineParameter::layerBalance).has_value());
    EXPECT_FALSE (patch.get (EngineParameter::masterGain).has_value());
    // With no row for the first layer the name stays unset, which is distinct from a row that sets
    // it.
    EXPECT_FALSE (patch.instruments[0].has_value());
    EXPECT_EQ (patch.instruments[1], std::optional<juce::String> ("Piano"));
}

TEST (PatchFile, RefusesOtherVersionsAndOversizedText)
{
    // An empty text, another version and a text that starts straight with a row all lack the
    // expected first line.
    for (const char* text : { "", "0.2\n10:1\n", "10:1\n" })
    {
        SCOPED_TRACE (text);
        EXPECT_THROW (parse (text), kvl::Exception);
    }

    // Each row is valid, so the size alone is at fault: 20000 rows of 5 bytes, about 100 kB.
    EXPECT_THROW (parse ("0.1\n" + juce::String::repeatedString ("10:1\n", 20000)), kvl::Exception);
}

TEST (InstrumentMap, ParsesZonesAndSkipsBadLines)
{
    // The columns are low and high key, low and high velocity, root key, cents and sample name.
    // The name is the rest of the line and may hold spaces. Of the eight rows the first three are
    // good; the others have reversed keys, key 128, velocity 0, no name and a word for a number.
    const auto zones = parseMap ("0.1\n"
                                 "0 59 1 127 60 -5 Samples/low note.aif\n"
                                 "60 127 1 63 72 0 Samples/soft.aif\n"
                                 "60 127 64 127 72 3 Samples/hard.aif\n"
                                 "70 60 1 127 60 0 Samples/backwards range.aif\n"
                                 "0 128 1 127 60 0 Samples/too high.aif\n"
                                 "0 10 0 127 60 0 Samples/velocity zero.aif\n"
                                 "0 10 1 127 60 0\n"
                                 "x 10 1 127 60 0 Samples/word.aif\n");
    ASSERT_EQ (zones.size(), 3u);
    EXPECT_EQ (zones[0].sampleEntry, "Samples/low note.aif");
    EXPECT_EQ (zones[0].zone.tuneCents, -5.0f);
    EXPECT_EQ (zones[2].zone.lowVelocity, 64);
    EXPECT_EQ (zones[2].zone.rootKey, 72);

    EXPECT_EQ (parseMap (writeInstrumentMap (zones)).size(), 3u);
    EXPECT_THROW (parseMap ("zones\n"), kvl::Exception);

    // Limits: no container entry has a longer name; no instrument holds more zones.
    EXPECT_TRUE (parseMap ("0.1\n0 127 1 127 60 0 Samples/" + juce::String::repeatedString ("n", 5000) + "\n").empty());
    const juce::String line ("0 127 1 127 60 0 Samples/s.aif\n");
    const auto count = static_cast<int> (Instrument::maximumZones);
    EXPECT_EQ (parseMap ("0.1\n" + juce::String::repeatedString (line, count)).size(), Instrument::maximumZones);
    // The limit is inclusive, and one zone more refuses the whole map instead of cutting it short.
    EXPECT_THROW (parseMap ("0.1\n" + juce::String::repeatedString (line, count + 1)), kvl::Exception);
}

TEST (InstrumentMap, LookupTableFollowsKeyAndVelocityZones)
{
    // The zones share one empty sample, so a lookup result can be told apart only by its place in
    // the list.
    auto sample = std::make_shared<Sample>();
    const auto zone = [&] (int lowKey, int highKey, int lowVelocity, int highVelocity) {
        Zone z;
        z.sample = sample;
        z.lowKey = lowKey;
        z.highKey = highKey;
        z.lowVelocity = lowVelocity;
        z.highVelocity = highVelocity;
        return z;
    };

    const Instrument instrument ("Split", { zone (0, 59, 1, 127), zone (60, 127, 1, 63), zone (60, 127, 64, 127),
                                            zone (0, 127, 1, 127) /* shadowed everywhere */ });

    struct Case
    {
        int key, velocity, zoneIndex; // -1: none
    };

    // Probes both sides of each border, 59 and 60 for keys and 63 and 64 for velocity, then values
    // just outside 0 to 127 and 1 to 127.
    for (const auto& c : { Case { 0, 1, 0 }, Case { 59, 127, 0 }, Case { 60, 63, 1 }, Case { 60, 64, 2 },
                           Case { 127, 127, 2 }, Case { 100, 1, 1 }, Case { 128, 64, -1 }, Case { -1, 64, -1 },
                           Case { 60, 0, -1 }, Case { 60, 128, -1 } })
    {
        SCOPED_TRACE (juce::String (c.key) + "/" + juce::String (c.velocity));
        const auto* found = instrument.find (c.key, c.velocity);
        // find points into the array behind getZones, so the difference of the two pointers is the
        // zone's index.
        EXPECT_EQ (found == nullptr ? -1 : static_cast<int> (found - instrument.getZones().data()), c.zoneIndex);
    }

    // Zones that overlap in part: each cell goes to the first zone listed that covers it.
    const Instrument layered ("Layered", { zone (0, 127, 50, 60), zone (30, 40, 1, 127), zone (0, 127, 1, 127) });
    // Key 35 at velocity 55 lies in all three zones and goes to 0; at 49 it leaves the first
    // zone's 50 to 60 and goes to 1; key 20 at 49 is left with 2.
    for (const auto& c : { Case { 35, 55, 0 }, Case { 35, 49, 1 }, Case { 35, 61, 1 }, Case { 20, 49, 2 },
                           Case { 20, 55, 0 }, Case { 41, 127, 2 }, Case { 30, 1, 1 }, Case { 127, 60, 0 } })
    {
        SCOPED_TRACE (juce::String ("layered ") + juce::String (c.key) + "/" + juce::String (c.velocity));
        const auto* found = layered.find (c.key, c.velocity);
        EXPECT_EQ (found == nullptr ? -1 : static_cast<int> (found - layered.getZones().data()), c.zoneIndex);
    }

    // Keys right beside a zone find nothing; the lookup does not fall back to the nearest one.
    const Instrument gap ("Gap", { zone (10, 20, 1, 127) });
    EXPECT_EQ (gap.find (9, 100), nullptr);
    EXPECT_EQ (gap.find (21, 100), nullptr);
}
