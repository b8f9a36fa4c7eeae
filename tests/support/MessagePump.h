#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step. This build has no modal loops, so MessageManager offers no
// runDispatchLoopUntil; the tests drive the message queue with this step instead.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace korvane::test
{

/** Dispatches pending messages for about the given time. */
inline void pumpMessagesFor (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    do
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounter() < end);
}

/** Dispatches messages until the condition holds or the time is up; returns the condition. */
template <typename Condition>
bool pumpMessagesUntil (Condition condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition() && juce::Time::getMillisecondCounter() < end)
        pumpMessagesFor (1);

    return condition();
}

} // namespace korvane::test
