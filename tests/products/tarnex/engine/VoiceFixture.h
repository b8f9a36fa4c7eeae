/*
 * Runs voices without a synthesiser around them, so that tests can start, bend and render one
 * voice directly. The six voices share one scratch area, which therefore shows the signal of the
 * voice rendered last. Tests set parameters first and then render, because a voice takes new
 * values while it renders.
 */
#pragma once

#include "products/tarnex/parameters/LayoutFixture.h"

#include "tarnex/engine/SynthVoice.h"

#include <memory>
#include <vector>

namespace tarnex::test
{

using namespace Tarnex;

/** Tarnex's layout, the voices' scratch area and six voices at 48 kHz. */
struct VoiceFixture : LayoutFixture
{
    static constexpr float rate = 48000.0f;
    static constexpr int numVoices = 6;

    VoiceFixture()
    {
        for (int i = 0; i < numVoices; ++i)
        {
            voices.push_back (std::make_unique<SynthVoice> (i, scratch.data(), processor.state, settings, 44100.0f,
                                                            xmodUnit, lfoUnit, lastStarted));
            voices.back()->getEngine().setSampleRate (rate);
        }
    }

    void set (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    QuorrelVoice& engine (int i = 0) { return voices[static_cast<size_t> (i)]->getEngine(); }

    /** Renders n samples of voice i into a fresh stereo buffer. */
    juce::AudioBuffer<float> render (int n, int i = 0)
    {
        juce::AudioBuffer<float> out (2, n);
        out.clear();
        voices[static_cast<size_t> (i)]->renderNextBlock (out, 0, n);
        return out;
    }

    // Points at live memory: the next render of any voice may overwrite it. The index must be
    // below numBuffers.
    const float* scratchBuffer (int index) const { return scratch.data() + index * QuorrelVoice::bufferSize; }

    // Never resized, as the voices keep the pointer to its data. It is declared before them and so
    // is destroyed after them.
    std::vector<float> scratch = std::vector<float> (QuorrelVoice::numBuffers * QuorrelVoice::bufferSize, 0.0f);
    std::shared_ptr<juce::ValueTree> settings = std::make_shared<juce::ValueTree> ("userStateNode");
    // Passed to each voice's constructor. It stays null until a test points it at a voice.
    SynthVoice* lastStarted = nullptr;
    std::vector<std::unique_ptr<SynthVoice>> voices;
};

} // namespace tarnex::test
