/*
 * Checks that triggers from several threads merge into one deferred callback, run once messages
 * are pumped.
 */
#include "core/listeners/AsyncUpdater.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

TEST (AsyncUpdaterTest, TriggersCollapseIntoOneCallbackOnTheMessageThread)
{
    korvane::AsyncUpdater updater;
    int calls = 0;
    bool onMessageThread = false;
    updater.callback = [&]
    {
        ++calls;
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    };

    std::thread other ([&] {
        for (int i = 0; i < 5; ++i)
            updater.triggerAsyncUpdate();
    });
    other.join();
    // Even a trigger on the message thread itself does not call back at once, so the count stays
    // at zero until the pump.
    updater.triggerAsyncUpdate();
    EXPECT_EQ (calls, 0);

    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return calls > 0; }));
    korvane::test::pumpMessagesFor (30);

    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (onMessageThread);
}

} // namespace
