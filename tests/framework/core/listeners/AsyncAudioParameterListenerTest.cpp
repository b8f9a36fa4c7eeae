/*
 * Checks the parameter listener against real JUCE parameters owned by a small processor. Each test
 * attaches the listener through the fixture, changes a parameter on the message thread or from a
 * short-lived second thread, and compares what the callback pushed into the shared received
 * vector. Attaching itself pushes one value, so tests clear the vector before counting later
 * changes. A change made on the message thread is reported before the setter returns, while one
 * from another thread shows up only after messages are pumped.
 */
#include "core/listeners/AsyncAudioParameterListener.h"

#include "core/parameters/ProcessorParameterBase.h"

#include "support/MessagePump.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// A juce parameter that carries the products' lock flag, as the products' own classes do.
class LockableFloat : public juce::AudioParameterFloat, public korvane::ProcessorParameterBase
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;
};

// Keeps the normalised value unsnapped, so a stepped range can sit between two steps.
class UnsnappedStepped : public juce::RangedAudioParameter
{
public:
    UnsnappedStepped() : juce::RangedAudioParameter (juce::ParameterID { "unsnapped", 1 }, "Unsnapped") {}

    float getValue() const override { return value; }
    void setValue (float newValue) override { value = newValue; }
    float getDefaultValue() const override { return 0.0f; }
    float getValueForText (const juce::String&) const override { return 0.0f; }
    juce::String getText (float v, int) const override { return juce::String (v); }
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    juce::NormalisableRange<float> range { 0.0f, 5.0f, 1.0f };
    // Atomic, so a value written through setValue on one thread can be read through getValue on
    // another.
    std::atomic<float> value { 0.0f };
};

class ListenerTestProcessor : public korvane::test::TestProcessor
{
public:
    // The layout is built before the base class exists, which is why makeLayout is static and
    // touches no member.
    ListenerTestProcessor() : TestProcessor (makeLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 0, 5, 1));
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "negative", 1 }, "Negative", -5, 0, 0));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "whole", 1 }, "Whole",
                                                                 juce::NormalisableRange<float> (0.0f, 10.0f, 1.0f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "halves", 1 }, "Halves",
                                                                 juce::NormalisableRange<float> (0.0f, 10.0f, 0.5f), 0.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "bipolar", 1 }, "Bipolar",
                                                                 juce::NormalisableRange<float> (-1.0f, 1.0f), 0.0f));
        layout.add (std::make_unique<UnsnappedStepped>());
        // The default of 50 is the value the lock test expects to find still cached after its
        // refused changes.
        layout.add (std::make_unique<LockableFloat> (juce::ParameterID { "lockable", 1 }, "Lockable",
                                                     juce::NormalisableRange<float> (0.0f, 100.0f), 50.0f));
        return layout;
    }

    // The id must be one from makeLayout: getParameter returns null for an unknown id, and the
    // result is dereferenced here.
    juce::RangedAudioParameter& parameter (const char* id) { return *state.getParameter (id); }
};

class AsyncAudioParameterListenerTest : public ::testing::Test
{
protected:
    // Declared before the listener and so destroyed after it, which keeps the attached parameter
    // alive until the listener has gone.
    ListenerTestProcessor processor;
    korvane::AsyncAudioParameterListener listener;
    std::vector<float> received;

    void attach (const char* id)
    {
        listener.attachToParameter (&processor.parameter (id), [this] (float v) { received.push_back (v); });
    }
};

TEST_F (AsyncAudioParameterListenerTest, ReportsValuesInParameterUnitsRoundedForIntegerRanges)
{
    // Each row gives a normalised value and the value expected in the parameter's own units. For
    // bipolar, 0.25 maps to -1 + 0.25 * 2 = -0.5, which stays unrounded because the range has no
    // interval of 1.
    const struct { const char* id; float normalised; float expected; } cases[] = {
        { "steps", 0.5f, 3.0f },     // 2.5, halves away from zero
        { "steps", 1.0f, 5.0f },
        { "negative", 0.5f, -3.0f }, // -2.5 -> -3
        { "whole", 0.25f, 3.0f },    // 2.5 -> 3, interval 1 of a float parameter
        { "whole", 0.125f, 1.0f },   // 1.25 -> 1
        { "halves", 0.23f, 2.3f },   // not snapped to the 0.5 interval
        { "bipolar", 0.25f, -0.5f },
    };

    for (const auto& c : cases)
    {
        auto& parameter = processor.parameter (c.id);
        // All rows share one processor and listener, so the second steps row would otherwise start
        // at the first row's 0.5. The reset may itself be reported by the listener still attached
        // from the row before, so received is cleared after it and not before.
        parameter.setValueNotifyingHost (0.0f);
        received.clear();

        attach (c.id);
        ASSERT_EQ (received.size(), 1u) << c.id;
        // Normalised 0 is the start of the range, not zero in units: -5 for negative and -1 for
        // bipolar.
        EXPECT_FLOAT_EQ (received[0], parameter.getNormalisableRange().convertFrom0to1 (0.0f)) << c.id;

        // A change made on the message thread is reported at once.
        parameter.setValueNotifyingHost (c.normalised);
        ASSERT_EQ (received.size(), 2u) << c.id;
        EXPECT_FLOAT_EQ (received[1], c.expected) << c.id << " at " << c.normalised;
        EXPECT_FLOAT_EQ (listener.cachedValue.load(), c.expected) << c.id;
    }
}

TEST_F (AsyncAudioParameterListenerTest, AttachingReportsTheCurrentValueAtOnce)
{
    // The raw 0.5 lies at 2.5 in the 0 to 5 range and the parameter keeps it there, so the 3
    // expected below can only come from the listener's own rounding.
    processor.parameter ("unsnapped").setValueNotifyingHost (0.5f);
    attach ("unsnapped");

    ASSERT_EQ (received.size(), 1u);
    EXPECT_FLOAT_EQ (received[0], 3.0f);
    EXPECT_TRUE (listener.isInteger);

    // Attaching the same listener again works out isInteger afresh for the new range, and adds a
    // second report because received is not cleared in between.
    attach ("bipolar");
    ASSERT_EQ (received.size(), 2u);
    EXPECT_FLOAT_EQ (received[1], 0.0f);
    EXPECT_FALSE (listener.isInteger);
}

TEST_F (AsyncAudioParameterListenerTest, ChangesFromAnotherThreadCollapseIntoOneMessageThreadCallback)
{
    attach ("bipolar");
    received.clear();
    bool onMessageThread = false;
    // Replaces the callback set by attach, so that the calling thread is recorded along with the
    // value.
    listener.onValueChanged = [&] (float v)
    {
        received.push_back (v);
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    };

    auto& parameter = processor.parameter ("bipolar");
    std::thread audio ([&] {
        for (const auto v : { 0.1f, 0.6f, 0.75f })
            parameter.setValueNotifyingHost (v);
    });
    // Joining before any pumping puts all three changes ahead of the first dispatched message, so
    // they can merge. Only the last one survives: -1 + 0.75 * 2 = 0.5.
    audio.join();

    EXPECT_TRUE (received.empty());
    ASSERT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! received.empty(); }));
    // Pumping goes on after the first callback so that a second one would be caught by the size
    // check.
    korvane::test::pumpMessagesFor (30);

    ASSERT_EQ (received.size(), 1u);
    EXPECT_FLOAT_EQ (received[0], 0.5f);
    EXPECT_TRUE (onMessageThread);
}

TEST_F (AsyncAudioParameterListenerTest, LockedParameterChangesAreIgnored)
{
    auto& parameter = processor.parameter ("lockable");
    // The flag lives in ProcessorParameterBase, which the JUCE parameter type does not know. The
    // reference cast throws if the parameter is of another type.
    auto& lock = dynamic_cast<LockableFloat&> (parameter).locked;
    attach ("lockable");
    received.clear();

    lock = true;
    // Tries both routes under the lock, the direct one on the message thread and the deferred one
    // from another thread. The pumping below gives a deferred report its chance to arrive.
    parameter.setValueNotifyingHost (0.2f);
    std::thread audio ([&] { parameter.setValueNotifyingHost (0.3f); });
    audio.join();
    korvane::test::pumpMessagesFor (30);
    EXPECT_TRUE (received.empty());
    EXPECT_FLOAT_EQ (listener.cachedValue.load(), 50.0f);

    lock = false;
    // Only this new change is reported, as 0.4 * 100 = 40. The values set under the lock are not
    // replayed.
    parameter.setValueNotifyingHost (0.4f);
    ASSERT_EQ (received.size(), 1u);
    EXPECT_FLOAT_EQ (received[0], 40.0f);
}

TEST_F (AsyncAudioParameterListenerTest, ReattachingOrDestroyingStopsListeningToTheOldParameter)
{
    attach ("steps");
    attach ("bipolar");
    received.clear();

    processor.parameter ("steps").setValueNotifyingHost (1.0f);
    EXPECT_TRUE (received.empty());

    processor.parameter ("bipolar").setValueNotifyingHost (1.0f);
    ASSERT_EQ (received.size(), 1u);
    EXPECT_FLOAT_EQ (received[0], 1.0f);

    // A listener left registered after destruction would be used after free here.
    {
        korvane::AsyncAudioParameterListener shortLived;
        shortLived.attachToParameter (&processor.parameter ("halves"), [] (float) {});
    }
    processor.parameter ("halves").setValueNotifyingHost (0.5f);
    EXPECT_EQ (received.size(), 1u);
}

TEST_F (AsyncAudioParameterListenerTest, PendingUpdateOfDestroyedListenerIsDropped)
{
    int calls = 0;
    {
        korvane::AsyncAudioParameterListener shortLived;
        shortLived.attachToParameter (&processor.parameter ("halves"), [&] (float) { ++calls; });
        // The change comes from another thread, so its report is still waiting when the scope ends
        // and the listener is destroyed without a message having been pumped.
        std::thread audio ([&] { processor.parameter ("halves").setValueNotifyingHost (0.7f); });
        audio.join();
    }
    korvane::test::pumpMessagesFor (30);
    EXPECT_EQ (calls, 1); // only the report made on attaching
}

} // namespace
