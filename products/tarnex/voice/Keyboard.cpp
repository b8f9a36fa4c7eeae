/*
 * Turns key presses and releases into a sounding note and an envelope event. The key set tells
 * which keys are down and the stack in which order they came; Keyboard updates both, then
 * reevaluate derives the low and high notes from them. The event code is reset at the start of
 * noteOn and noteOff, so it describes the latest call.
 */
#include "tarnex/voice/Keyboard.h"

namespace korvane::ohm::mppi
{

int KeyboardCore::lowestKey() const noexcept
{
    for (int key = 0; key < 128; ++key)
        if (keys.test (static_cast<size_t> (key)))
            return key;

    return -1;
}

int KeyboardCore::highestKey() const noexcept
{
    for (int key = 127; key >= 0; --key)
        if (keys.test (static_cast<size_t> (key)))
            return key;

    return -1;
}

void KeyboardCore::setKey (int key, bool down) noexcept
{
    if (isKey (key))
        keys.set (static_cast<size_t> (key), down);
}

void NoteStack::push (int key) noexcept
{
    // Removing first keeps each key unique: pushing 60 onto 60, 64, 67 gives 64, 67, 60.
    remove (key);

    if (top == capacity - 1)
    {
        // Shifting down overwrites the oldest entry in slot 0 and frees the last slot for the new
        // key.
        for (int i = 0; i < top; ++i)
            notes[i] = notes[i + 1];

        --top;
    }

    notes[++top] = key;
}

void NoteStack::remove (int key) noexcept
{
    for (int i = 0; i <= top; ++i)
    {
        if (notes[i] != key)
            continue;

        for (int j = i; j < top; ++j)
            notes[j] = notes[j + 1];

        --top;
        // A key has at most one entry, so the search can stop here.
        return;
    }
}

void Keyboard::reevaluate() noexcept
{
    int low = core.lowestKey();
    lowChanged = highChanged = false;

    // With nothing held, the low and high notes keep their last values.
    if (low < 0)
        return;

    int high = core.highestKey();

    if (lastNotePriority)
        low = high = lastNote;

    if (low != lowNote)
    {
        lowNote = low;
        lowChanged = true;
    }

    if (high != highNote)
    {
        highNote = high;
        highChanged = true;
    }
}

bool Keyboard::clear() noexcept
{
    const bool wasDown = core.anyKeyDown();
    core.clearAll();
    stack.clear();
    heldCount = 0;
    eventCode = wasDown ? lastKeyUp : noEvent;
    return wasDown;
}

bool Keyboard::noteOn (int key) noexcept
{
    eventCode = noEvent;

    // Keys outside 0..127 cannot be held, so they change nothing.
    if (KeyboardCore::isKey (key) && ! core.isKeyDown (key))
    {
        // Must be set before reevaluate, which reads it under last-note priority.
        lastNote = key;
        stack.push (key);
        core.setKey (key, true);
        reevaluate();
        ++heldCount;
        eventCode = keyChange;
    }

    return result();
}

bool Keyboard::noteOff (int key) noexcept
{
    eventCode = noEvent;

    if (! core.isKeyDown (key))
        return result();

    // Read before the removal: with 60 then 64 held, releasing 60 leaves 64 on top and raises no
    // key change.
    const int previousTop = stack.topKey();

    core.setKey (key, false);
    stack.remove (key);

    // The stack overflowed earlier: keys it dropped are still down.
    if (stack.isEmpty() && core.anyKeyDown())
        stack.push (core.highestKey());

    if (lastNotePriority && ! stack.isEmpty())
    {
        const int newTop = stack.topKey();

        if (newTop != previousTop && newTop >= 0)
        {
            eventCode = keyChange;
            lastNote = newTop;
        }
    }

    reevaluate();

    // The last release reports lastKeyUp only if no key change was set above.
    if (heldCount > 0 && --heldCount == 0 && eventCode == noEvent)
        eventCode = lastKeyUp;

    return result();
}

void Keyboard::setLastNotePriority (bool shouldFollowLastNote) noexcept
{
    lastNotePriority = shouldFollowLastNote;
    reevaluate();
}

} // namespace korvane::ohm::mppi
