// Cost per voice per sample at 48 kHz of the envelope, low-pass and high-pass stages, run in
// 64-sample blocks as the processor's sub-blocks run them.

#include "products/dunmoor/stages/FilterStagesRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

constexpr float sampleRate = 48000.0f;
constexpr int subBlock = 64;

/** The tests' rig at the bench rate, with a fixed block of noise to filter. */
struct Rig : dunmoor_test::FilterStagesRig
{
    Rig()
    {
        setSampleRate (sampleRate);

        std::minstd_rand random (1);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

        for (auto& s : input)
            s = noise (random);
    }

    void deliver() { FilterStagesRig::deliver (8, subBlock); }

    void loadInput() { std::copy (input.begin(), input.end(), audio.begin()); }

    std::vector<float> input = std::vector<float> (subBlock);
};

void setCounters (benchmark::State& state)
{
    const auto samples = static_cast<double> (state.iterations()) * subBlock;
    state.counters["per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EnvelopeStage (benchmark::State& state)
{
    Rig rig;
    rig.set ("Env1Attack", 0.9f);   // long segments: both envelopes keep moving
    rig.set ("Env2Attack", 0.9f);
    rig.set ("Env1Velocity", 1.0f);
    rig.deliver();
    rig.envelopes.startNote (60, 1.6f);

    for (auto _ : state)
    {
        rig.envelopes.processQueuedParameters (subBlock);
        rig.envelopes.process (subBlock);
        benchmark::DoNotOptimize (rig.env1.data());
        benchmark::DoNotOptimize (rig.env2.data());
    }

    setCounters (state);
}
BENCHMARK (BM_EnvelopeStage);

/** range(0): 24 dB slope; range(1): envelope 2 moving, so the coefficients change every sub-block. */
void BM_VCFStage (benchmark::State& state)
{
    const bool slope24 = state.range (0) != 0;
    const bool moving = state.range (1) != 0;
    Rig rig;
    rig.set ("FilterSlope", slope24 ? 1.0f : 0.0f);
    rig.set ("FilterFrequency", 0.5f);
    rig.set ("FilterResonance", 0.5f);
    rig.set ("FilterEnv", moving ? 0.9f : 0.5f);
    rig.deliver();

    for (int i = 0; i < subBlock; ++i)
        rig.env2[static_cast<size_t> (i)] = static_cast<float> (i) / subBlock;

    int block = 0;

    for (auto _ : state)
    {
        if (moving)   // a fresh envelope sample at each sub-block
            rig.env2[0] = rig.env2[8] = static_cast<float> (++block % 100) / 100.0f;

        rig.loadInput();
        rig.filter.processQueuedParameters (subBlock);
        rig.filter.process (subBlock);
        benchmark::DoNotOptimize (rig.audio.data());
    }

    setCounters (state);
}
BENCHMARK (BM_VCFStage)->ArgNames ({ "slope24", "moving" })->Args ({ 0, 0 })->Args ({ 0, 1 })->Args ({ 1, 0 })->Args ({ 1, 1 });

/** range(0): 24 dB (both filters); range(1): key tracking on. */
void BM_HpfStage (benchmark::State& state)
{
    Rig rig;
    rig.set ("HpfState", 1.0f);
    rig.set ("HpfMode", state.range (0) != 0 ? 1.0f : 0.0f);
    rig.set ("HpfFrequency", 0.4f);
    rig.set ("HpfResonance", 0.3f);
    rig.set ("HpfKeyboardTracking", state.range (1) != 0 ? 0.5f : 0.0f);
    rig.deliver();
    rig.highPass.startNote (60, 1.6f);

    for (auto _ : state)
    {
        rig.loadInput();
        rig.highPass.processQueuedParameters (subBlock);
        rig.highPass.process (subBlock);
        benchmark::DoNotOptimize (rig.audio.data());
    }

    setCounters (state);
}
BENCHMARK (BM_HpfStage)->ArgNames ({ "slope24", "tracking" })->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 });

} // namespace
