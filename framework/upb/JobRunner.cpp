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
    requestStop();
    joinWorker();
    task = nullptr;
    busy = false;
}

void JobRunner::joinWorker()
{
    // Waits as long as the task needs: a thread killed after a time-out could leave a
    // library file half written.
    waitForThreadToExit (-1);
}

bool JobRunner::start (Task newTask, Completion newCompletion)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (busy || ! newTask)
        return false;

    // A finished task's thread may still be winding down; join it before reuse.
    joinWorker();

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
    joinWorker();

    task = nullptr;
    busy = false;

    // Moved out first: the completion may start the next job.
    auto done = std::move (completion);
    completion = nullptr;

    if (done)
        done();
}

} // namespace korvane::upb
