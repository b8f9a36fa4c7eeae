/*
 * Builds a playback engine over a small library in its own temporary folder and renders it
 * offline, so that tests can measure the sound. render() feeds timed MIDI events into the engine
 * block by block, and the free functions turn the resulting audio into a pitch or a level.
 */
#include "EngineFixture.h"

#include <cmath>

namespace velotone_test
{

EngineFixture::EngineFixture()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velotone-engine-" + juce::Uuid().toString()))
{
    const auto file = writeTinyLibrary (folder);
    engine = std::make_unique<Lyrebank> (std::vector<kvl::CPTFile> { kvl::CPTFile (file.getFullPathName()) });
    engine->loader().loadInstrument (velotone::Layer::a, "01 Flute", "Library");
    prepare (44100.0);
}

EngineFixture::~EngineFixture()
{
    // The engine goes first, while the files it was built on still exist.
    engine.reset();
    folder.deleteRecursively();
}

// Event times count from the start of this call, but the engine keeps its voices, so a note left
// on can sound on into the next render.
juce::AudioBuffer<float> EngineFixture::render (int totalSamples, const Events& events, int blockSize)
{
    juce::AudioBuffer<float> out (2, totalSamples);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int position = 0; position < totalSamples; position += blockSize)
    {
        const int n = std::min (blockSize, totalSamples - position);
        // The last block may be short: 4410 samples end with 58 after 17 blocks of 256.
        block.setSize (2, n, false, false, true);
        midi.clear();

        for (const auto& [when, message] : events)
            if (when >= position && when < position + n)
                midi.addEvent (message, when - position);

        engine->playback().process (block, midi);

        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, position, block, c, 0, n);
    }

    return out;
}

double measureFrequency (const juce::AudioBuffer<float>& audio, int channel, int start, int end, double rate)
{
    const float* x = audio.getReadPointer (channel);
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = start + 1; i < end; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Takes a straight line between the two samples: -0.25 followed by 0.75 puts the
            // crossing a quarter of a sample after i - 1.
            const double t = (i - 1) + x[i - 1] / static_cast<double> (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    // Five crossings span four periods: 400 samples apart at 44100 Hz, they give 441 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) * rate / (last - first);
}

double rms (const juce::AudioBuffer<float>& audio, int channel, int start, int end)
{
    double sum = 0.0;
    const float* x = audio.getReadPointer (channel);

    for (int i = start; i < end; ++i)
        sum += static_cast<double> (x[i]) * x[i];

    return end > start ? std::sqrt (sum / (end - start)) : 0.0;
}

} // namespace velotone_test
