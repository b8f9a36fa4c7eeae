#include "products/dunmoor/parameters/ParameterSetFixture.h"

#include <benchmark/benchmark.h>

namespace
{

// Every plug-in instantiation builds the whole set into the processor's value-tree state.
void constructWholeParameterSet (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;

    for (auto _ : state)
    {
        dunmoor_test::ParameterSetProcessor processor;
        benchmark::DoNotOptimize (&processor.parameters);
        state.PauseTiming();
        state.counters["parameters"] = static_cast<double> (processor.getParameters().size());
        state.ResumeTiming();
    }
}

BENCHMARK (constructWholeParameterSet)->Unit (benchmark::kMillisecond);

} // namespace
