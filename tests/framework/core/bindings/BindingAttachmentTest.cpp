/*
 * Runs the same attachment checks over three kinds of parameter binding, made through a small
 * table of factories. A binding is attached by id to a host parameter held by the test processor;
 * the tests cover an id that does not exist, the value taken over on attaching, and destruction
 * while the processor lives on.
 */
#include "BindingTestProcessor.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using korvane::test::BindingTestProcessor;

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<korvane::Parameter>()> make;
};

// Factories rather than objects, because each loop pass needs a fresh, unattached binding.
const Kind bindingKinds[] = {
    { "ramped",    [] { return std::make_unique<korvane::RampedParameter>(); } },
    { "queueable", [] { return std::make_unique<korvane::RampedQueueableParameter>(); } },
    { "static",    [] { return std::make_unique<korvane::StaticParameter>(); } },
};

// Filled with push_back because unique_ptr cannot be copied out of an initializer list. The
// default of 3 lies in a range from 0 to 10.
std::vector<std::unique_ptr<juce::RangedAudioParameter>> oneParameter()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    list.push_back (korvane::test::makeFloatParameter ("level", 3.0f));
    return list;
}

TEST (BindingAttachment, AnUnknownIdLeavesTheBindingDetachedAndSilent)
{
    BindingTestProcessor processor { oneParameter() };

    for (const auto& kind : bindingKinds)
    {
        SCOPED_TRACE (kind.name);
        int deliveries = 0;
        auto binding = kind.make();
        binding->setCallback ([&deliveries] (float) { ++deliveries; }, "missing");
        binding->setSampleRate (48000.0f);
        binding->attachToValueTreeParameter (processor.state, "missing");

        EXPECT_FALSE (binding->isAttached());

        for (int i = 0; i < 3; ++i)
            binding->update (32.0f);

        // A change to a parameter that does exist must not reach the detached binding either.
        processor.setNormalised ("level", 0.9f);
        binding->update (32.0f);
        EXPECT_EQ (deliveries, 0);
    }
}

TEST (BindingAttachment, AttachingTakesTheHostValueAndRange)
{
    BindingTestProcessor processor { oneParameter() };
    // Set before attaching, so the binding has to read the value itself instead of hearing of a
    // change. On the 0 to 10 range, 0.6 gives 6.
    processor.setNormalised ("level", 0.6f);

    for (const auto& kind : bindingKinds)
    {
        SCOPED_TRACE (kind.name);
        auto binding = kind.make();
        binding->attachToValueTreeParameter (processor.state, "level");

        ASSERT_TRUE (binding->isAttached());
        EXPECT_FLOAT_EQ (binding->getTarget(), 6.0f);
        EXPECT_FLOAT_EQ (binding->getRamp().current, 6.0f);
        EXPECT_FLOAT_EQ (binding->getNextValue(), 6.0f) << "no ramp from zero to the attached value";
    }
}

TEST (BindingAttachment, ADestroyedBindingNoLongerListens)
{
    BindingTestProcessor processor { oneParameter() };

    for (const auto& kind : bindingKinds)
    {
        SCOPED_TRACE (kind.name);
        auto binding = kind.make();
        binding->attachToValueTreeParameter (processor.state, "level");
        binding.reset();

        // A listener left behind would be called through a dangling pointer here.
        processor.setNormalised ("level", 0.1f);
        processor.setNormalised ("level", 0.2f);
    }
}

} // namespace
