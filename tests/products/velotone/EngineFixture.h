#pragma once

#include "TinyLibrary.h"

#include "velotone/engine/Lyrebank.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace velotone_test
{

using Events = std::vector<std::pair<int, juce::MidiMessage>>;

/** An engine over the tiny library (written to a fresh folder), with "01 Flute" on layer A. */
struct EngineFixture
{
    EngineFixture();
    ~EngineFixture();

    /** Renders totalSamples in blocks, playing the events at their sample positions. */
    juce::AudioBuffer<float> render (int totalSamples, const Events& events, int blockSize = 256);

    void prepare (double rate, int blockSize = 256)
    {
        sampleRate = rate;
        engine->prepare (rate, blockSize);
    }

    juce::File folder;
    std::unique_ptr<Lyrebank> engine;
    double sampleRate = 44100.0;
};

/** Frequency from the positive-going zero crossings of a channel, interpolated. */
double measureFrequency (const juce::AudioBuffer<float>& audio, int channel, int start, int end, double rate);

double rms (const juce::AudioBuffer<float>& audio, int channel, int start, int end);

} // namespace velotone_test
