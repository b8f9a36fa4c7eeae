/*
 * Turns termination signals into a flag for the program to poll. Removing the handler restores the
 * default action but does not reset the flag.
 */
#include "standalone/TerminationSignal.h"

#include <atomic>
#include <csignal>

namespace korvane
{
namespace
{
std::atomic<bool> received { false };
static_assert (std::atomic<bool>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

extern "C" void onTerminationSignal (int)
{
    received.store (true);
}

constexpr int signals[] = { SIGTERM, SIGHUP };
} // namespace

void TerminationSignal::install()
{
    // Zeroed flags leave out SA_RESTART, so a blocking system call may end with EINTR.
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset (&action.sa_mask);

    for (auto s : signals)
        sigaction (s, &action, nullptr);
}

void TerminationSignal::remove()
{
    for (auto s : signals)
        std::signal (s, SIG_DFL);
}

bool TerminationSignal::wasReceived() noexcept
{
    return received.load();
}

} // namespace korvane
