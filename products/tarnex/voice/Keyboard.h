#pragma once

#include <bitset>

namespace korvane::ohm::mppi
{

/** Which of the 128 MIDI keys are down. */
class KeyboardCore final
{
public:
    virtual ~KeyboardCore() = default;

    bool anyKeyDown() const noexcept { return keys.any(); }

    /** -1 when no key is down. */
    int lowestKey() const noexcept;
    int highestKey() const noexcept;

    bool isKeyDown (int key) const noexcept { return isKey (key) && keys.test (static_cast<size_t> (key)); }
    void setKey (int key, bool down) noexcept;
    void clearAll() noexcept { keys.reset(); }

    static bool isKey (int key) noexcept { return key >= 0 && key < 128; }

private:
    std::bitset<128> keys;
};

/** The newest eight held keys in pressing order, newest on top; no key twice. */
class NoteStack final
{
public:
    static constexpr int capacity = 8;

    virtual ~NoteStack() = default;

    /** Moves the key to the top; a full stack drops its oldest entry. */
    void push (int key) noexcept;

    /** Removes the key's entry, if any. */
    void remove (int key) noexcept;

    void clear() noexcept { top = -1; }
    bool isEmpty() const noexcept { return top < 0; }
    int size() const noexcept { return top + 1; }

    /** The newest key; -1 when empty. */
    int topKey() const noexcept { return top >= 0 ? notes[top] : -1; }
    int at (int index) const noexcept { return notes[index]; }

private:
    int notes[capacity] {};
    int top = -1;
};

/** A voice's record of its held keys: which key it sounds (the lowest and highest held, or the
    last pressed with last-note priority) and whether a key change should trigger or release
    its envelopes. Audio thread; nothing allocates.
*/
class Keyboard final
{
public:
    enum EventCode : int
    {
        noEvent = 0,
        keyChange = 1,      // may trigger
        lastKeyUp = 2
    };

    Keyboard() { reevaluate(); }
    virtual ~Keyboard() = default;

    /** Releases every key; true when one was down. Low and high notes keep their values. */
    bool clear() noexcept;

    /** True when the low or high note moved or an event is due. */
    bool noteOn (int key) noexcept;
    bool noteOff (int key) noexcept;

    void setLastNotePriority (bool shouldFollowLastNote) noexcept;

    int getLowNote() const noexcept   { return lowNote; }
    int getHighNote() const noexcept  { return highNote; }
    int getLastNote() const noexcept  { return lastNote; }
    bool anyHeld() const noexcept     { return heldCount > 0; }
    int getEventCode() const noexcept { return eventCode; }
    const NoteStack& getStack() const noexcept { return stack; }

private:
    void reevaluate() noexcept;
    bool result() const noexcept { return lowChanged || highChanged || eventCode != noEvent; }

    KeyboardCore core;
    int heldCount = 0;
    int lowNote = 57;
    int highNote = 57;
    int lastNote = 57;
    NoteStack stack;
    int eventCode = noEvent;
    bool lowChanged = false;
    bool highChanged = false;
    bool lastNotePriority = false;
};

} // namespace korvane::ohm::mppi
