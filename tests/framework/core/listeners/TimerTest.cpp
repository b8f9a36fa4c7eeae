/*
 * Checks that the callback's return value stops the timer when true, and that a timer with no
 * callback stops by itself.
 */
#include "core/listeners/Timer.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

using korvane::test::pumpMessagesFor;
using korvane::test::pumpMessagesUntil;

TEST (TimerTest, CallbackResultDecidesWhetherTheTimerKeepsRunning)
{
    korvane::Timer timer;
    int ticks = 0;
    // Returns false on ticks 1 and 2 and true on tick 3, so the count also shows when the timer
    // stopped.
    timer.callback = [&] { return ++ticks == 3; };
    timer.startTimer (1);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! timer.isTimerRunning(); }));
    EXPECT_EQ (ticks, 3); // ran on while returning false, stopped after the first true

    pumpMessagesFor (50);
    EXPECT_EQ (ticks, 3);
}

TEST (TimerTest, TimerWithoutCallbackStopsAtFirstTick)
{
    korvane::Timer timer;
    timer.startTimer (1);
    EXPECT_TRUE (timer.isTimerRunning());

    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! timer.isTimerRunning(); }));
}

} // namespace
