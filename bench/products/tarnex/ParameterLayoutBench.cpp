#include "support/TestProcessor.h"
#include "tarnex/parameters/ParameterLayout.h"

#include <benchmark/benchmark.h>

// Building Tarnex's 628 host parameters into a value-tree state, as each instance does once.
static void buildParameterSet (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    korvane::ohm::mppi::TimeUnit ppc, xmod, delay;
    Tarnex::ParameterTextState texts { ppc, xmod, delay };

    for (auto _ : state)
    {
        korvane::test::TestProcessor processor { Tarnex::createParameterLayout (texts) };
        benchmark::DoNotOptimize (processor.getParameters().size());
    }
}

BENCHMARK (buildParameterSet)->Unit (benchmark::kMillisecond);
