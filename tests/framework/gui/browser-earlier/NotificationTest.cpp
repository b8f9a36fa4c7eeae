/*
 * Checks how a notice appears, hides and reports its end, using a hidden child component on a
 * host. Showing can be asked for from another thread through an async update, which takes effect
 * once messages are pumped. Hiding comes first and closing later, after a fade, so the tests track
 * visibility, isClosed and the closes counter separately.
 */
#include "DesktopSupport.h"
#include "EarlierGuiFixture.h"

#include "gui/alerts/AlertManager.h"
#include "gui/browser-earlier/KVJuce_NotificationComponent.h"

#include "support/MessagePump.h"

#include <thread>

namespace korvane::test
{
namespace
{

using gui::KVJuce_NotificationComponent;

struct NotificationFixture : EarlierGuiFixture
{
    NotificationFixture() { host.setBounds (0, 0, 400, 300); }

    std::unique_ptr<KVJuce_NotificationComponent> make (bool ownerWasHidden)
    {
        auto n = std::make_unique<KVJuce_NotificationComponent> (manager, &host, "Saved", "\"Round Bass\" was saved.", ownerWasHidden);
        host.addChildComponent (*n);
        n->setBounds (host.getLocalBounds());
        n->onClose = [this] { ++closes; };
        return n;
    }

    gui::AlertManager manager;
    juce::Component host;
    int closes = 0;
};

TEST_F (NotificationFixture, StartsHiddenAndAnyThreadMayShowItThroughItsUpdate)
{
    auto n = make (false);
    EXPECT_FALSE (n->isVisible());
    EXPECT_FALSE (n->isOpaque());
    EXPECT_EQ (n->fadeOutMs, 2000);

    // The thread is joined before any message is pumped, so the notice can only become visible
    // through the update it left in the queue.
    std::thread other ([&] { n->triggerAsyncUpdate(); });
    other.join();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return n->isVisible(); }));
}

TEST_F (NotificationFixture, HidingSetsTheHostsVisibilityFromTheHostFlag)
{
    for (auto hostWasHidden : { true, false })
    {
        SCOPED_TRACE (hostWasHidden);
        // The pass before may have left the host hidden, so each one starts from a visible host.
        host.setVisible (true);
        auto n = make (hostWasHidden);
        n->show();
        n->hide();
        EXPECT_FALSE (n->isVisible());
        EXPECT_EQ (host.isVisible(), ! hostWasHidden);
    }
}

TEST_F (NotificationFixture, AShowingNotificationFadesOutThenReportsItClosedOnce)
{
    if (! canUseDesktop())
        GTEST_SKIP() << "no display to show it on";

    ScopedDesktopComponent window (host);
    auto n = make (false);
    n->fadeOutMs = 60;
    n->show();
    ASSERT_TRUE (n->isShowing());

    n->startTimer (10); // a timed notice: the tick hides it
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! n->isVisible(); }));
    EXPECT_FALSE (n->isClosed) << "the fade is still running";
    EXPECT_FALSE (n->isTimerRunning());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return n->isClosed; }));
    // Waits longer than the 60 ms fade, so that a second onClose would still be counted.
    pumpMessagesFor (100);
    EXPECT_EQ (closes, 1);
}

} // namespace
} // namespace korvane::test
