#pragma once

#include <array>
#include <cstddef>

namespace Tarnex
{

/** The synthesiser's held keys, oldest first, in fixed storage: emptying keeps it, and a key
    pressed at capacity drops the oldest entry, so the list never grows on the audio thread. */
class HeldKeys
{
public:
    static constexpr int capacity = 127;

    struct Key
    {
        int channel = 1;
        int note = 0;
        int velocity = 0;   // 0..127
    };

    void add (Key key) noexcept
    {
        if (count == capacity)
            removeAt (0);

        keys[static_cast<std::size_t> (count++)] = key;
    }

    /** Every entry of this note (a key pressed twice has two), keeping the others' order. */
    void remove (int note) noexcept
    {
        for (int i = count; --i >= 0;)
            if (keys[static_cast<std::size_t> (i)].note == note)
                removeAt (i);
    }

    void clear() noexcept { count = 0; }
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    const Key& newest() const noexcept { return keys[static_cast<std::size_t> (count - 1)]; }
    const Key& operator[] (int i) const noexcept { return keys[static_cast<std::size_t> (i)]; }

private:
    void removeAt (int i) noexcept
    {
        for (int j = i; j < count - 1; ++j)
            keys[static_cast<std::size_t> (j)] = keys[static_cast<std::size_t> (j + 1)];

        --count;
    }

    std::array<Key, capacity> keys {};
    int count = 0;
};

} // namespace Tarnex
