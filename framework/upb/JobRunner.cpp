#include "upb/JobRunner.h"

#include <exception>

namespace korvane::upb
{

JobRunner::JobRunner() : juce::Thread ("KV_AlertWithThread") {}

JobRunner::~JobRunner()
{
    stopAndWait();
}

void JobRunner::stopAndWait()
{
    stopTimer();
    completion = nullptr;
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    task = nullptr;
    busy = false;
}

bool JobRunner::start (Task newTask, Completion newCompletion)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (busy || ! newTask)
        return false;

    // A finished task's thread may still be winding down; join it before reuse.
    stopThread (stopTimeoutMs);

    task = std::move (newTask);
    completion = std::move (newCompletion);
    progress = 0.0;
    taskFinished = false;

    if (! startThread())
    {
        task = nullptr;
        completion = nullptr;
        return false;
    }

    busy = true;
    startTimer (pollIntervalMs);
    return true;
}

void JobRunner::setProgress (double newProgress) noexcept
{
    progress = juce::jlimit (0.0, 1.0, newProgress);
}

void JobRunner::run()
{
    try
    {
        task (*this);
    }
    catch (const std::exception&)
    {
        // A failed job ends like a finished one; its owner sees the results it left.
    }

    taskFinished = true;
}

void JobRunner::timerCallback()
{
    if (! taskFinished)
        return;

    stopTimer();
    stopThread (stopTimeoutMs);

    task = nullptr;
    busy = false;

    // Moved out first: the completion may start the next job.
    auto done = std::move (completion);
    completion = nullptr;

    if (done)
        done();
}

} // namespace korvane::upb
