/*
 * Times the distortion and chorus stages on repeatable noise, one run for each type or mode. Each
 * benchmark prepares its stage, sets the parameters and passes a render lambda to runSeconds,
 * which first lets the stage take up the parameters and then alternates processQueuedParameters
 * with render. The lambda hides the concrete stage's render call from the shared loop.
 */
#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/effects/ChorusStage.h"
#include "dunmoor/effects/DistortionStage.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace
{

constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 256;
constexpr int secondLength = 48000;

void setParameter (dunmoor_test::ParameterSetProcessor& processor, const char* id, float value)
{
    processor.set (id, value);
}

void fillNoise (juce::AudioBuffer<float>& buffer)
{
    // A fixed start value makes the noise the same in every run, so results can be compared.
    std::uint32_t s = 1u;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Unsigned arithmetic wraps modulo 2 to the power 32, which this generator relies on.
            s = s * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and map to -0.5 up to just under 0.5: 4194304
            // gives 0.5 * (0.5 - 1) = -0.25.
            buffer.setSample (c, i, 0.5f * (static_cast<float> (s >> 8) / 8388608.0f - 1.0f));
        }
}

// One iteration is one second of stereo audio at 48 kHz in sub-blocks of 256 samples;
// "audio_s" per second of run time is the real-time factor.
template <typename Stage, typename Run>
void runSeconds (benchmark::State& state, Stage& stage, Run&& run)
{
    juce::AudioBuffer<float> source (2, secondLength);
    fillNoise (source);
    juce::AudioBuffer<float> buffer (2, secondLength);

    // Eight passes, 2048 samples in all, take up the parameter changes made by the caller before
    // timing begins.
    for (int i = 0; i < 8; ++i)
        stage.processQueuedParameters (blockSize);

    for (auto _ : state)
    {
        state.PauseTiming();
        // The stage renders in place, so the noise is restored each time; otherwise an iteration
        // would process the output of the one before. The copy is not timed.
        buffer.makeCopyOf (source, true);
        state.ResumeTiming();

        for (int start = 0; start < secondLength; start += blockSize)
        {
            // Runs before the render so that each sub-block uses parameters updated for it.
            stage.processQueuedParameters (blockSize);
            run (buffer, start);
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["audio_s"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

void distortionSecond (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    dunmoor_test::ParameterSetProcessor processor;
    Dunmoor::Stages::DistortionStage stage (processor.parameters, sampleRate, &processor.xmodUnit, nullptr);
    stage.prepareToPlay (sampleRate, blockSize);

    setParameter (processor, "DistortionType", static_cast<float> (state.range (0)));
    setParameter (processor, "DistortionDrive", 0.8f);
    setParameter (processor, "DistortionTone", 0.6f);
    setParameter (processor, "DistortionMix", 0.7f);

    runSeconds (state, stage, [&] (juce::AudioBuffer<float>& buffer, int start) { stage.render (start, blockSize, buffer); });
}

void chorusSecond (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    dunmoor_test::ParameterSetProcessor processor;
    Dunmoor::Stages::ChorusStage stage (processor.parameters, sampleRate, &processor.xmodUnit, nullptr);
    stage.setSampleRate (sampleRate);
    // Prepared with the same block size that the render lambda passes.
    stage.prepareOversampling (blockSize);

    // The benchmark argument is the plain mode number, not a normalised value.
    setParameter (processor, "ChorusMode", static_cast<float> (state.range (0)));
    setParameter (processor, "ChorusDepth", 0.7f);
    setParameter (processor, "ChorusRate", 1.5f);
    setParameter (processor, "ChorusMix", 0.8f);

    runSeconds (state, stage, [&] (juce::AudioBuffer<float>& buffer, int start) { stage.render (start, blockSize, buffer); });
}

} // namespace

// Arguments: the distortion type (0 soft .. 3 sine fold) and the chorus mode (1 .. 4).
BENCHMARK (distortionSecond)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
// DenseRange includes both ends, so this registers four runs.
BENCHMARK (chorusSecond)->DenseRange (1, 4)->Unit (benchmark::kMillisecond);
