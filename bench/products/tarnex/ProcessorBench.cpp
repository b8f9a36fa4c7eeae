#include "core/processing/SleepGate.h"
#include "products/tarnex/WorstCase.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/processor/TarnexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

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

/** Resident memory of the process in MiB, from /proc/self/statm. */
double residentMiB()
{
    long pages = 0, resident = 0;

    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;

        std::fclose (statm);
    }

    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/** Resident memory of each further instance prepared at 48 kHz, as a host holds them: one
    instance loaded, then ten, "MiBEach" = (RSS10 - RSS1) / 9, each having rendered 3 s. */
void processorResidentPerInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    korvane::test::ScopedDataRoot dataRoot;
    double each = 0.0;

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<Tarnex::TarnexAudioProcessor>> instances;
        juce::AudioBuffer<float> buffer (2, hostBlock);
        juce::MidiBuffer midi;
        double one = 0.0;

        for (int i = 0; i < 10; ++i)
        {
            instances.push_back (std::make_unique<Tarnex::TarnexAudioProcessor>());
            instances.back()->setRateAndBufferSizeDetails (rate, hostBlock);
            instances.back()->prepareToPlay (rate, hostBlock);

            // Three seconds of silence: long enough for an instance to fall asleep.
            for (int block = 0; block < static_cast<int> (3.0 * 48000.0) / 512; ++block)
                instances.back()->processBlock (buffer, midi);

            if (i == 0)
                one = residentMiB();
        }

        each = (residentMiB() - one) / 9.0;
    }

    state.counters["MiBEach"] = each;
}

/** Ten further instances created (range 0) or created and prepared at 48 kHz (range 1) while
    a first one lives, as a host adds instances to a song; "msPerInstance" is the time each
    takes. Destroying them is not timed. */
void processorCreateTenInstances (benchmark::State& state)
{
    Instance first;
    const bool prepare = state.range (0) == 1;
    std::vector<std::unique_ptr<Tarnex::TarnexAudioProcessor>> instances;

    double milliseconds = 0.0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < 10; ++i)
        {
            instances.push_back (std::make_unique<Tarnex::TarnexAudioProcessor>());

            if (prepare)
            {
                instances.back()->setRateAndBufferSizeDetails (rate, hostBlock);
                instances.back()->prepareToPlay (rate, hostBlock);
            }
        }

        milliseconds += juce::Time::getMillisecondCounterHiRes() - start;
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
BENCHMARK (processorResidentPerInstance)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (processorCreateTenInstances)->ArgName ("prepared")->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);

} // namespace
