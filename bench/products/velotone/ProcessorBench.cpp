/*
 * Times the complete instrument rendering blocks under several loads, and the loading of an
 * instrument. Both start from a BenchLibrary, which writes a generated sample library to a
 * temporary folder and points the data root there for as long as it lives. runProcessor() then
 * creates the processor, sets parameters, prepares it, brings it to the wanted load outside the
 * timing, and measures blocks that carry no new MIDI.
 */
#include "velotone-library/AiffWriter.h"
#include "velotone-library/LibraryWriter.h"
#include "velotone/processor/LibraryFolder.h"
#include "velotone/processor/VelotoneProLEAudioProcessor.h"

#include "support/IdleRender.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

namespace
{

// Keeps the instrument's files out of the real home folders, and gives it a library of long
// looped samples (5 s each, mono on layer A, stereo on layer B) so that voices read memory
// the way real instruments do.
struct BenchLibrary
{
    BenchLibrary()
    {
        folder.createDirectory();
        // Must come before getLibraryFolder() below and before a benchmark creates its processor
        // or engine, so that all of them see this root.
        setenv ("KORVANE_DATA_ROOT", folder.getFullPathName().toRawUTF8(), 1);

        velotone::tools::LibraryWriter writer;
        // The fixed seed yields the same sample data on every run, which keeps results comparable.
        std::mt19937 random (7);
        const auto makeSample = [&] (int channels, const juce::String& name) {
            velotone::tools::AiffContents a;
            a.numChannels = channels;
            a.sampleRate = 48000.0;
            constexpr int frames = 5 * 48000;
            // Counts single values, not frames: 240,000 for mono and 480,000 for stereo, each
            // within -10000 to 9999.
            for (int i = 0; i < frames * channels; ++i)
                a.frames.push_back (static_cast<std::int16_t> (static_cast<int> (random() % 20000) - 10000));
            a.hasInstrument = true;
            // The loop runs to the last frame, so a held note can go on sounding beyond the
            // sample's 5 s.
            a.loopStart = 1000;
            a.loopEnd = frames;
            return writer.addSample (name, velotone::tools::writeAiff (a));
        };

        for (const auto& [instrument, channels] : { std::pair<const char*, int> { "01 Flute", 1 }, { "Stereo Pad", 2 } })
        {
            std::vector<velotone::MapZone> zones;
            for (int octave = 0; octave < 4; ++octave)
            {
                velotone::MapZone row;
                // The outer zones are stretched to the ends of the keyboard. The four cover keys
                // 0-47, 48-59, 60-71 and 72-127, with no gap or overlap, and have their roots at
                // 42, 54, 66 and 78.
                row.zone.lowKey = octave == 0 ? 0 : 36 + octave * 12;
                row.zone.highKey = octave == 3 ? 127 : 47 + octave * 12;
                row.zone.rootKey = 42 + octave * 12;
                // Each zone gets a sample of its own, so notes in different octaves read different
                // memory.
                row.sampleEntry = makeSample (channels, juce::String (instrument) + " " + juce::String (octave));
                zones.push_back (row);
            }
            writer.addInstrument (instrument, zones);
        }

        writer.writeTo (velotone::getLibraryFolder().getChildFile ("Library.cpt3"));
    }

    ~BenchLibrary()
    {
        unsetenv ("KORVANE_DATA_ROOT");
        folder.deleteRecursively();
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("velotone-bench", "", false);
};

// Takes the value in the parameter's own units, such as 2000 for the cutoff, and normalises it for
// the host-side setter. The ID must be one the processor has.
void setPlain (VelotoneProLEAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// noKeyHeld sends no MIDI at all, and fiveSecondsAfterANote plays its note out before timing. The
// last two hold the same chord; only the last also changes effect parameters.
enum class Load
{
    noKeyHeld,
    fiveSecondsAfterANote,
    thirtyTwoVoices,
    thirtyTwoVoicesAllEffects
};

/** The whole processor at 48 kHz. "realtime" is seconds of audio rendered per second of wall
    time; "ns_per_sample" the cost of one output frame. */
void runProcessor (benchmark::State& state, Load load)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // Declared before the processor, so the folder and the data root exist when the processor is
    // created and outlast it.
    const BenchLibrary library;
    constexpr double sampleRate = 48000.0;
    const auto blockSize = static_cast<int> (state.range (0));

    std::unique_ptr<VelotoneProLEAudioProcessor> processor (dynamic_cast<VelotoneProLEAudioProcessor*> (createPluginFilter()));
    // Gives layer B an instrument too: 32 voices from 16 keys take two layers per key.
    processor->engine->loader().loadInstrument (velotone::Layer::b, "Stereo Pad", "Library");

    if (load == Load::thirtyTwoVoicesAllEffects)
    {
        setPlain (*processor, "EnsembleAmount", 1.0f);
        setPlain (*processor, "FilterCutoff", 2000.0f);
        setPlain (*processor, "FilterResonance", 0.5f);
        setPlain (*processor, "DelayMix", 0.4f);
        setPlain (*processor, "DelayFeedback", 0.5f);
    }

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    if (load == Load::fiveSecondsAfterANote)
    {
        // A note of 0.5 s, then its release and tails: asleep 5 s later ("asleep" 1).
        korvane::test::playNoteThenSilence (*processor, buffer, 60, 0.5, 5.0, sampleRate);
        state.counters["asleep"] = processor->getSleepGate().isAsleep() ? 1.0 : 0.0;
    }
    else if (load != Load::noKeyHeld)
    {
        // Notes 36 to 96 in steps of four, all at the start of the block.
        for (int note = 0; note < 16; ++note)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + note * 4, 0.8f), 0);
    }

    // This untimed block delivers the chord, if there is one, so the voices are already sounding
    // when they are counted and when timing begins.
    processor->processBlock (buffer, midi);
    const auto voices = processor->engine->playback().getActiveVoiceCount();

    for (auto _ : state)
    {
        // Without this the chord's note-ons could be played again in every block.
        midi.clear();
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto seconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
    // The factor 1e-9 makes the inverted rate come out in nanoseconds: 512,000 samples in 0.0512 s
    // give 0.000512 / 0.0512 = 0.01, inverted 100 ns.
    state.counters["ns_per_sample"] = benchmark::Counter (seconds * sampleRate * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voices"] = voices;
    // Destroys the processor while the library folder and JUCE still exist.
    processor.reset();
}

void BM_NoKeyHeld (benchmark::State& state) { runProcessor (state, Load::noKeyHeld); }
void BM_FiveSecondsAfterANote (benchmark::State& state) { runProcessor (state, Load::fiveSecondsAfterANote); }
void BM_ThirtyTwoVoices (benchmark::State& state) { runProcessor (state, Load::thirtyTwoVoices); }
void BM_ThirtyTwoVoicesEnsembleFilterDelay (benchmark::State& state) { runProcessor (state, Load::thirtyTwoVoicesAllEffects); }

/** Loading an instrument on the message thread: reading its four 5-second samples from the
    container, decoding them and handing the instrument over (the previous one is freed). */
void BM_LoadInstrument (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const BenchLibrary library;
    Lyrebank engine (velotone::scanLibraryFolder (velotone::getLibraryFolder()));
    const char* names[2] { "01 Flute", "Stereo Pad" };
    int next = 0;

    for (auto _ : state)
    {
        engine.loader().loadInstrument (velotone::Layer::a, names[next], "Library");
        engine.prepare (48000.0, 512); // no audio runs: frees the instrument it replaced
        // Alternates between the two names, so each load replaces the other instrument, and the
        // time is a mean of mono and stereo loads.
        next = 1 - next;
    }
}

BENCHMARK (BM_LoadInstrument)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NoKeyHeld)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FiveSecondsAfterANote)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ThirtyTwoVoices)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ThirtyTwoVoicesEnsembleFilterDelay)->Arg (512)->Unit (benchmark::kMicrosecond);

} // namespace
