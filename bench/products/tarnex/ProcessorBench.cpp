#include "core/processing/SleepGate.h"
#include "products/tarnex/WorstCase.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr double rate = 48000.0;
constexpr int hostBlock = 512;

/** A new instance as a host makes it: the default patch, 48 kHz, blocks of 512. */
struct Instance
{
    explicit Instance (int subBlockSetting = 2)
    {
        processor->getUserState()->setProperty ("subBlockProcessingSize", subBlockSetting, nullptr);
        processor->setRateAndBufferSizeDetails (rate, hostBlock);
        processor->prepareToPlay (rate, hostBlock);
    }

    void play (juce::MidiBuffer& midi) { processor->processBlock (buffer, midi); }

    const juce::ScopedJuceInitialiser_GUI juce;
    korvane::test::ScopedDataRoot dataRoot;
    std::unique_ptr<Tarnex::TarnexAudioProcessor> processor = std::make_unique<Tarnex::TarnexAudioProcessor>();
    juce::AudioBuffer<float> buffer { 2, hostBlock };
};

/** One second of audio per iteration; realtime_x is the real-time factor. */
void runOneSecond (benchmark::State& state, Instance& instance)
{
    juce::MidiBuffer none;

    for (auto _ : state)
    {
        for (int done = 0; done < static_cast<int> (rate); done += hostBlock)
            instance.play (none);

        benchmark::DoNotOptimize (instance.buffer.getReadPointer (0));
    }

    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

void holdSixNotes (Instance& instance)
{
    juce::MidiBuffer chord;

    for (int k = 0; k < 6; ++k)
        chord.addEvent (juce::MidiMessage::noteOn (1, 48 + 4 * k, static_cast<juce::uint8> (100)), k);

    instance.play (chord);
}

void processorSixHeldNotesDefaultPatch (benchmark::State& state)
{
    Instance instance;
    holdSixNotes (instance);
    runOneSecond (state, instance);
}

void processorWorstCase (benchmark::State& state)
{
    Instance instance (0);   // 8-sample sub-blocks
    tarnex::test::setWorstCase (instance.processor->getValueTreeState());
    holdSixNotes (instance);
    runOneSecond (state, instance);
}

void processorIdleDefaultPatch (benchmark::State& state)
{
    Instance instance;
    runOneSecond (state, instance);
}

/** 5 s after a note of 0.5 s its release and tails must have died away and the instance gone
    to sleep ("asleep" 1). */
void processorIdleFiveSecondsAfterANote (benchmark::State& state)
{
    Instance instance;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
    constexpr int noteBlocks = static_cast<int> (0.5 * rate) / hostBlock;

    for (int i = 0; i < noteBlocks + static_cast<int> (5.0 * rate) / hostBlock; ++i)
    {
        if (i == noteBlocks)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

        instance.play (midi);
        midi.clear();
    }

    state.counters["asleep"] = instance.processor->getSleepGate().isAsleep() ? 1.0 : 0.0;
    runOneSecond (state, instance);
}

BENCHMARK (processorSixHeldNotesDefaultPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (processorWorstCase)->Unit (benchmark::kMillisecond);
BENCHMARK (processorIdleDefaultPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (processorIdleFiveSecondsAfterANote)->Unit (benchmark::kMillisecond);

} // namespace
