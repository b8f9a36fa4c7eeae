#include "core/listeners/MessageThreadCall.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace korvane
{

namespace
{

/** One posted job; whoever moves it out of `waiting` first runs it. */
struct PostedCall
{
    enum State : int { waiting, running, finished, reclaimed };

    explicit PostedCall (const std::function<void()>& jobToRun) : job (jobToRun) {}

    bool claim (State newState) noexcept
    {
        int expected = waiting;
        return state.compare_exchange_strong (expected, newState);
    }

    const std::function<void()>& job;
    std::atomic<int> state { waiting };
    juce::WaitableEvent done { true };
};

} // namespace

bool callOnMessageThreadAndWait (const std::function<void()>& job, int patienceMs)
{
    if (! job)
        return true;

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr)
    {
        job();
        return false;
    }

    if (messageManager->isThisTheMessageThread() || messageManager->currentThreadHasLockedMessageManager())
    {
        job();
        return true;
    }

    auto call = std::make_shared<PostedCall> (job);

    const auto posted = juce::MessageManager::callAsync ([call]
    {
        // A caller that stopped waiting has run the job itself; its reference may be gone.
        if (! call->claim (PostedCall::running))
            return;

        call->job();
        call->state.store (PostedCall::finished);
        call->done.signal();
    });

    if (posted && call->done.wait (static_cast<double> (patienceMs)))
        return true;

    if (call->claim (PostedCall::reclaimed))
    {
        job();
        return false;
    }

    // The message thread took it just now: wait for it to finish.
    call->done.wait (-1.0);
    return true;
}

} // namespace korvane
