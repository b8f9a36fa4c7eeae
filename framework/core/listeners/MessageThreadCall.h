#pragma once

#include <functional>

namespace korvane
{

/** How long a caller waits for the message loop before it runs the job itself. */
inline constexpr int messageThreadCallPatienceMs = 10000;

/** Runs a job on the message thread and returns once it has run.

    On the message thread, or on a thread that holds the message manager's lock, the job runs
    at once. From any other thread (a host's own threads) it is posted to the message thread
    and the caller waits for it, so the job never runs beside the message thread's timers and
    callbacks. When no message loop takes the job within patienceMs (a host that has stopped
    pumping the loop), the caller takes it back and runs it itself rather than hang: the job
    runs exactly once in every case.

    Returns true when the job ran on the message thread or under its lock. Never call it from
    the audio thread.
*/
bool callOnMessageThreadAndWait (const std::function<void()>& job, int patienceMs = messageThreadCallPatienceMs);

} // namespace korvane
