/*
 * Exports the step sequence as a MIDI file and reads that file back to compare ticks, notes,
 * channels and names. The export rig joins a sequencer to a maker that writes into a temporary
 * folder and records drags instead of starting them. A test sets the step parameters first, then
 * exports, then inspects the parsed events and the list of dragged files. Failed writes and
 * unrelated messages must add nothing to that list.
 */
#include "SequencerRig.h"

#include "support/ScopedFileSizeLimit.h"
#include "tarnex/midi/MIDIMaker.h"
#include "tarnex/sequencer/SequencerModes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tarnex;

namespace
{
using tarnex::test::SequencerRig;
namespace ID = Tarnex::ParameterIDs;
using namespace Tarnex::Sequencing;

/** One channel event of the written file at its tick. */
struct FileEvent
{
    int tick;
    bool on;
    int channel;
    int note;
    int velocity;
};

// The maker is built from references into rig, so rig must stay declared before it. The folder
// comes later and is therefore handed over in the constructor body, once the members exist.
struct ExportRig
{
    ExportRig()
    {
        folder.createDirectory();
        maker.folder = folder;
        // The callback stands in for the real drag. It captures this, so an ExportRig must not be
        // copied or moved to another address.
        maker.startDrag = [this] (const juce::File& file) { dragged.add (file); };
    }

    ~ExportRig() { folder.deleteRecursively(); }

    /** Exports and reads the written file back; fails the test when nothing was written. */
    std::vector<FileEvent> exportEvents()
    {
        EXPECT_TRUE (maker.createMIDISequence());
        const auto file = folder.getChildFile (maker.getFileName());
        juce::FileInputStream in (file);
        juce::MidiFile midi;
        EXPECT_TRUE (in.openedOk() && midi.readFrom (in));

        std::vector<FileEvent> events;

        // A file with any other number of tracks gives an empty list, so the comparisons in the
        // calling test fail instead of getTrack being used on a missing track.
        if (midi.getNumTracks() != 1)
            return events;

        // A positive time format is the number of ticks per quarter note.
        header = midi.getTimeFormat();
        const auto& track = *midi.getTrack (0);

        for (const auto* holder : track)
        {
            const auto& m = holder->message;

            // Meta events are skipped. isNoteOn is false for a note-on with velocity 0, so such an
            // event counts as a note-off.
            if (m.isNoteOnOrOff())
                events.push_back ({ static_cast<int> (m.getTimeStamp()), m.isNoteOn(), m.getChannel(), m.getNoteNumber(), m.getVelocity() });
        }

        return events;
    }

    SequencerRig rig;
    KV_MIDIMaker maker { rig.layout.processor.state, rig.sequencer };
    // A random suffix keeps test processes that run side by side from sharing, and deleting, one
    // another's folder.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tarnex-midi-export-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    juce::Array<juce::File> dragged;
    short header = 0;
};

// Picks the ticks of the note-ons or the note-offs, in file order.
std::vector<int> onTicks (const std::vector<FileEvent>& events, bool on)
{
    std::vector<int> ticks;

    for (const auto& e : events)
        if (e.on == on)
            ticks.push_back (e.tick);

    return ticks;
}

TEST (TarnexMIDIMaker, SixteenthsAreTwentyFourTicksWithHalfStepNotes)
{
    ExportRig x;
    const int notes[] = { 60, 62, 64, 65 };

    for (int i = 0; i < 4; ++i)
    {
        x.rig.set (ID::stepNoteIds[i], static_cast<float> (notes[i]));
        x.rig.set (ID::stepVelocityIds[i], 100.0f);
    }

    x.rig.set (ID::SequencerLength, 4.0f);
    // Rate 9 is 1/16, a quarter of a beat: 0.25 * 96 = 24 ticks per step. A note lasts half of
    // that, so the first one goes from 0 to 12.
    x.rig.set (ID::SequencerRate, 9.0f);

    const auto events = x.exportEvents();
    EXPECT_EQ (x.header, 96);
    EXPECT_EQ (onTicks (events, true), (std::vector<int> { 0, 24, 48, 72 }));
    EXPECT_EQ (onTicks (events, false), (std::vector<int> { 12, 36, 60, 84 }));
    EXPECT_FLOAT_EQ (x.maker.getTicksPerStep(), 24.0f);

    // Counts note-ons only, so the expected note advances once per step and not at the note-offs
    // between them.
    int i = 0;

    for (const auto& e : events)
    {
        EXPECT_EQ (e.channel, 1);

        if (e.on)
        {
            EXPECT_EQ (e.note, notes[i++]);
            EXPECT_EQ (e.velocity, 100);
        }
    }

    // A successful export starts exactly one drag, with the file that was just written.
    ASSERT_EQ (x.dragged.size(), 1);
    EXPECT_EQ (x.dragged[0], x.folder.getChildFile (x.maker.getFileName()));
}

TEST (TarnexMIDIMaker, FractionalStepsRoundToWholeTicks)
{
    ExportRig x;
    x.rig.setSteps (50, 90);
    x.rig.set (ID::SequencerLength, 6.0f);
    x.rig.set (ID::SequencerRate, 12.0f);    // 0.083333 beats: 7.999968 ticks

    const auto events = x.exportEvents();
    const float perStep = 0.083333f * 96.0f;
    EXPECT_FLOAT_EQ (x.maker.getTicksPerStep(), perStep);

    // The position is summed as an unrounded float and rounded only when it becomes a tick. The
    // steps land on 0, 8, 16, 24, 32 and 40, whereas cutting off the fraction would put the second
    // one on 7.
    std::vector<int> expected;
    float e = 0.0f;

    for (int i = 0; i < 6; ++i, e += perStep)
        expected.push_back (static_cast<int> (std::round (e)));

    EXPECT_EQ (onTicks (events, true), expected);
}

TEST (TarnexMIDIMaker, NoteOrdersAndTheRecordedChannel)
{
    struct Case
    {
        int order;
        int length;
        std::vector<int> notes;
    };

    // In the export, ping-pong runs up and then down the full length, so both end notes appear
    // twice and three steps become six notes.
    const Case cases[] = {
        { forwards, 3, { 50, 51, 52 } },
        { backwards, 3, { 52, 51, 50 } },
        { pingPong, 3, { 50, 51, 52, 52, 51, 50 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.order);
        ExportRig x;
        x.rig.setSteps (50, 90);
        x.rig.set (ID::SequencerLength, static_cast<float> (c.length));
        x.rig.set (ID::SequencerNoteOrder, static_cast<float> (c.order));

        // Step 1 recorded from channel 10 puts the whole file there.
        x.rig.set (ID::Record, 1.0f);
        // One sample is processed so that the sequencer takes up Record before the key arrives.
        // The key repeats the note 50 and velocity 90 that step 1 already has, so only the channel
        // differs.
        x.rig.run (1);
        x.rig.keyDown (50, 90, 10);
        x.rig.keyUp (50);
        x.rig.set (ID::Record, 0.0f);

        std::vector<int> notes;

        for (const auto& e : x.exportEvents())
        {
            EXPECT_EQ (e.channel, 10);

            if (e.on)
                notes.push_back (e.note);
        }

        EXPECT_EQ (notes, c.notes);
    }
}

// The draw is random, so the test fixes only the number of notes and their range. Steps 1 to 5
// hold notes 50 to 54, and repeats are allowed.
TEST (TarnexMIDIMaker, RandomOrderDrawsLengthStepsFromTheLength)
{
    ExportRig x;
    x.rig.setSteps (50, 90);
    x.rig.set (ID::SequencerLength, 5.0f);
    x.rig.set (ID::SequencerNoteOrder, static_cast<float> (randomOrder));

    const auto events = x.exportEvents();
    const auto ons = onTicks (events, true);
    EXPECT_EQ (ons.size(), 5u);

    for (const auto& e : events)
        EXPECT_TRUE (e.note >= 50 && e.note <= 54) << e.note;
}

TEST (TarnexMIDIMaker, FileNameCarriesKeyAndScaleAndARestStaysARest)
{
    ExportRig x;
    x.rig.setSteps (50, 90);
    x.rig.set (ID::SequencerLength, 3.0f);
    // Set after setSteps, which would otherwise overwrite it. 128 is one above the highest MIDI
    // note and marks the step as a rest.
    x.rig.set (ID::stepNoteIds[1], 128.0f);
    x.rig.set (ID::BaseNote, 3.0f);
    x.rig.set (ID::Scale, 2.0f);

    const auto events = x.exportEvents();
    EXPECT_EQ (x.maker.getFileName(), "Tarnex Sequence D# Harmonic Minor.mid");
    // A 2/4 step is two beats, 192 ticks. The rest takes the place at 192, so the third step
    // starts at 384.
    EXPECT_EQ (onTicks (events, true), (std::vector<int> { 0, 384 })) << "the silent step keeps its time (2/4 steps)";

    // Cut to seven bits, 128 becomes 0, so a rest that was written out would appear as note 0.
    for (const auto& e : events)
        EXPECT_NE (e.note, 0);
}

TEST (TarnexMIDIMaker, AFailedWriteStartsNoDragAndKeepsTheEarlierFile)
{
    ExportRig x;
    x.rig.setSteps (50, 90);
    ASSERT_TRUE (x.maker.createMIDISequence());
    const auto written = x.folder.getChildFile (x.maker.getFileName());
    juce::MemoryBlock before;
    ASSERT_TRUE (written.loadFileAsData (before));

    // A changed note makes the second export differ from the first, so a file that had been
    // overwritten would not compare equal.
    x.rig.set (ID::stepNoteIds[0], 70.0f);

    {
        // Ten bytes are not enough even for the 14-byte header of a MIDI file, so the write is
        // bound to fail.
        korvane::test::ScopedFileSizeLimit fullDisk (10);
        EXPECT_FALSE (x.maker.createMIDISequence());
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (written.loadFileAsData (after));
    EXPECT_EQ (before, after);
    // The one drag is from the first export.
    EXPECT_EQ (x.dragged.size(), 1);
    EXPECT_EQ (x.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "a temporary file was left behind";
}

TEST (TarnexMIDIMaker, OnlyTheDragMessageExports)
{
    ExportRig x;
    x.rig.setSteps (50, 90);

    // The message must match exactly: an empty text, an underscore for the space, or a trailing
    // space must not trigger an export.
    for (const auto* message : { "", "midi_drag", "midi drag " })
        x.maker.actionListenerCallback (message);

    EXPECT_TRUE (x.dragged.isEmpty());
    x.maker.actionListenerCallback ("midi drag");
    EXPECT_EQ (x.dragged.size(), 1);
}

} // namespace
