/*
 * Builds a tiny valid library, damages it in one place per input and runs the result through the
 * scan, the loaders and the engine. The layout of the good file tells the mutator where each part
 * lies, so that damage can be aimed at the container header, the index, the texts or the AIFF
 * chunks; a fifth kind rewrites a map's text inside an intact container. Each run is reduced to an
 * outcome, which the test bounds and counts. A single random generator serves the whole loop, so
 * an input depends on those before it, and starting the loop at a failing number would not
 * reproduce it.
 */
#include "velotone-library/AiffWriter.h"
#include "velotone-library/LibraryWriter.h"
#include "velotone/engine/Lyrebank.h"
#include "velotone/processor/LibraryFolder.h"

#include "support/CapturedOutput.h"
#include "support/HangGuard.h"
#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

// Mutated libraries, made deterministically from a small generated one, go through what a new
// instrument does with its library folder: the scan, then every instrument and patch loaded and
// a chord played. Each input must be refused or played, within a hang guard; meant for the
// sanitizer build too, where an over-read or a leak stops the test.
namespace
{
using velotone::Layer;
using velotone::MapZone;
using velotone::tools::AiffContents;

constexpr int inputCount = 2000;
constexpr auto perInputLimit = std::chrono::seconds (1);

// Makes 64 frames of a sine. The index runs over interleaved values, so in stereo the two channels
// differ by 0.4 radians. The amplitude of 12000 stays well inside 16 bits. A looped sample repeats
// from frame 8 to 64, its very end; otherwise both points are 0.
AiffContents shortSample (int channels, bool instrumentChunk, bool looped)
{
    AiffContents a;
    a.numChannels = channels;
    a.sampleRate = 44100.0;

    for (int i = 0; i < 64 * channels; ++i)
        a.frames.push_back (static_cast<std::int16_t> (std::lround (12000.0 * std::sin (i * 0.4))));

    a.hasInstrument = instrumentChunk;
    a.baseNote = 60;
    a.loopStart = looped ? 8 : 0;
    a.loopEnd = looped ? 64 : 0;
    return a;
}

/** The small library; the flute's map text replaced when one is given. */
void writeLibrary (const juce::File& file, const juce::String* fluteMap = nullptr)
{
    velotone::tools::LibraryWriter writer;
    // The three samples differ in channels, loop and instrument chunk, so that the loader meets
    // several shapes of AIFF file. The returned names are what the map rows refer to.
    const auto loop = writer.addSample ("loop", velotone::tools::writeAiff (shortSample (1, true, true)));
    const auto stereo = writer.addSample ("stereo", velotone::tools::writeAiff (shortSample (2, true, false)));
    const auto plain = writer.addSample ("plain", velotone::tools::writeAiff (shortSample (1, false, false)));

    const auto zone = [] (const juce::String& sample, int low, int high) {
        MapZone row;
        row.zone.lowKey = low;
        row.zone.highKey = high;
        row.sampleEntry = sample;
        return row;
    };

    // The zones meet between keys 59 and 60 without a gap, so any key finds a sample in the good
    // map.
    const std::vector<MapZone> flute { zone (loop, 0, 59), zone (stereo, 60, 127) };

    // Raw bytes go in without passing through the map writer, so a malformed text reaches the
    // parser as it is. The container is built around it with matching sizes, which lets the text
    // change its length.
    if (fluteMap != nullptr)
        writer.addRaw ("Instruments", "Instruments/01 Flute.map", juce::MemoryBlock (fluteMap->toRawUTF8(), fluteMap->getNumBytesAsUTF8()));
    else
        writer.addInstrument ("01 Flute", flute);

    writer.addInstrument ("Plain", { zone (plain, 0, 127) });

    velotone::Patch single, pair;
    single.instruments = { juce::String ("01 Flute"), juce::String() };
    pair.instruments = { juce::String ("01 Flute"), juce::String ("Plain") };
    pair.set (velotone::EngineParameter::layerBTune, 7.0f);
    pair.set (velotone::EngineParameter::delayMix, 0.5f);
    writer.addPatch ("01 Flute", single);
    writer.addPatch ("Pair", pair);

    // jassert disappears in release builds, which would leave the result unused there.
    [[maybe_unused]] const auto written = writer.writeTo (file);
    jassert (written.wasOk());
}

// The starting text for mutateText, with the same key split as the flute in writeLibrary. The
// sample names are spelled out here and have to match the entries made there, or even an unchanged
// text would point at nothing.
juce::String goodFluteMap()
{
    MapZone low, high;
    low.zone.highKey = 59;
    low.sampleEntry = "Samples/loop.aif";
    high.zone.lowKey = 60;
    high.sampleEntry = "Samples/stereo.aif";
    return velotone::writeInstrumentMap ({ low, high });
}

// Half-open: end is one past the last byte, so begin equal to end means empty.
struct Range
{
    std::size_t begin, end;
};

/** Where the parts of the good library lie in its file. */
struct Layout
{
    Range header, index;
    std::vector<Range> texts;      // maps and patches
    std::vector<Range> aiffChunks; // each chunk with its id and size
};

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t bigEndian32 (const std::uint8_t* p) { return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | p[3]; }

// Takes the entries' offsets from the container reader and walks the AIFF chunks itself in the raw
// bytes. Both arguments must be the same intact library, because the sizes found in it are
// followed as they stand.
Layout findLayout (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const kvl::CPTFile container (file.getFullPathName());
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    const auto infoLength = container.getInfo().getNumBytesAsUTF8();
    // The index begins after the info text, so its position moves with that text's length in
    // bytes.
    const auto indexStart = static_cast<std::size_t> (4096 + 20 + infoLength + 12);
    // Starts at the file's end and drops to the lowest offset of any file entry, which marks where
    // the index stops. Directories are passed over so that their offsets cannot pull it down.
    std::size_t firstData = bytes.getSize();
    Layout layout;

    for (const auto& entry : container.getEntries())
    {
        if (entry.isDirectory)
            continue;

        firstData = std::min<std::size_t> (firstData, entry.offset);

        // The first chunk follows the 12 bytes of the FORM header, and the loop runs while a whole
        // id and size still fit in the entry.
        if (entry.name.endsWith (".aif"))
            for (auto at = static_cast<std::size_t> (entry.offset) + 12; at + 8 <= entry.offset + entry.size;)
            {
                const auto size = bigEndian32 (data + at + 4);
                layout.aiffChunks.push_back ({ at, std::min<std::size_t> (at + 8 + size, entry.offset + entry.size) });
                // AIFF pads odd chunks to an even length: a size of 26 steps 34 bytes, a size of
                // 27 steps 36.
                at += 8 + size + (size & 1u);
            }
        else
            layout.texts.push_back ({ entry.offset, static_cast<std::size_t> (entry.offset) + entry.size });
    }

    layout.header = { 4096, indexStart };
    layout.index = { indexStart, firstData };
    return layout;
}

/** Deterministic: std::mt19937 is the same everywhere, and only its raw output is used. */
struct Mutator
{
    std::mt19937 random { 0x7E10F022u };

    // The lower bound of 1 avoids a division by zero, so an n of 0 gives 0.
    std::uint32_t below (std::size_t n) { return static_cast<std::uint32_t> (random() % std::max<std::size_t> (1, n)); }
    std::size_t in (Range r) { return r.begin + below (r.end - r.begin); }

    // Picks a value at the edge of 8, 16 or 32 bits, near the file size, or near the original. The
    // arithmetic is unsigned and wraps, so an original of 0 less 1 gives 0xffffffff.
    std::uint32_t interesting (std::uint32_t original, std::size_t fileSize)
    {
        const std::uint32_t values[] { 0u, 1u, 0x7fu, 0xffu, 0x7fffu, 0xffffu, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                       static_cast<std::uint32_t> (fileSize), static_cast<std::uint32_t> (fileSize + 1),
                                       16u << 20, original + 1, original - 1, original * 2 };
        return values[below (std::size(values))];
    }

    // Writes the low bytes of v in the given order: 0x1234 in two bytes becomes 12 34 when
    // big-endian and 34 12 otherwise. Bytes that would fall past the end of the block are dropped,
    // as is anything in v above the width.
    void put (juce::MemoryBlock& b, std::size_t at, std::uint32_t v, int bytes, bool bigEndianOrder)
    {
        auto* p = static_cast<std::uint8_t*> (b.getData());
        for (int i = 0; i < bytes && at + (std::size_t) i < b.getSize(); ++i)
            p[at + (std::size_t) i] = static_cast<std::uint8_t> (v >> (8 * (bigEndianOrder ? bytes - 1 - i : i)));
    }

    // The inverse of put; bytes past the end of the block count as zero.
    std::uint32_t get (const juce::MemoryBlock& b, std::size_t at, int bytes, bool bigEndianOrder)
    {
        const auto* p = static_cast<const std::uint8_t*> (b.getData());
        std::uint32_t v = 0;
        for (int i = 0; i < bytes && at + (std::size_t) i < b.getSize(); ++i)
            v |= std::uint32_t (p[at + (std::size_t) i]) << (8 * (bigEndianOrder ? bytes - 1 - i : i));
        return v;
    }

    /** One change inside the range: a byte, a bit, a field set to an edge value, or a cut. */
    void mutate (juce::MemoryBlock& b, Range r, bool bigEndianOrder)
    {
        auto* p = static_cast<std::uint8_t*> (b.getData());
        const auto at = in (r);

        // Two of the six cases lead to the field change, so it comes up twice as often as each
        // other kind.
        switch (below (6))
        {
            case 0: p[at] = static_cast<std::uint8_t> (random()); break;
            case 1: p[at] ^= static_cast<std::uint8_t> (1u << below (8)); break;
            case 2:
            case 3:
            {
                const int width = below (2) == 0 ? 4 : 2;
                // Rounds down to an even distance from the start of the range, where fields are
                // likelier to begin: 7 becomes 6. A four-byte field near the end can reach into
                // whatever follows the range.
                const auto aligned = r.begin + ((at - r.begin) & ~std::size_t (1));
                put (b, aligned, interesting (get (b, aligned, width, bigEndianOrder), b.getSize()), width, bigEndianOrder);
                break;
            }
            // Drops everything from here to the end of the file, not just the rest of this range.
            case 4: b.setSize (at); break;
            // Near the end of the file fewer than four bytes are left to overwrite.
            default: std::memset (p + at, 0xff, std::min<std::size_t> (4, b.getSize() - at)); break;
        }
    }

    /** A map text with one change that may alter its length. */
    juce::String mutateText (juce::String text)
    {
        // The extra 1 allows a position just after the last character, so text can also be
        // appended.
        const auto at = static_cast<int> (below (static_cast<std::size_t> (text.length()) + 1));
        const char* extremes[] { "-2147483648", "4294967296", "99999999999", "1e40", "nan", "-0", "128", "-1" };
        auto lines = juce::StringArray::fromLines (text);

        switch (below (6))
        {
            // 14 is the number of characters in the literal, so the terminator is not picked.
            case 0: return text.replaceSection (at, 1, juce::String::charToString ("0123456789- \nx"[below (14)]));
            case 1: return text.replaceSection (at, 0, extremes[below (std::size (extremes))]);
            case 2: return text.replaceSection (at, static_cast<int> (below (40)), {});
            case 3:
            {
                // Taken as a copy, because adding to the array can move its strings while the loop
                // runs.
                const auto line = lines[static_cast<int> (below (static_cast<std::size_t> (lines.size())))];
                for (auto n = below (1000); n > 0; --n)
                    lines.add (line);
                return lines.joinIntoString ("\n");
            }
            case 4: return text + "0 127 1 127 60 0 Samples/" + juce::String::repeatedString ("n", 5000) + "\n";
            default:
            {
                auto words = juce::StringArray::fromTokens (lines[1], " ", "");
                words.set (static_cast<int> (below (6)), extremes[below (std::size (extremes))]);
                lines.set (1, words.joinIntoString (" "));
                return lines.joinIntoString ("\n");
            }
        }
    }
};

struct Outcome
{
    bool refused = true;
    float peak = 0.0f;
    bool finite = true;
};

/** What a new instrument does with the folder: scan, load every instrument and patch (the
    patches leave the flute on layer A), play a chord. */
Outcome play (const juce::File& folder)
{
    Outcome outcome;
    const auto libraries = velotone::scanLibraryFolder (folder);

    // No library came out of the scan, which counts as a refusal; the outcome keeps its defaults
    // of silent and finite.
    if (libraries.empty())
        return outcome;

    outcome.refused = false;
    Lyrebank engine (libraries);
    const auto name = libraries.front().getLibraryName();

    // Each load puts the next instrument on layer B, so every one goes through the loader although
    // the later ones replace it.
    for (const auto& instrument : engine.loader().getInstrumentNames (name))
        engine.loader().loadInstrument (Layer::b, instrument, name);

    for (const auto& patch : engine.loader().getPatchNames (name))
        engine.loader().loadPatch (patch, name);

    engine.prepare (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // In the good flute map key 40 falls in the looped mono zone, and 64 and 71 in the stereo one,
    // so both samples sound.
    for (const int note : { 40, 64, 71 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);

    for (int block = 0; block < 2; ++block)
    {
        engine.playback().process (buffer, midi);
        midi.clear();

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // The flag is needed beside the peak: std::max keeps its first argument when the
                // second is NaN, so a NaN would leave the peak unchanged.
                outcome.finite = outcome.finite && std::isfinite (buffer.getSample (c, i));
                outcome.peak = std::max (outcome.peak, std::abs (buffer.getSample (c, i)));
            }
    }

    return outcome;
}
} // namespace

TEST (LibraryFuzz, MutatedLibrariesAreRefusedOrPlayedAndTheGoodOnePlaysAfterwards)
{
    const korvane::test::ScopedDataRoot root;
    const auto folder = root.root().getChildFile ("Libraries");
    const auto file = folder.getChildFile ("Library.cpt3");
    folder.createDirectory();

    writeLibrary (file);
    juce::MemoryBlock good;
    ASSERT_TRUE (file.loadFileAsData (good));
    const auto layout = findLayout (file, good);
    // A layout with parts left out would quietly narrow what the mutations reach, so the counts
    // are checked before the loop relies on them.
    ASSERT_GE (layout.aiffChunks.size(), 9u) << "COMM, MARK, INST and SSND of the samples";
    ASSERT_EQ (layout.texts.size(), 4u) << "two maps, two patches";
    const auto fluteMap = goodFluteMap();

    Mutator mutator;
    int refused = 0, sounded = 0;
    const korvane::test::CapturedOutput quiet; // the problems found are printed, once each

    for (int input = 0; input < inputCount; ++input)
    {
        const char* part = nullptr;
        auto bytes = good;

        // The five kinds take turns, 400 inputs each, and each starts from an unharmed copy. The
        // last argument is the byte order used for whole fields: little-endian in the header and
        // index, big-endian in AIFF.
        switch (input % 5)
        {
            case 0: part = "header"; mutator.mutate (bytes, layout.header, false); break;
            case 1: part = "index"; mutator.mutate (bytes, layout.index, false); break;
            case 2: part = "map or patch"; mutator.mutate (bytes, layout.texts[mutator.below (layout.texts.size())], true); break;
            case 3: part = "AIFF chunk"; mutator.mutate (bytes, layout.aiffChunks[mutator.below (layout.aiffChunks.size())], true); break;
            default: part = "map text"; break;
        }

        // Comparing through std::string compares the characters; two plain pointers would compare
        // addresses.
        if (part == std::string ("map text"))
        {
            const auto text = mutator.mutateText (fluteMap);
            writeLibrary (file, &text);
        }
        else
        {
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        }

        SCOPED_TRACE ("input " + std::to_string (input) + ", " + part);
        // Declared outside the inner block so that the guard's time covers play alone and the
        // result can still be checked after it.
        Outcome outcome;
        {
            const korvane::test::HangGuard guard (perInputLimit, "mutated library " + std::to_string (input) + " (" + part + ")");
            outcome = play (folder);
        }

        EXPECT_TRUE (outcome.finite);
        // 8.0 is about +18 dBFS: room for a loud chord, but not for output that runs away.
        EXPECT_LT (outcome.peak, 8.0f);
        refused += outcome.refused ? 1 : 0;
        sounded += outcome.peak > 1.0e-3f ? 1 : 0;
    }

    // The inputs reach every stage: some are refused at the scan, many play.
    EXPECT_GT (refused, inputCount / 20);
    // Over 2000 inputs this asks for more than 100 refusals and more than 500 that sound, so
    // mutations that turn too mild or too destructive fail the test.
    EXPECT_GT (sounded, inputCount / 4);

    // The same process plays the good library again, which would show any lasting harm done by the
    // damaged ones.
    writeLibrary (file);
    const auto afterwards = play (folder);
    EXPECT_FALSE (afterwards.refused);
    EXPECT_GT (afterwards.peak, 0.05f);
}
