/*
 * Measures what parameter bindings cost on the audio side. The first template binds a thousand
 * parameters to one AudioProcessorBase, changes them all through the host-facing setter and times
 * the processQueuedParameters call that follows; two binding kinds share it, so their results
 * compare directly. The second benchmark bypasses the value tree for its changes and reads one
 * ramped binding sample by sample. Both attach the value tree to the base before initialising
 * bindings by id.
 */
#include "core/bindings/RampedParameter.h"
#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/processing/AudioProcessorBase.h"

#include "support/TestProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace
{

constexpr int numBindings = 1000;

class BenchProcessor : public korvane::test::TestProcessor
{
public:
    // makeLayout is static because it runs before the base class is constructed, when this object
    // has no usable members yet.
    BenchProcessor() : TestProcessor (makeLayout()) {}

    // The layout and the bindings both take their ids from here, so binding i always meets
    // parameter i, "p0" to "p999".
    static juce::String idOf (int index) { return "p" + juce::String (index); }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        for (int i = 0; i < numBindings; ++i)
            layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { idOf (i), 1 }, idOf (i),
                                                                     juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f));
        return layout;
    }
};

/** 1,000 bindings of one kind, changed on the message thread before each timed drain. */
template <typename Binding>
void drainAfterMessageThreadChanges (benchmark::State& state)
{
    // Host changes count as message-thread changes only where a message manager runs.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Declaration order sets the lifetimes: the bindings are destroyed first, then the sink they
    // write to, then the base, and last the processor that owns the state.
    auto processor = std::make_unique<BenchProcessor>();
    auto base = std::make_unique<korvane::AudioProcessorBase>();
    base->setValueTreeState (&processor->state);

    // Sized once and never grown, because the callbacks below keep raw pointers to its elements.
    std::vector<float> sink (numBindings, 0.0f);
    std::vector<std::unique_ptr<Binding>> bindings;

    for (int i = 0; i < numBindings; ++i)
    {
        // Held by pointer so that a binding keeps its address when the vector reallocates.
        bindings.push_back (std::make_unique<Binding>());
        auto* slot = &sink[static_cast<size_t> (i)];
        base->initialiseParameter (*bindings.back(), [slot] (float v) { *slot = v; }, BenchProcessor::idOf (i));
    }

    base->setSampleRate (48000.0f);

    float value = 0.25f;

    for (auto _ : state)
    {
        state.PauseTiming();
        // Alternates 0.75, 0.25, 0.75 and so on, so every parameter really changes before each
        // timed drain.
        value = value > 0.5f ? 0.25f : 0.75f;

        for (int i = 0; i < numBindings; ++i)
            processor->state.getParameter (BenchProcessor::idOf (i))->setValueNotifyingHost (value);

        state.ResumeTiming();

        base->processQueuedParameters (32);

        state.PauseTiming();
        // Let running ramps finish so that every iteration starts from idle queues.
        for (int call = 0; call < 4; ++call)
            base->processQueuedParameters (32);
        state.ResumeTiming();
    }

    benchmark::DoNotOptimize (sink.data());
    // An item is one binding, so items per second compares the two binding kinds directly.
    state.SetItemsProcessed (state.iterations() * numBindings);
}

void BM_DrainQueueableBindings (benchmark::State& state) { drainAfterMessageThreadChanges<korvane::RampedQueueableParameter> (state); }
void BM_DrainStaticBindings (benchmark::State& state)    { drainAfterMessageThreadChanges<korvane::StaticParameter> (state); }

BENCHMARK (BM_DrainQueueableBindings);
BENCHMARK (BM_DrainStaticBindings);

/** A stage reading a ramped binding per sample over a block while the target keeps moving. */
void BM_RampedValuePerSample (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const int blockSize = static_cast<int> (state.range (0));
    auto processor = std::make_unique<BenchProcessor>();
    auto base = std::make_unique<korvane::AudioProcessorBase>();
    base->setValueTreeState (&processor->state);

    korvane::RampedParameter binding;
    // No callback is given, since the loop pulls the value itself with getNextValue.
    base->initialiseParameter (binding, nullptr, BenchProcessor::idOf (0));
    base->setSampleRate (96000.0f);

    float value = 0.0f;
    float sum = 0.0f;

    for (auto _ : state)
    {
        // Goes 0.9, 0.1, 0.9 and so on, so each block starts with a new target.
        value = value > 0.5f ? 0.1f : 0.9f;
        binding.parameterValueChanged (0, value);   // restarts the ramp at the block start

        for (int i = 0; i < blockSize; ++i)
            sum += binding.getNextValue();

        benchmark::DoNotOptimize (sum);
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (BM_RampedValuePerSample)->Arg (32)->Arg (512);

} // namespace
