// Cost of each stage per voice, reported per sample at 48 kHz (items = samples).

#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include "dunmoor/stages/MacroStage.h"
#include "dunmoor/stages/ModulationStage.h"
#include "dunmoor/stages/PanningStage.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/macros/MacroManager.h"
#include "core/macros/MacroProcessorParameter.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{

constexpr int blockSize = 32;
constexpr int blocksPerIteration = 1500;   // one second at 48 kHz

// Adds up the contributions instead of applying them, so the modulation stage is timed without the
// cost of real destinations. The sum is read after the loop to keep the calls from being dropped.
struct NullTargets : Dunmoor::Stages::ModulationTargets
{
    void setContribution (const Dunmoor::Stages::ModulationContribution& c) override { sum += c.contribution; }
    float sum = 0.0f;
};

// Gives the macro a destination: one ramped parameter, registered with the macro manager under the
// id that the rig maps. Its callback is empty, so only the parameter's own processing is added to
// the timing.
struct Mapped : Dunmoor::Processing::AudioProcessorBase
{
    Mapped (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros)
    {
        setValueTreeState (&state);
        initialiseParameter (vintage, [] (float) {}, "Vintage");
        macros.registerParameter (&vintage);
    }

    korvane::RampedQueueableParameter vintage;
};

// Builds the stages around one shared parameter state and macro manager. Members are constructed
// in declaration order, and later ones take references or pointers to earlier ones, so processor,
// unit, macros and targets must stay above the stages, and macro above modulation.
struct Rig
{
    Rig() : macros (processor.state()), mapped (processor.state(), macros),
            macro (processor.state(), &unit, macros, 0),
            modulation (processor.state(), macros, targets, macro),
            panning (processor.state(), macros, 7)
    {
        for (auto* stage : std::initializer_list<korvane::AudioProcessorBase*> { &mapped, &macro, &modulation, &panning })
            stage->setSampleRate (48000.0f);

        auto* macro1 = dynamic_cast<korvane::MacroProcessorParameter*> (processor.parameter ("macro1"));
        macro1->addMapping ("Vintage");
        macro1->setMappingAmount ("Vintage", 0.5f);
        processor.set ("macro1", 0.5f);
        processor.set ("PanSpreadType", 1.0f);

        for (const auto& id : Dunmoor::Parameters::getAftertouchAmountIds())
            processor.set (id, 0.5f);

        // Runs 8 * 32 = 256 samples of parameter processing on each stage, so that the settings
        // made above are worked through before timing starts rather than in the first measured
        // blocks.
        for (auto* stage : std::initializer_list<korvane::AudioProcessorBase*> { &mapped, &macro, &modulation, &panning })
            for (int i = 0; i < 8; ++i)
                stage->processQueuedParameters (blockSize);
    }

    dunmoor_test::ParameterSetProcessor processor;
    korvane::ohm::mppi::TimeUnit unit;
    korvane::MacroManager macros;
    NullTargets targets;
    Mapped mapped;
    Dunmoor::Stages::MacroStage macro;
    Dunmoor::Stages::ModulationStage modulation;
    Dunmoor::Stages::PanningStage panning;
};

// Slew and pan law over a block whose position moves.
void BM_PanningStage (benchmark::State& state)
{
    Rig rig;
    std::array<float, blockSize> mono {}, left {}, right {};
    mono.fill (0.25f);
    auto& panning = rig.panning;

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            // Starts a new slew every 100 blocks, or 3200 samples: 15 times per iteration, at b =
            // 0, 100 and so on up to 1400. A single start before the loop would not keep the
            // position moving through a long run.
            if (b % 100 == 0)
            {
                panning.park();
                panning.startSlew (false);
            }

            panning.processQueuedParameters (blockSize);
            panning.advanceSlew (blockSize);
            panning.applyPanLaw (mono.data(), left.data(), right.data(), blockSize);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    state.SetItemsProcessed (state.iterations() * blocksPerIteration * blockSize);
}

// Block processing with a sequencer lane ramping every 16 blocks, one mapping applied.
void BM_MacroStage (benchmark::State& state)
{
    Rig rig;
    auto& macro = rig.macro;
    float lane = 0.0f;

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            if (b % 16 == 0)
            {
                // The lane begins at 0.0, goes to 0.9 and then alternates between 0.1 and 0.9, so
                // each call brings a new value. An iteration makes 94 changes, an even number, and
                // therefore ends on 0.1 and starts the next one with 0.9 again.
                lane = lane > 0.5f ? 0.1f : 0.9f;
                macro.setSequencerMacroValue (lane, 0, 256);
            }

            macro.processQueuedParameters (blockSize);
            // The mapped parameter is processed after the macro and inside the timed loop, so the
            // figure covers the destination's side of the mapping as well.
            rig.mapped.processQueuedParameters (blockSize);
        }
    }

    state.SetItemsProcessed (state.iterations() * blocksPerIteration * blockSize);
}

// Aftertouch changing every block (13 destinations), a pitch-bend glide running per sample.
void BM_ModulationStage (benchmark::State& state)
{
    Rig rig;
    auto& modulation = rig.modulation;
    int wheel = 0;

    for (auto _ : state)
    {
        for (int b = 0; b < blocksPerIteration; ++b)
        {
            modulation.processQueuedParameters (blockSize);
            // Runs from 0.0 at b = 0 to 1.0 at b = 127 and wraps to 0.0 at b = 128, so no two
            // successive blocks send the same value.
            modulation.setAftertouch (static_cast<float> (b % 128) / 127.0f);

            if (b % 40 == 0)
            {
                // Jumps between the two ends of the 14-bit wheel range every 40 blocks, or 1280
                // samples, which sets off a full-range glide each time.
                wheel = wheel == 0 ? 16383 : 0;
                modulation.pitchWheelMoved (wheel);
            }

            // The bend advances one sample per call, so a block needs 32 calls. Once the glide has
            // arrived they are skipped, and the result is an average over moving and resting
            // blocks.
            if (modulation.isBendMoving())
                for (int i = 0; i < blockSize; ++i)
                    benchmark::DoNotOptimize (modulation.advanceBend());
        }
    }

    benchmark::DoNotOptimize (rig.targets.sum);
    state.SetItemsProcessed (state.iterations() * blocksPerIteration * blockSize);
}

} // namespace

// An iteration covers a whole second of audio, so the time in milliseconds divided by 10 is the
// percentage of real time that one voice takes.
BENCHMARK (BM_PanningStage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MacroStage)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ModulationStage)->Unit (benchmark::kMillisecond);
