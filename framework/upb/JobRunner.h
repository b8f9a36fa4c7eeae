#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace korvane::upb
{

/** Runs one long library job at a time on a worker thread and reports its end on the
    message thread.

    The task runs once on the thread "KV_AlertWithThread" with this runner, whose stop request
    it polls once per file and whose progress (0 to 1) it writes. A message-thread timer looks
    at the thread every 100 ms; once the task has returned it joins the thread and then calls
    the completion. The worker is only ever asked to stop and waited for, never killed. The progress alert of the browser only shows this runner.
*/
class JobRunner : private juce::Thread,
                  private juce::Timer
{
public:
    using Task = std::function<void (JobRunner&)>;
    using Completion = std::function<void()>;

    static constexpr int pollIntervalMs = 100;

    JobRunner();

    /** Asks a running task to stop and waits for it to return; its completion is not called. */
    ~JobRunner() override;

    /** Asks a running task to stop and waits, however long it takes, for it to return: a
        worker is never killed in the middle of a write. The completion is dropped. Message
        thread. */
    void stopAndWait();

    /** Starts the task (message thread). Returns false, starting nothing, when a job is still
        running or its completion is pending, or when the task is empty. */
    bool start (Task task, Completion completion);

    /** True from a successful start until the completion has been called. */
    bool isBusy() const noexcept { return busy; }

    /** The stop request, polled by the task. */
    bool shouldStop() const { return threadShouldExit(); }

    /** Asks the task to stop early; its completion still follows. */
    void requestStop() { signalThreadShouldExit(); }

    /** Written by the task: clamped to 0..1. */
    void setProgress (double newProgress) noexcept;
    double getProgress() const noexcept { return progress.load(); }

private:
    void run() override;
    void joinWorker();
    void timerCallback() override;

    Task task;
    Completion completion;
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> taskFinished { false };
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE (JobRunner)
};

} // namespace korvane::upb
