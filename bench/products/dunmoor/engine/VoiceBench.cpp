/*
 * Times a single voice apart from the rest of the synthesiser. The rig's parameters are set before
 * the voice is made, one block is rendered before the note starts, and a further stretch runs
 * untimed so that the loop measures a held note. The results are given per sample and as a
 * real-time factor.
 */
#include "products/dunmoor/engine/VoiceTestRig.h"

#include <benchmark/benchmark.h>

using namespace dunmoor_voice_test;

namespace
{

/** One voice holding a note at 48 kHz through the resonant 24 dB filter, rendered in the
    processor's 64-sample sub-blocks. */
void BM_VoiceResonantNote (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Rig rig;
    rig.set (Ids::FilterSlope, 1.0f);
    rig.set (Ids::FilterResonance, 0.95f);
    rig.set (Ids::FilterFrequency, 0.5f);
    rig.set (Ids::SubLevel, 0.5f);
    rig.set (Ids::NoiseLevel, 0.2f);
    rig.set (Ids::OscsMixerLevel, 0.5f);
    auto voice = rig.makeVoice (0, 48000.0);

    constexpr int subBlock = 64;
    juce::AudioBuffer<float> buffer (2, subBlock);
    voice->renderNextBlock (buffer, 0, subBlock);
    // 8192 is the centre of the 14-bit pitch wheel range, so the note starts without bend.
    voice->startNote (57, 0.9f, nullptr, 8192);

    // 100 * 64 samples, about 133 ms, take the note past its onset.
    for (int i = 0; i < 100; ++i)
        voice->renderNextBlock (buffer, 0, subBlock);

    for (auto _ : state)
    {
        buffer.clear();
        voice->renderNextBlock (buffer, 0, subBlock);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    const auto samples = static_cast<double> (state.iterations()) * subBlock;
    state.SetItemsProcessed (static_cast<int64_t> (samples));
    // The rate is inverted to give time per sample: 64000 samples in 6.4 ms come out as 100 ns.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (samples / 48000.0, benchmark::Counter::kIsRate);
}

BENCHMARK (BM_VoiceResonantNote)->Unit (benchmark::kMicrosecond);

} // namespace
