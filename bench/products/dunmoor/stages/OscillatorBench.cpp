#include "core/macros/MacroManager.h"
#include "core/tempo/TimeUnit.h"
#include "dunmoor/dsp/Wavetables.h"
#include "dunmoor/parameters/Parameters.h"
#include "dunmoor/stages/LFOStage.h"
#include "dunmoor/stages/OscillatorStage.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

namespace
{

class BenchProcessor : public juce::AudioProcessor
{
public:
    BenchProcessor() : parameters (&unit, *this, &undo), macros (parameters.getValueTreeState()) {}

    void set (const char* id, float value)
    {
        auto* p = parameters.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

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

    korvane::ohm::mppi::TimeUnit unit;
    korvane::ohm::mppi::TimeUnit lfoUnit;
    juce::UndoManager undo;
    Dunmoor::Parameters parameters;
    korvane::MacroManager macros;
};

constexpr int subBlock = 32;

Dunmoor::DSP::Wavetables& tables()
{
    static Dunmoor::DSP::Wavetables set;
    return set;
}

// One voice's oscillator stage per 32-sample sub-block at 48 kHz; state.range(0) picks
// 0 saws, 1 pulses with PWM, 2 pulses with hard sync and sub FM.
void oscillatorStage (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchProcessor processor;
    const auto mode = state.range (0);

    if (mode > 0)
    {
        processor.set ("Osc1Waveform", 2.0f);
        processor.set ("Osc2Waveform", 2.0f);
        processor.set ("SubWaveform", 2.0f);
        processor.set ("Osc1ModPwAmount", 0.8f);
    }

    if (mode > 1)
    {
        processor.set ("Osc2Sync", 1.0f);
        processor.set ("Osc2Semitone", 7.0f);
        processor.set ("SubFm", 0.5f);
    }

    processor.set ("OscsMixerLevel", 0.5f);
    processor.set ("SubLevel", 0.5f);
    processor.set ("NoiseLevel", 0.2f);

    std::vector<std::array<float, 4096>> scratch (10);
    Dunmoor::Stages::OscillatorStage stage (processor.parameters.getValueTreeState(), &processor.unit, processor.macros, tables());
    stage.setSampleRate (48000.0f);
    stage.setBlocks ({ scratch[2].data(), scratch[3].data(), scratch[4].data(), scratch[5].data(), scratch[6].data(),
                       scratch[7].data(), scratch[8].data(), scratch[9].data() });
    stage.setReferenceFrequency (440.0f);

    for (int i = 0; i < 3; ++i)
        stage.getOscillator (i).glideTarget = 45.0f;

    scratch[7].fill (0.8f);
    scratch[8].fill (0.5f);
    scratch[9].fill (0.1f);

    for (int i = 0; i < 16; ++i)
        stage.processQueuedParameters (subBlock);

    for (auto _ : state)
    {
        stage.processQueuedParameters (subBlock);
        stage.process (subBlock);
        benchmark::DoNotOptimize (scratch[2][0]);
    }

    state.SetItemsProcessed (state.iterations() * subBlock);
    state.counters["time_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations() * subBlock),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One voice's LFO stage per 32-sample sub-block at 48 kHz.
void lfoStage (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchProcessor processor;
    processor.set ("LfoShapes", static_cast<float> (state.range (0)));
    std::array<float, 4096> block {};
    Dunmoor::Stages::LFOStage stage (processor.parameters.getValueTreeState(), &processor.unit, &processor.lfoUnit,
                                     processor.macros, tables());
    stage.setSampleRate (48000.0f);
    stage.getLFO().setOutputBlock (block.data());
    stage.startNote (60, 1.0f);

    for (auto _ : state)
    {
        stage.processQueuedParameters (subBlock);
        stage.process (subBlock);
        benchmark::DoNotOptimize (block[0]);
    }

    state.SetItemsProcessed (state.iterations() * subBlock);
    state.counters["time_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations() * subBlock),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK (oscillatorStage)->Arg (0)->Arg (1)->Arg (2);
BENCHMARK (lfoStage)->Arg (1)->Arg (4);

} // namespace
