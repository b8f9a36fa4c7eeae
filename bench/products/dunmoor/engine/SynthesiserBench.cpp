/*
 * Times the synthesiser under its heaviest load and at rest. Engine extends the voice test rig
 * with a controller map and the synthesiser, and makeEngine wires them together. A benchmark sets
 * parameters, calls settle so they take effect before any audio, and then times block, which
 * renders one host block in sub-blocks. Both report through reportRealTime.
 */
#include "products/dunmoor/engine/VoiceTestRig.h"

#include "dunmoor/engine/Synthesiser.h"
#include "dunmoor/midi/MidiCCManager.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{

namespace Ids = Dunmoor::ParameterIds;

constexpr double sampleRate = 48000.0;
constexpr int hostBlock = 512;
// Has to divide hostBlock evenly, or the last sub-block would run past the end of the buffer; here
// it gives 16 sub-blocks.
constexpr int subBlock = 32;

/** A synthesiser with what the processor gives it. */
struct Engine : dunmoor_voice_test::Rig
{
    // Advances only the parameters, by 400 * 32 = 12800 samples or about 0.27 s, so that smoothed
    // values come to rest without rendering.
    void settle()
    {
        for (int i = 0; i < 400; ++i)
            synth->updateParameters (subBlock);
    }

    /** One host block in sub-blocks, as the processor runs it. */
    void block (juce::AudioBuffer<float>& buffer)
    {
        // Removes the previous block's output before the synthesiser renders into the same buffer.
        buffer.clear();

        for (int start = 0; start < hostBlock; start += subBlock)
        {
            // The order matters: the parameters are advanced for the sub-block, the audio is
            // rendered with them, and the silence check then looks at what was just rendered.
            synth->updateParameters (subBlock);
            synth->renderNextBlock (buffer, none, start, subBlock);
            synth->updateSilenceState (buffer, start, subBlock);
        }
    }

    // Declared before the synthesiser, which receives it at construction, so it is also destroyed
    // after it.
    Dunmoor::MidiCCManager controllerMap { parameters.getValueTreeState(), {}, {}, juce::PluginHostType::UnknownHost };
    std::unique_ptr<Dunmoor::Synthesiser> synth;
    juce::MidiBuffer none;
};

std::unique_ptr<Engine> makeEngine()
{
    // The controller map reads its layouts from the data folders: keep it off the user's own.
    static const auto dataRoot = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                     .getChildFile ("korvane-bench-synthesiser");
    ::setenv ("KORVANE_DATA_ROOT", dataRoot.getFullPathName().toRawUTF8(), 0);

    // The environment variable must be set by now, because constructing Engine constructs the
    // controller map. The synthesiser follows separately, as it is built from the engine's own
    // members.
    auto e = std::make_unique<Engine>();
    e->synth = std::make_unique<Dunmoor::Synthesiser> (e->parameters, e->controllerMap, e->scratch, e->macros,
                                                       &e->xmodUnit, &e->lfoUnit, e->linker);
    e->synth->setSampleRate (static_cast<float> (sampleRate));
    e->synth->getScopeTap().setSize (1, hostBlock);
    return e;
}

// One iteration is 512 / 48000 s, about 10.7 ms of audio, so an iteration that takes 1 ms gives a
// factor of about 10.7.
void reportRealTime (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * hostBlock);
    // Seconds of audio rendered per second of CPU time.
    state.counters["realtime_factor"] = benchmark::Counter (static_cast<double> (state.iterations()) * hostBlock / sampleRate,
                                                            benchmark::Counter::kIsRate);
}

/** Sixteen voices sounding one unison note with a resonant filter: the heaviest load. */
void BM_SixteenVoiceUnisonResonant (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto e = makeEngine();
    e->set (Ids::Polyphony, 16.0f);
    e->set (Ids::KeyboardMode, 2.0f);
    e->set (Ids::UnisonDetune, 0.5f);
    e->set (Ids::FilterResonance, 0.9f);
    e->set (Ids::FilterFrequency, 0.5f);
    // Full sustain keeps the held note from fading during the timed loop.
    e->set (Ids::Env1Sustain, 1.0f);
    e->settle();

    juce::AudioBuffer<float> buffer (2, hostBlock);
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 48, 0.9f), 0);
    // The note-on is sent once, in this untimed block; later blocks pass an empty MIDI buffer and
    // the note stays held.
    e->synth->renderNextBlock (buffer, noteOn, 0, hostBlock);

    // Twenty blocks, about 0.21 s, move the timing past the start of the note.
    for (int i = 0; i < 20; ++i)
        e->block (buffer);

    for (auto _ : state)
    {
        e->block (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    int sounding = 0;

    for (auto* v : e->synth->getVoiceList())
        sounding += v->getVoice().isActive() ? 1 : 0;

    // Shows beside the timing whether all sixteen voices were still active at the end.
    state.counters["voices"] = sounding;
    reportRealTime (state);
}
BENCHMARK (BM_SixteenVoiceUnisonResonant)->Unit (benchmark::kMicrosecond);

/** No note held: what the engine costs while idle. */
void BM_Idle (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto e = makeEngine();
    e->settle();
    juce::AudioBuffer<float> buffer (2, hostBlock);

    for (auto _ : state)
    {
        e->block (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportRealTime (state);
}
BENCHMARK (BM_Idle)->Unit (benchmark::kMicrosecond);

} // namespace
