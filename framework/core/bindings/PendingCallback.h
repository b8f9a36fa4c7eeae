#pragma once

#include <atomic>
#include <functional>

namespace korvane
{

/** A one-shot job handed from the message thread to the audio thread.

    The owner sets `job` once when it is built; the message thread arms it and the audio
    thread runs it at its next opportunity. An arm that lands while the job runs is absorbed
    by that run.
*/
struct PendingCallback
{
    std::atomic<bool> pending { false };
    std::function<void()> job;

    void arm() noexcept { pending.store (true); }

    /** Runs the job when armed, then disarms. */
    void runIfPending();
};

} // namespace korvane
