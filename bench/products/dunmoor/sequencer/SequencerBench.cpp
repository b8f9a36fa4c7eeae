/*
 * Times one 512-sample host block of the sequencer at 48 kHz, cut into sub-blocks of 32 or 64
 * samples. Setup writes the same 16-step pattern for each scenario and then picks the mode. In the
 * loop the play head moves once per host block, and the sub-block calls receive their start offset
 * within it. The listener's count is read after the loop, which keeps the callbacks observable.
 */
#include "dunmoor/sequencer/Sequencer.h"

#include <benchmark/benchmark.h>

namespace
{
/** Counts what it hears, so that the calls cannot be optimised away. */
struct CountingListener : Dunmoor::Sequencer::Listener
{
    int events = 0;
    void noteOn (int, int, float, int, int) override { ++events; }
    void noteOff (int, int, float, int) override { ++events; }
    void macroValueChanged (float, int, int) override { ++events; }
};

/** A playing transport at 120 bpm that moves with every host block. */
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::AudioPlayHead::PositionInfo info;
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    void moveTo (std::int64_t sample, double sampleRate)
    {
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (sample);
        // 120 bpm is two quarter notes a second, so sample 24000 at 48 kHz gives 24000 * 2 / 48000
        // = 1.0. The factor 2.0 has to change together with the tempo above.
        info.setPpqPosition (static_cast<double> (sample) * 2.0 / sampleRate);
    }
};

enum Scenario
{
    idle,        // enabled, no key held
    pattern,     // a 16-step pattern with slides, accents and a scale, following the host
    arpeggiator  // four held keys, up/down over two octaves
};

void BM_SequencerBlock (benchmark::State& state)
{
    const auto scenario = static_cast<Scenario> (state.range (0));
    const int subBlock = static_cast<int> (state.range (1));
    constexpr int hostBlock = 512;
    constexpr double sampleRate = 48000.0;

    Dunmoor::Sequencer seq;
    CountingListener listener;
    MovingPlayHead head;
    seq.addListener (&listener);
    seq.setSampleRate (static_cast<float> (sampleRate));
    seq.setRate (15); // "1/32": a step every 3000 samples

    for (int step = 0; step < 16; ++step)
    {
        // Notes stay within 48 to 71: step 5 gives 48 + 25 % 24 = 49. Slides fall on steps 3, 7,
        // 11 and 15 and accents on every third step from 0, so steps 3 and 15 carry both.
        seq.setStepNote (48 + (step * 5) % 24, step);
        seq.setStepGate (0.6f, step);
        seq.setStepSlide (step % 4 == 3, step);
        seq.setStepAccent (step % 3 == 0, step);
    }
    seq.setScale (14);
    seq.setSwing (0.2f);

    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    if (scenario == arpeggiator)
    {
        seq.setArpeggiatorPlayMode (Dunmoor::Sequencer::arpUpDown);
        seq.setOctaveRange (2);
        seq.setMode (Dunmoor::Sequencer::arpeggiatorMode);
        for (const int key : { 48, 55, 60, 63 })
            midi.addEvent (juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (100)), 0);
    }
    else if (scenario == pattern)
    {
        seq.setKeyState (Dunmoor::Sequencer::keyStateCycle);
        seq.setMode (Dunmoor::Sequencer::sequencerMode);
    }
    else
    {
        seq.setMode (Dunmoor::Sequencer::sequencerMode);
    }

    std::int64_t now = 0;
    for (auto _ : state)
    {
        head.moveTo (now, sampleRate);
        for (int start = 0; start < hostBlock; start += subBlock)
        {
            seq.processNextBlock (midi, &head, subBlock, start);
            // Without this the arpeggiator's four note-ons would be handed over again in each
            // later sub-block. No note-off is ever added, so the keys stay held.
            midi.clear();
        }
        now += hostBlock;
    }

    benchmark::DoNotOptimize (listener.events);
    state.SetItemsProcessed (state.iterations() * hostBlock);
    state.SetLabel ("512-sample host block");
    // The listener is declared after the sequencer and so destroyed before it; removing it here
    // leaves no dangling pointer behind.
    seq.removeListener (&listener);
}

BENCHMARK (BM_SequencerBlock)
    ->ArgNames ({ "scenario", "subBlock" })
    ->ArgsProduct ({ { idle, pattern, arpeggiator }, { 32, 64 } });
} // namespace
