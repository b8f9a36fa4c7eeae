#include "dunmoor/parameters/Parameters.h"

#include "core/tempo/TimeUnit.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{

// The processor the set is built into; it does nothing else.
class HostProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Bench"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Every plug-in instantiation builds the whole set into the processor's value-tree state.
void constructWholeParameterSet (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    korvane::ohm::mppi::TimeUnit tempoUnit;

    for (auto _ : state)
    {
        HostProcessor processor;
        juce::UndoManager undoManager;
        Dunmoor::Parameters parameters (&tempoUnit, processor, &undoManager);
        benchmark::DoNotOptimize (&parameters);
        state.PauseTiming();
        state.counters["parameters"] = static_cast<double> (processor.getParameters().size());
        state.ResumeTiming();
    }
}

BENCHMARK (constructWholeParameterSet)->Unit (benchmark::kMillisecond);

} // namespace
