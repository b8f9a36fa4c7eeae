/*
 * Exercises JobRunner from the message thread: a test starts a job with a task for the worker and
 * a completion for the message thread, then pumps messages until the runner is idle or a flag
 * shows the point reached. Pumping is needed because the completion arrives on the thread that the
 * test itself occupies. Flags that the worker sets while the test polls are atomic. The cases
 * cover progress, refusal of a second job, stop requests, destruction while a task runs and a task
 * that throws.
 */
#include "LibraryTestFixtures.h"

#include "upb/JobRunner.h"

#include <gtest/gtest.h>

#include <atomic>

namespace korvane::upb
{
namespace
{

using korvane::test::pumpMessagesUntil;

TEST (JobRunnerTest, RunsTaskOnWorkerAndCompletesOnMessageThread)
{
    JobRunner runner;
    // Starts as true, so the EXPECT_FALSE below passes only if the task ran and overwrote it.
    std::atomic<bool> ranOnMessageThread { true };
    juce::String threadName;
    bool completedOnMessageThread = false;
    bool taskWasDoneAtCompletion = false;
    std::atomic<bool> taskDone { false };
    // Lies outside the progress range, so a completion that did not run cannot pass for a real
    // value.
    double progressAtCompletion = -1.0;

    ASSERT_TRUE (runner.start (
        [&] (JobRunner& worker)
        {
            ranOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            threadName = juce::Thread::getCurrentThread()->getThreadName();
            worker.setProgress (0.25);
            worker.setProgress (7.0); // clamped
            taskDone = true;
        },
        [&]
        {
            completedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            taskWasDoneAtCompletion = taskDone;
            progressAtCompletion = runner.getProgress();
        }));

    // Must hold even if the worker has already finished, as no messages have been pumped yet to
    // bring the completion.
    EXPECT_TRUE (runner.isBusy());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! runner.isBusy(); }));

    EXPECT_FALSE (ranOnMessageThread);
    EXPECT_EQ (threadName, "KV_AlertWithThread");
    EXPECT_TRUE (completedOnMessageThread);
    EXPECT_TRUE (taskWasDoneAtCompletion);
    EXPECT_DOUBLE_EQ (progressAtCompletion, 1.0);
}

TEST (JobRunnerTest, OneJobAtATimeAndReusableAfterCompletion)
{
    JobRunner runner;
    juce::WaitableEvent release;
    int completions = 0;

    EXPECT_FALSE (runner.start ({}, [&] { ++completions; })) << "an empty task starts nothing";
    EXPECT_FALSE (runner.isBusy());

    // The task blocks until the signal, so the next start is sure to meet a busy runner; the 2000
    // ms limit ends the wait if no signal comes.
    ASSERT_TRUE (runner.start ([&] (JobRunner&) { release.wait (2000); }, [&] { ++completions; }));
    // Adds 100 so that a refused job that ran after all would spoil the count of 1 below.
    EXPECT_FALSE (runner.start ([] (JobRunner&) {}, [&] { completions += 100; }));

    release.signal();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! runner.isBusy(); }));
    EXPECT_EQ (completions, 1);

    // The completion may start the next job.
    ASSERT_TRUE (runner.start ([] (JobRunner&) {}, [&] { ++completions; runner.start ([] (JobRunner&) {}, [&] { ++completions; }); }));
    // One completion from above plus two chained ones make 3; the idle check is separate because
    // the count rises inside the completion.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return completions == 3 && ! runner.isBusy(); }));
}

TEST (JobRunnerTest, StopRequestEndsPollingTaskAndCompletionFollows)
{
    JobRunner runner;
    std::atomic<int> polls { 0 };
    bool completed = false;

    ASSERT_TRUE (runner.start (
        [&] (JobRunner& worker)
        {
            // The cap ends the loop if the stop request is not seen, and the EXPECT_LT below then
            // fails instead of the test hanging.
            while (! worker.shouldStop() && polls < 1000000)
            {
                ++polls;
                juce::Thread::sleep (1);
            }
        },
        [&] { completed = true; }));

    ASSERT_TRUE (pumpMessagesUntil ([&] { return polls > 0; }));
    runner.requestStop();

    EXPECT_TRUE (pumpMessagesUntil ([&] { return completed; }));
    EXPECT_LT (polls.load(), 1000000);
}

TEST (JobRunnerTest, DestroyingRunnerWaitsForSlowTaskToEnd)
{
    // A task that needs longer than any time-out to reach its next stop check (a large file
    // being written) must end on its own, not be killed half way.
    std::atomic<bool> started { false }, finished { false };

    {
        JobRunner runner;
        ASSERT_TRUE (runner.start (
            [&] (JobRunner&)
            {
                started = true;
                juce::Thread::sleep (3500);
                finished = true;
            },
            {}));

        // Makes sure the task is under way, so the closing brace destroys the runner during the
        // sleep and not before the task began.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
    }

    EXPECT_TRUE (finished);
}

TEST (JobRunnerTest, DestroyingRunnerStopsTaskWithoutCompletion)
{
    std::atomic<bool> started { false }, sawStop { false };
    bool completed = false;

    {
        JobRunner runner;
        ASSERT_TRUE (runner.start (
            [&] (JobRunner& worker)
            {
                started = true;
                while (! worker.shouldStop())
                    juce::Thread::sleep (1);
                sawStop = true;
            },
            [&] { completed = true; }));

        ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
    }

    EXPECT_TRUE (sawStop);
    // Gives a completion that was still pending two poll intervals to arrive and show itself.
    korvane::test::pumpMessagesFor (2 * JobRunner::pollIntervalMs);
    EXPECT_FALSE (completed);
}

TEST (JobRunnerTest, ThrowingTaskStillCompletes)
{
    JobRunner runner;
    bool completed = false;

    // An exception that escaped the worker's thread function would end the whole process, so the
    // runner has to catch it and still complete.
    ASSERT_TRUE (runner.start ([] (JobRunner&) { throw std::runtime_error ("bad file"); }, [&] { completed = true; }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return completed; }));
}

} // namespace
} // namespace korvane::upb
