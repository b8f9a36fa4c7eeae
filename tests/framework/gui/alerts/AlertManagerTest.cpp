/*
 * Tests the alert manager from showing to removal, with button, text box, worker-thread and
 * notification alerts on a plain parent component. Clicks and deletions arrive through the message
 * queue, so the tests trigger something and then pump messages until the alert count or a safe
 * pointer shows the result. An overlay comes with the blocking alerts and is hidden once they are
 * gone. Callbacks may open further alerts or move the manager, and a running task is waited for
 * when the manager is destroyed.
 */
#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithButtons.h"
#include "gui/alerts/AlertWithTextbox.h"
#include "gui/alerts/AlertWithThread.h"
#include "gui/alerts/NotificationAlert.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>

namespace korvane::gui
{
namespace
{

using korvane::test::pumpMessagesFor;
using korvane::test::pumpMessagesUntil;

struct AlertFixture : ::testing::Test
{
    AlertFixture()
    {
        parent.setBounds (0, 0, 1000, 800);
        manager.setParentComponent (&parent);
    }

    bool isChild (juce::Component* c) const { return c != nullptr && c->getParentComponent() == &parent; }

    // Declared before the manager, so it is still alive when the manager is destroyed.
    juce::Component parent;
    AlertManager manager;
};

TEST_F (AlertFixture, ButtonAlertIsCentredAndAnswersOnceThenGoesWithItsOverlay)
{
    int calls = 0;
    juce::String clicked;

    manager.showAlertWithButtons ("Clear mappings", "Remove every controller binding?",
                                  [&] (AlertWithButtons&, juce::TextButton* button)
                                  {
                                      ++calls;
                                      clicked = button != nullptr ? button->getButtonText() : juce::String();
                                  },
                                  { "Cancel", "Clear" });

    ASSERT_EQ (manager.getNumAlerts(), 1);
    auto* alert = dynamic_cast<AlertWithButtons*> (manager.getAlert (0));
    ASSERT_NE (alert, nullptr);
    // Half the parent's width and 35 percent of its height, centred: 1000 x 800 gives 500 x 280 at
    // ((1000 - 500) / 2, (800 - 280) / 2).
    EXPECT_EQ (alert->getBounds(), juce::Rectangle<int> (250, 260, 500, 280));
    EXPECT_EQ (calls, 0) << "showing does not wait for an answer";
    EXPECT_TRUE (isChild (alert));
    EXPECT_TRUE (manager.getOverlay().isVisible());
    EXPECT_EQ (manager.getOverlay().getBounds(), parent.getLocalBounds());

    ASSERT_EQ (alert->getNumButtons(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE (alert->getLocalBounds().contains (alert->getButton (i)->getBounds())) << i;

    juce::Component::SafePointer<juce::Component> watch (alert);
    // triggerClick posts its click, so both clicks are queued before the first is handled, and the
    // second must not call back again.
    alert->findButton ("Clear")->triggerClick();
    alert->findButton ("Clear")->triggerClick(); // a second click before the alert has gone
    pumpMessagesUntil ([&] { return watch == nullptr; });

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (clicked, "Clear");
    EXPECT_EQ (watch, nullptr) << "the alert is deleted after its callback";
    EXPECT_EQ (manager.getNumAlerts(), 0);
    EXPECT_FALSE (manager.getOverlay().isVisible());
}

TEST_F (AlertFixture, CallbackMayOpenAnotherAlertOrMoveTheManager)
{
    juce::Component otherParent;
    otherParent.setBounds (0, 0, 400, 300);

    manager.showAlertWithButtons ("First", {}, [&] (AlertWithButtons&, juce::TextButton*)
    {
        manager.showAlertWithButtons ("Second", {}, {}, { "OK" });
    }, { "Next" });

    dynamic_cast<AlertWithButtons*> (manager.getAlert (0))->findButton ("Next")->triggerClick();
    // The count alone would already be met by the first alert, so the title tells when the second
    // has taken its place.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return manager.getNumAlerts() == 1 && manager.getAlert (0)->getTitle() == "Second"; }));
    EXPECT_TRUE (manager.getOverlay().isVisible());

    // The second alert stays open without a handler, so moving the manager has to remove an
    // unanswered alert as well as the one being clicked.
    dynamic_cast<AlertWithButtons*> (manager.getAlert (0))->onButton = nullptr;
    manager.showAlertWithButtons ("Third", {}, [&] (AlertWithButtons&, juce::TextButton*) { manager.setParentComponent (&otherParent); }, { "Move" });
    auto* third = dynamic_cast<AlertWithButtons*> (manager.getAlert (1));
    ASSERT_NE (third, nullptr);
    third->findButton ("Move")->triggerClick();
    pumpMessagesFor (50);

    EXPECT_EQ (manager.getParentComponent(), &otherParent);
    EXPECT_EQ (manager.getNumAlerts(), 0) << "the old parent's alerts are gone";
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_FALSE (manager.getOverlay().isVisible());
    EXPECT_EQ (manager.getOverlay().getParentComponent(), &otherParent);
}

TEST_F (AlertFixture, TextboxAlertHandsOverTheTypedText)
{
    juce::String typed;
    // The callback reads the text from the alert it is passed, which therefore must still exist at
    // that point.
    manager.showAlertWithTextbox ("Rename", "New name:", [&] (AlertWithTextbox& alert, juce::TextButton*) { typed = alert.getText(); },
                                  { "Cancel", "Confirm" });

    auto* alert = dynamic_cast<AlertWithTextbox*> (manager.getAlert (0));
    ASSERT_NE (alert, nullptr);
    alert->getTextEditor().setText ("Deep Bass");
    alert->findButton ("Confirm")->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; }));
    EXPECT_EQ (typed, "Deep Bass");
}

TEST_F (AlertFixture, ThreadAlertRunsItsTaskOnceOnTheWorkerAndCompletesOnTheMessageThread)
{
    std::atomic<int> runs { 0 };
    std::atomic<bool> onWorker { false };
    juce::String threadName;
    juce::WaitableEvent progressSeen;
    int completions = 0;
    bool completedOnMessageThread = false;

    showAlertWithThread (manager, "Rescanning patches",
                         [&] (AlertWithThread& alert)
                         {
                             ++runs;
                             onWorker = ! juce::MessageManager::getInstance()->isThisTheMessageThread();
                             threadName = juce::Thread::getCurrentThread()->getThreadName();
                             alert.setProgress (0.5);
                             // Holds the task at 0.5 until the test has seen the bar show it;
                             // otherwise the alert could finish and go first. The limit of 5 s
                             // lets the worker end even if the signal does not come.
                             progressSeen.wait (5000);
                         },
                         [&]
                         {
                             ++completions;
                             completedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                         });

    auto* alert = dynamic_cast<AlertWithThread*> (manager.getAlert (0));
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (manager.getOverlay().isVisible());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return alert->getShownProgress() == 0.5; })) << "the bar shows the task's progress";
    EXPECT_EQ (completions, 0);
    progressSeen.signal();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return manager.getNumAlerts() == 0; }, 5000));
    // Time for a repeated completion to show up before the count is checked.
    pumpMessagesFor (150);
    EXPECT_EQ (runs.load(), 1);
    EXPECT_TRUE (onWorker.load());
    EXPECT_EQ (threadName, "KV_AlertWithThread");
    EXPECT_EQ (completions, 1);
    EXPECT_TRUE (completedOnMessageThread);
    EXPECT_FALSE (manager.getOverlay().isVisible());
}

TEST (AlertManagerTest, ThreadAlertRemovedEarlyStopsItsTaskAndNeverCompletes)
{
    juce::Component parent;
    parent.setBounds (0, 0, 600, 400);
    std::atomic<bool> started { false }, sawStop { false }, returned { false };
    int completions = 0;

    {
        // The inner scope destroys the manager while the task is still running; the parent and the
        // flags outlive it.
        AlertManager manager;
        manager.setParentComponent (&parent);
        showAlertWithThread (manager, "Converting", [&] (AlertWithThread& alert)
        {
            started = true;
            while (! alert.threadShouldExit())
                juce::Thread::sleep (5); // one "file" at a time

            sawStop = true;
            // This delay tells waiting from killing: the flag below is set 50 ms after the stop
            // was seen, so it is true right after the scope only if the destructor waited for the
            // worker.
            juce::Thread::sleep (50); // finishing the file in hand
            returned = true;
        }, [&] { ++completions; });

        ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
    } // the editor closes

    EXPECT_TRUE (sawStop.load());
    EXPECT_TRUE (returned.load()) << "the worker finished its write: it was waited for, not killed";
    pumpMessagesFor (250);
    EXPECT_EQ (completions, 0);
    EXPECT_EQ (parent.getNumChildComponents(), 0);
}

TEST_F (AlertFixture, NotificationSitsInTheTopRightCornerAndGoesByItself)
{
    parent.setBounds (0, 0, 2600, 1172);
    manager.showNotification ("Macro 1", "Right-Click and drag to adjust macro amount");

    ASSERT_EQ (manager.getNumAlerts(), 1);
    juce::Component::SafePointer<juce::Component> notification (manager.getAlert (0));
    // A fifth of the width and a tenth of the height, rounded down, with margins of 2 percent:
    // 2600 x 1172 gives 520 x 117 at x = 2600 - 520 - 52 = 2028 and y = 23.
    EXPECT_EQ (notification->getBounds(), juce::Rectangle<int> (2028, 23, 520, 117));
    EXPECT_FALSE (manager.getOverlay().isVisible()) << "a notification blocks nothing";

    pumpMessagesFor (2000);
    ASSERT_NE (notification, nullptr);
    EXPECT_FLOAT_EQ (notification->getAlpha(), 1.0f);

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return notification == nullptr; }, 8000));
    // The first 2000 ms were pumped before the clock was read, so they are added: the notification
    // must stay for at least 3.9 s in all.
    EXPECT_GE (juce::Time::getMillisecondCounter() - start + 2000, (juce::uint32) 3900);
    EXPECT_EQ (manager.getNumAlerts(), 0);
}

TEST_F (AlertFixture, ResizedParentKeepsAlertsCentred)
{
    manager.showAlertWithButtons ("Title", "Message", {}, { "OK" });
    // No messages are pumped, so the new bounds must be set during the resize itself. 2000 x 1000
    // gives 1000 x 350 at (500, 325).
    parent.setSize (2000, 1000);
    EXPECT_EQ (manager.getAlert (0)->getBounds(), juce::Rectangle<int> (500, 325, 1000, 350));
    EXPECT_EQ (manager.getOverlay().getBounds(), parent.getLocalBounds());
}

} // namespace
} // namespace korvane::gui
