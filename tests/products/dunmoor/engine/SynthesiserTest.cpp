/*
 * Exercises the whole synthesiser through a test rig: parameters are set and delivered, keys or
 * MIDI messages are sent, blocks are rendered, and then voices, envelopes, the note stack and the
 * recorded modulator calls are read back. Delivery comes before the keys that depend on a setting,
 * and rendering is what moves envelopes from one state to the next, so many checks stand directly
 * after an event and before the next render. Later tests compare rendered audio, some of it bit
 * for bit, count allocations, and follow voices that sleep while idle and wake for a note.
 */
#include "SynthesiserTestRig.h"

#include "dunmoor/engine/OutputAmp.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace dunmoor_synth_test;
using Env = Dunmoor::DSP::Envelope1;

namespace
{

class SynthesiserTest : public ::testing::Test
{
protected:
    std::unique_ptr<SynthRig> holder = std::make_unique<SynthRig>();   // large: kept off the stack
    // Refers to the rig owned by holder, which is why holder is declared first.
    SynthRig& r = *holder;
};

//==============================================================================
TEST_F (SynthesiserTest, PolyStealsByTheBaseRuleAndChangingPolyphonyReleasesTheUpperVoices)
{
    r.setAndDeliver (Ids::Polyphony, 4.0f);
    ASSERT_EQ (r.synth.getNumActiveVoices(), 4);

    for (const int note : { 60, 62, 64, 65 })
        r.key (note, true);

    const int notesBefore[] = { 60, 62, 64, 65 };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (r.voice (i).getCurrentlyPlayingNote(), notesBefore[i]);

    // A fifth key takes the oldest voice that holds neither the lowest nor the highest note.
    r.key (67, true);
    // Voice 1 holds 62. Voice 0 is older but holds the lowest note, 60, so it is passed over.
    EXPECT_EQ (r.voice (1).getCurrentlyPlayingNote(), 67);
    EXPECT_EQ (r.voice (0).getCurrentlyPlayingNote(), 60);
    EXPECT_EQ (r.countPlaying(), 4);

    for (int i = 4; i < 16; ++i)
        EXPECT_FALSE (r.voice (i).isVoiceActive()) << i;

    // Polyphony changes release every voice from the lower of the two counts upwards.
    struct Case { float from, to; };
    // The lower count is 4 in both cases, so raising the polyphony from 4 to 8 releases voices 4
    // to 15 just as lowering it from 16 to 4 does.
    const Case cases[] = { { 16.0f, 4.0f }, { 4.0f, 8.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to);
        r.setAndDeliver (Ids::Polyphony, c.from);
        r.synth.stopAllVoices (false);
        r.render (64);

        for (int i = 0; i < 16; ++i)
        {
            // The voices are started directly, past the allocation, so that all 16 sound even
            // while the polyphony is 4. The key flag is set by hand so that a release shows as the
            // flag going false.
            r.voice (i).setKeyDown (true);
            r.voice (i).setRetrigger (true);
            r.synth.startVoice (&r.voice (i), r.synth.getSound (0).get(), 1, 40 + i, 1.0f);
        }

        r.render (256);
        r.setAndDeliver (Ids::Polyphony, c.to);

        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ (r.voice (i).isKeyDown(), i < 4) << i;
            EXPECT_EQ (r.envelopeState (i) == Env::releaseState, i >= 4) << i;
        }
    }
}

TEST_F (SynthesiserTest, MonophonicModesMoveOneVoiceLegatoOrRetriggering)
{
    struct Case { float mode; bool unison; bool retriggers; };
    const Case cases[] = {
        { 1.0f, false, false },   // Single (Legato)
        { 2.0f, false, true },    // Multi (Mono)
        { 3.0f, false, false },   // Autoglide allocates like legato
        { 2.0f, true, true },     // Multi with unison: every active voice follows
        { 1.0f, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " unison " << c.unison);
        // Detune goes to 0 before the mode does, and further down the mode is set before the
        // detune. Unison switched on in Poly would force the mode to Multi, and the case with mode
        // 1 and unison would then run in the wrong mode.
        r.setAndDeliver (Ids::UnisonDetune, 0.0f);
        r.setAndDeliver (Ids::KeyboardMode, 0.0f);
        r.synth.stopAllVoices (false);
        r.render (4800);
        r.setAndDeliver (Ids::Polyphony, 4.0f);
        r.setAndDeliver (Ids::KeyboardMode, c.mode);
        r.setAndDeliver (Ids::UnisonDetune, c.unison ? 0.4f : 0.0f);
        // Mode 3 is reported as 1, since autoglide shares the legato allocation.
        ASSERT_EQ (r.synth.getKeyboardMode(), c.mode == 3.0f ? 1 : static_cast<int> (c.mode));
        ASSERT_EQ (r.synth.isUnisonEnabled(), c.unison);

        const int sounding = c.unison ? 4 : 1;
        r.key (60, true);
        r.render (4800);   // into sustain

        for (int i = 0; i < 16; ++i)
            ASSERT_EQ (r.voice (i).getCurrentlyPlayingNote(), i < sounding ? 60 : -1) << i;

        // After 4800 samples the envelopes are in sustain. A legato move leaves them there and a
        // retrigger puts them back into attack, so the state tells the two apart, provided it is
        // read before more audio is rendered.
        const auto checkOnlyPlaying = [&] (int note)
        {
            for (int i = 0; i < sounding; ++i)
            {
                EXPECT_EQ (r.voice (i).getCurrentlyPlayingNote(), note) << i;
                EXPECT_EQ (r.envelopeState (i), c.retriggers ? Env::attackState : Env::sustainState) << i;
            }

            EXPECT_EQ (r.countPlaying(), sounding);
        };

        r.key (64, true);
        checkOnlyPlaying (64);
        r.render (4800);

        r.key (64, false);   // back to C
        checkOnlyPlaying (60);
        EXPECT_EQ (r.synth.getNoteStack().size(), 1);
        r.key (60, false);
    }
}

// Poly and unison exclude each other, and the parameter set last wins: raising the detune in Poly
// changes the mode, while choosing Poly with unison on changes the detune. Both corrections are
// written back to the parameters, so the test reads those as well as the synthesiser's own state.
TEST_F (SynthesiserTest, PolyAndUnisonForceEachOtherThroughTheirParameters)
{
    // Unison in Poly switches to Multi (Mono).
    r.setAndDeliver (Ids::UnisonDetune, 0.5f);
    EXPECT_EQ (r.plain (Ids::KeyboardMode), 2.0f);
    EXPECT_EQ (r.synth.getKeyboardMode(), 2);
    EXPECT_TRUE (r.synth.isUnisonEnabled());

    // Switching to Multi with keys held releases every voice and empties the stack.
    r.setAndDeliver (Ids::UnisonDetune, 0.0f);
    r.setAndDeliver (Ids::KeyboardMode, 0.0f);
    r.key (60, true);
    r.key (64, true);
    ASSERT_EQ (r.countPlaying(), 2);
    r.setAndDeliver (Ids::KeyboardMode, 2.0f);
    EXPECT_TRUE (r.synth.getNoteStack().isEmpty());
    EXPECT_EQ (r.envelopeState (0), Env::releaseState);
    EXPECT_EQ (r.envelopeState (1), Env::releaseState);

    // Back to Poly with unison on: the detune goes to 0.
    r.setAndDeliver (Ids::UnisonDetune, 0.7f);
    r.setAndDeliver (Ids::KeyboardMode, 0.0f);
    EXPECT_EQ (r.plain (Ids::UnisonDetune), 0.0f);
    EXPECT_FALSE (r.synth.isUnisonEnabled());
    EXPECT_EQ (r.synth.getUnisonSpread(), 0.0f);
}

TEST_F (SynthesiserTest, UnisonSpreadsTheActiveVoicesEvenly)
{
    struct Case { float polyphony; float detune; std::vector<float> offsets; };
    // Voice i of n sits at detune * (i / (n - 1) - 0.5). With five voices and detune 1, voice 1
    // gets 1 / 4 - 0.5 = -0.25. A single voice has no spread to divide and stays at 0.
    const std::vector<Case> cases = {
        { 5.0f, 1.0f, { -0.5f, -0.25f, 0.0f, 0.25f, 0.5f } },
        { 2.0f, 0.6f, { -0.3f, 0.3f } },
        { 1.0f, 1.0f, { 0.0f } },
        { 3.0f, 0.0f, { 0.0f, 0.0f, 0.0f } },
    };

    r.setAndDeliver (Ids::KeyboardMode, 2.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.polyphony << " voices, detune " << c.detune);
        r.setAndDeliver (Ids::Polyphony, c.polyphony);
        r.setAndDeliver (Ids::UnisonDetune, c.detune);
        r.key (60, true);   // every event refreshes the spread for the current voice count
        r.key (60, false);

        for (size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_NEAR (r.voice (static_cast<int> (i)).getVoice().getUnisonOffset(), c.offsets[i], 1e-6f) << i;
    }
}

TEST_F (SynthesiserTest, UnisonSwitchRevoicesTheHeldNote)
{
    r.setAndDeliver (Ids::Polyphony, 4.0f);
    r.setAndDeliver (Ids::KeyboardMode, 2.0f);
    r.key (62, true);
    r.render (2400);
    ASSERT_EQ (r.countPlaying(), 1);

    // No new key is pressed here. The change of the detune alone has to spread the held 62 over
    // all four voices and restart the one that was already sounding.
    r.setAndDeliver (Ids::UnisonDetune, 0.3f);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (r.voice (i).getCurrentlyPlayingNote(), 62) << i;
        EXPECT_EQ (r.envelopeState (i), Env::attackState) << i;
    }

    // Four voices still stand for one key, so the stack keeps a single entry.
    EXPECT_EQ (r.synth.getNoteStack().size(), 1);
    r.render (2400);

    // Off again: the last allocated voice keeps the note, the others fade.
    r.setAndDeliver (Ids::UnisonDetune, 0.0f);
    auto* kept = r.synth.getLastAllocatedVoice();
    ASSERT_NE (kept, nullptr);

    for (int i = 0; i < 4; ++i)
    {
        auto& v = r.voice (i);
        const bool isKept = &v == kept;
        EXPECT_EQ (v.isKeyDown(), isKept) << i;
        // The surplus voices go into the fade state and not the release state, so the patch's
        // release time does not decide how long they linger.
        EXPECT_EQ (r.envelopeState (i) == Env::fadeState, ! isKept) << i;
    }

    // The linker names its current voice by its index in the voice list, and it has to be the
    // voice that was kept.
    EXPECT_EQ (r.linker.getCurrentVoice(), static_cast<int> (std::find (r.synth.getVoiceList().begin(), r.synth.getVoiceList().end(), kept) - r.synth.getVoiceList().begin()));
}

//==============================================================================
TEST_F (SynthesiserTest, SustainPedalIsTheHoldLatchAndNeverReachesTheControllerMap)
{
    struct Case { int value; float hold; };
    // Values from 64 up switch the latch on and lower ones switch it off. The neighbours 64 and 63
    // pin the boundary.
    const Case cases[] = { { 64, 1.0f }, { 63, 0.0f }, { 127, 1.0f }, { 0, 0.0f } };

    for (const auto& c : cases)
    {
        r.synth.handleMidiEvent (juce::MidiMessage::controllerEvent (1, 64, c.value));
        EXPECT_EQ (r.plain (Ids::Hold), c.hold) << c.value;
    }

    EXPECT_EQ (r.controllerMap.received[64], 0);

    // A different controller does arrive, which shows that the zero count above comes from the
    // pedal's special handling and not from an idle map.
    r.synth.handleMidiEvent (juce::MidiMessage::controllerEvent (1, 20, 5));
    EXPECT_EQ (r.controllerMap.received[20], 1);
}

TEST_F (SynthesiserTest, HoldLatchesPolyNotesRestartsThemInPlaceAndReleasesOnSwitchOff)
{
    r.setAndDeliver (Ids::Hold, 1.0f);
    ASSERT_TRUE (r.synth.isHoldActive());
    r.key (60, true);
    r.key (64, true);
    r.render (2400);
    r.key (60, false);
    r.key (64, false);
    r.render (2400);

    EXPECT_TRUE (r.synth.getNoteStack().isEmpty());
    // Lifted keys move from the note stack to the hold list. The voices lose their key flag but
    // stay in sustain.
    EXPECT_EQ (r.synth.getHoldList().size(), 2);

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE (r.voice (i).isKeyDown());
        EXPECT_EQ (r.envelopeState (i), Env::sustainState) << i;   // still sounding
    }

    // The start count of a global modulator is noted because a latched note that is struck again
    // restarts its voice without starting the modulators anew.
    const auto startsBefore = r.stages[0].starts;
    r.key (60, true);   // the latched note again: same voice, fresh attack, no new stack entry
    EXPECT_EQ (r.voice (0).getCurrentlyPlayingNote(), 60);
    EXPECT_EQ (r.envelopeState (0), Env::attackState);
    EXPECT_FALSE (r.voice (2).isVoiceActive());
    EXPECT_TRUE (r.synth.getNoteStack().isEmpty());
    EXPECT_EQ (r.stages[0].starts, startsBefore);
    r.key (60, false);
    r.render (2400);

    r.setAndDeliver (Ids::Hold, 0.0f);
    EXPECT_EQ (r.envelopeState (0), Env::releaseState);
    EXPECT_EQ (r.envelopeState (1), Env::releaseState);
}

TEST_F (SynthesiserTest, HoldInMultiModeReleasesThePreviousKeyForANewOne)
{
    r.setAndDeliver (Ids::KeyboardMode, 2.0f);
    r.setAndDeliver (Ids::Hold, 1.0f);
    r.key (60, true);
    r.render (2400);
    // Key 60 is still down at this point. Hold in Multi releases it by itself, so the stack ends
    // with 67 alone.
    r.key (67, true);

    EXPECT_EQ (r.countPlaying(), 1);
    auto* v = r.synth.getLastAllocatedVoice();
    ASSERT_NE (v, nullptr);
    EXPECT_EQ (v->getCurrentlyPlayingNote(), 67);
    EXPECT_EQ (v->getVoice().getEnvelopeStage().getEnvelope1().state, Env::attackState);
    ASSERT_EQ (r.synth.getNoteStack().size(), 1);
    EXPECT_EQ (r.synth.getNoteStack().getFirst().getNoteNumber(), 67);
    // One release for the 60 and two starts, for 60 and 67, show that the replaced key reached the
    // modulators as a proper note-off.
    EXPECT_EQ (r.stages[4].releases, 1);
    EXPECT_EQ (r.stages[4].starts, 2);
}

//==============================================================================
TEST_F (SynthesiserTest, PitchWheelSetsTheBendUnlessTheEditorWheelIsHeld)
{
    struct Case { int wheel; float bend; };
    // The bend is wheel / 8192 - 1, so 12288 gives 0.5. The top value 16383 stops just short of 1,
    // at about 0.99988.
    const Case cases[] = { { 8192, 0.0f }, { 0, -1.0f }, { 16383, 16383.0f / 8192.0f - 1.0f }, { 12288, 0.5f } };

    for (const auto& c : cases)
    {
        r.synth.handleMidiEvent (juce::MidiMessage::pitchWheel (1, c.wheel));
        EXPECT_NEAR (r.plain (Ids::PitchBendWheel), c.bend, 1e-4f) << c.wheel;
    }

    // While the flag is set, incoming wheel messages are ignored and the parameter keeps 0.5 from
    // the last case.
    r.synth.pitchWheelHeld.store (true);
    r.synth.handleMidiEvent (juce::MidiMessage::pitchWheel (1, 0));
    EXPECT_NEAR (r.plain (Ids::PitchBendWheel), 0.5f, 1e-4f);
}

TEST_F (SynthesiserTest, ModWheelReachesTheParameterTheMapAndEveryVoice)
{
    r.synth.handleMidiEvent (juce::MidiMessage::controllerEvent (1, 1, 127));
    EXPECT_FLOAT_EQ (r.plain (Ids::ControlWheel), 1.0f);
    EXPECT_EQ (r.controllerMap.received[1], 1);

    r.deliver (400);

    for (int i : { 0, 7, 15 })
        EXPECT_FLOAT_EQ (r.voice (i).getVoice().getControlWheel(), 1.0f) << i;   // the voice divides by 127
}

//==============================================================================
TEST_F (SynthesiserTest, NotesDriveTheGlobalModulatorsWithDoubleVelocity)
{
    r.key (60, true, 1, 0.5f);
    r.key (60, false);

    for (const auto& stage : r.stages)
    {
        EXPECT_EQ (stage.starts, 1);
        EXPECT_EQ (stage.lastNote, 60);
        // The velocity is doubled without a limit at 1: 2 * 64 / 127 is about 1.008.
        EXPECT_NEAR (stage.lastVelocity, 2.0f * 64.0f / 127.0f, 1e-6f);   // the byte 64 of 0.5
        EXPECT_EQ (stage.releases, 1);
    }
}

TEST_F (SynthesiserTest, SilenceDetectorClearsOnceAndWakesAllFiveStages)
{
    juce::AudioBuffer<float> quiet (2, 64), loud (2, 64), cleared (2, 64);
    quiet.clear();
    // One sample of 1e-5 among 64 has an RMS of 1e-5 / 8 = 1.25e-6. Setting it also drops the
    // buffer's cleared flag, so the detector has to measure this buffer, while the one named
    // cleared keeps its flag.
    quiet.setSample (0, 0, 1.0e-5f);   // RMS far below the threshold
    cleared.clear();

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (loud.getWritePointer (ch), 0.1f, 64);

    // The counts add up over the whole test, so each call states the totals so far and not the
    // change since the last one.
    const auto expect = [&] (int wakes, int clearsLate, const char* what)
    {
        SCOPED_TRACE (what);

        for (size_t i = 0; i < r.stages.size(); ++i)
        {
            EXPECT_EQ (r.stages[i].wakes, wakes) << i;
            EXPECT_EQ (r.stages[i].clears, i >= 2 ? clearsLate : 0) << i;   // delay and reverb keep their tails
        }
    };

    // Order matters from here on: stages are woken or cleared at a change between sound and
    // silence, so repeated blocks of the same kind must leave the counts alone.
    r.synth.updateSilenceState (quiet, 0, 64);
    expect (0, 0, "silent from the start: nothing to clear");
    r.synth.updateSilenceState (loud, 0, 64);
    r.synth.updateSilenceState (loud, 0, 64);
    expect (1, 0, "first sound wakes once");
    EXPECT_TRUE (r.synth.isSounding());
    r.synth.updateSilenceState (cleared, 0, 64);
    r.synth.updateSilenceState (quiet, 0, 64);
    expect (1, 1, "first silence clears once");
    EXPECT_TRUE (r.synth.isSilent());
    r.synth.updateSilenceState (loud, 32, 32);
    expect (2, 1, "sound again");

    // Only the stretch counts: silence after loud samples is silence.
    loud.clear (0, 32);
    loud.clear (1, 32);
    r.synth.updateSilenceState (loud, 0, 32);
    expect (2, 2, "a silent stretch of a louder buffer");
}

TEST_F (SynthesiserTest, ActiveMidiChannelFiltersAndReleasesOnChange)
{
    juce::ValueTree user ("user");
    user.addListener (&r.synth);
    // The tree calls its listeners within setProperty, so the new channel can be read back
    // straight away. The release of sounding notes is left to the next render.
    user.setProperty ("activeMidiChannel", 2, nullptr);
    ASSERT_EQ (r.synth.getActiveMidiChannel(), 2);
    EXPECT_EQ (r.synth.getSequencerStage().getSequencer().getMidiChannel(), 2);
    r.render (64);   // the change itself releases everything once

    r.key (60, true, 1);
    r.synth.handleMidiEvent (juce::MidiMessage::controllerEvent (1, 64, 127));
    // A system message carries no channel, so it cannot match channel 2 and is dropped along with
    // the messages for channel 1.
    r.synth.handleMidiEvent (juce::MidiMessage (0xfa));   // a system message
    EXPECT_EQ (r.countPlaying(), 0);
    EXPECT_EQ (r.plain (Ids::Hold), 0.0f);

    r.key (62, true, 2);
    r.render (256);
    ASSERT_EQ (r.countPlaying(), 1);

    user.setProperty ("activeMidiChannel", 0, nullptr);
    EXPECT_EQ (r.envelopeState (0), Env::sustainState);   // not before the render
    // The change marked the notes for release and this block carries it out, so the voice leaves
    // sustain here without a key-up.
    r.render (64);
    EXPECT_EQ (r.envelopeState (0), Env::releaseState);
    EXPECT_FALSE (r.voice (0).isKeyDown());

    // The property is not a sample count: the value 2 gives sub-blocks of 32 samples.
    user.setProperty ("subBlockProcessingSize", 2, nullptr);

    for (auto* v : r.synth.getVoiceList())
        EXPECT_EQ (v->getSubBlockSize(), 32);

    user.removeListener (&r.synth);
}

TEST_F (SynthesiserTest, AllNotesOffReleasesItsChannelAndEmptiesTheWholeStack)
{
    r.key (60, true, 1);
    r.key (64, true, 2);
    r.render (2400);
    r.synth.handleMidiEvent (juce::MidiMessage::allNotesOff (2));

    // The voices are released by channel, so the 60 on channel 1 goes on sounding, but the stack
    // is emptied for both channels.
    EXPECT_TRUE (r.synth.getNoteStack().isEmpty());
    EXPECT_EQ (r.envelopeState (0), Env::sustainState);
    EXPECT_EQ (r.envelopeState (1), Env::releaseState);
    EXPECT_EQ (r.stages[0].releases, 1);

    // A program change must leave the voice that still sounds alone.
    r.synth.handleMidiEvent (juce::MidiMessage::programChange (1, 5));
    EXPECT_EQ (r.envelopeState (0), Env::sustainState);
}

//==============================================================================
TEST_F (SynthesiserTest, SequencerNotesAreClampedNeverWrapped)
{
    struct Case { int channel; int note; float velocity; int expectChannel; int expectVelocity; };
    const Case cases[] = {
        { 0, 60, 0.5f, 1, 64 },     // 63.5 goes to the even neighbour
        { 3, 61, 1.0f, 3, 127 },
        { 99, 62, 1.7f, 16, 127 },
        { 1, 63, 0.004f, 1, 1 },
    };

    r.setAndDeliver (Ids::SequencerArpSeqMode, 0.0f);   // arpeggiator: polyphonic

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        r.synth.noteOn (c.channel, c.note, c.velocity, 5, 77);
        const auto& newest = r.synth.getNoteStack().getLast();
        EXPECT_EQ (newest.getNoteNumber(), c.note);
        EXPECT_EQ (newest.getChannel(), c.expectChannel);
        EXPECT_EQ (newest.getVelocity(), c.expectVelocity);
        EXPECT_EQ (r.voice (0).getVoice().getSequencerGlideLength(), 77);
    }

    const auto stackSize = r.synth.getNoteStack().size();

    // Channel and velocity are clamped, but a note outside 0 to 127 is dropped. Cut to seven bits,
    // 128 would turn into note 0, which the loop after this one looks for.
    for (const int note : { 128, 140, 255, -1 })
    {
        r.synth.noteOn (1, note, 1.0f, 0, 1);
        EXPECT_EQ (r.synth.getNoteStack().size(), stackSize) << note;
    }

    for (auto* v : r.synth.getVoiceList())
        EXPECT_NE (v->getCurrentlyPlayingNote(), 0);
}

TEST_F (SynthesiserTest, SequencerModeDecidesTheVoicing)
{
    // Sequencer: one voice, legato. Arpeggiator: polyphonic.
    r.setAndDeliver (Ids::SequencerArpSeqMode, 2.0f);
    r.synth.noteOn (1, 60, 0.8f, 0, 1);
    r.render (2400);
    r.synth.noteOn (1, 64, 0.8f, 0, 1);
    EXPECT_EQ (r.countPlaying(), 1);
    EXPECT_EQ (r.voice (0).getCurrentlyPlayingNote(), 64);
    EXPECT_NE (r.envelopeState (0), Env::attackState);
    // The off for 64 leaves the stack empty even though the 60 never had an off of its own: in
    // sequencer mode a new note replaces the one before it.
    r.synth.noteOff (1, 64, 0.0f, 0);
    EXPECT_TRUE (r.synth.getNoteStack().isEmpty());

    r.setAndDeliver (Ids::SequencerArpSeqMode, 0.0f);
    // The old voice gets time to die away, so the count below covers just the two new notes.
    r.render (9600);
    r.synth.noteOn (1, 60, 0.8f, 0, 1);
    r.synth.noteOn (1, 64, 0.8f, 0, 1);
    EXPECT_EQ (r.countPlaying(), 2);
}

TEST_F (SynthesiserTest, SequencerMacroValuesReachEveryVoicesMacroStage)
{
    // The arguments are value, lane and ramp length. Length 0 makes lane 1 jump to 0.75, while 480
    // makes lane 0 glide towards 0.25, so its target is checked and not its current value.
    r.synth.macroValueChanged (0.75f, 1, 0);
    r.synth.macroValueChanged (0.25f, 0, 480);

    for (int i : { 0, 9, 15 })
    {
        auto& stage = r.voice (i).getVoice().getMacroStage();
        EXPECT_FLOAT_EQ (stage.getLane (1).getCurrentValue(), 0.75f) << i;   // jumped
        EXPECT_FLOAT_EQ (stage.getLane (0).getTargetValue(), 0.25f) << i;
        EXPECT_TRUE (stage.getLane (0).isSmoothing()) << i;                 // ramping
    }
}

//==============================================================================
TEST_F (SynthesiserTest, RenderedNoteHasItsPitchAndTheVoicesLevelAndFeedsTheScope)
{
    r.useCleanSine();
    r.deliver (400);
    // A lone voice with the same note and velocity serves as the yardstick. The synthesiser must
    // add no gain of its own when one voice sounds.
    auto reference = r.makeVoice (0, 48000.0);
    render (*reference, 64);
    reference->startNote (69, 100.0f / 127.0f, nullptr, 8192);
    const auto alone = render (*reference, 9600);

    r.key (69, true, 1, 100.0f / 127.0f);
    const auto out = r.render (9600);

    const auto expected = frequencyOf (stretched (69.0));
    EXPECT_NEAR (crossingFrequency (tail (out.left, 2400), 48000.0), expected, expected * 1e-3);
    const auto level = rms (tail (out.left, 2400));
    EXPECT_GT (level, 0.05);
    EXPECT_NEAR (level, rms (tail (alone.left, 2400)), level * 1e-3);

    // The scope tap is the one sounding voice's mono signal; with pan centre that is the left.
    juce::AudioBuffer<float> buffer (2, 512);
    r.block (buffer, {}, 512);
    const auto* tap = r.synth.getScopeTap().getReadPointer (0);

    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (tap[i], buffer.getSample (0, i)) << i;
}

TEST_F (SynthesiserTest, ScopeTapAveragesTheSoundingVoices)
{
    r.useCleanSine();
    r.deliver (400);
    r.key (60, true);
    r.key (67, true);
    r.key (72, true);
    r.render (960);

    juce::AudioBuffer<float> buffer (2, 256);
    r.block (buffer, {}, 256);
    const auto* tap = r.synth.getScopeTap().getReadPointer (0);

    // With pan centre left = mono, so the tap is a third of the left output.
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (tap[i], buffer.getSample (0, i) / 3.0f, 1e-6f) << i;
}

TEST_F (SynthesiserTest, UnisonCompensationScalesTheVoiceSumThroughTheOutputStage)
{
    struct Case { float polyphony; float gain; };
    // The gain falls as the voice count rises, because more voices sum to a louder signal. For 16
    // voices it is 10^(-9 / 20) = 0.3548, a cut of 9 dB.
    const Case cases[] = { { 2.0f, 0.8794f }, { 4.0f, 0.6851f }, { 16.0f, 0.3548134f } };

    // The output stage is not part of the rig's render path here. The test runs it by hand on each
    // block, so the signal before and after it can be compared.
    Dunmoor::OutputAmp amp { r.state(), 48000.0f, &r.xmodUnit, r.macros };
    r.useCleanSine();
    r.set (Ids::Volume, 1.0f);
    r.setAndDeliver (Ids::KeyboardMode, 2.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.polyphony);
        r.setAndDeliver (Ids::Polyphony, c.polyphony);
        r.setAndDeliver (Ids::UnisonDetune, 0.2f);
        r.key (60, true);
        r.render (2400);
        EXPECT_EQ (r.countPlaying(), static_cast<int> (c.polyphony));

        juce::AudioBuffer<float> buffer (2, 64), dry (2, 64);

        for (int pass = 0; pass < 400; ++pass)   // the stage's own bindings and gain ramp settle
        {
            r.block (buffer, {}, 64);
            // The copy is taken before the stage works in place on the buffer. Just the last pass
            // is compared, after 400 * 64 = 25600 samples of settling.
            dry.makeCopyOf (buffer);
            amp.processQueuedParameters (64);
            amp.process (buffer, 0, 64);
        }

        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR (buffer.getSample (0, i), dry.getSample (0, i) * c.gain, 1e-4f) << i;

        // The notes are let go and rendered out, so the next voice count starts from a fresh key.
        r.key (60, false);
        r.render (9600);
    }
}

//==============================================================================
TEST_F (SynthesiserTest, HostBlocksLongerThanTheScratchBlocksRenderWholeWithTheirScope)
{
    r.useCleanSine();
    r.deliver (400);
    r.key (69, true);
    r.render (2400);

    juce::AudioBuffer<float> buffer (2, 10000);
    buffer.clear();
    r.synth.updateParameters (10000);
    // One call covers the whole 10000 samples, so the synthesiser has to split the work itself.
    // Comparing the tap with the output sample by sample would show a gap or a shift at a seam.
    r.synth.renderNextBlock (buffer, juce::MidiBuffer(), 0, 10000);

    const auto* tap = r.synth.getScopeTap().getReadPointer (0);

    for (int i = 0; i < 10000; ++i)
        ASSERT_FLOAT_EQ (tap[i], buffer.getSample (0, i)) << i;

    // Twenty pieces of 500 samples are measured one by one, since a single silent piece would
    // hardly lower the RMS of the full block.
    for (int from = 0; from + 500 <= 10000; from += 500)
    {
        std::vector<float> piece (buffer.getReadPointer (0) + from, buffer.getReadPointer (0) + from + 500);
        EXPECT_GT (rms (piece), 1.0e-2) << from;
    }

    // A scope smaller than the block is filled as far as it reaches, never past it.
    r.synth.getScopeTap().setSize (1, 1000);
    r.synth.renderNextBlock (buffer, juce::MidiBuffer(), 0, 10000);
    EXPECT_EQ (r.synth.getScopeTap().getNumSamples(), 1000);
}

TEST_F (SynthesiserTest, AVoiceFallingSilentBesideASoundingOneAddsOnlySilence)
{
    // The voices share one pair of output blocks. In the block where a voice has just gone
    // silent it must add silence, not what an earlier voice left in the blocks.
    auto soloHolder = std::make_unique<SynthRig>();
    auto& solo = *soloHolder;

    for (auto* rig : { &r, &solo })
    {
        // Both rigs get the same seed and settings and start the 48 first. The held note then
        // comes out equal to the last bit, which the exact comparison below relies on.
        rig->synth.setRandomSeed (7);
        rig->useCleanSine();
        rig->setAndDeliver (Ids::Env1Release, 0.0f);
        rig->key (48, true);
    }

    r.key (72, true);
    ASSERT_EQ (r.voice (0).getCurrentlyPlayingNote(), 48);
    ASSERT_EQ (r.voice (1).getCurrentlyPlayingNote(), 72);
    r.render (640);
    solo.render (640);
    // The second rig never had the 72, so it gives the output that is expected once this voice is
    // gone.
    r.key (72, false);

    int silentBlocks = 0;

    for (int block = 0; block < 400 && silentBlocks < 4; ++block)
    {
        // Both rigs render before the loop can skip a block. If one were left out, the held notes
        // would drift apart and no later block would match.
        const auto both = r.render (64);
        const auto alone = solo.render (64);

        // While the released voice still sounds, the outputs differ rightly. The first block that
        // gets past this check is the one in which the voice fell silent.
        if (r.voice (1).getVoice().isActive())
            continue;

        ++silentBlocks;
        ASSERT_GT (rms (alone.left), 0.01) << "the held note sounds";

        for (size_t i = 0; i < alone.left.size(); ++i)
        {
            ASSERT_EQ (both.left[i], alone.left[i]) << block << " " << i;
            ASSERT_EQ (both.right[i], alone.right[i]) << block << " " << i;
        }
    }

    // Without this count the test would pass unseen if the voice never went silent and no samples
    // were compared.
    EXPECT_EQ (silentBlocks, 4) << "the released voice fell silent";
}

TEST_F (SynthesiserTest, RenderingAndNoteRoutingAllocateNothing)
{
    r.set (Ids::FilterResonance, 0.9f);
    r.setAndDeliver (Ids::Polyphony, 16.0f);
    r.setAndDeliver (Ids::KeyboardMode, 2.0f);
    r.setAndDeliver (Ids::UnisonDetune, 0.5f);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // The space is reserved before counting starts. Clearing a MidiBuffer keeps its storage, so
    // the events added in the loop need no new memory.
    midi.ensureSize (1024);
    r.render (256);

    // Counting begins after the setup and one warm-up block, so what is measured is the running
    // state with 16 unison voices.
    korvane::test::AllocationCounter counter;

    for (int pass = 0; pass < 40; ++pass)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + pass % 24, 0.9f), 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 100 * pass), 40);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, pass), 90);
        // Hold goes on in even passes and off in odd ones, so both latching and letting go of
        // notes are covered by the count.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, pass % 2 == 0 ? 127 : 0), 120);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, pass), 160);
        midi.addEvent (juce::MidiMessage::noteOff (1, 48 + pass % 24), 200);
        r.block (buffer, midi, 256);
        r.synth.noteOn (1, 60, 0.7f, 10, 1);
        r.synth.polyPressure (1, 60, 30.0f);
        r.synth.macroValueChanged (0.5f, 0, 64);
        r.synth.noteOff (1, 60, 0.0f, 20);
        r.synth.updateSilenceState (buffer, 0, 256);
    }

    EXPECT_EQ (counter.allocations(), 0u);
}


//==============================================================================
namespace sleep_test
{
// Repeats the phase walk one sample at a time. A phase that reaches 65536 restarts at 0 and loses
// the excess: 65530 plus 10 gives 0 and not 4. Multiplying step by count would miss both this and
// the rounding of each addition, so it could not match bit for bit.
float stepped (float phase, float step, int count)
{
    for (int i = 0; i < count; ++i)
    {
        phase += step;

        if (phase >= 65536.0f)
            phase = 0.0f;
    }

    return phase;
}

// Returns the raw bits, because == treats -0.0 and 0.0 as equal and would hide the difference
// these tests look for.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

bool allAsleep (SynthRig& r)
{
    for (auto* voice : r.synth.getVoiceList())
        if (! voice->getVoice().isAsleep())
            return false;

    return true;
}
} // namespace sleep_test

TEST_F (SynthesiserTest, SleepingVoiceWakesWithTheLfoPhaseAndSettingsOfAnAwakeOne)
{
    using namespace sleep_test;
    r.useCleanSine();
    r.set (Ids::LfoRetrig, 0.0f);   // free running: the phase carries over into the note
    r.deliver (400);
    r.render (64 * 4);   // the voices take the settings, then fall asleep
    ASSERT_TRUE (allAsleep (r));

    auto& lfo = r.voice (0).getVoice().getLFOStage().getLFO();
    // A sleeping voice's LFO does not hold the present phase until wake brings it up to date, so
    // the voice is woken before the starting point is read.
    r.voice (0).getVoice().wake();
    const auto startPhase = lfo.getPhase();
    const auto step = lfo.getPhaseStep();
    ASSERT_GT (step, 0.0f);

    // Slept through many LFO cycles, in sub-blocks of several lengths.
    constexpr int slept = 64 * 3000 + 37 * 100;
    r.render (64 * 3000);
    r.render (37 * 100, 37);
    EXPECT_TRUE (allAsleep (r));

    // The note wakes the voice. With retrigger off it must not reset the phase, so the walk from
    // the starting point has to end on the same bits.
    r.key (60, true);
    ASSERT_TRUE (r.voice (0).isVoiceActive());
    EXPECT_EQ (bitsOf (lfo.getPhase()), bitsOf (stepped (startPhase, step, slept)));

    // A change of the LFO's rate made while the voice sleeps is taken in the very block an
    // awake voice takes it, so the phase goes on at each block's rate without a seam.
    r.key (60, false);
    // Four seconds let the released note die away, so the voice can fall asleep again.
    r.render (48000 * 4);
    auto& voice = r.voice (0).getVoice();
    ASSERT_TRUE (voice.isAsleep());
    voice.wake();
    auto expected = lfo.getPhase();
    const auto rateBefore = lfo.getRate();

    // Follows the phase block by block beside the sleeping voice. The step is read after each
    // block because a new setting is taken in during the render, and the block has then run at the
    // new step.
    const auto renderTracking = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            r.render (64);
            expected = stepped (expected, lfo.getPhaseStep(), 64);   // the rate the block ran at
        }
    };

    renderTracking (10);
    EXPECT_TRUE (voice.isAsleep());
    // The value is set but not delivered, so the next block has to pick it up while the voice is
    // still asleep.
    r.set (Ids::LfoSpeed, 2.0f);
    renderTracking (1);
    EXPECT_NE (lfo.getRate(), rateBefore) << "taken before any note";
    renderTracking (30);
    EXPECT_TRUE (voice.isAsleep()) << "asleep again once the change has landed";
    EXPECT_NEAR (lfo.getRate(), 2.0f, 1e-4f);

    // The phase from the sleeping stretch, before and after the change of rate, must equal the one
    // summed up block by block.
    voice.wake();
    EXPECT_EQ (bitsOf (lfo.getPhase()), bitsOf (expected));

    // Any other setting too reaches a sleeping voice as it reaches an awake one.
    r.render (64);
    ASSERT_TRUE (voice.isAsleep());
    r.set (Ids::FilterFrequency, 0.25f);
    r.render (64 * 30);
    EXPECT_TRUE (voice.isAsleep());
    // The binding is looked up by its id, since the stage offers its parameters as a plain list.
    // The assert after the loop stops the test before a null pointer could be used.
    const korvane::Parameter* cutoff = nullptr;

    for (auto* binding : voice.getFilterStage().getParameters())
        if (binding->getParameterId() == Ids::FilterFrequency)
            cutoff = binding;

    ASSERT_NE (cutoff, nullptr);
    EXPECT_NEAR (cutoff->getRamp().current, 0.25f, 1e-5f);

    r.key (62, true);
    EXPECT_GT (rms (r.render (4800).left), 0.05) << "the woken voice sounds";
}

TEST_F (SynthesiserTest, SleepingVoicesLeaveTheOutputAsAddedSilenceWould)
{
    using namespace sleep_test;
    r.render (256);
    ASSERT_TRUE (allAsleep (r));

    // Silence added to a sample changes only the sign of a negative zero; sleeping voices
    // add nothing but must leave the same bits.
    const float pattern[] = { -0.0f, 0.0f, 1.5f, -2.0f, 1.0e-30f, -1.0e-30f, 3.0e38f, -0.0f };
    constexpr int n = 64;
    juce::AudioBuffer<float> buffer (2, n);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            buffer.setSample (ch, i, pattern[i % 8]);

    r.synth.renderNextBlock (buffer, {}, 0, n);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (bitsOf (buffer.getSample (ch, i)), bitsOf (pattern[i % 8] + 0.0f)) << ch << " " << i;

    // JUCE takes a buffer marked as cleared for silent and may skip work on it, so the mark must
    // not be set while the samples hold sound.
    EXPECT_FALSE (buffer.hasBeenCleared());
}

} // namespace
