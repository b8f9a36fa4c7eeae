/*
 * Measures how much faster than real time the delay and reverb stages run. Each benchmark builds a
 * Host, whose constructor sets the effect parameters before the stage is created on them, and
 * hands the stage to runOneSecond. That helper processes one noise block over and over in place,
 * so the output of one pass is the input of the next.
 */
#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/effects/DelayStage.h"
#include "dunmoor/effects/ReverbStage.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>

namespace
{

namespace Ids = Dunmoor::ParameterIds;

struct Host
{
    Host()
    {
        for (const auto& [id, value] : { std::pair<const char*, float> { Ids::DelayState, 1.0f },
                                         { Ids::DelayFeedback, 0.6f }, { Ids::DelayTimeLeft, 0.3f },
                                         { Ids::DelayTimeRight, 0.4f }, { Ids::ReverbState, 1.0f },
                                         { Ids::ReverbDecay, 0.7f }, { Ids::ReverbSize, 0.5f },
                                         { Ids::ReverbModDepth, 0.3f } })
            processor.set (id, value);
    }

    // Declared before the processor so that JUCE is initialised first and shut down last.
    juce::ScopedJuceInitialiser_GUI juce;
    dunmoor_test::ParameterSetProcessor processor;
};

/** One second of stereo audio at 48 kHz in 512-sample host blocks of 32-sample sub-blocks. */
template <typename Stage>
void runOneSecond (benchmark::State& state, Stage& stage)
{
    // 48000 / 512 is 93.75, so the loop below runs 94 host blocks, or 48128 samples, each in 16
    // sub-blocks.
    constexpr int rate = 48000, hostBlock = 512, subBlock = 32;
    juce::AudioBuffer<float> block (2, hostBlock);
    // The fixed seed gives every run the same noise.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < hostBlock; ++i)
            block.setSample (c, i, dist (random));

    // Decaying feedback can reach denormal values, which many processors handle slowly and which
    // would distort the timing.
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        for (int done = 0; done < rate; done += hostBlock)
            for (int start = 0; start < hostBlock; start += subBlock)
                stage.process (start, subBlock, block);

        benchmark::DoNotOptimize (block.getReadPointer (0));
        block.applyGain (0.5f);   // keeps the feedback from piling up over the iterations
    }

    // An iteration is about one second of audio, so iterations per second is the real-time factor.
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

void delayStagePerSecondOfStereoAudio (benchmark::State& state)
{
    Host host;
    // Constructed at 44.1 kHz and then switched, so the rate set on the next line is the one that
    // is measured.
    Dunmoor::Stages::DelayStage delay (host.processor.parameters, 44100.0f, host.processor.tempoUnits.data(), nullptr);
    delay.setSampleRate (48000.0f);
    runOneSecond (state, delay);
}

void reverbStagePerSecondOfStereoAudio (benchmark::State& state)
{
    Host host;
    Dunmoor::Stages::ReverbStage reverb (host.processor.parameters, 44100.0f, &host.processor.tempoUnits[0], nullptr);
    reverb.setSampleRate (48000.0f);
    runOneSecond (state, reverb);
}

BENCHMARK (delayStagePerSecondOfStereoAudio)->Unit (benchmark::kMillisecond);
BENCHMARK (reverbStagePerSecondOfStereoAudio)->Unit (benchmark::kMillisecond);

} // namespace
