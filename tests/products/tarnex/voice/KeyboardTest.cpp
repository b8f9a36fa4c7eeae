/*
 * Feeds presses and releases to a Keyboard and checks the notes, the event code and the key stack
 * it reports. The return value of noteOn and noteOff tells whether the low or high note moved,
 * while the event code describes the latest call. Results depend on the whole call history, so
 * each test starts with its own Keyboard.
 */
#include "tarnex/voice/Keyboard.h"

#include <gtest/gtest.h>

namespace
{

using korvane::ohm::mppi::Keyboard;

TEST (TarnexKeyboard, FreshKeyboardReportsFiftySevenAndIgnoresReleasingUnheldKeys)
{
    Keyboard keyboard;
    EXPECT_EQ (keyboard.getLowNote(), 57);
    EXPECT_EQ (keyboard.getHighNote(), 57);
    EXPECT_FALSE (keyboard.anyHeld());

    EXPECT_TRUE (keyboard.noteOn (60));        // low and high move, event 1
    EXPECT_TRUE (keyboard.noteOff (62));       // not down: the previous call's change flags
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::noEvent);
    EXPECT_EQ (keyboard.getLowNote(), 60);
}

// With priority on, low and high both equal the newest held key, so a release moves them only when
// it takes that key away.
TEST (TarnexKeyboard, LastNotePriorityFollowsTheNewestHeldKey)
{
    Keyboard keyboard;
    keyboard.setLastNotePriority (true);

    for (const int key : { 60, 64, 67 })
        keyboard.noteOn (key);

    EXPECT_EQ (keyboard.getLowNote(), 67);
    EXPECT_TRUE (keyboard.noteOff (67));
    EXPECT_EQ (keyboard.getLastNote(), 64);
    EXPECT_EQ (keyboard.getLowNote(), 64);
    EXPECT_EQ (keyboard.getHighNote(), 64);
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::keyChange);

    // Unlike the release of a key that was never down, this one works out fresh flags: the call
    // before returned true, yet this returns false.
    EXPECT_FALSE (keyboard.noteOff (60));       // not the newest: nothing changes
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::noEvent);

    EXPECT_TRUE (keyboard.noteOff (64));
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::lastKeyUp);
    // With no key left to fall back to, both notes stay on the last one played.
    EXPECT_EQ (keyboard.getLowNote(), 64);
    EXPECT_EQ (keyboard.getHighNote(), 64);
    EXPECT_FALSE (keyboard.anyHeld());
}

TEST (TarnexKeyboard, WithoutPriorityLowAndHighFollowTheHeldKeys)
{
    Keyboard keyboard;
    keyboard.noteOn (64);
    keyboard.noteOn (60);
    EXPECT_EQ (keyboard.getLowNote(), 60);
    EXPECT_EQ (keyboard.getHighNote(), 64);

    keyboard.noteOff (60);
    EXPECT_EQ (keyboard.getLowNote(), 64);
    EXPECT_EQ (keyboard.getHighNote(), 64);
}

TEST (TarnexKeyboard, StackKeepsTheNewestEightAndRefillsFromHeldKeys)
{
    Keyboard keyboard;

    // Ten presses, 50 to 59, go into a stack of eight, so 50 and 51 fall out and the oldest entry
    // is 52.
    for (int key = 50; key < 60; ++key)
        keyboard.noteOn (key);

    EXPECT_EQ (keyboard.getStack().size(), 8);
    EXPECT_EQ (keyboard.getStack().at (0), 52);
    EXPECT_EQ (keyboard.getStack().topKey(), 59);

    for (int key = 52; key < 60; ++key)
        keyboard.noteOff (key);

    // 50 and 51 are still down although the stack had dropped them.
    EXPECT_EQ (keyboard.getStack().size(), 1);
    // The refill brings back one key, not both: 51, the higher and later pressed of the two.
    EXPECT_EQ (keyboard.getStack().topKey(), 51);
    EXPECT_TRUE (keyboard.anyHeld());
}

TEST (TarnexKeyboard, PressingAHeldKeyAgainCountsOnce)
{
    Keyboard keyboard;
    keyboard.noteOn (60);
    keyboard.noteOn (60);   // returns the flags of the previous call, which did move
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::noEvent);

    // One release is enough after two presses, so held keys are tracked as down or up and not
    // counted.
    keyboard.noteOff (60);
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::lastKeyUp);
    EXPECT_FALSE (keyboard.anyHeld());

    // 128 and -1 lie just outside the MIDI key range of 0 to 127 and must not be recorded as held.
    EXPECT_FALSE (keyboard.noteOn (128));
    EXPECT_FALSE (keyboard.noteOn (-1));
    EXPECT_FALSE (keyboard.anyHeld());
}

TEST (TarnexKeyboard, ClearReportsWhetherAKeyWasDown)
{
    Keyboard keyboard;
    keyboard.noteOn (60);
    EXPECT_TRUE (keyboard.clear());
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::lastKeyUp);
    EXPECT_FALSE (keyboard.anyHeld());
    // Clearing keeps the low note, just as releasing the last key does.
    EXPECT_EQ (keyboard.getLowNote(), 60);

    EXPECT_FALSE (keyboard.clear());
    EXPECT_EQ (keyboard.getEventCode(), Keyboard::noEvent);
}

} // namespace
