/*
 * Couples a worker job to a modal alert by polling. The worker publishes its progress and text,
 * and the message-thread timer copies them into the alert and decides when the launch is over.
 * Completion is reported from that timer alone.
 */
#include "gui/browser-earlier/KVJuce_AlertWithThread.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

KVJuce_AlertWithThread::KVJuce_AlertWithThread (const juce::String& alertTitle, KVJuce_UPB_AlertManager& manager)
    : juce::Thread ("KVJuce_AlertWithThread"), alertManager (manager), title (alertTitle)
{
}

KVJuce_AlertWithThread::~KVJuce_AlertWithThread()
{
    stopAndWait();
}

void KVJuce_AlertWithThread::stopAndWait()
{
    // With the timer stopped first, no completion call can follow. The wait has no time limit, so
    // a job that does not check shouldExit blocks the caller.
    stopTimer();
    signalThreadShouldExit();
    waitForThreadToExit (-1);

    if (isAlertOpen())
        alert->hide();
}

void KVJuce_AlertWithThread::setProgress (double fractionDone)
{
    progress.store (juce::jlimit (0.0, 1.0, fractionDone));
}

void KVJuce_AlertWithThread::setStatusText (const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    statusText = text;
}

juce::String KVJuce_AlertWithThread::getStatusText() const
{
    const juce::ScopedLock sl (lock);
    return statusText;
}

void KVJuce_AlertWithThread::launchThread (int)
{
    jassert (! isThreadRunning() && ! isTimerRunning());
    cancelled = false;
    stopRequested = false;
    shownProgress = progress.load();

    startThread();
    startTimer (pollIntervalMs);

    alertManager.createAndShowAlert ([] (int) {}, title, {}, {}, {}, {}, true, false);
    alert = alertManager.getNewestAlert();

    // The job keeps running without an alert, but a timer tick that finds it running treats this
    // as a closed alert and requests a stop.
    if (alert == nullptr)
        return;

    if (showProgressBar)
    {
        alert->hasProgressBar = true;
        // The bar holds a reference to shownProgress, so the worker must write the atomic instead
        // and leave the copying to the message thread.
        alert->setProgressBar (std::make_unique<juce::ProgressBar> (shownProgress));
    }

    copyIntoAlert();
}

bool KVJuce_AlertWithThread::isAlertOpen() const
{
    return alert != nullptr && ! alert->isClosed && ! alert->isDismissed();
}

void KVJuce_AlertWithThread::copyIntoAlert()
{
    shownProgress = progress.load();

    if (alert != nullptr)
        alert->setMessageText (getStatusText());
}

void KVJuce_AlertWithThread::timerCallback()
{
    const auto running = isThreadRunning();

    if (running && isAlertOpen())
    {
        copyIntoAlert();
        return;
    }

    if (running)
    {
        // The alert went while the job runs: ask it to stop and look again until it returned.
        if (! stopRequested)
        {
            stopRequested = true;
            signalThreadShouldExit();
        }

        return;
    }

    // The timer stops before threadComplete, so an override may launch again: launchThread asserts
    // that no timer is running.
    stopTimer();
    copyIntoAlert();

    if (isAlertOpen())
        alert->hide();

    cancelled = stopRequested;
    threadComplete (cancelled);
}

} // namespace tarnex_forms
} // namespace korvane::gui
