/*
 * Checks how values travel from host parameters, or from direct calls, to the code that uses them.
 * A binding attaches to a parameter and queues its changes, and the block hands them to callbacks
 * when it drains the queues or updates its parameters. Which thread makes a change decides whether
 * it is delivered at once or later, so several tests run a second thread as the audio side and
 * join it before reading what it recorded. The last test exercises the pointer rings alone,
 * without real bindings behind them.
 */
#include "core/bindings/RampedQueueableParameter.h"
#include "core/bindings/StaticParameter.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "support/MessagePump.h"
#include "support/TestProcessor.h"
#include "tarnex/framework/bindings/SequenceStep.h"
#include "tarnex/framework/bindings/Value.h"
#include "tarnex/framework/listeners/AsyncAudioParameterListener.h"
#include "tarnex/framework/processing/TarnexAudioProcessorBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using namespace Tarnex;

namespace
{

using korvane::test::TestProcessor;

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    // Both ranges run from 0 to 10, so a normalised value times ten is the plain one: 0.2 stands
    // for 2.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<korvane::ProcessorParameterFloat> ("Gain", "Gain", juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f));
    layout.add (std::make_unique<korvane::ProcessorParameterInt> ("Steps", "Steps", 0, 10, 2));
    return layout;
}

/** A block with one ramped and one static binding, recording their deliveries. */
struct BindingBlock final : Tarnex_AudioProcessorBase
{
    explicit BindingBlock (juce::AudioProcessorValueTreeState& state) : Tarnex_AudioProcessorBase (&state, 48000.0f)
    {
        // The order of these two calls is the order in which the block lists its bindings. The
        // callbacks keep this, so a block must stay at its address.
        initialiseParameter (gain, [this] (float v) { gains.push_back (v); }, "Gain");
        initialiseParameter (steps, [this] (float v) { stepValues.push_back (v); }, "Steps");
    }

    korvane::RampedQueueableParameter gain;
    korvane::StaticParameter steps;
    std::vector<float> gains, stepValues;
};

struct TarnexBindings : ::testing::Test
{
    // Declared before the block, which takes its state: it is built first and destroyed last.
    TestProcessor processor { makeLayout() };
    BindingBlock block { processor.state };

    void setNormalised (const juce::String& id, float normalised)
    {
        processor.state.getParameter (id)->setValueNotifyingHost (normalised);
    }
};

TEST_F (TarnexBindings, RegistrationAttachesAndQueuesInOrder)
{
    EXPECT_EQ (block.getParameters(), (std::vector<korvane::Parameter*> { &block.gain, &block.steps }));
    EXPECT_TRUE (block.gain.isAttached());
    EXPECT_FLOAT_EQ (block.gain.getTarget(), 5.0f);

    // Attaching queues nothing: the block delivers every binding's value in its first update.
    block.processQueuedParameters (32);
    EXPECT_TRUE (block.gains.empty());
    EXPECT_TRUE (block.stepValues.empty());

    block.updateParameters (32);
    // A single delivery of the full value: the first update does not ramp the gain up to 5.
    EXPECT_EQ (block.gains, (std::vector<float> { 5.0f }));
    EXPECT_EQ (block.stepValues, (std::vector<float> { 2.0f }));
}

TEST_F (TarnexBindings, EmptyQueuesUpdateNothing)
{
    // Takes care of anything pending, so the second call really meets empty queues.
    block.processQueuedParameters (32);
    block.gains.clear();

    block.processQueuedParameters (32);
    EXPECT_TRUE (block.gains.empty());
    EXPECT_TRUE (block.stepValues.empty());
}

TEST_F (TarnexBindings, StaticSetValueRoundsOnlyIntegerBindings)
{
    struct Case
    {
        bool integer;
        float value;
        float stored;
    };

    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. Rounding to the even
    // neighbour would give 2 and -2 instead.
    for (const auto& c : { Case { true, 2.5f, 3.0f }, Case { false, 2.5f, 2.5f }, Case { true, -2.5f, -3.0f } })
    {
        SCOPED_TRACE (c.value);
        korvane::StaticParameter binding;
        binding.isInteger = c.integer;
        binding.setValue (c.value);
        EXPECT_EQ (binding.getTarget(), c.stored);
        EXPECT_EQ (binding.getRamp().current, c.stored);
        // A static binding has no ramp to run, so the current value is the target at once. The
        // changed flag is still set, which marks the value for delivery.
        EXPECT_EQ (binding.getRamp().remaining, 0);
        EXPECT_TRUE (binding.getRamp().changed.load());
    }
}

TEST_F (TarnexBindings, StaticSetValueDeliversAtOnceOnlyOnTheAudioThread)
{
    // An audio thread that has processed the block once.
    std::atomic<bool> processed { false }, set { false }, done { false };
    std::vector<float> seenBeforeReturn;

    std::thread audio ([&]
    {
        // Processing is what makes this thread the audio thread for the block.
        block.processQueuedParameters (32);
        processed = true;

        while (! set.load())
            std::this_thread::yield();

        block.stepValues.clear();
        block.steps.setValue (7.0f);
        // Copied straight after setValue with no further processing in between, so a value found
        // here was delivered inside that call.
        seenBeforeReturn = block.stepValues;
        done = true;
    });

    while (! processed.load())
        std::this_thread::yield();

    set = true;
    // The join makes the recorded vector visible to this thread, and from here on no other thread
    // touches the block.
    audio.join();
    ASSERT_TRUE (done.load());
    EXPECT_EQ (seenBeforeReturn, (std::vector<float> { 7.0f }));

    // The message thread only queues: the value arrives with the next block.
    block.stepValues.clear();
    block.steps.setValue (4.0f);
    EXPECT_TRUE (block.stepValues.empty());
    block.processQueuedParameters (32);
    EXPECT_EQ (block.stepValues, (std::vector<float> { 4.0f }));
}

TEST_F (TarnexBindings, SequenceStepStartsAtRestOnChannelOne)
{
    Tarn_SequenceStep step;
    EXPECT_EQ (step.channel, 1);
    EXPECT_EQ (step.noteOffset, 0);

    for (auto* binding : { &step.note, &step.velocity })
    {
        EXPECT_EQ (binding->getTarget(), 0.0f);
        EXPECT_EQ (binding->getRamp().current, 0.0f);
        EXPECT_EQ (binding->getRamp().remaining, 0);
        EXPECT_FALSE (binding->isInteger);
        // The flag is set from the start, although the value is still zero.
        EXPECT_TRUE (binding->getRamp().changed.load());
    }
}

TEST_F (TarnexBindings, LockedParameterIsIgnoredUntilUnlocked)
{
    block.processQueuedParameters (32);
    auto* host = dynamic_cast<korvane::ProcessorParameterBase*> (processor.state.getParameter ("Gain"));
    ASSERT_NE (host, nullptr);

    korvane::AsyncAudioParameterListener listener;
    std::vector<float> heard;
    // Attaching calls back at once with the current value, which is the 5 found in both checks
    // below.
    listener.attachToParameter (processor.state.getParameter ("Gain"), [&heard] (float v) { heard.push_back (v); });

    host->locked = true;
    // Called directly, as the lock has to be respected by the receivers. An accepted 0.9 would
    // show up as 9.
    block.gain.parameterValueChanged (0, 0.9f);
    listener.parameterValueChanged (0, 0.9f);
    EXPECT_FLOAT_EQ (block.gain.getTarget(), 5.0f);
    EXPECT_EQ (heard, (std::vector<float> { 5.0f }));

    host->locked = false;
    setNormalised ("Gain", 0.2f);
    EXPECT_FLOAT_EQ (block.gain.getTarget(), 2.0f);
    // The change made during the lock is dropped and not delivered late, so 9 never appears.
    EXPECT_EQ (heard, (std::vector<float> { 5.0f, 2.0f }));
}

TEST_F (TarnexBindings, ListenerRoundsIntegerParametersAndWritesBack)
{
    korvane::AsyncAudioParameterListener listener;
    std::vector<float> heard;
    auto* steps = processor.state.getParameter ("Steps");
    listener.attachToParameter (steps, [&heard] (float v) { heard.push_back (v); });
    ASSERT_TRUE (listener.isIntegerMode());

    // The cached value is set in the normalised range, whereas setParameterValue below takes a
    // plain one: 6.4 becomes 6 in the host parameter.
    listener.setCachedValue (0.26f);   // 2.6
    EXPECT_FLOAT_EQ (listener.getCachedValue(), 3.0f);

    listener.setParameterValue (6.4f);
    EXPECT_FLOAT_EQ (processor.plain ("Steps"), 6.0f);
    EXPECT_EQ (heard.back(), 6.0f);

    // A change from another thread reaches the callback on the message thread.
    std::thread ([steps] { steps->setValueNotifyingHost (0.8f); }).join();
    // The writing thread has already ended, so what remains is the delivery by the message loop.
    // 0.8 of the range is 8.
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&heard] { return heard.back() == 8.0f; }));
}

TEST (TarnexValue, NotifiesOnceWithTheLatestValueAndSkipsEqualSets)
{
    korvane::Value<int> value ("Pitch Bend Value", 8192);
    std::vector<int> changes;
    value.onChange = [&changes] (int v) { changes.push_back (v); };

    struct Recorder final : korvane::Value<int>::Listener
    {
        void valueChanged (korvane::Value<int>& v) override { heard.push_back (v.get()); }
        std::vector<int> heard;
    } recorder;

    value.addListener (&recorder);

    value.set (8192);
    // Time for a wrongly sent notification to arrive, without which the empty lists would prove
    // little.
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE (changes.empty());
    EXPECT_TRUE (recorder.heard.empty());

    value.set (100);
    value.set (200);
    // The two ways of listening differ: onChange runs inside each set and sees 100 and 200, while
    // the listener is told later through the message loop and sees the latest value.
    EXPECT_EQ (changes, (std::vector<int> { 100, 200 }));
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&recorder] { return ! recorder.heard.empty(); }));
    // Waits on after the first notification, so that a second one would be caught.
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (recorder.heard, (std::vector<int> { 200 }));
    EXPECT_EQ (value.getName(), juce::Identifier ("Pitch Bend Value"));

    // The recorder is destroyed before the value, which must not be left with a pointer to it.
    value.removeListener (&recorder);
}

/** Host changes from a third thread while the audio thread drains: every final value arrives. */
TEST_F (TarnexBindings, ThirdThreadChangesWhileTheAudioThreadDrainsLoseNothing)
{
    std::atomic<bool> running { true };
    std::atomic<int> passes { 0 };

    std::thread audio ([&]
    {
        while (running.load())
        {
            block.processQueuedParameters (16);
            block.updateParameters (16);
            ++passes;
        }
    });

    // Makes sure that draining is under way before the changes begin, or the threads might not
    // overlap at all.
    while (passes.load() == 0)
        std::this_thread::yield();

    std::atomic<bool> messageThreadDone { false };

    std::thread host ([this, &messageThreadDone]
    {
        // Runs at least 2001 rounds and goes on until the message thread has finished. The two
        // values set after the loop are thus the last changes from any thread.
        for (int i = 0; i <= 2000 || ! messageThreadDone.load(); ++i)
        {
            setNormalised ("Gain", static_cast<float> (i % 11) / 10.0f);
            setNormalised ("Steps", static_cast<float> (i % 11) / 10.0f);
        }

        setNormalised ("Gain", 0.3f);
        setNormalised ("Steps", 0.7f);
    });

    for (int i = 0; i < 500; ++i)
        setNormalised ("Gain", static_cast<float> (i % 7) / 10.0f);   // message-thread changes meanwhile

    // Set only after the last change made here. If it came earlier, one of those changes could
    // land after the final 0.3.
    messageThreadDone = true;
    host.join();
    const int after = passes.load();

    // Enough passes for the last change to finish its ramp.
    while (passes.load() < after + 8)
        std::this_thread::yield();

    running = false;
    // The audio thread writes both vectors, so they may be read only after it has ended.
    audio.join();

    EXPECT_FLOAT_EQ (block.gains.back(), 3.0f);
    EXPECT_FLOAT_EQ (block.stepValues.back(), 7.0f);
}

// The rings keep push order across their wrap-around and refuse pushes only when full.
TEST_F (TarnexBindings, QueuesKeepPushOrderAcrossTheWrapAndRefuseOnlyWhenFull)
{
    using Base = korvane::AudioProcessorBase;
    // A ring of this size takes one entry fewer than it has slots.
    constexpr int capacity = Base::queueSize - 1;

    struct Case
    {
        const char* name;
        int advanceFirst;   // pushed and drained before, to move the ring's indices
        int pushes;
    };

    // Starting 40 slots before the end, 40 of the 100 pushes fill the tail and 60 continue at the
    // front. The full cases offer five more than fit.
    const Case cases[] = {
        { "from the start", 0, 100 },
        { "across the wrap", Base::queueSize - 40, 100 },
        { "full from the start", 0, capacity + 5 },
        { "full across the wrap", 3000, capacity + 5 },
    };

    // The ring stores pointers only; these are never dereferenced.
    const auto token = [] (int i) { return reinterpret_cast<korvane::Parameter*> (static_cast<std::uintptr_t> (i + 1) * 16u); };
    auto batch = std::make_unique<Base::ParameterBatch>();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto queue = std::make_unique<Base::ParameterQueue> (true);

        // Pushing and draining one at a time moves the indices forward without ever filling the
        // ring.
        for (int i = 0; i < c.advanceFirst; ++i)
        {
            ASSERT_TRUE (Base::queueParameter (*queue, token (i)));
            ASSERT_EQ (block.drainParameterQueue (*queue, *batch), 1);
        }

        int accepted = 0;

        for (int i = 0; i < c.pushes; ++i)
            accepted += Base::queueParameter (*queue, token (i)) ? 1 : 0;

        // Refusals come only once the ring is full: of capacity + 5 pushes exactly five fail.
        EXPECT_EQ (accepted, std::min (c.pushes, capacity));
        ASSERT_EQ (block.drainParameterQueue (*queue, *batch), accepted);

        // The refused pushes were the last ones, so the accepted tokens run from 0 without a gap.
        for (int i = 0; i < accepted; ++i)
            ASSERT_EQ ((*batch)[static_cast<size_t> (i)], token (i)) << i;

        EXPECT_EQ (block.drainParameterQueue (*queue, *batch), 0);
        // A ring that was full has to accept entries again once it is drained.
        EXPECT_TRUE (Base::queueParameter (*queue, token (0)));
    }
}

} // namespace
