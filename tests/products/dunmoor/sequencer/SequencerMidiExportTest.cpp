/*
 * Checks the sequencer's MIDI file export down to single bytes and absolute ticks. A test sets
 * processor parameters and tree properties on a stage rig, exportBytes renders and writes the
 * pattern, and the result is compared with a literal byte array or, once parse has turned it into
 * events, with pairs built by notePairs. Further tests call the exporter directly for file names,
 * failed writes and the drag message. Random order draws from a generator that the test seeds, so
 * its results can be repeated.
 */
#include "SequencerStageRig.h"

#include "core/platform/ShellFolders.h"
#include "support/JucePrinters.h"
#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace
{

using dunmoor_test::makeStageRig;
using Exporter = Dunmoor::SequencerMidiDragAndDrop;

/** One channel event of a track, at its absolute tick. */
struct Event
{
    int tick;
    int status;
    int note;
    int velocity;

    bool operator== (const Event& other) const
    {
        return tick == other.tick && status == other.status && note == other.note && velocity == other.velocity;
    }
};

// gtest prints events with this when two lists differ. std::dec must follow the status, as
// std::hex would otherwise also apply to the numbers after it.
std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << "{" << e.tick << ", 0x" << std::hex << e.status << std::dec << ", " << e.note << ", " << e.velocity << "}";
}

/** A Standard MIDI File read back byte by byte, independently of JUCE's reader. */
struct ParsedFile
{
    // The header words are unsigned 16-bit values, so -1 can only mean that parsing stopped before
    // reaching them.
    int format = -1;
    int numTracks = -1;
    int division = -1;
    std::vector<Event> events;
    bool endOfTrackLast = false;
    // Empty after a complete parse. Check it before using events, which may hold a partial list
    // when it is set.
    juce::String error;
};

// Moves one cursor, pos, through a header chunk and exactly one track chunk. A need() check comes
// before each read, so a truncated file ends in an error text and not in a read past the block.
ParsedFile parse (const juce::MemoryBlock& data)
{
    ParsedFile f;
    const auto* bytes = static_cast<const std::uint8_t*> (data.getData());
    const size_t size = data.getSize();
    size_t pos = 0;

    const auto need = [&] (size_t n) { return pos + n <= size; };
    const auto fail = [&f] (const char* why) { f.error = why; return f; };
    const auto u16 = [&] { const int v = (bytes[pos] << 8) | bytes[pos + 1]; pos += 2; return v; };
    const auto u32 = [&] {
        // The casts keep the shifts unsigned; a byte of 0x80 or more moved up 24 bits as an int
        // would reach the sign bit.
        const auto v = (static_cast<std::uint32_t> (bytes[pos]) << 24) | (static_cast<std::uint32_t> (bytes[pos + 1]) << 16)
                     | (static_cast<std::uint32_t> (bytes[pos + 2]) << 8) | bytes[pos + 3];
        pos += 4;
        return v;
    };
    const auto tag = [&] (const char* expected) {
        const bool ok = need (4) && std::memcmp (bytes + pos, expected, 4) == 0;
        pos += 4;
        return ok;
    };

    // The 10 bytes are the 4-byte length and the three 16-bit header words. The order matters: tag
    // moves the cursor past the chunk name, need looks from there, and only then does u32 read.
    if (! tag ("MThd") || ! need (10) || u32() != 6)
        return fail ("bad header chunk");

    f.format = u16();
    f.numTracks = u16();
    f.division = u16();

    if (! tag ("MTrk") || ! need (4))
        return fail ("no track chunk");

    const auto trackLength = u32();
    const size_t trackEnd = pos + trackLength;

    // Equality rules out a second track and trailing bytes. It also lets need(), which measures
    // against the whole block, guard the end of the track.
    if (trackEnd != size)
        return fail ("track length does not match the file");

    int tick = 0;
    int status = 0;

    while (pos < trackEnd)
    {
        int delta = 0;
        for (int i = 0;; ++i)
        {
            // Four bytes of seven bits make 28 bits at most, so the value fits an int. A fourth
            // byte with its top bit still set leads to i == 4 and an error.
            if (i == 4 || ! need (1))
                return fail ("bad delta time");

            const auto b = bytes[pos++];
            delta = (delta << 7) | (b & 0x7f);
            if ((b & 0x80) == 0)
                break;
        }

        // Deltas add up to absolute ticks. This comes before the event type is known because the
        // delta of a meta event moves time on as well.
        tick += delta;

        if (! need (1))
            return fail ("event missing");

        if (bytes[pos] == 0xff)
        {
            if (! need (3))
                return fail ("short meta event");

            // Type 0x2f with length 0 marks the end of the track. Each meta event overwrites the
            // flag, and the position test keeps it false for an end mark that is followed by more
            // data.
            const bool endOfTrack = bytes[pos + 1] == 0x2f && bytes[pos + 2] == 0;
            pos += 3u + static_cast<size_t> (bytes[pos + 2]);
            f.endOfTrackLast = endOfTrack && pos == trackEnd;
            continue;
        }

        if ((bytes[pos] & 0x80) != 0)
            status = bytes[pos++];  // otherwise running status

        if (status == 0 || ! need (2))
            return fail ("bad channel event");

        // The bytes are kept raw, so a note on with velocity 0 stays a 0x90 event and is not
        // turned into a note off.
        f.events.push_back ({ tick, status, bytes[pos], bytes[pos + 1] });
        pos += 2;
    }

    return f;
}

// Rendering and writing get the same ticks per quarter note, because the header's division must
// match the tick times in the sequence. The write is checked with EXPECT, as gtest's ASSERT macros
// cannot be used in a function that returns a value.
juce::MemoryBlock exportBytes (Exporter& exporter, const juce::File& folder, juce::Random& random)
{
    const auto file = folder.getChildFile ("pattern.mid");
    const auto sequence = Exporter::renderSequence (exporter.copyPattern(), random, exporter.getTicksPerQuarterNote());
    const auto result = Exporter::writeMidiFile (sequence, file, exporter.getTicksPerQuarterNote());
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();

    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// A folder that lives as long as its test. temporary only supplies an unused path and must be
// declared before folder, whose initialiser reads it.
struct ScopedFolder
{
    juce::TemporaryFile temporary { "export" };
    juce::File folder = temporary.getFile();

    ScopedFolder() { folder.createDirectory(); }
    ~ScopedFolder() { folder.deleteRecursively(); }
};

// Gives each row a note on and a note off on channel 1 with the same velocity byte. The two stay
// adjacent, which matches the file order only while notes do not overlap; at a shared tick the
// earlier note's off precedes the next note's on.
std::vector<Event> notePairs (std::initializer_list<std::array<int, 4>> list)
{
    // {on tick, off tick, note, velocity byte}
    std::vector<Event> events;

    for (const auto& p : list)
    {
        events.push_back ({ p[0], 0x90, p[2], p[3] });
        events.push_back ({ p[1], 0x80, p[2], p[3] });
    }

    return events;
}

TEST (SequencerMidiExport, TheDefaultPatternGivesAFormatZeroFileWithAnEmptyTrack)
{
    auto rig = makeStageRig();
    ScopedFolder temp;
    juce::Random random (1);

    const auto data = exportBytes (rig->stage.getMidiExporter(), temp.folder, random);

    // A pattern without notes still gives a complete 26-byte file: 14 bytes of header, 8 of track
    // header and a 4-byte track that holds only the end mark at delta 0.
    const std::uint8_t expected[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                      'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xff, 0x2f, 0 };
    EXPECT_EQ (data, juce::MemoryBlock (expected, sizeof (expected)));
}

TEST (SequencerMidiExport, LongStepsUseMultiByteDeltaTimes)
{
    auto rig = makeStageRig();
    rig->processor.set ("SeqRate", 0.0f);   // "1/1": 384 ticks
    rig->tree().setProperty ("EndPoint", 1, nullptr);
    rig->tree().setProperty ("Note_1", 60, nullptr);

    ScopedFolder temp;
    juce::Random random (1);
    const auto data = exportBytes (rig->stage.getMidiExporter(), temp.folder, random);

    // 0.7 x 127 = 88.9 rounds to 89; 384 ticks = 0x83 0x00.
    const std::uint8_t expected[] = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                      'M', 'T', 'r', 'k', 0, 0, 0, 13,
                                      0x00, 0x90, 60, 89,
                                      0x83, 0x00, 0x80, 60, 89,
                                      0x00, 0xff, 0x2f, 0x00 };
    EXPECT_EQ (data, juce::MemoryBlock (expected, sizeof (expected)));
}

TEST (SequencerMidiExport, StepsBecomeNotePairsInLoopOrderWithSwingAccentAndScale)
{
    struct Case
    {
        const char* name;
        float rate, playMode, swing, accentStrength;
        // start is the zero-based index of the first step and end the index after the last, while
        // the property names count from 1. So 0 and 4 play steps 1 to 4, and 14 and 2 wrap round
        // to play steps 15, 16, 1 and 2.
        int start, end, scale;
        std::vector<std::pair<const char*, juce::var>> steps;
        std::vector<Event> expected;
    };

    const auto ascending = [] {
        std::vector<std::pair<const char*, juce::var>> notes;
        static const char* keys[] = { "Note_1", "Note_2", "Note_3", "Note_4", "Note_5", "Note_6", "Note_7", "Note_8",
                                      "Note_9", "Note_10", "Note_11", "Note_12", "Note_13", "Note_14", "Note_15", "Note_16" };
        for (int i = 0; i < 16; ++i)
            notes.emplace_back (keys[i], 40 + i);
        return notes;
    };

    // Works on its own copy of the steps and appends a gate percentage for steps 1 to count. Cases
    // that skip it use the tree's gate, which fills the step.
    const auto withGate = [] (std::vector<std::pair<const char*, juce::var>> steps, int gate, int count) {
        static const char* keys[] = { "GateLength_1", "GateLength_2", "GateLength_3", "GateLength_4",
                                      "GateLength_5", "GateLength_6", "GateLength_7", "GateLength_8",
                                      "GateLength_9", "GateLength_10", "GateLength_11", "GateLength_12",
                                      "GateLength_13", "GateLength_14", "GateLength_15", "GateLength_16" };
        for (int i = 0; i < count; ++i)
            steps.emplace_back (keys[i], gate);
        return steps;
    };

    // A sixteenth is 96 / 4 = 24 ticks, so a 50 % gate lasts 12. Full swing moves the second step
    // from 24 to 36 and its note is cut at 48; half swing moves it to 30, and a 25 % gate ends it
    // at 36. The backwards wrapped loop plays indices 3 to 0, then 15 to 12. Half accent strength
    // lifts velocity 0.5 to 0.75, and 0.75 x 127 = 95.25 rounds to 95. In B major, 60 lies one
    // semitone from both 59 and 61 and goes up. Rests still take up their time.
    const Case cases[] = {
        { "sixteenths forwards, gate 50 %", 12, 0, 0, 0, 0, 4, 0,
          withGate ({ { "Note_1", 60 }, { "Note_2", 62 }, { "Note_3", 64 }, { "Note_4", 65 } }, 50, 4),
          notePairs ({ { 0, 12, 60, 89 }, { 24, 36, 62, 89 }, { 48, 60, 64, 89 }, { 72, 84, 65, 89 } }) },
        { "full swing: odd steps start half a step late and end at the boundary", 12, 0, 1, 0, 0, 4, 0,
          { { "Note_1", 60 }, { "Note_2", 62 }, { "Note_3", 64 }, { "Note_4", 65 } },
          notePairs ({ { 0, 24, 60, 89 }, { 36, 48, 62, 89 }, { 48, 72, 64, 89 }, { 84, 96, 65, 89 } }) },
        { "half swing and a short gate", 12, 0, 0.5f, 0, 0, 2, 0,
          withGate ({ { "Note_1", 60 }, { "Note_2", 62 } }, 25, 2),
          notePairs ({ { 0, 6, 60, 89 }, { 30, 36, 62, 89 } }) },
        { "wrapped loop backwards", 12, 1, 0, 0, 12, 4, 0, withGate (ascending(), 50, 16),
          notePairs ({ { 0, 12, 43, 89 }, { 24, 36, 42, 89 }, { 48, 60, 41, 89 }, { 72, 84, 40, 89 },
                       { 96, 108, 55, 89 }, { 120, 132, 54, 89 }, { 144, 156, 53, 89 }, { 168, 180, 52, 89 } }) },
        { "wrapped loop forwards", 12, 0, 0, 0, 14, 2, 0, withGate (ascending(), 50, 16),
          notePairs ({ { 0, 12, 54, 89 }, { 24, 36, 55, 89 }, { 48, 60, 40, 89 }, { 72, 84, 41, 89 } }) },
        { "forwards/backwards plays one forward pass", 12, 2, 0, 0, 0, 3, 0, withGate (ascending(), 50, 16),
          notePairs ({ { 0, 12, 40, 89 }, { 24, 36, 41, 89 }, { 48, 60, 42, 89 } }) },
        { "accent at full strength", 12, 0, 0, 1, 0, 2, 0,
          { { "Note_1", 60 }, { "Accent_1", 1 }, { "Note_2", 62 } },
          notePairs ({ { 0, 24, 60, 127 }, { 24, 48, 62, 89 } }) },
        { "accent at half strength, velocity 50 %", 12, 0, 0, 0.5f, 0, 1, 0,
          { { "Note_1", 60 }, { "Accent_1", 1 }, { "Velocity_1", 50 } },
          notePairs ({ { 0, 24, 60, 95 } }) },
        { "B major moves notes to the scale, the upper neighbour winning", 12, 0, 0, 0, 0, 3, 12,
          { { "Note_1", 60 }, { "Note_2", 64 }, { "Note_3", 65 } },
          notePairs ({ { 0, 24, 61, 89 }, { 24, 48, 64, 89 }, { 48, 72, 66, 89 } }) },
        { "rests and note 0 are not written", 12, 0, 0, 0, 0, 3, 0,
          { { "Note_1", -1 }, { "Note_2", 0 }, { "Note_3", 60 } },
          notePairs ({ { 48, 72, 60, 89 } }) },
        { "eighth triplets are 32 ticks", 11, 0, 0, 0, 0, 2, 0,
          { { "Note_1", 60 }, { "Note_2", 61 } },
          notePairs ({ { 0, 32, 60, 89 }, { 32, 64, 61, 89 } }) },
        { "velocity 0 keeps its step", 12, 0, 0, 0, 0, 1, 0,
          { { "Note_1", 60 }, { "Velocity_1", 0 } },
          notePairs ({ { 0, 24, 60, 0 } }) },
    };

    ScopedFolder temp;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto rig = makeStageRig();
        rig->processor.set ("SeqRate", c.rate);
        rig->processor.set ("SeqPlayModeSeq", c.playMode);
        rig->processor.set ("SeqSwing", c.swing);
        rig->processor.set ("SeqAccentStrength", c.accentStrength);
        rig->tree().setProperty ("StartPoint", c.start, nullptr);
        rig->tree().setProperty ("EndPoint", c.end, nullptr);
        rig->tree().setProperty ("Scale", c.scale, nullptr);

        for (const auto& [key, value] : c.steps)
            rig->tree().setProperty (key, value, nullptr);

        juce::Random random (1);
        const auto parsed = parse (exportBytes (rig->stage.getMidiExporter(), temp.folder, random));

        ASSERT_TRUE (parsed.error.isEmpty()) << parsed.error;
        EXPECT_EQ (parsed.format, 0);
        EXPECT_EQ (parsed.numTracks, 1);
        EXPECT_EQ (parsed.division, 96);
        EXPECT_TRUE (parsed.endOfTrackLast);
        EXPECT_EQ (parsed.events, c.expected);
    }
}

TEST (SequencerMidiExport, RandomOrderDrawsOnlyStepsOfTheLoopFromTheExportersOwnGenerator)
{
    auto rig = makeStageRig();
    rig->processor.set ("SeqRate", 12.0f);
    rig->processor.set ("SeqPlayModeSeq", 3.0f);
    rig->tree().setProperty ("StartPoint", 4, nullptr);
    rig->tree().setProperty ("EndPoint", 8, nullptr);

    for (int step = 1; step <= 16; ++step)
        rig->tree().setProperty (juce::Identifier ("Note_" + juce::String (step)), 40 + step, nullptr);

    ScopedFolder temp;
    std::set<int> seen;

    // Thirty fixed seeds with four notes each give 120 repeatable draws, enough for all four steps
    // to turn up in seen.
    for (int seed = 0; seed < 30; ++seed)
    {
        juce::Random random (seed);
        const auto parsed = parse (exportBytes (rig->stage.getMidiExporter(), temp.folder, random));
        ASSERT_EQ (parsed.events.size(), 8u);

        for (size_t i = 0; i < parsed.events.size(); i += 2)
        {
            EXPECT_EQ (parsed.events[i].tick, static_cast<int> (i / 2) * 24);
            EXPECT_GE (parsed.events[i].note, 45);   // steps 5..8
            EXPECT_LE (parsed.events[i].note, 48);
            seen.insert (parsed.events[i].note);
        }
    }

    EXPECT_EQ (seen.size(), 4u);
}

TEST (SequencerMidiExport, FileNamesCarryTheRootAndScaleWords)
{
    // Scales 1 to 48 form four groups of twelve: (scale - 1) / 12 selects major, natural, harmonic
    // or melodic minor, and (scale - 1) % 12 is the root counted from C. For 45 this gives 44 / 12
    // = 3 and 44 % 12 = 8, so G# melodic minor. Numbers outside that range give the plain name.
    const std::pair<int, const char*> cases[] = {
        { 0, "Dunmoor Sequence.mid" },
        { 1, "Dunmoor Sequence C Major.mid" },
        { 12, "Dunmoor Sequence B Major.mid" },
        { 13, "Dunmoor Sequence C Natural Minor.mid" },
        { 17, "Dunmoor Sequence E Natural Minor.mid" },
        { 30, "Dunmoor Sequence F Harmonic Minor.mid" },
        { 45, "Dunmoor Sequence G# Melodic Minor.mid" },
        { 48, "Dunmoor Sequence B Melodic Minor.mid" },
        { 49, "Dunmoor Sequence.mid" },
        { -3, "Dunmoor Sequence.mid" },
    };

    for (const auto& [scale, name] : cases)
        EXPECT_EQ (Exporter::fileName (scale), juce::String (name)) << scale;
}

TEST (SequencerMidiExport, AFailedWriteIsReportedAndLeavesTheTargetAsItWas)
{
    ScopedFolder temp;
    juce::MidiMessageSequence sequence;
    sequence.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0.0);
    sequence.addEvent (juce::MidiMessage::noteOff (1, 60, static_cast<juce::uint8> (100)), 24.0);

    {
        const auto missing = temp.folder.getChildFile ("no such folder").getChildFile ("x.mid");
        const auto result = Exporter::writeMidiFile (sequence, missing, 96);
        EXPECT_TRUE (result.failed());
        EXPECT_FALSE (missing.exists());
    }

    const auto target = temp.folder.getChildFile ("Dunmoor Sequence.mid");
    ASSERT_TRUE (target.replaceWithText ("previous export"));

    {
        // The complete file takes 14 + 8 + 12 = 34 bytes, so a limit of 20 stops the write
        // partway. The braces end the limit object's life before the write further down that has
        // to succeed.
        korvane::test::ScopedFileSizeLimit limit (20);
        const auto result = Exporter::writeMidiFile (sequence, target, 96);
        EXPECT_TRUE (result.failed());
    }

    EXPECT_EQ (target.loadFileAsString(), juce::String ("previous export"));
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "a temporary file was left behind";

    // A complete write replaces the old file.
    ASSERT_TRUE (Exporter::writeMidiFile (sequence, target, 96).wasOk());
    juce::MemoryBlock data;
    target.loadFileAsData (data);
    const auto parsed = parse (data);
    EXPECT_TRUE (parsed.error.isEmpty()) << parsed.error;
    EXPECT_EQ (parsed.events, notePairs ({ { 0, 24, 60, 100 } }));
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST (SequencerMidiExport, TheDragMessageWritesIntoTheTemporaryFolderAndDragsOnlyAWrittenFile)
{
    auto rig = makeStageRig();
    auto& exporter = rig->stage.getMidiExporter();
    // Scale 17 is E natural minor, which contains C, so note 60 is exported unchanged while the
    // file name still shows the scale.
    rig->tree().setProperty ("Scale", 17, nullptr);
    rig->tree().setProperty ("Note_1", 60, nullptr);

    juce::Array<juce::File> dragged;
    exporter.startDrag = [&] (const juce::File& f) { dragged.add (f); };

    const auto expectedFile = korvane::ShellFolders::getTemporaryFolder().getChildFile ("Dunmoor Sequence E Natural Minor.mid");
    // A file left by an earlier run would break the check that the unrelated message writes
    // nothing.
    expectedFile.deleteFile();

    exporter.actionListenerCallback ("something else");
    EXPECT_TRUE (dragged.isEmpty());
    EXPECT_FALSE (expectedFile.exists());

    exporter.actionListenerCallback ("midi_drag");
    ASSERT_EQ (dragged.size(), 1);
    EXPECT_EQ (dragged[0], expectedFile);

    juce::MemoryBlock data;
    ASSERT_TRUE (expectedFile.loadFileAsData (data));
    const auto parsed = parse (data);
    EXPECT_TRUE (parsed.error.isEmpty()) << parsed.error;
    EXPECT_EQ (parsed.events, notePairs ({ { 0, 96, 60, 89 } }));   // "1/4" with the tree's gate of 100 %

    {
        // Ten bytes cannot even hold the 14-byte header. dragged must keep the single entry it got
        // from the message above.
        korvane::test::ScopedFileSizeLimit limit (10);
        const auto result = exporter.createMIDISequence();
        EXPECT_TRUE (result.failed());
    }

    EXPECT_EQ (dragged.size(), 1) << "a failed export must not be dragged";
    // The temporary folder is not tied to this test as a ScopedFolder would be, so the file is
    // removed by hand.
    expectedFile.deleteFile();
}

} // namespace
