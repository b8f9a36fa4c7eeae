/*
 * Times the oscillator and LFO stages of a single voice in 32-sample sub-blocks. Both benchmarks
 * set parameters on a test rig, build a stage on its state and give it output memory, all before
 * the timed loop. Each iteration then processes the queued parameters first and renders the
 * sub-block second.
 */
#include "products/dunmoor/stages/OscillatorTestRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

using dunmoor_osc_test::Rig;
using dunmoor_osc_test::Scratch;
using dunmoor_osc_test::tables;

constexpr int subBlock = 32;

// One voice's oscillator stage per 32-sample sub-block at 48 kHz; state.range(0) picks
// 0 saws, 1 pulses with PWM, 2 pulses with hard sync and sub FM.
void oscillatorStage (benchmark::State& state)
{
    // Declared first so that JUCE is initialised before the rig is built and shut down only after
    // the rig and the stage are gone.
    juce::ScopedJuceInitialiser_GUI juce;
    Rig processor;
    const auto mode = state.range (0);

    // The modes build on each other: mode 2 passes both this test and the next, so it has the
    // pulses and pulse-width modulation of mode 1 plus sync and FM.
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

    Scratch scratch;
    Dunmoor::Stages::OscillatorStage stage (processor.parameters.getValueTreeState(), &processor.xmodUnit, processor.macros, tables());
    stage.setSampleRate (48000.0f);
    // The stage writes into memory owned by scratch, which is declared before it and so outlives
    // it.
    stage.setBlocks (scratch.oscillatorBlocks());
    stage.setReferenceFrequency (440.0f);

    for (int i = 0; i < 3; ++i)
        stage.getOscillator (i).glideTarget = 45.0f;

    // These blocks are filled once with constants and not refreshed in the loop, so their upkeep
    // is not part of the timing.
    std::fill_n (scratch[7], Scratch::size, 0.8f);
    std::fill_n (scratch[8], Scratch::size, 0.5f);
    std::fill_n (scratch[9], Scratch::size, 0.1f);

    // Works through 16 * 32 = 512 samples of parameter processing without rendering, so the
    // settings above are not first taken up in the timed loop.
    for (int i = 0; i < 16; ++i)
        stage.processQueuedParameters (subBlock);

    for (auto _ : state)
    {
        stage.processQueuedParameters (subBlock);
        stage.process (subBlock);
        benchmark::DoNotOptimize (scratch[2][0]);
    }

    state.SetItemsProcessed (state.iterations() * subBlock);
    // A rate counter divides samples by elapsed time, and the inversion turns that into seconds
    // per sample: 32000 samples in 1 ms give 31.25 ns.
    state.counters["time_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations() * subBlock),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One voice's LFO stage per 32-sample sub-block at 48 kHz.
void lfoStage (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Rig processor;
    processor.set ("LfoShapes", static_cast<float> (state.range (0)));
    std::array<float, 4096> block {};
    Dunmoor::Stages::LFOStage stage (processor.parameters.getValueTreeState(), &processor.xmodUnit, &processor.lfoUnit,
                                     processor.macros, tables());
    stage.setSampleRate (48000.0f);
    // The stage gets a bare pointer, so block must outlive it and hold at least one sub-block;
    // 4096 floats are far more than the 32 needed.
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
