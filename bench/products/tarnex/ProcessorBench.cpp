#include "core/processing/SleepGate.h"
#include "products/tarnex/WorstCase.h"
#include "support/IdleRender.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
    korvane::test::playNoteThenSilence (*instance.processor, instance.buffer, 60, 0.5, 5.0, rate);

    state.counters["asleep"] = instance.processor->getSleepGate().isAsleep() ? 1.0 : 0.0;
    runOneSecond (state, instance);
}

/** Resident memory of each further instance prepared at 48 kHz: one loaded, then ten,
    "MiBEach" = (RSS10 - RSS1) / 9, each having rendered 3 s of silence. */
void processorResidentPerInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    korvane::test::ScopedDataRoot dataRoot;
    double each = 0.0;

    for (auto _ : state)
        each = korvane::test::residentMiBPerFurtherInstance ([]
        {
            auto processor = std::make_unique<Tarnex::TarnexAudioProcessor>();
            processor->setRateAndBufferSizeDetails (rate, hostBlock);
            processor->prepareToPlay (rate, hostBlock);
            return processor;
        }, rate, hostBlock);

    state.counters["MiBEach"] = each;
}

/** Ten further instances created (range 0) or created and prepared at 48 kHz (range 1) while
    a first one lives, as a host adds instances to a song; "msPerInstance" is the thread CPU
    time each takes. Destroying them is not timed. */
void processorCreateTenInstances (benchmark::State& state)
{
    Instance first;
    const bool prepare = state.range (0) == 1;
    std::vector<std::unique_ptr<Tarnex::TarnexAudioProcessor>> instances;

    double milliseconds = 0.0;

    for (auto _ : state)
    {
        const auto start = korvane::test::threadCpuMilliseconds();

        for (int i = 0; i < 10; ++i)
        {
            instances.push_back (std::make_unique<Tarnex::TarnexAudioProcessor>());

            if (prepare)
            {
                instances.back()->setRateAndBufferSizeDetails (rate, hostBlock);
                instances.back()->prepareToPlay (rate, hostBlock);
            }
        }

        milliseconds += korvane::test::threadCpuMilliseconds() - start;
        state.PauseTiming();
        instances.clear();
        state.ResumeTiming();
    }

    state.counters["msPerInstance"] = milliseconds / (static_cast<double> (state.iterations()) * 10.0);
}

BENCHMARK (processorSixHeldNotesDefaultPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (processorWorstCase)->Unit (benchmark::kMillisecond);
BENCHMARK (processorIdleDefaultPatch)->Unit (benchmark::kMillisecond);
BENCHMARK (processorIdleFiveSecondsAfterANote)->Unit (benchmark::kMillisecond);
BENCHMARK (processorResidentPerInstance)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond); // once: a second run would reuse the first one's freed pages
BENCHMARK (processorCreateTenInstances)->ArgName ("prepared")->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);

} // namespace
