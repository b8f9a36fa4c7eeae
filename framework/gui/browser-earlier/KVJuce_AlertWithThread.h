#pragma once

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/family/TarnexForms.h"
#include "upb-earlier/KVJuce_UPB_Worker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;

/** Runs one library job (run) on the worker thread "KVJuce_AlertWithThread" while a modal
    alert with a progress bar is up. A 100 ms message-thread timer copies the job's progress
    and status text into the alert. When the job has returned it closes the alert and calls
    threadComplete (false). When the alert closes first, it asks the job to stop and, once the
    job has returned, calls threadComplete (true). A worker is never killed: it may be in the
    middle of writing a file.

    Only the progress (atomic) and the status text (under the lock) cross threads. */
class KVJuce_AlertWithThread : public juce::Thread,
                               public juce::Timer,
                               public KVJuce_UPB_Worker
{
public:
    static constexpr int pollIntervalMs = 100;

    KVJuce_AlertWithThread (const juce::String& title, KVJuce_UPB_AlertManager& alertManager);

    /** Asks a running job to stop and waits for it to return; threadComplete is not called. */
    ~KVJuce_AlertWithThread() override;

    /** The destructor's stop: a derived task whose run reads its own members calls it from
        its own destructor, so the job never outlives them. */
    void stopAndWait();

    /** Starts the job, the timer and the alert (message thread, while idle). The priority is
        not used: the worker runs at the normal one. */
    void launchThread (int priority = 5);

    /** The completion, on the message thread, once per launch. */
    virtual void threadComplete (bool wasCancelled) { juce::ignoreUnused (wasCancelled); }

    // Worker side.
    bool shouldExit() const override { return threadShouldExit(); }
    void setProgress (double fractionDone) override;
    double getProgress() const noexcept { return progress.load(); }
    void setStatusText (const juce::String& text);
    juce::String getStatusText() const;

    /** The alert of the running launch, null once it has gone. */
    KVJuce_UPB_Alert* getAlert() const noexcept { return alert.getComponent(); }

    /** The progress the bar shows, copied from the worker's on the message thread. */
    double getShownProgress() const noexcept { return shownProgress; }

    bool cancelled = false;
    bool showProgressBar = true;

protected:
    void timerCallback() override;

private:
    bool isAlertOpen() const;
    void copyIntoAlert();

    KVJuce_UPB_AlertManager& alertManager;
    juce::Component::SafePointer<KVJuce_UPB_Alert> alert;
    std::atomic<double> progress { 0.0 };
    double shownProgress = 0.0;
    const juce::String title;
    juce::String statusText;
    juce::CriticalSection lock;
    bool stopRequested = false;

    JUCE_DECLARE_NON_COPYABLE (KVJuce_AlertWithThread)
};

} // namespace tarnex_forms
} // namespace korvane::gui
