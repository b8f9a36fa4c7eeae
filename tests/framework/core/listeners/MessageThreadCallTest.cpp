/*
 * Checks the helper that runs a job on the message thread while its caller waits. The test thread
 * acts as the message thread and decides whether messages are dispatched, and a second thread
 * makes the blocking call and records the result in an Outcome.
 */
#include "core/listeners/MessageThreadCall.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

// Written by the host or message thread and polled by the test while the call is still under way,
// hence the atomics. It must outlive the host thread, which holds it by reference.
struct Outcome
{
    std::atomic<int> runs { 0 };
    std::atomic<bool> ranOnMessageThread { false };
    std::atomic<bool> reportedMessageThread { false };
    std::atomic<bool> returned { false };
};

/** Calls the helper from a thread of its own, as a host's thread would. */
std::thread callFromHostThread (Outcome& outcome, int patienceMs)
{
    return std::thread ([&outcome, patienceMs]
    {
        const auto onMessageThread = korvane::callOnMessageThreadAndWait ([&outcome]
        {
            outcome.ranOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
            ++outcome.runs;
        }, patienceMs);

        outcome.reportedMessageThread = onMessageThread;
        outcome.returned = true;
    });
}

TEST (MessageThreadCall, RunsAtOnceOnTheMessageThread)
{
    int runs = 0;
    EXPECT_TRUE (korvane::callOnMessageThreadAndWait ([&] { ++runs; }));
    EXPECT_EQ (runs, 1);
}

TEST (MessageThreadCall, HostThreadWaitsWhileTheMessageThreadRunsTheJob)
{
    Outcome outcome;
    auto host = callFromHostThread (outcome, korvane::messageThreadCallPatienceMs);

    // Nothing runs and the caller keeps waiting until the message loop turns.
    juce::Thread::sleep (50);
    EXPECT_EQ (outcome.runs.load(), 0);
    EXPECT_FALSE (outcome.returned.load());

    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return outcome.returned.load(); }));
    host.join();
    EXPECT_EQ (outcome.runs.load(), 1);
    EXPECT_TRUE (outcome.ranOnMessageThread.load());
    EXPECT_TRUE (outcome.reportedMessageThread.load());
}

TEST (MessageThreadCall, WithoutAMessageLoopTheCallerRunsTheJobOnceItself)
{
    Outcome outcome;
    auto host = callFromHostThread (outcome, 100);
    // Blocking in join keeps the message thread from dispatching anything, so the caller's
    // patience of 100 ms runs out and it runs the job itself.
    host.join();

    EXPECT_EQ (outcome.runs.load(), 1);
    EXPECT_FALSE (outcome.ranOnMessageThread.load());
    EXPECT_FALSE (outcome.reportedMessageThread.load());

    // The posted message turns up later and finds the job taken.
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ (outcome.runs.load(), 1);
}

} // namespace
