#include "tarnex/dsp/Downsampler2x.h"
#include "tarnex/dsp/OscWavetableSub.h"
#include "tarnex/dsp/PrototypeBiquad.h"
#include "tarnex/dsp/SawTables.h"
#include "tarnex/dsp/VoiceFilter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Tarnex;

namespace
{
    std::vector<float> noise (int n)
    {
        std::mt19937 random (1);
        std::uniform_real_distribution<float> d (-1.0f, 1.0f);
        std::vector<float> v (static_cast<size_t> (n));

        for (auto& x : v)
            x = d (random);

        return v;
    }
}

// The voice filter's per-sample work on one section: a fast coefficient update and one
// saturating step, at twice 48 kHz. Reported per sample.
static void biquadFastUpdateAndSaturatingStep (benchmark::State& state)
{
    PrototypeBiquad section;
    section.type = PrototypeBiquad::lowPass;
    section.p1 = 2.0f;
    section.sampleRate = 96000.0f;
    section.setType();

    const auto input = noise (4096);
    float corner = 1000.0f;

    for (auto _ : state)
    {
        for (const float x : input)
        {
            corner = corner > 20000.0f ? 1000.0f : corner * 1.0001f;
            section.cornerFrequency = corner;
            section.updateFast();
            benchmark::DoNotOptimize (section.processSaturatingSample (x, 256.0f));
        }
    }

    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (input.size()));
}

// The decimator with eight coefficients, per output sample.
static void downsampler8 (benchmark::State& state)
{
    korvane::ohm::dsp::Downsampler2x<8> decimator;
    decimator.setCoefficients (korvane::ohm::dsp::designHalfBandCoefficients (69.0, 0.01));
    const auto input = noise (8192);
    std::vector<float> output (4096);

    for (auto _ : state)
    {
        decimator.processBlock (output.data(), input.data(), 4096);
        benchmark::DoNotOptimize (output.data());
    }

    state.SetItemsProcessed (state.iterations() * 4096);
}

// One voice's filter at 48 kHz (96 kHz core), resonance 0.9, 32-sample sub-blocks with a
// moving cutoff modulation. Reported per host-rate sample.
static void voiceFilter (benchmark::State& state)
{
    std::vector<float> scratch (16 * Filter::bufferSize);
    Filter filter;
    filter.setSampleRate (48000.0f);
    filter.setScratchBuffer (scratch.data());
    filter.setResonance (0.9f);
    filter.setCutoff (2000.0f);

    const auto input = noise (64);
    std::copy (input.begin(), input.end(), scratch.begin() + Filter::mixBuffer * Filter::bufferSize);
    std::vector<float> output (32);
    float modulation = 0.0f;

    for (auto _ : state)
    {
        modulation = modulation > 2.0f ? -2.0f : modulation + 0.01f;
        filter.setCutoffModulation (modulation);
        filter.process (output.data(), 32);
        benchmark::DoNotOptimize (output.data());
    }

    state.SetItemsProcessed (state.iterations() * 32);
}

// One voice oscillator's saw and pulse in the generator's 64-sample calls (a 32-sample sub-block
// at the doubled rate), the argument's octaves below its limit: two for a high note, whose
// reads lie far apart in the table, six and nine for lower ones, whose reads lie close together
// (about 32 and 4 table samples a step). Reported per sample.
static void oscillatorSawAndPulse (benchmark::State& state)
{
    korvane::ohm::dsp::OscWavetableSub osc;
    osc.nyquistPitch = 16 * 65536;
    osc.setPitch ((16 - static_cast<int> (state.range (0))) * 65536 + 1234);
    osc.applyPulse (0x60000000u, 300);
    std::vector<std::int16_t> saw (64), pulse (64);

    for (auto _ : state)
    {
        osc.process (saw.data(), pulse.data(), 64);
        benchmark::DoNotOptimize (saw.data());
        benchmark::DoNotOptimize (pulse.data());
    }

    state.SetItemsProcessed (state.iterations() * 64);
}

// Building the saw-table store (once per process in the product).
static void sawTableLevels (benchmark::State& state)
{
    std::vector<std::int16_t> store (korvane::ohm::dsp::WavetableData::storeSize);

    for (auto _ : state)
    {
        korvane::ohm::dsp::WavetableMipMapper().build (store.data());
        benchmark::DoNotOptimize (store.data());
    }
}

BENCHMARK (biquadFastUpdateAndSaturatingStep);
BENCHMARK (voiceFilter);
BENCHMARK (oscillatorSawAndPulse)->Arg (2)->Arg (6)->Arg (9);
BENCHMARK (sawTableLevels)->Unit (benchmark::kMillisecond);
BENCHMARK (downsampler8);
