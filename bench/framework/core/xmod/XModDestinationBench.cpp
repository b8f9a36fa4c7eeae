/*
 * Times a single modulated destination whose LFO and envelope are both in use. The generator
 * builds the layout for "Cutoff", Stage binds its modulated parameter to it, and the benchmark
 * sets the modulation parameters, starts a note and then runs processQueuedParameters in passes of
 * a fixed length. The result reaches Stage::value through the callback.
 */
#include "core/processing/AudioProcessorBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModProcessorParameterGenerator.h"
#include "core/xmod/XModdedProcessor.h"

#include <benchmark/benchmark.h>

#include "support/TestProcessor.h"

namespace
{

using namespace korvane;

using BenchProcessor = test::TestProcessor;

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (ohm::mppi::TimeUnit& unit)
{
    XModProcessorParameterGenerator<XModProcessorParameterBase> generator (&unit, {});
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    auto list = generator.createFloatParameter ("Cutoff", "Cutoff", { 0.0f, 100.0f }, 50.0f, {}, nullptr, nullptr);
    layout.add (list.begin(), list.end());
    return layout;
}

class Stage : public XModdedProcessor<AudioProcessorBase>
{
public:
    Stage (juce::AudioProcessorValueTreeState& state, ohm::mppi::TimeUnit& unit)
        : XModdedProcessor<AudioProcessorBase> (&state, 48000.0f, &unit, nullptr)
    {
        // The callback captures this, so a Stage has to stay at one address after construction.
        initialiseXModParameter (cutoff, [this] (float v) { value = v; }, "Cutoff", 1);
    }

    // Reads timeUnit from the base class, which is constructed before any member.
    XModParameter cutoff { *timeUnit, 20, exponentialModulation, {} };
    float value = 0.0f;
};

// Takes a value in the parameter's own units and converts it to the 0 to 1 range the host setter
// expects. The id must exist in the layout, as the lookup result is used directly.
void set (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// One destination with its LFO and envelope running, processed in passes of `range(0)`
// samples; items are samples, so 1 / items_per_second is the cost per sample.
void BM_ModulatedDestination (benchmark::State& bench)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // Declared first because the layout generator and the stage both receive its address.
    ohm::mppi::TimeUnit unit;
    BenchProcessor processor (makeLayout (unit));
    Stage stage (processor.state, unit);

    set (processor.state, "CutoffLfoDepth", 0.5f);
    set (processor.state, "CutoffLfoRate", 0.5f);
    set (processor.state, "CutoffLfoSmooth", 0.2f);
    set (processor.state, "CutoffEnvAttack", 2.0f);
    set (processor.state, "CutoffEnvSusLvl", 0.6f);
    set (processor.state, "CutoffEnvSusTime", 256.0f);
    set (processor.state, "CutoffEnvAmp", 1.0f);
    stage.processQueuedParameters (32);
    stage.startNote (60, 1.0f);

    const auto passLength = static_cast<int> (bench.range (0));
    // Counts passes for the retrigger below: 4096 passes of 8 samples are 32768 samples, about 0.7
    // s at 48 kHz, and of 64 samples about 5.5 s.
    int passes = 0;

    for (auto _ : bench)
    {
        stage.processQueuedParameters (passLength);
        benchmark::DoNotOptimize (stage.value);

        // Keep the envelope out of its idle stage for the whole run.
        if (++passes % 4096 == 0)
            stage.startNote (60, 1.0f);
    }

    bench.SetItemsProcessed (bench.iterations() * passLength);
}

BENCHMARK (BM_ModulatedDestination)->Arg (8)->Arg (32)->Arg (64);

} // namespace
