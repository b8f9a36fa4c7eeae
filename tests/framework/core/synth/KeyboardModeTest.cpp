/*
 * Drives a synthesiser through MIDI note-ons and note-offs and checks which note sounds after
 * each, how the voice was started and what is left on the note stack. The mono cases hold two or
 * three keys and release them in different orders, expecting voice 0 to carry the whole line. The
 * stack cases also fill or replay the stack, since the note a mono mode returns to comes from it.
 * Setting an unknown mode and connecting the voices are covered as well.
 */
#include "TestSynth.h"

#include <gtest/gtest.h>

namespace korvane::test
{
namespace
{

TEST (SynthesiserBaseKeyboardModes, MonophonicModesReturnToThePreviousHeldNote)
{
    struct Case
    {
        const char* name;
        int mode;
        // Expected startedFresh for the second key and for the return to the first. Legato expects
        // false for both, retrigger true for both.
        bool secondNoteFresh;
        bool returnFresh;
    };
    const Case cases[] = {
        { "legato", SynthesiserBase::monoLegato, false, false },
        { "retrigger", SynthesiserBase::monoRetrigger, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SynthFixture f (4, 4);
        f.synth.setKeyboardMode (c.mode);
        auto& voice = *f.voices[0];

        // A note into an idle synthesiser starts fresh in both modes, and without the reused mark,
        // because no voice was sounding.
        f.on (60, 100);
        EXPECT_EQ (voice.getCurrentlyPlayingNote(), 60);
        EXPECT_TRUE (voice.startedFresh);
        EXPECT_FALSE (voice.startedReused);

        // Velocity 40 differs from the first note's 100, so the velocity check after the return
        // can tell which of the two notes was replayed.
        f.on (64, 40);
        EXPECT_EQ (voice.getCurrentlyPlayingNote(), 64);
        EXPECT_EQ (voice.startedFresh, c.secondNoteFresh);
        EXPECT_TRUE (voice.startedReused);

        f.off (64);
        EXPECT_EQ (voice.getCurrentlyPlayingNote(), 60);
        // Three starts: key 60, key 64, then 60 again once 64 is let go. The return is a real
        // start with the velocity stacked for 60, not a mere pitch change.
        EXPECT_EQ (voice.starts, 3);
        EXPECT_EQ (voice.startedFresh, c.returnFresh);
        EXPECT_TRUE (voice.startedReused);
        EXPECT_FLOAT_EQ (voice.lastVelocity, 100.0f / 127.0f);
        EXPECT_TRUE (voice.isKeyDown());
        EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60 }));

        f.off (60);
        // With the stack empty there is nothing to return to, so the last release adds no start
        // and the voice goes into its tail.
        EXPECT_EQ (voice.starts, 3);
        EXPECT_TRUE (voice.tailing);
        EXPECT_FALSE (voice.isKeyDown());
        EXPECT_TRUE (f.stackNotes().empty());

        // Both mono modes must stay on voice 0, even though four voices are active.
        for (size_t i = 1; i < f.voices.size(); ++i)
            EXPECT_EQ (f.voices[i]->starts, 0);
    }
}

TEST (SynthesiserBaseKeyboardModes, ReleasingAnOlderKeyOnlyLeavesTheStack)
{
    for (const int mode : { (int) SynthesiserBase::monoLegato, (int) SynthesiserBase::monoRetrigger })
    {
        SCOPED_TRACE (mode);
        SynthFixture f (4, 4);
        f.synth.setKeyboardMode (mode);
        auto& voice = *f.voices[0];

        f.on (60);
        f.on (64);
        f.on (67);
        // Counts taken before the release, so that the checks below see just what letting go of 64
        // does. 67 is sounding at that moment, so neither count may move.
        const auto startsBefore = voice.starts;
        const auto releasesBefore = voice.releases;

        f.off (64);
        EXPECT_EQ (voice.starts, startsBefore);
        EXPECT_EQ (voice.releases, releasesBefore);
        EXPECT_EQ (voice.getCurrentlyPlayingNote(), 67);
        EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60, 67 }));

        // The newest key's release now skips the forgotten one.
        f.off (67);
        EXPECT_EQ (voice.getCurrentlyPlayingNote(), 60);
    }
}

// No mode is set here, so this covers the one the synthesiser starts in. Each key gets its own
// voice, and releasing 64 must not restart the 60 still held.
TEST (SynthesiserBaseKeyboardModes, PolyphonicNoteOffReleasesWithoutReturning)
{
    SynthFixture f (4, 4);

    f.on (60);
    f.on (64);
    f.off (64);

    EXPECT_EQ (f.voicePlaying (60), 0);
    EXPECT_TRUE (f.voices[1]->tailing);
    // One start per key. A third would mean the release had gone back to 60, as the mono modes do.
    EXPECT_EQ (f.voices[0]->starts + f.voices[1]->starts, 2);
    EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60 }));
}

TEST (SynthesiserBaseKeyboardModes, UnknownModeStacksNotesButPlaysNothing)
{
    SynthFixture f (4, 4);
    // Legato turns reuseLastVoice on first. Finding it still on after mode 7 shows that an unknown
    // mode is stored but leaves the flag as it was; polyphonic then turns it off.
    f.synth.setKeyboardMode (SynthesiserBase::monoLegato);
    f.synth.setKeyboardMode (7);

    EXPECT_EQ (f.synth.keyboardMode, 7);
    EXPECT_TRUE (f.synth.reuseLastVoice);

    f.on (60);
    f.on (64);
    f.off (60);

    for (auto* voice : f.voices)
        EXPECT_EQ (voice->starts, 0);
    // Note-ons still reach the stack in this mode, but the note-off for 60 takes nothing away.
    EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60, 64 }));

    f.synth.setKeyboardMode (SynthesiserBase::polyphonic);
    EXPECT_FALSE (f.synth.reuseLastVoice);
}

// The expected lists match a forward walk that steps past the entry sliding into a removed slot.
// For { 60, 60, 60 } the first goes, the second is skipped and the third goes, which leaves { 60
// }. In { 60, 64, 60 } the skipped entry is 64, so both copies go.
TEST (SynthesiserBaseNoteStack, RemovalSkipsTheEntryAfterARemovedOne)
{
    struct Case
    {
        std::vector<int> stack;
        int removed;
        std::vector<int> left;
    };
    const Case cases[] = {
        { { 60, 60 }, 60, { 60 } },
        { { 60, 60, 64 }, 60, { 60, 64 } },
        { { 60, 64, 60 }, 60, { 64 } },
        { { 60, 60, 60 }, 60, { 60 } },
        { { 64, 67 }, 60, { 64, 67 } },
    };

    for (const auto& c : cases)
    {
        // The stack is filled by hand, because the case is about removal alone and needs
        // duplicates in exact places.
        SynthFixture f (1, 1);
        for (const auto note : c.stack)
            f.synth.noteStack.add (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));

        f.synth.removeFromNoteStack (c.removed);

        EXPECT_EQ (f.stackNotes(), c.left) << "stack of " << c.stack.size();
    }
}

TEST (SynthesiserBaseNoteStack, ReplayingTheNewestNoteLeavesTheStackAsItWas)
{
    // A second copy of the newest note, released again, restarts it from the first copy.
    SynthFixture f (4, 4);
    f.synth.setKeyboardMode (SynthesiserBase::monoRetrigger);
    f.on (60);
    f.on (64, 70);

    // The stack is now 60, 64, 64. Releasing 64 removes the first copy and skips the second, so {
    // 60, 64 } remains and the newest entry is again 64 at velocity 70, which voice 0 restarts.
    f.on (64, 70);
    f.off (64);

    EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60, 64 }));
    EXPECT_EQ (f.voicePlaying (64), 0);
    EXPECT_TRUE (f.voices[0]->startedFresh);
    EXPECT_FLOAT_EQ (f.voices[0]->lastVelocity, 70.0f / 127.0f);
}

TEST (SynthesiserBaseVoices, ConnectingHandsEveryVoiceTheStack)
{
    SynthFixture f (3, 3);

    // Compares addresses: the voices must share the synthesiser's own stack, not hold copies of
    // it.
    for (auto* voice : f.voices)
        EXPECT_EQ (voice->noteStack, &f.synth.noteStack);

    f.synth.setAllVoicesRetrigger();
    for (auto* voice : f.voices)
        EXPECT_TRUE (voice->retrigger);
}

} // namespace
} // namespace korvane::test
