#pragma once

namespace korvane
{

/** Catches SIGTERM and SIGHUP, so that a program asked to end by its session or a service
    manager can shut down in order. The handler only sets a flag. */
struct TerminationSignal
{
    static void install();
    static void remove();

    /** True once a signal came; the flag stays set. */
    static bool wasReceived() noexcept;
};

} // namespace korvane
