/*
 * Runs a job on a worker and shows its progress in a bar. While it runs, a timer copies the
 * runner's progress into shownProgress, the variable the bar reads. The finish callback takes a
 * last reading, stops the timer and calls the caller's completion.
 */
#include "gui/alerts/AlertWithThread.h"

namespace korvane::gui
{
namespace
{
constexpr int progressRefreshMs = 40;
} // namespace

AlertWithThread::AlertWithThread (AlertManager& owner, const juce::String& alertTitle)
    : AlertComponent (owner, alertTitle, {})
{
    progressBar.setPercentageDisplay (true);
    addAndMakeVisible (progressBar);
}

AlertWithThread::~AlertWithThread()
{
    // The timer callback reads the runner and the job uses this alert, so both end before the
    // members go.
    stopTimer();
    runner.stopAndWait();
}

bool AlertWithThread::start (Task task, std::function<void()> finished)
{
    if (! task)
        return false;

    const auto started = runner.start ([this, job = std::move (task)] (upb::JobRunner&) { job (*this); },
                                       [this, done = std::move (finished)]
                                       {
                                           // Picks up progress written since the last tick.
                                           timerCallback();
                                           stopTimer();

                                           if (done)
                                               done();
                                       });
    if (started)
        startTimer (progressRefreshMs);

    return started;
}

void AlertWithThread::timerCallback()
{
    shownProgress = runner.getProgress();
}

void AlertWithThread::layoutContent()
{
    auto area = getContentArea();
    progressBar.setBounds (area.withSizeKeepingCentre (area.getWidth(), juce::jlimit (12, 28, area.getHeight() / 3)));
}

void showAlertWithThread (AlertManager& manager, const juce::String& title, AlertWithThread::Task task,
                          std::function<void()> completion)
{
    // The cast holds because showAlert() returns the very object it was given.
    auto& alert = static_cast<AlertWithThread&> (manager.showAlert (std::make_unique<AlertWithThread> (manager, title)));

    const auto started = alert.start (std::move (task), [&manager, &alert, completion = std::move (completion)]
    {
        if (completion)
            completion();

        // Dismissal only queues the deletion, so this callback can return into a living alert.
        manager.dismiss (alert);
    });

    // An empty task also ends here; the completion is not called.
    if (! started)
        manager.dismiss (alert);
}

} // namespace korvane::gui
