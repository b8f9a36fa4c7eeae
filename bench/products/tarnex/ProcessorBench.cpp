#include "core/processing/SleepGate.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{

// Keeps the instrument's files out of the real home folders for the run.
struct TemporaryDataRoot
{
    TemporaryDataRoot()
    {
        folder.createDirectory();
        setenv ("KORVANE_DATA_ROOT", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryDataRoot()
    {
        unsetenv ("KORVANE_DATA_ROOT");
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("tarnex-bench", "", false);
};

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** The whole processor at 48 kHz on the default patch with no key held: fresh (range 0) or
    5 s after a note of 0.5 s (range 1), by when its release and tails must have died away and
    the instance gone to sleep ("asleep" 1). "realtime" is seconds of audio per second. */
void BM_ProcessorIdle (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    Tarnex::TarnexAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    if (state.range (0) == 1)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        constexpr int noteBlocks = static_cast<int> (0.5 * sampleRate) / blockSize;

        for (int i = 0; i < noteBlocks + static_cast<int> (5.0 * sampleRate) / blockSize; ++i)
        {
            if (i == noteBlocks)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

            processor.processBlock (buffer, midi);
            midi.clear();
        }

        state.counters["asleep"] = processor.getSleepGate().isAsleep() ? 1.0 : 0.0;
    }

    processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
    processor.releaseResources();
}

BENCHMARK (BM_ProcessorIdle)->ArgName ("afterNote")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

} // namespace
