/*
 * Times four voice stages separately, each on a Rig that supplies the parameters and one scratch
 * memory. A benchmark sets its parameters, builds the stage, gives it a sample rate and the
 * scratch buffer, and only then enters the timed loop. Work at the doubled rate of 96 kHz covers
 * 64 samples per iteration but is still counted as 32 host samples.
 */
#include "products/tarnex/parameters/LayoutFixture.h"
#include "tarnex/stages/KV_ControlStage.h"
#include "tarnex/stages/KV_GeneratorStage.h"
#include "tarnex/stages/KV_MixerStage.h"
#include "tarnex/stages/KV_SampleHoldStage.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Tarnex;

// Each stage of one voice at 48 kHz in 32-sample sub-blocks, the way the voice drives it.
// Reported per host-rate sample.
namespace
{
    constexpr int subBlock = 32;

    struct Rig
    {
        // Declared first, so JUCE is running before the layout is built and until after it is
        // destroyed.
        juce::ScopedJuceInitialiser_GUI juce;
        tarnex::test::LayoutFixture layout;
        // Sixteen regions of 8192 floats; region n starts at n * 8192, as the mixer benchmark
        // addresses them.
        std::vector<float> scratch = std::vector<float> (16 * 8192, 0.0f);

        // Takes the parameter's plain value; the host-side setter expects 0 to 1, hence the
        // conversion.
        void set (const juce::String& id, float value)
        {
            auto& p = layout.parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (value));
        }
    };
}

static void controlStage (benchmark::State& state)
{
    Rig rig;
    rig.set ("LFOFreq", 5.0f);
    rig.set ("ADSRRepeat", 0.0f);
    KV_ControlStage stage (&rig.layout.processor.state, 48000.0f, rig.layout.lfoUnit);
    stage.setSampleRate (48000.0f);
    stage.setScratchBuffer (rig.scratch.data());
    stage.getStage().requestNoteOn();

    for (auto _ : state)
    {
        stage.processQueuedParameters (subBlock);
        stage.getStage().prepareSubBlock (true);
        // Never steps past the next event: with one 20 samples away, min (32, 20) advances only
        // 20.
        stage.getStage().advance (std::min (subBlock, stage.getStage().nextEventDistance()));
        benchmark::DoNotOptimize (stage.getStage().lfoPitchTerm());
    }

    state.SetItemsProcessed (state.iterations() * subBlock);
}

static void generatorStage (benchmark::State& state)
{
    Rig rig;
    rig.set ("VCO1FmEnvDepth", 0.5f);
    VintageMod vintage;
    auto settings = std::make_shared<juce::ValueTree> ("userStateNode");
    KV_GeneratorStage stage (&rig.layout.processor.state, settings, 96000.0f, rig.layout.xmodUnit, vintage);
    stage.setSampleRate (96000.0f);
    stage.setScratchBuffer (rig.scratch.data());
    // One octave is 65536 units, so note 60 becomes 5 * 65536 = 327,680.
    stage.setNotePitch (60.0f * 65536.0f / 12.0f);
    float lfo = 0.0f;

    for (auto _ : state)
    {
        stage.processQueuedParameters (subBlock);
        // A rising saw that jumps to -1 once it has passed 1, so each sub-block gets new pitch and
        // pulse-width values.
        lfo = lfo > 1.0f ? -1.0f : lfo + 0.01f;
        stage.setPitchModulation (lfo * 0.01f, 0.0f, 0.0f);
        stage.setPulseWidthModulation (lfo * 0.2f);
        stage.applyPulseWidth();
        // 64 samples at 96 kHz last as long as 32 at the host's 48 kHz.
        stage.renderOscillators (2 * subBlock);
        benchmark::DoNotOptimize (rig.scratch.data());
    }

    state.SetItemsProcessed (state.iterations() * subBlock);
}

static void mixerStage (benchmark::State& state)
{
    Rig rig;

    for (const auto* id : { "NoiseAmp", "SawAmp", "PulseAmp", "SubOscAmp", "VCAGain" })
        rig.set (id, 0.7f);

    rig.set ("VCFResonance", 0.9f);
    rig.set ("VCFFreq", 2000.0f);
    KV_MixerStage stage (&rig.layout.processor.state, 48000.0f, rig.layout.xmodUnit);
    stage.setSampleRate (48000.0f);
    stage.setScratchBuffer (rig.scratch.data());

    // Sources as the generator leaves them (three int16 waves and the noise), and denormals
    // flushed as in the engine's block: silent sources would time the filter's denormals.
    juce::ScopedNoDenormals noDenormals;
    float* const base = rig.scratch.data();

    for (const int buffer : { 2, 3, 7 })
    {
        // The region is float memory reused for int16 values: 64 of them fill the space of 32
        // floats.
        auto* wave = reinterpret_cast<std::int16_t*> (base + buffer * 8192);

        // The modulo keeps values within -16384 to 16383; buffer 2 starts at 8000 - 16384 = -8384.
        for (int i = 0; i < 2 * subBlock; ++i)
            wave[i] = static_cast<std::int16_t> ((i * 1021 + buffer * 4000) % 32768 - 16384);
    }

    // Spreads values over -1 to 0.999 without a random generator: i = 1 gives 1919 / 1000 - 1 =
    // 0.919.
    for (int i = 0; i < 2 * subBlock; ++i)
        base[8 * 8192 + i] = static_cast<float> ((i * 7919) % 2000) / 1000.0f - 1.0f;

    for (auto _ : state)
    {
        stage.processQueuedParameters (subBlock);
        stage.process (0, subBlock);
        benchmark::DoNotOptimize (rig.scratch.data());
    }

    state.SetItemsProcessed (state.iterations() * subBlock);
}

static void sampleHoldStage (benchmark::State& state)
{
    Rig rig;
    KV_SampleHoldStage stage (&rig.layout.processor.state, 48000.0f, rig.layout.xmodUnit);
    stage.setSampleRate (96000.0f);
    stage.setScratchBuffer (rig.scratch.data());
    stage.rearmInput();
    int block = 0;

    // The second argument is true on each 50th call, that is once per 1600 host samples or about
    // 33 ms.
    for (auto _ : state)
        benchmark::DoNotOptimize (stage.process (2 * subBlock, ++block % 50 == 0));

    state.SetItemsProcessed (state.iterations() * subBlock);
}

BENCHMARK (controlStage);
BENCHMARK (generatorStage);
BENCHMARK (mixerStage);
BENCHMARK (sampleHoldStage);
