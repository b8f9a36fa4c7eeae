/*
 * Builds a playable synthesiser on top of the parameter layout, so that tests can send MIDI,
 * render audio and look into the voices. The constructor creates the voices over one shared
 * scratch area, and tests then change parameters with set, render with play and read the state of
 * a voice by its index. A voice is rendered into the same scratch memory as the others, so what
 * remains there after a block comes from the voice that wrote last.
 */
#pragma once

#include "products/tarnex/parameters/LayoutFixture.h"

#include "tarnex/engine/SynthSound.h"
#include "tarnex/engine/Synthesiser.h"

#include <memory>
#include <vector>

namespace tarnex::test
{

using namespace Tarnex;

/** Tarnex's layout, the scratch area and a synthesiser with six voices at 48 kHz. */
struct SynthFixture : LayoutFixture
{
    static constexpr float rate = 48000.0f;
    static constexpr int numVoices = 6;

    SynthFixture()
    {
        for (int i = 0; i < numVoices; ++i)
            synth.addSynthVoice (new SynthVoice (i, scratch.data(), processor.state, settings, 44100.0f, xmodUnit,
                                                 lfoUnit, synth.getLastStartedVoiceReference()));

        synth.addSound (new SynthSound());
        synth.setSampleRate (rate);
    }

    void set (const juce::String& id, float value)
    {
        // Takes the plain value, such as 48 or 0.5, and converts it to the 0 to 1 range that the
        // host interface expects.
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** Renders n samples with these messages at the block's start. */
    juce::AudioBuffer<float> play (std::initializer_list<juce::MidiMessage> messages, int n = 256)
    {
        juce::MidiBuffer midi;

        for (const auto& m : messages)
            midi.addEvent (m, 0);

        juce::AudioBuffer<float> out (2, n);
        // The buffer's samples are uninitialised after construction, and rendering adds to what is
        // there.
        out.clear();
        synth.renderNextBlock (out, midi, 0, n);
        return out;
    }

    static juce::MidiMessage on (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity)); }
    static juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }

    SynthVoice& voice (int i) { return *synth.getSynthVoice (i); }
    int envelopeStage (int i) { return voice (i).getEngine().getControlStage().getStage().envelope.getStage(); }

    /** The voices that are active, by index. */
    std::vector<int> activeVoices()
    {
        std::vector<int> active;

        for (int i = 0; i < numVoices; ++i)
            if (voice (i).isVoiceActive())
                active.push_back (i);

        return active;
    }

    // Must keep its size: the voices hold the raw pointer from data(). Declared before synth, so
    // it outlives the voices during destruction.
    std::vector<float> scratch = std::vector<float> (QuorrelVoice::numBuffers * QuorrelVoice::bufferSize, 0.0f);
    std::shared_ptr<juce::ValueTree> settings = std::make_shared<juce::ValueTree> ("userStateNode");
    korvane::Value<int> hold { "KeyboardHold", 0 };
    Synthesiser synth { processor.state, hold, 44100.0f, xmodUnit, nullptr };
};

} // namespace tarnex::test
