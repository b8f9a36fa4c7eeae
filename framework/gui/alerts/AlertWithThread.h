#pragma once

#include "gui/alerts/AlertManager.h"
#include "upb/JobRunner.h"

#include <functional>

namespace korvane::gui
{

/** A modal progress alert whose job runs once on the worker thread "KV_AlertWithThread".

    The task gets this alert: it writes the progress (0 to 1), polls threadShouldExit() once per
    file or patch, may give up with signalThreadShouldExit(), and hands getWorker() to library
    jobs. The progress bar shows what the task wrote. Deleting the alert (its editor closed)
    asks the task to stop and waits for it to return; the completion then never runs. Only
    the progress is shared with the worker, through the runner's atomic. */
class AlertWithThread : public AlertComponent,
                        private juce::Timer
{
public:
    using Task = std::function<void (AlertWithThread&)>;

    AlertWithThread (AlertManager& manager, const juce::String& title);
    ~AlertWithThread() override;

    /** Starts the task; `finished` runs on the message thread after it returned. False when
        the worker could not start. */
    bool start (Task task, std::function<void()> finished);

    // Worker side.
    void setProgress (double newProgress) noexcept { runner.setProgress (newProgress); }
    double getProgress() const noexcept             { return runner.getProgress(); }
    bool threadShouldExit() const                   { return runner.shouldStop(); }
    void signalThreadShouldExit()                   { runner.requestStop(); }
    upb::JobRunner& getWorker() noexcept            { return runner; }

    /** The progress the bar shows, copied from the worker's on the message thread. */
    double getShownProgress() const noexcept { return shownProgress; }

protected:
    void layoutContent() override;

private:
    void timerCallback() override;

    double shownProgress = 0.0;
    juce::ProgressBar progressBar { shownProgress };
    upb::JobRunner runner; // last: stopped and joined before anything the task might reach goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWithThread)
};

/** Runs the task on a new progress alert's worker while the alert is up; the completion runs
    on the message thread after the task returned, then the alert goes. An alert deleted early
    (its manager moved or destroyed) asks the task to stop and waits for it; the completion
    then never runs. */
void showAlertWithThread (AlertManager& manager, const juce::String& title, AlertWithThread::Task task,
                          std::function<void()> completion);

} // namespace korvane::gui
