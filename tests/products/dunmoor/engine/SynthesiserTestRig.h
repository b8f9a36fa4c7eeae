/*
 * Builds a whole synthesiser on top of the voice rig, so that a test can send it notes, parameter
 * changes and blocks and then read back voices, output and event counts. SynthRig passes its
 * base's parameters, scratch memory, macros, tempo units and linker to the synth and registers its
 * recording stages there. A value written with set() reaches the synth through updateParameters(),
 * so block() calls that before rendering and deliver() calls it alone. render() passes no MIDI, so
 * its notes must come in beforehand through key().
 */
#pragma once

#include "VoiceTestRig.h"

#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/midi/MidiCCManager.h"

#include <array>
#include <memory>

namespace dunmoor_synth_test
{

using namespace dunmoor_voice_test;

/** Exposes the synthesiser's MIDI entry so a test can handle one event without rendering. */
class TestSynth : public Dunmoor::Synthesiser
{
public:
    using Dunmoor::Synthesiser::Synthesiser;
    using Dunmoor::Synthesiser::handleMidiEvent;
    using juce::Synthesiser::startVoice;
};

/** The controller map, counting what reaches it. */
class CountingControllerMap : public Dunmoor::MidiCCManager
{
public:
    CountingControllerMap (juce::AudioProcessorValueTreeState& state)
        : Dunmoor::MidiCCManager (state, {}, {}, juce::PluginHostType::UnknownHost) {}

    void handleControllerMessage (int channel, int cc, int value) override
    {
        // The index is clamped so that an out-of-range controller cannot write past the array: 130
        // is counted in slot 127. The base class still receives the unclamped number.
        ++received[static_cast<size_t> (juce::jlimit (0, 127, cc))];
        Dunmoor::MidiCCManager::handleControllerMessage (channel, cc, value);
    }

    std::array<int, 128> received {};
};

/** A global stage that records what reaches its modulators. */
class ProbeStage : public Dunmoor::Synthesiser::GlobalStage
{
public:
    ProbeStage (Rig& rig) : Dunmoor::Synthesiser::GlobalStage (&rig.state(), 48000.0f, &rig.xmodUnit, &rig.macros) {}

    // None of these overrides calls the base class, so an event only changes the counters.
    void startNote (int note, float noteVelocity) override { ++starts; lastNote = note; lastVelocity = noteVelocity; }
    void releaseNote() override                          { ++releases; }
    void clearModulatorTriggers() override               { ++clears; }
    void wakeModulators() override                       { ++wakes; }

    // lastNote starts at -1 so that a received note 0 can be told from no note at all.
    int starts = 0, releases = 0, clears = 0, wakes = 0, lastNote = -1;
    float lastVelocity = 0.0f;
};

/** A processor's worth of synthesiser: parameters, controller map, five probe stages. */
class SynthRig : public Rig
{
public:
    SynthRig()
    {
        // Taken by reference, because the synth is given the address of the array element and not
        // of a loop copy.
        for (auto& stage : stages)
            synth.addGlobalStage (&stage);

        synth.setSampleRate (48000.0f);
        synth.getScopeTap().setSize (1, 16384);
        synth.updateParameters (64);
    }

    /** Delivers the queued parameter changes as the processor's sub-block loop does. */
    void deliver (int passes = 1)
    {
        for (int i = 0; i < passes; ++i)
            synth.updateParameters (64);
    }

    void setAndDeliver (const juce::String& id, float plain)
    {
        set (id, plain);
        // 400 passes of 64 are 25600 samples, just over half a second at 48 kHz.
        deliver (400);   // long enough for any binding ramp to land
    }

    void key (int note, bool down, int channel = 1, float velocity = 0.8f)
    {
        synth.handleMidiEvent (down ? juce::MidiMessage::noteOn (channel, note, velocity)
                                    : juce::MidiMessage::noteOff (channel, note));
    }

    /** One sub-block: parameters, then MIDI and voices into buffer[0, n). */
    void block (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int n)
    {
        synth.updateParameters (n);
        buffer.clear (0, n);
        synth.renderNextBlock (buffer, midi, 0, n);
    }

    Rendered render (int numSamples, int subBlock = 64)
    {
        Rendered out;
        juce::AudioBuffer<float> buffer (2, subBlock);
        const juce::MidiBuffer none;

        for (int done = 0; done < numSamples; done += subBlock)
        {
            // The last pass takes the remainder: 150 samples in sub-blocks of 64 render as 64, 64
            // and 22.
            const auto n = std::min (subBlock, numSamples - done);
            block (buffer, none, n);

            for (int i = 0; i < n; ++i)
            {
                out.left.push_back (buffer.getSample (0, i));
                out.right.push_back (buffer.getSample (1, i));
            }
        }

        return out;
    }

    SynthVoice& voice (int index) { return *synth.getVoiceList()[static_cast<size_t> (index)]; }

    int envelopeState (int index) { return voice (index).getVoice().getEnvelopeStage().getEnvelope1().state; }

    /** Voices holding a note (JUCE's view). */
    int countPlaying()
    {
        int n = 0;

        for (auto* v : synth.getVoiceList())
            n += v->isVoiceActive() ? 1 : 0;

        return n;
    }

    // Declared before synth, whose constructor receives it: members are initialised in declaration
    // order.
    CountingControllerMap controllerMap { state() };
    TestSynth synth { parameters, controllerMap, scratch, macros, &xmodUnit, &lfoUnit, linker };
    std::array<ProbeStage, 5> stages { ProbeStage (*this), ProbeStage (*this), ProbeStage (*this),
                                       ProbeStage (*this), ProbeStage (*this) };
};

} // namespace dunmoor_synth_test
