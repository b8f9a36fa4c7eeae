#include "dunmoor/processor/DunmoorAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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

} // namespace
