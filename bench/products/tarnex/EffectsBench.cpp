/*
 * Measures the effects one by one and as a chain, on a stereo block that the stages process in
 * place. The host fixture sets the parameters, prepares the stages and fills the block with noise
 * once; a shared runner then calls the given work until a second of audio has passed. Since
 * nothing refills the block in most benchmarks, each pass takes the previous pass's output as its
 * input, and the runner lowers the level between iterations. The arctan shaper is timed apart from
 * this, on its own buffers.
 */
#include "products/tarnex/effects/EffectsFixture.h"

#include "tarnex/effects/ArctanPair.h"
#include "tarnex/effects/DelayStage.h"
#include "tarnex/effects/DistortionStage.h"
#include "tarnex/effects/OutputAmpStage.h"
#include "tarnex/effects/ReverbStage.h"
#include "tarnex/parameters/Constants.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Tarnex;

namespace
{

namespace ID = Tarnex::ParameterIDs;

constexpr float rate = 48000.0f;
constexpr int hostBlock = 512;

// Holds the stages and the audio they share. The stages are built on the fixture's state and
// units, which exist first because the fixture is the base class. They are constructed at 44100 Hz
// and moved to the bench rate in the constructor body, so a stage added here needs that second
// step too.
struct Host : tarnex::test::EffectsFixture
{
    Host()
    {
        // Only the first entry names its type, and it has to: the bare braces give the compiler
        // nothing to deduce, so the list takes its element type from this one.
        for (const auto& [id, value] : { std::pair<juce::String, float> { ID::DistState, 1.0f },
                                         { ID::DistGain, 0.7f }, { ID::DistortionTone, 0.5f },
                                         { ID::DelayAmount, 0.5f }, { ID::DelayFeedback, 0.6f },
                                         { ID::DelayPPMode, 1.0f }, { ID::DelayTimeL, 0.3f },
                                         { ID::DelayTimeR, 0.4f }, { ID::ReverbDecay, 0.7f },
                                         { ID::ReverbSize, 0.5f }, { ID::ReverbMix, 0.4f } })
            set (id, value);

        distortion.prepareToPlay (rate);
        delay.setScratchBuffer (scratch.data());
        delay.setSampleRate (rate);
        reverb.setSampleRate (rate);
        amp.setSampleRate (rate);
        tarnex::test::fillNoise (block, 0, hostBlock, 0.5f, 1);
    }

    KV_DistortionStage distortion { processor.state, 44100.0f, xmodUnit };
    KV_DelayStage delay { processor.state, 44100.0f, delayUnit };
    KV_ReverbStage reverb { processor.state, 44100.0f, xmodUnit };
    KV_OutputAmpStage amp { processor.state, 44100.0f, xmodUnit };
    juce::AudioBuffer<float> block { 2, hostBlock };
};

/** One second of stereo audio in 512-sample host blocks of `subBlock`-sample sub-blocks;
    realtime_x is the real-time factor. */
template <typename Run>
void runOneSecond (benchmark::State& state, Host& host, Run&& run)
{
    // Decaying delay and reverb tails can sink into denormal numbers, which many processors handle
    // far more slowly; flushing them to zero keeps that out of the timing.
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        // 48000 is not a multiple of 512, so the loop rounds up: 94 calls, the last one starting
        // at sample 47616.
        for (int done = 0; done < static_cast<int> (rate); done += hostBlock)
            run();

        benchmark::DoNotOptimize (host.block.getReadPointer (0));
        host.block.applyGain (0.5f);   // keeps the feedback from piling up over the iterations
    }

    // Each iteration stands for one second of audio, so iterations per second of run time is the
    // real-time factor: 100 iterations in 0.5 s give 200.
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["ns_per_sample"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * rate,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// Walks one stage through the host block in place. The sub-block size must divide 512, or the last
// call would reach past the end of the buffer; 32 gives 16 calls. It fits stages that take a
// start, a length and a buffer, which is why the output amp is called directly instead.
template <typename Stage>
void stageInSubBlocks (Host& host, Stage& stage, int subBlock)
{
    for (int start = 0; start < hostBlock; start += subBlock)
        stage.process (start, subBlock, host.block);
}

void distortion (benchmark::State& state)
{
    Host host;
    // The factor is set before the runner starts, so any work the change causes is not timed.
    host.distortion.setOversamplingFactor (static_cast<int> (state.range (0)));
    runOneSecond (state, host, [&] { stageInSubBlocks (host, host.distortion, 32); });
}

/** As distortion, on the baseline instruction set's loop whatever the processor offers, for
    comparison with its wide loop. */
void distortionBaselineLoop (benchmark::State& state)
{
    Host host;
    host.distortion.setOversamplingFactor (static_cast<int> (state.range (0)));
    host.distortion.setWidePathAllowed (false);
    runOneSecond (state, host, [&] { stageInSubBlocks (host, host.distortion, 32); });
}

void delay (benchmark::State& state)
{
    Host host;
    runOneSecond (state, host, [&] { stageInSubBlocks (host, host.delay, 32); });
}

void reverb (benchmark::State& state)
{
    Host host;
    runOneSecond (state, host, [&] { stageInSubBlocks (host, host.reverb, 32); });
}

// Each stage finishes all 512 samples before the next one reads them, in the order distortion,
// delay, reverb, amp. The oversampling factor is left as the host set it up.
void wholeChain (benchmark::State& state)
{
    Host host;
    runOneSecond (state, host, [&]
    {
        stageInSubBlocks (host, host.distortion, 32);
        stageInSubBlocks (host, host.delay, 32);
        stageInSubBlocks (host, host.reverb, 32);
        host.amp.process (host.block, hostBlock);
    });
}

/** The chain as the engine's worst case runs it: 8-sample sub-blocks at the given factor. */
void wholeChainInEightSampleSubBlocks (benchmark::State& state)
{
    Host host;
    host.distortion.setOversamplingFactor (static_cast<int> (state.range (0)));
    runOneSecond (state, host, [&]
    {
        // Here the three stages take turns on the same 8 samples before moving on, 64 rounds per
        // host block. That makes 192 stage calls against 48 in wholeChain, so per-call overhead
        // weighs four times as much. The amp still runs once over the whole block.
        for (int start = 0; start < hostBlock; start += 8)
        {
            host.distortion.process (start, 8, host.block);
            host.delay.process (start, 8, host.block);
            host.reverb.process (start, 8, host.block);
        }

        host.amp.process (host.block, hostBlock);
    });
}

/** The reverb on, fed exact silence with nothing left ringing (a patch with reverb, no note). */
void reverbOnSilence (benchmark::State& state)
{
    Host host;
    runOneSecond (state, host, [&]
    {
        // The reverb writes its output into the same block, so both channels are zeroed before
        // each pass; otherwise it would be fed its own output. This also wipes the fixture's noise
        // before the reverb can see it.
        std::fill_n (host.block.getWritePointer (0), hostBlock, 0.0f);
        std::fill_n (host.block.getWritePointer (1), hostBlock, 0.0f);
        stageInSubBlocks (host, host.reverb, 32);
    });
}

void outputAmp (benchmark::State& state)
{
    Host host;
    runOneSecond (state, host, [&] { host.amp.process (host.block, hostBlock); });
}

/** The shaper alone at 0 % gain (as the default patch drives it) on 4096 stereo samples of two
    slow sines, as four-times oversampling hands them over; ns_per_sample is per stereo sample. */
void arctanShaper (benchmark::State& state)
{
    constexpr int m = 4096;
    std::vector<float> input (m), left (m), right (m);

    // The amplitudes 0.3 and 0.2 keep the sum within 0.5 either way. The signal is computed once,
    // outside the timed loop, because the sines would cost time of their own.
    for (int j = 0; j < m; ++j)
        input[static_cast<size_t> (j)] = 0.3f * std::sin (0.011f * static_cast<float> (j))
                                         + 0.2f * std::sin (0.0173f * static_cast<float> (j));

    KV_ArctanPair pair;

    for (auto _ : state)
    {
        // The shaper overwrites its buffers, so both channels are restored each time to keep it
        // from shaping its own output. The two copies are part of the measured time.
        std::copy (input.begin(), input.end(), left.begin());
        std::copy (input.begin(), input.end(), right.begin());
        pair.process (left.data(), right.data(), m, 0.0f, 0.0f, 0.0f, 0);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    state.counters["ns_per_sample"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * m,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

BENCHMARK (arctanShaper);
// The argument is the oversampling factor. The baseline loop below repeats factors 4 and 16, so
// those two can be compared directly with the results here.
BENCHMARK (distortion)->Arg (4)->Arg (8)->Arg (16)->Unit (benchmark::kMillisecond);
BENCHMARK (distortionBaselineLoop)->Arg (4)->Arg (16)->Unit (benchmark::kMillisecond);
BENCHMARK (delay)->Unit (benchmark::kMillisecond);
BENCHMARK (reverb)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeChain)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeChainInEightSampleSubBlocks)->Arg (4)->Arg (16)->Unit (benchmark::kMillisecond);
BENCHMARK (reverbOnSilence)->Unit (benchmark::kMillisecond);
BENCHMARK (outputAmp)->Unit (benchmark::kMillisecond);

} // namespace
