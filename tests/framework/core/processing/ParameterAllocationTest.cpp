/*
 * Checks that delivering changes to 900 bindings allocates nothing on the audio path. Three kinds
 * of binding are attached to one parameter each and every parameter is changed. An allocation
 * counter then watches only the drain, update and snap calls.
 */
#include "ProcessingTestFixture.h"

#include "support/AllocationCounter.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{

constexpr int bindingsPerKind = 300;

std::vector<std::unique_ptr<juce::RangedAudioParameter>> manyParameters()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;

    for (int i = 0; i < 3 * bindingsPerKind; ++i)
        list.push_back (korvane::test::makeFloatParameter ("p" + juce::String (i)));

    return list;
}

TEST (ParameterAllocation, TheAudioPathAllocatesNothingWithManyChangedBindings)
{
    korvane::test::ProcessingBaseFixture fixture { manyParameters() };
    auto& base = *fixture.base;

    // Each callback writes into its own slot. The array never moves, so the pointers stay valid
    // and storing a value needs no memory.
    std::array<float, 3 * bindingsPerKind> sink {};
    std::vector<std::unique_ptr<korvane::Parameter>> bindings;

    for (int i = 0; i < 3 * bindingsPerKind; ++i)
    {
        // Indices 0 to 299 are ramped queueable, 300 to 599 static and 600 to 899 ramped.
        if (i < bindingsPerKind)
            bindings.push_back (std::make_unique<korvane::RampedQueueableParameter>());
        else if (i < 2 * bindingsPerKind)
            bindings.push_back (std::make_unique<korvane::StaticParameter>());
        else
            bindings.push_back (std::make_unique<korvane::RampedParameter>());

        auto* slot = &sink[static_cast<size_t> (i)];
        base.initialiseParameter (*bindings.back(), [slot] (float v) { *slot = v; }, "p" + juce::String (i));
    }

    base.setSampleRate (96000.0f);
    base.updateParameters (32);

    for (int i = 0; i < 3 * bindingsPerKind; ++i)
        fixture.processor.setNormalised ("p" + juce::String (i), 0.5f);

    {
        // The counter starts only here, so the strings built for the parameter names above are not
        // counted.
        korvane::test::AllocationCounter counter;

        for (int block = 0; block < 12; ++block)
        {
            base.processQueuedParameters (32);
            base.updateParameters (32);
        }

        base.snapParameters();
        EXPECT_EQ (counter.allocations(), 0u);
    }

    // Normalised 0.5 on the range from 0 to 10 is 5.
    for (float v : sink)
        ASSERT_FLOAT_EQ (v, 5.0f) << "every binding reached its new value";
}

} // namespace
