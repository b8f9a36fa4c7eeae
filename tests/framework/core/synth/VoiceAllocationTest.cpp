/*
 * Plays short MIDI sequences and checks which voice a new note lands on. The stealing table fills
 * the active voices, adds one note and compares what the taken voice played before. The other
 * tests cover free voices, a repeated note, a note without a sound, numbers outside the MIDI range
 * and unison. The checks rest on the order of the voices and on the start and stop counts that the
 * test voices record.
 */
#include "TestSynth.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace korvane::test
{
namespace
{

juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
// Controller 64 is the sustain pedal and 66 the sostenuto pedal; in the cases below 127 presses
// one and 0 lifts it.
juce::MidiMessage cc (int controller, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, controller, value); }

struct StealCase
{
    const char* name;
    // How many of the six voices may be used. The note-ons in `before` must fill them all, or the
    // new note would find a free voice and steal nothing.
    int activeVoices;
    std::vector<juce::MidiMessage> before;
    int newNote;
    int newChannel;
    // The note the taken voice was playing just before, which identifies it without naming an
    // index.
    int stolenNote;
};

TEST (SynthesiserBaseStealing, TakesTheVoiceTheRuleChoosesAmongTheActiveOnes)
{
    // Two rows traced. In the first, 62 and 64 are released and 62 started earlier, so 67 takes
    // its voice. In the third, 60 is the lowest and 67 the highest held key, so both are kept
    // although they are the oldest, and 62 goes because it started before 64.
    const StealCase cases[] = {
        { "oldest released voice goes first", 4,
          { on (60), on (62), on (64), on (65), off (62), off (64) }, 67, 1, 62 },
        { "all held: oldest that is neither lowest nor highest", 4,
          { on (64), on (60), on (67), on (62) }, 70, 1, 64 },
        { "all held: lowest and highest kept even when oldest", 4,
          { on (60), on (67), on (62), on (64) }, 70, 1, 62 },
        { "two held keys: the higher goes before the lowest", 2,
          { on (60), on (64) }, 67, 1, 64 },
        { "a voice with the requested note on another channel goes first", 2,
          { on (60), on (64) }, 60, 2, 60 },
        { "one active voice: every note takes it", 1,
          { on (60) }, 64, 1, 60 },
        { "no pedal: the oldest released voice", 3,
          { on (60), off (60), on (62), off (62), on (64) }, 72, 1, 60 },
        { "sustain on its channel guards a released key", 3,
          { cc (64, 127, 2), on (60, 2), off (60, 2), on (62), off (62), on (64) }, 72, 1, 62 },
        { "sostenuto guards the note it caught", 3,
          { on (60), cc (66, 127), off (60), on (62), off (62), on (64) }, 72, 1, 62 },
        { "lifting the sustain pedal releases its voices again", 3,
          { cc (64, 127), on (60), off (60), on (62), off (62), cc (64, 0), on (64) }, 72, 1, 60 },
        { "released voice goes before a sustained key-up one", 4,
          { cc (64, 127, 2), on (60), on (62, 2), off (62, 2), on (64), off (64), on (65) }, 67, 1, 64 },
        { "sustained key-up voice goes before held keys", 4,
          { cc (64, 127), on (60), on (62), on (64), on (65), off (64) }, 67, 1, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SynthFixture f (6, c.activeVoices);

        // One block per message, so that each is fully handled before the next arrives.
        for (const auto& message : c.before)
            f.send ({ message });

        // Taken before the new note, because the steal overwrites the old note number in the
        // voice.
        std::map<int, int> noteBefore;
        for (size_t i = 0; i < f.voices.size(); ++i)
            noteBefore[(int) i] = f.voices[i]->getCurrentlyPlayingNote();

        f.on (c.newNote, 100, c.newChannel);

        int taken = -1;
        // The channel has to match as well: in the case that plays 60 on channel 2, the note
        // number alone could also fit a voice still playing 60 on channel 1.
        for (size_t i = 0; i < f.voices.size(); ++i)
            if (f.voices[i]->getCurrentlyPlayingNote() == c.newNote && f.voices[i]->isPlayingChannel (c.newChannel))
                taken = (int) i;

        ASSERT_GE (taken, 0);
        EXPECT_EQ (noteBefore[taken], c.stolenNote);
        EXPECT_TRUE (f.voices[(size_t) taken]->startedReused);
        EXPECT_EQ (f.synth.lastAllocatedVoice.load(), f.voices[(size_t) taken]);

        // The voices past the limit are free throughout. A start on one of them would mean the
        // synthesiser had looked beyond activeVoices instead of stealing.
        for (size_t i = (size_t) c.activeVoices; i < f.voices.size(); ++i)
            EXPECT_EQ (f.voices[i]->starts, 0) << "voice " << i << " lies beyond the active limit";
    }
}

TEST (SynthesiserBaseAllocation, FreeVoicesAreTakenInOrderWithoutTheReusedMark)
{
    SynthFixture f (4, 3);

    f.on (60);
    f.on (62);
    f.off (60);
    // The note-off leaves voice 0 in its tail and therefore still busy. Ending the tail frees it,
    // and 64 must then take it rather than voice 2, which has never played.
    f.voices[0]->finishTail();
    f.on (64);

    EXPECT_EQ (f.voicePlaying (64), 0);
    EXPECT_EQ (f.voicePlaying (62), 1);
    EXPECT_FALSE (f.voices[0]->startedReused);
    EXPECT_FALSE (f.voices[1]->startedReused);
    EXPECT_TRUE (f.voices[0]->startedFresh);
}

// Whether the key is held or the voice is in its tail, it still carries note 60, so the second
// note-on must land there and not on a free voice.
TEST (SynthesiserBaseAllocation, SameNoteAgainRestartsTheVoicePlayingIt)
{
    for (const bool releasedFirst : { false, true })
    {
        SCOPED_TRACE (releasedFirst ? "voice tailing off" : "key still held");
        SynthFixture f (4, 4);

        f.on (60);
        if (releasedFirst)
            f.off (60);
        f.on (60, 90);

        EXPECT_EQ (f.voices[0]->starts, 2);
        // The sounding voice is cut without a tail before it starts again. That one hard stop and
        // the second start belong to the same note-on.
        EXPECT_EQ (f.voices[0]->hardStops, 1);
        EXPECT_TRUE (f.voices[0]->startedReused);
        EXPECT_FLOAT_EQ (f.voices[0]->lastVelocity, 90.0f / 127.0f);
        EXPECT_TRUE (f.voices[0]->isKeyDown());

        for (size_t i = 1; i < f.voices.size(); ++i)
            EXPECT_FALSE (f.voices[i]->isVoiceActive());
    }
}

TEST (SynthesiserBaseAllocation, NoteWithoutSoundStartsNothingButIsStacked)
{
    // The sound refuses notes from 100 up: 60 plays and 110 finds no sound.
    SynthFixture f (4, 4, 100);
    f.synth.setKeyboardMode (SynthesiserBase::monoRetrigger);

    f.on (60);
    f.on (110);

    // The refused note must leave the sounding voice and lastAllocatedVoice alone, though it still
    // goes on the stack.
    EXPECT_EQ (f.voices[0]->starts, 1);
    EXPECT_EQ (f.voices[0]->getCurrentlyPlayingNote(), 60);
    EXPECT_EQ (f.synth.lastAllocatedVoice.load(), f.voices[0]);
    EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60, 110 }));
}

TEST (SynthesiserBaseAllocation, NotesAndChannelsOutOfRangeAreDroppedNotWrapped)
{
    struct Case { int channel; int note; };
    // 128 + 60 is the telling row: cut to seven bits it would become a valid 60 and play.
    const Case cases[] = { { 1, 128 }, { 1, 128 + 60 }, { 1, -1 }, { 0, 60 }, { 17, 60 } };

    for (const bool unison : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (unison ? "unison" : "poly") + " channel " + juce::String (c.channel)
                          + " note " + juce::String (c.note));
            SynthFixture f (4, 4, std::numeric_limits<int>::max()); // a sound for any number
            f.synth.unisonEnabled = unison;

            // Called directly, since a MIDI message cannot carry these numbers. The sound accepts
            // them, so it is the synthesiser that has to turn them away.
            f.synth.startNote (c.channel, c.note, 0.5f, true);

            for (auto* voice : f.voices)
                EXPECT_FALSE (voice->isVoiceActive());
            EXPECT_EQ (f.synth.lastAllocatedVoice.load(), nullptr);
        }
    }
}

TEST (SynthesiserBaseUnison, StartsEveryActiveVoiceAndFollowsTheHeldNotes)
{
    SynthFixture f (8, 6);
    f.synth.unisonEnabled = true;
    f.synth.setKeyboardMode (SynthesiserBase::monoRetrigger);

    f.on (60, 100);

    for (size_t i = 0; i < f.voices.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (f.voices[i]->getCurrentlyPlayingNote(), i < 6 ? 60 : -1);
    }
    // In unison the first voice is the one remembered as last allocated, not the sixth.
    EXPECT_EQ (f.synth.lastAllocatedVoice.load(), f.voices[0]);

    // Each of the six voices starts three times: for 60, for 64 and for the return to 60. Velocity
    // 50 for the second note shows that the return uses the 100 stacked with the first.
    f.on (64, 50);
    f.off (64);

    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (f.voices[i]->getCurrentlyPlayingNote(), 60);
        EXPECT_EQ (f.voices[i]->starts, 3);
        EXPECT_TRUE (f.voices[i]->startedFresh);
        EXPECT_FLOAT_EQ (f.voices[i]->lastVelocity, 100.0f / 127.0f);
    }
    EXPECT_EQ (f.voices[6]->starts + f.voices[7]->starts, 0);
    EXPECT_EQ (f.stackNotes(), (std::vector<int> { 60 }));

    // Out of unison, the note again restarts the last of the voices playing it.
    f.synth.unisonEnabled = false;
    f.synth.setKeyboardMode (SynthesiserBase::polyphonic);
    f.on (60, 30);
    // Voices 0 to 5 all still play 60, and just the one with the highest index gets a fourth
    // start.
    EXPECT_EQ (f.voices[5]->starts, 4);
    EXPECT_EQ (f.voices[0]->starts, 3);
}

} // namespace
} // namespace korvane::test
