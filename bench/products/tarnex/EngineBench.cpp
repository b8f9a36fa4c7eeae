/*
 * Times the engine fixture at full load and at rest, with and without its effects. Each benchmark
 * builds its own fixture, and worstCase() also sounds a chord before any timing starts.
 * runOneSecond() then renders blocks with no further MIDI, so whatever was sounding at its start
 * is what gets measured.
 */
#include "products/tarnex/engine/EngineFixture.h"

#include <benchmark/benchmark.h>

using namespace Tarnex;

namespace
{

constexpr int hostBlock = 512;

/** One second of the whole engine at 48 kHz in 512-sample host blocks; realtime_x is the
    real-time factor. */
void runOneSecond (benchmark::State& state, tarnex::test::EngineFixture& engine, int subBlock, bool effects = true)
{
    const int rate = static_cast<int> (tarnex::test::EngineFixture::rate);
    juce::AudioBuffer<float> buffer (2, hostBlock);
    juce::MidiBuffer none;
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        // At 48,000 samples this is 94 blocks, since 93 of them reach only 47,616.
        for (int done = 0; done < rate; done += hostBlock)
        {
            if (effects)
            {
                engine.processHostBlock (buffer, none, 0, hostBlock, subBlock);
            }
            else
            {
                // The synth is called directly here, so without this clear each block would start
                // out holding the previous block's samples.
                buffer.clear();
                engine.synth.renderNextBlock (buffer, none, 0, hostBlock);
            }
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // One iteration is one second of audio, so iterations per second is the real-time factor
    // itself.
    state.counters["realtime_x"] = benchmark::Counter (static_cast<double> (state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["ns_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * rate,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                          benchmark::Counter::kIs1000);
}

/** The worst case; the effects run unless `effects` is false (the voices' share alone). */
void worstCase (benchmark::State& state, bool effects)
{
    tarnex::test::EngineFixture engine;
    engine.setWorstCase();

    // Set on the voices themselves because the path without effects never passes subBlock on.
    for (int i = 0; i < tarnex::test::EngineFixture::numVoices; ++i)
        engine.voice (i).getEngine().setSubBlockSize (8);

    juce::MidiBuffer chord;

    // Notes 40, 45, 50, 55, 60 and 65, one sample apart.
    for (int k = 0; k < 6; ++k)
        chord.addEvent (juce::MidiMessage::noteOn (1, 40 + 5 * k, static_cast<juce::uint8> (110)), k);

    juce::AudioBuffer<float> buffer (2, hostBlock);
    // The chord takes this path even when effects is false. No note-off follows, so the keys stay
    // held throughout the timed blocks.
    engine.processHostBlock (buffer, chord, 0, hostBlock, 8);
    runOneSecond (state, engine, 8, effects);
}

void worstCaseSixVoices (benchmark::State& state)         { worstCase (state, true); }
void worstCaseSixVoicesNoEffects (benchmark::State& state) { worstCase (state, false); }

void idleDefaultsNoNote (benchmark::State& state)
{
    tarnex::test::EngineFixture engine;
    runOneSecond (state, engine, 64);
}

void idleDefaultsNoNoteNoEffects (benchmark::State& state)
{
    tarnex::test::EngineFixture engine;
    runOneSecond (state, engine, 64, false);
}

BENCHMARK (worstCaseSixVoices)->Unit (benchmark::kMillisecond);
BENCHMARK (worstCaseSixVoicesNoEffects)->Unit (benchmark::kMillisecond);
BENCHMARK (idleDefaultsNoNote)->Unit (benchmark::kMillisecond);
BENCHMARK (idleDefaultsNoNoteNoEffects)->Unit (benchmark::kMillisecond);

} // namespace
