/*
 * Supplies a synthesiser with recording voices and a fixture that feeds it MIDI, for tests that
 * look at voice choice and the note stack. A note sent through the fixture goes into a MIDI
 * buffer, is rendered as one short block and ends in a voice's startNote or stopNote, which just
 * update counters and flags. The tests then read those fields directly, along with the base state
 * that the synthesiser subclass makes public. Audio stays untouched, and a released voice sounds
 * on until a test ends its tail.
 */
#pragma once

#include "core/synth/SynthesiserBase.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>
#include <vector>

namespace korvane::test
{

/** A sound for every channel and the notes below `firstRefusedNote`. */
struct TestSound : juce::SynthesiserSound
{
    explicit TestSound (int refusedFrom = 128) : firstRefusedNote (refusedFrom) {}

    // The default limit of 128 accepts the whole MIDI range 0 to 127. A limit of 100 lets 99
    // through and refuses 100.
    bool appliesToNote (int note) override { return note < firstRefusedNote; }
    bool appliesToChannel (int) override { return true; }

    int firstRefusedNote;
};

/** Records what the synthesiser does to it in fixed fields (nothing allocates). A release
    with tail-off keeps it sounding until finishTail. */
struct TestVoice : SynthesiserVoiceBase
{
    bool canPlaySound (juce::SynthesiserSound* sound) override { return dynamic_cast<TestSound*> (sound) != nullptr; }

    // Copies retrigger and reused at the moment of the start, since both can change later. The
    // reused mark is then cleared so that it counts for one start only; retrigger stays until it
    // is set again.
    void startNote (int note, float velocity, juce::SynthesiserSound*, int) override
    {
        ++starts;
        tailing = false;
        lastNote = note;
        lastVelocity = velocity;
        startedFresh = retrigger;
        startedReused = reused;
        reused = false;
    }

    void stopNote (float, bool allowTailOff) override
    {
        // Stopping an idle voice counts as nothing, so releases and hardStops tell only of voices
        // that were sounding.
        if (! isVoiceActive())
            return;

        if (allowTailOff)
        {
            ++releases;
            // The current note is kept during the tail, so the voice still counts as active and
            // voicePlaying still finds it.
            tailing = true;
        }
        else
        {
            ++hardStops;
            finishTail();
        }
    }

    void finishTail()
    {
        tailing = false;
        // Drops the note number, which is what makes the voice free for the next note.
        clearCurrentNote();
    }

    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

    void setNoteStack (NoteStack* stack) override { noteStack = stack; }
    void setSubBlockSize (int) override {}
    void setReused (bool isReused) override { reused = isReused; }
    void setRetrigger (bool shouldRetrigger) override { retrigger = shouldRetrigger; }

    NoteStack* noteStack = nullptr;
    bool reused = false, retrigger = false, tailing = false;
    int starts = 0, releases = 0, hardStops = 0, lastNote = -1;
    float lastVelocity = 0.0f;
    // State as of the latest startNote. The live flags above may have moved on since.
    bool startedFresh = false, startedReused = false;
};

/** Opens the base's state to the tests. */
struct TestSynth : SynthesiserBase
{
    using SynthesiserBase::keyboardMode;
    using SynthesiserBase::lastAllocatedVoice;
    using SynthesiserBase::noteStack;
    using SynthesiserBase::numActiveVoices;
    using SynthesiserBase::reuseLastVoice;
    using SynthesiserBase::unisonEnabled;
};

/** A synthesiser with `numVoices` test voices and one test sound, driven through MIDI. */
class SynthFixture
{
public:
    explicit SynthFixture (int numVoices, int activeVoices, int firstRefusedNote = 128)
    {
        synth.setCurrentPlaybackSampleRate (44100.0);
        synth.addSound (new TestSound (firstRefusedNote));

        // The pointers are kept in the order the voices are added, so an index in a test means the
        // same voice as in the synthesiser. They are for looking only and are not deleted here.
        for (int i = 0; i < numVoices; ++i)
            voices.push_back (static_cast<TestVoice*> (synth.addVoice (new TestVoice())));

        // Comes after the loop, because the voices must exist before they can be handed the stack.
        synth.connectVoicesToNoteStack();
        synth.numActiveVoices = activeVoices;
        midi.ensureSize (4096);
    }

    void send (std::initializer_list<juce::MidiMessage> messages)
    {
        midi.clear();

        // All messages sit at sample 0. A MidiBuffer keeps events of equal time in the order they
        // were added, so the list order is the playing order.
        for (const auto& message : messages)
            midi.addEvent (message, 0);

        synth.renderNextBlock (audio, midi, 0, audio.getNumSamples());
    }

    void on (int note, int velocity = 100, int channel = 1)
    {
        send ({ juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity) });
    }

    void off (int note, int channel = 1)
    {
        send ({ juce::MidiMessage::noteOff (channel, note) });
    }

    /** Index of the voice playing the note, or -1. */
    int voicePlaying (int note) const
    {
        // Gives the lowest index when several voices play the note, as in unison, and counts
        // voices in their tail too.
        for (size_t i = 0; i < voices.size(); ++i)
            if (voices[i]->getCurrentlyPlayingNote() == note)
                return (int) i;

        return -1;
    }

    std::vector<int> stackNotes() const
    {
        // Oldest entry first, as the stack stores them.
        std::vector<int> notes;

        for (const auto& message : synth.noteStack)
            notes.push_back (message.getNoteNumber());

        return notes;
    }

    TestSynth synth;
    std::vector<TestVoice*> voices;
    juce::AudioBuffer<float> audio { 2, 32 };
    juce::MidiBuffer midi;
};

} // namespace korvane::test
