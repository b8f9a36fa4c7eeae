/*
 * Times the sequencer's per-block work in four scenarios at two block sizes. The Rig joins a
 * parameter set, the sequencer and an output that counts events. Each run writes the parameters,
 * lets the sequencer pick them up, presses keys if the arpeggiator needs them, and then repeats
 * updateParameters() and processClock().
 */
#include "support/TestProcessor.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/parameters/ParameterLayout.h"
#include "tarnex/sequencer/Sequencer.h"

#include <benchmark/benchmark.h>

using namespace Tarnex;

namespace
{
namespace ID = Tarnex::ParameterIDs;
using namespace Tarnex::Sequencing;

/** Counts what it hears, so that the calls cannot be optimised away. */
struct CountingOutput final : Tarn_SequencerOutput
{
    int events = 0;
    void sequencerNoteOn (int, int, int) override { ++events; }
    void sequencerNoteOff (int, int) override { ++events; }
    void releaseAllVoices() override { ++events; }
};

struct Rig
{
    // Members are built in this order, and each later one takes earlier ones: the units go into
    // texts, texts into the processor, and its state into the sequencer.
    korvane::ohm::mppi::TimeUnit ppc, xmod, delay, unit;
    Tarnex::ParameterTextState texts { ppc, xmod, delay };
    korvane::test::TestProcessor processor { Tarnex::createParameterLayout (texts) };
    juce::ValueTree processorData { Tarnex::IDs::processorData };
    Tarn_Sequencer sequencer { processor.state, processorData, 48000.0f, unit };
    CountingOutput output;

    void set (const juce::String& id, float value)
    {
        auto* p = processor.state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
};

// The values travel as plain integers through the benchmark's first argument and are cast back in
// the function.
enum Scenario
{
    off,           // SeqArpMode "Off": the clock only runs the pending check
    pattern,       // 16 steps of 1/64, free running
    swungPattern,  // the same with swing
    arpeggiator    // eight held keys
};

void BM_TarnexSequencerBlock (benchmark::State& state)
{
    const auto scenario = static_cast<Scenario> (state.range (0));
    const int blockSize = static_cast<int> (state.range (1));

    Rig rig;
    rig.sequencer.setOutput (&rig.output);

    for (int i = 0; i < numSteps; ++i)
    {
        rig.set (ID::stepNoteIds[i], static_cast<float> (48 + i));
        rig.set (ID::stepVelocityIds[i], 100.0f);
    }

    rig.set (ID::SequencerRate, 13.0f);
    rig.set (ID::SequencerSwing, scenario == swungPattern ? 0.5f : 0.0f);
    // Both pattern scenarios end up in sequencerMode; only the swing set above tells them apart.
    rig.set (ID::SeqArpMode, static_cast<float> (scenario == off ? offMode : scenario == arpeggiator ? arpeggiatorMode : sequencerMode));
    rig.sequencer.setSampleRate (48000.0f);
    // Runs once untimed, so the settings are taken up before any key goes down.
    rig.sequencer.updateParameters (blockSize);

    // Keys 60 to 74 in whole tones, never released, so all eight stay held.
    if (scenario == arpeggiator)
        for (int k = 0; k < 8; ++k)
            rig.sequencer.keyDown (60 + 2 * k, 100, 1, k + 1);

    std::int64_t hostCount = 0;

    for (auto _ : state)
    {
        rig.sequencer.updateParameters (blockSize);
        rig.sequencer.processClock (blockSize, hostCount);
        benchmark::DoNotOptimize (rig.output.events);
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // An inverted rate is seconds per sample: a 512-sample block taking 5.12 microseconds gives
    // 1e-8, or 10 ns.
    state.counters["ns_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The product of four scenarios and two block sizes gives eight runs.
BENCHMARK (BM_TarnexSequencerBlock)
    ->ArgNames ({ "scenario", "block" })
    ->ArgsProduct ({ { off, pattern, swungPattern, arpeggiator }, { 64, 512 } })
    ->Unit (benchmark::kMicrosecond);
} // namespace
