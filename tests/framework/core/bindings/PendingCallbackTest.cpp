/*
 * Tests a job that is armed first and run later, at most once for the arms gathered since the last
 * run.
 */
#include "core/bindings/PendingCallback.h"

#include <gtest/gtest.h>

namespace
{

TEST (PendingCallback, RunsOnlyWhenArmedAndOncePerArm)
{
    int runs = 0;
    korvane::PendingCallback callback;
    callback.job = [&runs] { ++runs; };

    callback.runIfPending();
    EXPECT_EQ (runs, 0);

    callback.arm();
    callback.arm();
    callback.runIfPending();
    callback.runIfPending();
    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (callback.pending.load());
}

TEST (PendingCallback, AnArmDuringTheJobIsAbsorbedByThatRun)
{
    int runs = 0;
    korvane::PendingCallback callback;
    // The job arms its own callback while running; the flag must still end up clear, or the second
    // call would run it again.
    callback.job = [&] { ++runs; callback.arm(); };

    callback.arm();
    callback.runIfPending();
    callback.runIfPending();

    EXPECT_EQ (runs, 1);
    EXPECT_FALSE (callback.pending.load());
}

} // namespace
