#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "support/IdleRender.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <vector>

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
                            .getNonexistentChildFile ("dunmoor-bench", "", false);
};

void setPlain (DunmoorAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeStateRef().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** The whole processor at 48 kHz: sixteen held voices, every effect on. The "realtime" counter
    is seconds of audio rendered per second of wall time. */
void BM_ProcessorSixteenVoicesAllEffects (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    constexpr double sampleRate = 48000.0;
    const auto blockSize = static_cast<int> (state.range (0));

    std::unique_ptr<DunmoorAudioProcessor> processor (dynamic_cast<DunmoorAudioProcessor*> (createPluginFilter()));
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    setPlain (*processor, "KeyboardMode", 0.0f);
    setPlain (*processor, "Polyphony", 16.0f);
    setPlain (*processor, "SubLevel", 0.6f);
    setPlain (*processor, "FilterFrequency", 0.5f);
    setPlain (*processor, "FilterResonance", 0.4f);
    for (const auto* id : { "DistortionState", "ChorusState", "DelayState", "ReverbState" })
        setPlain (*processor, id, 1.0f);
    setPlain (*processor, "DistortionMix", 0.5f);
    setPlain (*processor, "ChorusMix", 0.5f);
    setPlain (*processor, "DelayFeedback", 0.5f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int note = 0; note < 16; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, 28 + note * 3, 0.8f), 0);
    processor->processBlock (buffer, midi);

    for (auto _ : state)
    {
        midi.clear();
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
    processor.reset();
}

BENCHMARK (BM_ProcessorSixteenVoicesAllEffects)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

std::unique_ptr<DunmoorAudioProcessor> makePrepared (double sampleRate, int blockSize)
{
    std::unique_ptr<DunmoorAudioProcessor> processor (dynamic_cast<DunmoorAudioProcessor*> (createPluginFilter()));
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void renderBlocks (benchmark::State& state, DunmoorAudioProcessor& processor, juce::MidiBuffer& firstBlockMidi,
                   int blockSize, double sampleRate)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    processor.processBlock (buffer, firstBlockMidi);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["realtime"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                     benchmark::Counter::kIsRate);
}

/** The worst case of the voice engine: sixteen voices in unison on one held key, the filter
    at resonance 0.9, 32-sample sub-blocks (the default) inside 512-sample host blocks. */
void BM_ProcessorWorstCaseUnison (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto processor = makePrepared (sampleRate, blockSize);

    setPlain (*processor, "KeyboardMode", 2.0f);
    setPlain (*processor, "Polyphony", 16.0f);
    setPlain (*processor, "UnisonDetune", 0.6f);
    setPlain (*processor, "FilterFrequency", 0.6f);
    setPlain (*processor, "FilterResonance", 0.9f);
    setPlain (*processor, "SubLevel", 0.6f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 33, 0.8f), 0);
    renderBlocks (state, *processor, midi, blockSize, sampleRate);
    processor.reset();
}

BENCHMARK (BM_ProcessorWorstCaseUnison)->Unit (benchmark::kMicrosecond);

/** No key held, the default patch: what an idle instance costs the host. */
void BM_ProcessorIdle (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto processor = makePrepared (sampleRate, blockSize);

    juce::MidiBuffer midi;
    renderBlocks (state, *processor, midi, blockSize, sampleRate);
    processor.reset();
}

BENCHMARK (BM_ProcessorIdle)->Unit (benchmark::kMicrosecond);

/** No key held with every effect on, after a note has sounded and its tails have died away. */
void BM_ProcessorIdleAllEffects (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto processor = makePrepared (sampleRate, blockSize);

    for (const auto* id : { "DistortionState", "ChorusState", "DelayState", "ReverbState" })
        setPlain (*processor, id, 1.0f);
    setPlain (*processor, "DistortionMix", 0.5f);
    setPlain (*processor, "ChorusMix", 0.5f);
    setPlain (*processor, "DelayFeedback", 0.5f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 40), blockSize / 2);

    // A minute of tails: the note, its release, the delay's repeats and the reverb's decay.
    processor->processBlock (buffer, midi);
    midi.clear();
    for (int i = 0; i < static_cast<int> (60.0 * sampleRate) / blockSize; ++i)
        processor->processBlock (buffer, midi);

    renderBlocks (state, *processor, midi, blockSize, sampleRate);
    processor.reset();
}

BENCHMARK (BM_ProcessorIdleAllEffects)->Unit (benchmark::kMicrosecond);

/** The default patch 5 s after a note of 0.5 s: its release and tails must have died away and
    the instance gone to sleep by then ("asleep" 1). */
void BM_ProcessorIdleFiveSecondsAfterANote (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto processor = makePrepared (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    korvane::test::playNoteThenSilence (*processor, buffer, 40, 0.5, 5.0, sampleRate);

    state.counters["asleep"] = processor->getSleepGate().isAsleep() ? 1.0 : 0.0;
    renderBlocks (state, *processor, midi, blockSize, sampleRate);
    processor.reset();
}

BENCHMARK (BM_ProcessorIdleFiveSecondsAfterANote)->Unit (benchmark::kMicrosecond);

/** Heap held by one prepared instance (the processor object included), measured as the
    allocator's growth over construction and preparation: "MB" for an instance alone, "MBEach"
    for each further instance in the same process (what is shared is not counted again).
    "AudioMB" is the part the instance reports as audio buffers and "MBEachBeyondAudio" what
    each further instance holds beyond them. */
void BM_ProcessorInstanceMemory (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    const auto inUse = []
    {
        const auto info = mallinfo2();
        return static_cast<double> (info.uordblks + info.hblkhd);
    };
    const auto megabytes = [] (double bytes) { return bytes / (1024.0 * 1024.0); };

    double alone = 0.0, further = 0.0, audio = 0.0;
    for (auto _ : state)
    {
        const auto before = inUse();
        auto first = makePrepared (48000.0, 512);
        const auto afterFirst = inUse();
        auto second = makePrepared (48000.0, 512);
        alone = afterFirst - before;
        further = inUse() - afterFirst;
        audio = static_cast<double> (second->getAudioBufferBytes());
        benchmark::DoNotOptimize (first.get());
        benchmark::DoNotOptimize (second.get());
    }

    state.counters["MB"] = megabytes (alone);
    state.counters["MBEach"] = megabytes (further);
    state.counters["AudioMB"] = megabytes (audio);
    state.counters["MBEachBeyondAudio"] = megabytes (further - audio);
}

BENCHMARK (BM_ProcessorInstanceMemory)->Iterations (3)->Unit (benchmark::kMillisecond);

/** Resident memory of each further instance prepared at 48 kHz: one loaded, then ten,
    "MiBEach" = (RSS10 - RSS1) / 9, each having rendered 3 s of silence. */
void BM_ProcessorResidentPerInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    double each = 0.0;

    for (auto _ : state)
        each = korvane::test::residentMiBPerFurtherInstance ([] { return makePrepared (48000.0, 512); }, 48000.0, 512);

    state.counters["MiBEach"] = each;
}

BENCHMARK (BM_ProcessorResidentPerInstance)->Iterations (1)->Repetitions (1)->Unit (benchmark::kMillisecond); // once: a second run would reuse the first one's freed pages

/** Ten further instances created (range 0) or created and prepared at 48 kHz (range 1) while
    a first one lives, as a host adds instances to a song; "msPerInstance" is the thread CPU
    time each takes. Destroying them is not timed. */
void BM_ProcessorCreateTenInstances (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const TemporaryDataRoot dataRoot;
    const auto first = makePrepared (48000.0, 512);
    const bool prepare = state.range (0) == 1;
    std::vector<std::unique_ptr<juce::AudioProcessor>> instances;

    double milliseconds = 0.0;

    for (auto _ : state)
    {
        const auto start = korvane::test::threadCpuMilliseconds();

        for (int i = 0; i < 10; ++i)
        {
            instances.emplace_back (createPluginFilter());

            if (prepare)
            {
                instances.back()->setRateAndBufferSizeDetails (48000.0, 512);
                instances.back()->prepareToPlay (48000.0, 512);
            }
        }

        milliseconds += korvane::test::threadCpuMilliseconds() - start;
        state.PauseTiming();
        instances.clear();
        state.ResumeTiming();
    }

    state.counters["msPerInstance"] = milliseconds / (static_cast<double> (state.iterations()) * 10.0);
}

BENCHMARK (BM_ProcessorCreateTenInstances)->ArgName ("prepared")->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);

} // namespace
