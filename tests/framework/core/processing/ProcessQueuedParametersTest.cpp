/*
 * Follows a host parameter change from setNormalised through AudioProcessorBase to the callback of
 * a binding. A change is normally queued, and processQueuedParameters delivers it on the
 * processing thread; a running ramp queues itself again until it lands, while updateParameters
 * visits the registered bindings in order. Most tests record values through recorder() into the
 * shared delivered list, and drain() empties that list before each call so that its result shows
 * one drain alone. Parameters run from 0 to 10, so a normalised 0.8 arrives as 8.
 */
#include "ProcessingTestFixture.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/parameters/ProcessorParameterFloat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{

using korvane::test::makeFloatParameter;

std::vector<std::unique_ptr<juce::RangedAudioParameter>> testParameters()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    list.push_back (makeFloatParameter ("a"));
    list.push_back (makeFloatParameter ("b"));
    // This one is built directly as a ProcessorParameterFloat because the lock test needs its
    // locked flag. Its default of 2 is normalised 0.2.
    list.push_back (std::make_unique<korvane::ProcessorParameterFloat> ("lockable", "Lockable",
                                                                       juce::NormalisableRange<float> (0.0f, 10.0f), 2.0f));
    return list;
}

struct ProcessQueuedParameters : testing::Test, korvane::test::ProcessingBaseFixture
{
    ProcessQueuedParameters() : ProcessingBaseFixture (testParameters()) {}

    /** Runs one drain and returns what it delivered. */
    std::vector<float> drain()
    {
        delivered.clear();
        base->processQueuedParameters (32);
        return delivered;
    }

    std::function<void (float)> recorder()
    {
        // The callback keeps a pointer to the fixture, and updateParameters appends to the same
        // list as a drain does.
        return [this] (float v) { delivered.push_back (v); };
    }

    std::vector<float> delivered;
};

TEST_F (ProcessQueuedParameters, EveryPushRaisesTheQueueNoticeUntilItsOwnerClearsIt)
{
    std::atomic<bool> notice { false };
    base->setQueueNotice (&notice);
    korvane::RampedQueueableParameter binding;
    base->initialiseParameter (binding, recorder(), "a");
    EXPECT_FALSE (notice.load()) << "initialising pushes nothing";

    processor.setNormalised ("a", 0.8f);
    EXPECT_TRUE (notice.load()) << "a host change";
    EXPECT_TRUE (base->hasQueuedChanges());

    // The ramp re-queues itself in the drain: that push raises the notice again.
    notice.store (false);
    EXPECT_FALSE (drain().empty());
    EXPECT_TRUE (notice.load()) << "a running ramp";

    int passes = 0;

    for (; base->hasQueuedChanges() && passes < 10; ++passes)
    {
        // Cleared before the drain, not after it, so that a push made during the drain stays
        // visible. After the last pass the flag is still false because nothing was pushed.
        notice.store (false);
        drain();
    }

    // The limit of ten passes turns a ramp that never lands into a failed check, not an endless
    // loop.
    EXPECT_LT (passes, 10);
    EXPECT_FALSE (notice.load()) << "a landed ramp pushes nothing";
    // The base outlives this local flag, so it has to let go of the address before the test
    // returns.
    base->setQueueNotice (nullptr);
}

TEST_F (ProcessQueuedParameters, AQueueableChangeArrivesAsFourStepsInThreeCalls)
{
    korvane::RampedQueueableParameter binding;
    base->initialiseParameter (binding, recorder(), "a");

    EXPECT_TRUE (drain().empty()) << "initialising does not queue the binding";

    processor.setNormalised ("a", 0.8f);
    EXPECT_TRUE (delivered.empty()) << "a message-thread change waits for the audio thread";

    const auto first = drain();
    // The ramp runs from 0 to 8 in four steps of 2. The first drain delivers two of them and the
    // next two drains one each.
    ASSERT_EQ (first.size(), 2u);
    EXPECT_FLOAT_EQ (first[0], 2.0f);
    EXPECT_FLOAT_EQ (first[1], 4.0f);

    const auto second = drain();
    ASSERT_EQ (second.size(), 1u);
    EXPECT_FLOAT_EQ (second[0], 6.0f);

    // Compared exactly and not with a float tolerance, so a rounding error left over from adding
    // up steps would fail here.
    EXPECT_EQ (drain(), std::vector<float> { 8.0f }) << "the last step is the exact target";
    EXPECT_TRUE (drain().empty()) << "an idle binding is no longer processed";
}

TEST_F (ProcessQueuedParameters, AStaticChangeArrivesWholeInTheNextDrain)
{
    korvane::StaticParameter binding;
    base->initialiseParameter (binding, recorder(), "b");

    processor.setNormalised ("b", 0.35f);
    EXPECT_TRUE (delivered.empty());

    EXPECT_EQ (drain(), std::vector<float> { 3.5f });
    EXPECT_TRUE (drain().empty());
}

TEST_F (ProcessQueuedParameters, ALockedHostParameterChangesNoBinding)
{
    struct Kind { const char* name; std::function<std::unique_ptr<korvane::Parameter>()> make; };
    const Kind kinds[] = {
        { "ramped",    [] { return std::make_unique<korvane::RampedParameter>(); } },
        { "queueable", [] { return std::make_unique<korvane::RampedQueueableParameter>(); } },
        { "static",    [] { return std::make_unique<korvane::StaticParameter>(); } },
    };

    // The value tree state returns a general parameter type, and the cast gives access to the
    // locked flag.
    auto* host = dynamic_cast<korvane::ProcessorParameterFloat*> (processor.state.getParameter ("lockable"));
    ASSERT_NE (host, nullptr);

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        auto binding = kind.make();
        // Every kind gets a base of its own, with no bindings left from the previous round. The
        // state has to be set again, since the fixture's constructor set it only on the first
        // base.
        base = std::make_unique<korvane::AudioProcessorBase>();
        base->setValueTreeState (&processor.state);
        base->initialiseParameter (*binding, recorder(), "lockable");
        base->updateParameters (32);
        // Lands any ramp left from attaching, so that movement seen later can only come from the
        // locked change.
        binding->snapToTarget();
        const float before = binding->getTarget();

        host->locked = true;
        processor.setNormalised ("lockable", 0.9f);
        EXPECT_FLOAT_EQ (binding->getTarget(), before);
        drain();
        base->updateParameters (32);

        // The list holds what the drain and the update after it delivered. It may be empty, since
        // a lock need not cause any delivery.
        for (float v : delivered)
            EXPECT_EQ (v, before) << "only the old value may be delivered";

        host->locked = false;
        processor.setNormalised ("lockable", 0.9f);
        EXPECT_FLOAT_EQ (binding->getTarget(), 9.0f) << "unlocked, the same change goes through";

        // Returns the parameter to its default of 2 for the next kind. The base is then destroyed
        // while the binding it registered still exists.
        processor.setNormalised ("lockable", 0.2f);
        base.reset();
    }
}

TEST_F (ProcessQueuedParameters, AChangeOnAThreadThatDoesNotProcessTheBindingIsQueued)
{
    korvane::StaticParameter binding;
    // Atomic because the callback may run on the test's own thread or on the one started below.
    std::atomic<int> deliveries { 0 };
    std::atomic<float> lastValue { -1.0f };
    base->initialiseParameter (binding, [&] (float v) { lastValue = v; ++deliveries; }, "b");
    base->processQueuedParameters (32);   // this thread now processes the bindings
    base->updateParameters (32);
    deliveries = 0;

    struct Case { const char* name; bool processesOnThatThread; bool deliveredAtOnce; };
    // The third thread never processes, so its change must wait in the queue. The second case
    // drains first, which makes that thread the processing one, and its change is delivered during
    // setNormalised itself.
    const Case cases[] = {
        { "third thread",      false, false },
        { "processing thread", true,  true  },
    };

    float normalised = 0.1f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        deliveries = 0;
        int deliveriesRightAfterChange = -1;
        // The values become 0.3 and then 0.5, so each round brings a real change.
        normalised += 0.2f;

        std::thread other ([&] {
            if (c.processesOnThatThread)
                base->processQueuedParameters (32);

            processor.setNormalised ("b", normalised);
            deliveriesRightAfterChange = deliveries.load();
        });
        // After the join, the plain int written by the other thread can be read without a race.
        other.join();

        EXPECT_EQ (deliveriesRightAfterChange, c.deliveredAtOnce ? 1 : 0);

        // Delivers the queued change of the first case and must add nothing in the second. It also
        // makes this thread the processing one again.
        base->processQueuedParameters (32);
        EXPECT_EQ (deliveries.load(), 1) << "delivered exactly once in all";
        EXPECT_FLOAT_EQ (lastValue.load(), normalised * 10.0f);
    }
}

TEST_F (ProcessQueuedParameters, ReattachingAQueueableBindingQueuesTheNewValue)
{
    // Set before the binding knows this parameter, so no change notice can reach it and only
    // attaching can queue the value.
    processor.setNormalised ("b", 0.5f);
    korvane::RampedQueueableParameter binding;
    base->initialiseParameter (binding, recorder(), "a");

    binding.attachToValueTreeParameter (processor.state, "b");

    const auto values = drain();
    ASSERT_FALSE (values.empty());
    EXPECT_FLOAT_EQ (values.back(), 5.0f);
}

TEST_F (ProcessQueuedParameters, RampQueueRequestsCollapseWhileQueued)
{
    korvane::RampedQueueableParameter binding;
    base->initialiseParameter (binding, recorder(), "a");

    binding.requestRampQueue();
    binding.requestRampQueue();

    // Both requests came before the drain, so the binding is queued once and delivers once.
    EXPECT_EQ (drain().size(), 1u);
}

TEST_F (ProcessQueuedParameters, SampleRateReachesRegisteredBindingsAfterAttaching)
{
    base->setSampleRate (96000.0f);
    korvane::RampedQueueableParameter binding;
    base->initialiseParameter (binding, recorder(), "a");

    EXPECT_EQ (binding.getSampleRate(), 96000.0f);
    EXPECT_EQ (binding.getRamp().length, 4) << "attaching resets the ramp to its reference rate";

    // The same rate is set again on purpose: the ramp length has to be worked out anew although
    // the base's rate does not change.
    base->setSampleRate (96000.0f);
    EXPECT_EQ (binding.getRamp().length, 9);

    processor.setNormalised ("a", 0.9f);
    size_t total = 0;

    // Nine steps fit in ten calls even if, as in the four-step test, only the first call delivers
    // two and each later one delivers one.
    for (int call = 0; call < 10; ++call)
        total += drain().size();

    EXPECT_EQ (total, 9u);
}

TEST_F (ProcessQueuedParameters, SnappingJumpsToTheTargetAndKeepsAPendingChange)
{
    korvane::RampedParameter ramped;
    base->initialiseParameter (ramped, recorder(), "a");
    base->updateParameters (32);

    processor.setNormalised ("a", 0.8f);
    // The first of four steps from 0 to 8 is 2; after snapping, the next value is 8 at once.
    EXPECT_FLOAT_EQ (ramped.getNextValue(), 2.0f);
    base->snapParameters();
    EXPECT_EQ (ramped.getNextValue(), 8.0f);

    processor.setNormalised ("a", 0.4f);
    base->snapParameters();
    delivered.clear();
    base->updateParameters (32);
    EXPECT_EQ (delivered, std::vector<float> { 4.0f }) << "the snapped change is still delivered, in one step";
}

TEST_F (ProcessQueuedParameters, UpdateParametersVisitsBindingsInRegistrationOrder)
{
    std::vector<juce::String> order;
    // Registered in the reverse of both their declaration and their parameters' order, so only
    // registration order can give b before a.
    korvane::StaticParameter first, second;
    base->initialiseParameter (second, [&] (float) { order.push_back ("b"); }, "b");
    base->initialiseParameter (first, [&] (float) { order.push_back ("a"); }, "a");

    base->updateParameters (32);

    EXPECT_EQ (order, (std::vector<juce::String> { "b", "a" }));
    EXPECT_EQ (base->getParameters(), (std::vector<korvane::Parameter*> { &second, &first }));
}

} // namespace
