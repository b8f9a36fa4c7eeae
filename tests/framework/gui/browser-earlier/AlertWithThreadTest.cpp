/*
 * Tests background jobs that show an alert while they work and report back on the message thread.
 * A job's body runs on the worker and can poll for a stop request; completion arrives through
 * pumped messages with a flag that tells a normal end from a cancelled one. Closing the alert, or
 * destroying its manager, cancels the job, and destroying the job waits for its worker.
 */
#include "EarlierGuiFixture.h"

#include "gui/browser-earlier/KVJuce_AlertWithThread.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"

#include "support/MessagePump.h"

#include <atomic>
#include <functional>
#include <optional>

namespace korvane::test
{
namespace
{

/** A library job as the browser's tasks run it: one "file" per step, the stop request polled
    between steps, a slow last write after a stop. */
struct Job final : gui::KVJuce_AlertWithThread
{
    Job (gui::KVJuce_UPB_AlertManager& manager, std::function<void (Job&)> body)
        : gui::KVJuce_AlertWithThread ("Rescanning patches", manager), work (std::move (body)) {}

    // The worker uses this struct's members, which are destroyed before the base destructor runs,
    // so it has to be stopped and waited for here.
    ~Job() override { stopAndWait(); }

    void run() override
    {
        threadName = juce::Thread::getCurrentThread()->getThreadName();
        work (*this);
        returned = true;
    }

    void threadComplete (bool wasCancelled) override
    {
        ++completions;
        completedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        returnedBeforeCompletion = returned.load();
        result = wasCancelled;
    }

    std::function<void (Job&)> work;
    // Written by the worker after the body has ended and read on the message thread, hence atomic.
    std::atomic<bool> returned { false };
    juce::String threadName;
    int completions = 0;
    bool completedOnMessageThread = false, returnedBeforeCompletion = false;
    // Empty until a completion arrives, so a missing completion can be told from one that reported
    // false.
    std::optional<bool> result;
};

struct AlertWithThreadFixture : EarlierGuiFixture
{
    gui::KVJuce_UPB_AlertManager manager { &owner };
};

TEST_F (AlertWithThreadFixture, AJobThatEndsBeforeTheFirstTickCompletesUncancelledAndTakesItsAlert)
{
    // The body ends almost at once. Completion needs pumped messages, so the alert can still be
    // examined before the first pump.
    Job job (manager, [] (Job& j) { j.setProgress (1.0); });
    job.launchThread();

    auto* alert = job.getAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->hasProgressBar);
    EXPECT_NE (dynamic_cast<juce::ProgressBar*> (alert->progressBar.get()), nullptr);
    EXPECT_EQ (alert->getTitle(), "Rescanning patches");
    EXPECT_FALSE (alert->button1.isVisible());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return job.completions > 0; }, 3000));
    EXPECT_EQ (job.result, std::optional<bool> (false)) << "early end -> false";
    EXPECT_FALSE (job.cancelled);
    EXPECT_TRUE (job.completedOnMessageThread);
    EXPECT_EQ (job.threadName, "KVJuce_AlertWithThread");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; }));
    pumpMessagesFor (250);
    EXPECT_EQ (job.completions, 1);
}

TEST_F (AlertWithThreadFixture, ClosingTheAlertStopsTheJobWaitsForItAndCompletesCancelled)
{
    std::atomic<bool> started { false };
    Job job (manager, [&] (Job& j)
    {
        started = true;
        for (int file = 0; ! j.shouldExit(); ++file)
        {
            j.setProgress (0.5);
            juce::Thread::sleep (5);
        }

        juce::Thread::sleep (3500); // the file in hand is written out, however long it takes
    });
    job.launchThread();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load() && job.getShownProgress() == 0.5; }));
    EXPECT_EQ (job.completions, 0);

    job.getAlert()->hide(); // it leaves the modal stack while the job runs
    // The limit has to exceed the 3.5 s the worker still sleeps after it has seen the stop.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return job.completions > 0; }, 10000));
    EXPECT_EQ (job.result, std::optional<bool> (true)) << "closed alert -> true";
    EXPECT_TRUE (job.cancelled);
    EXPECT_TRUE (job.returnedBeforeCompletion) << "the worker was waited for past the stop time-out, never killed";
    pumpMessagesFor (250);
    EXPECT_EQ (job.completions, 1);
}

TEST_F (AlertWithThreadFixture, AJobMayBeLaunchedAgainAndWithoutAProgressBar)
{
    // The progress of 2.0 is out of range on purpose and must read back as 1.0.
    Job job (manager, [] (Job& j) { j.setProgress (2.0); });
    job.showProgressBar = false;
    job.setStatusText ("Reading factory folder");
    job.launchThread();

    auto* alert = job.getAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->progressBar, nullptr);
    EXPECT_EQ (alert->getMessage(), "Reading factory folder");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return job.completions == 1; }, 3000));
    EXPECT_EQ (job.getProgress(), 1.0) << "clamped";

    // The job object keeps its state between runs: the flag is still true from the first, and the
    // completion count goes on to 2.
    job.returned = false;
    job.launchThread();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return job.completions == 2; }, 3000));
    EXPECT_EQ (job.result, std::optional<bool> (false));
}

TEST_F (AlertWithThreadFixture, DeletingARunningTaskWaitsForItsJobAndClosesItsAlert)
{
    // Declared outside the block, so they can be read after the job, and with it the worker, is
    // gone.
    std::atomic<bool> started { false }, sawStop { false }, finished { false };

    {
        Job job (manager, [&] (Job& j)
        {
            started = true;
            while (! j.shouldExit())
                juce::Thread::sleep (2);

            sawStop = true;
            juce::Thread::sleep (50);
            finished = true;
        });
        job.launchThread();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
    } // the editor closes

    // No message is pumped before these checks, so the destructor itself must have waited through
    // the 50 ms after the stop.
    EXPECT_TRUE (sawStop.load());
    EXPECT_TRUE (finished.load()) << "waited for, not killed";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; })) << "its alert goes with it";
}

TEST_F (AlertWithThreadFixture, TheManagerGoingFirstCountsAsAClosedAlert)
{
    // Held by pointer, so it can be destroyed before the job that was given it.
    auto local = std::make_unique<gui::KVJuce_UPB_AlertManager> (&owner);
    std::atomic<bool> started { false };
    Job job (*local, [&] (Job& j)
    {
        started = true;
        while (! j.shouldExit())
            juce::Thread::sleep (2);
    });
    job.launchThread();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));

    local.reset();
    EXPECT_EQ (job.getAlert(), nullptr);
    // Completion does not depend on the manager: it still comes after the manager is destroyed,
    // and as a cancelled run.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return job.completions > 0; }, 3000));
    EXPECT_EQ (job.result, std::optional<bool> (true));
}

} // namespace
} // namespace korvane::test
