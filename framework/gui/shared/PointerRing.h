#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace korvane::gui
{

/** A fixed ring of pointers that any number of threads push into and one thread drains; no
    lock, no allocation. A producer claims a slot by an atomic increment and fills it only when
    it is empty: a full slot means the ring has come round to unread entries, and the new
    entry is dropped while the queued ones stay. The consumer empties every slot, so entries
    are taken in slot order, not strictly in the order they were pushed. */
template <typename T, std::size_t size>
class PointerRing
{
public:
    static_assert (size > 0);

    PointerRing()
    {
        for (auto& slot : slots)
            slot.store (nullptr, std::memory_order_relaxed);
    }

    /** Any thread. */
    void push (T* entry) noexcept
    {
        const auto index = writeIndex.fetch_add (1, std::memory_order_relaxed) % size;
        T* expected = nullptr;
        slots[index].compare_exchange_strong (expected, entry, std::memory_order_release, std::memory_order_relaxed);
    }

    /** The one consumer: calls take (T*) for every queued entry and empties its slot. */
    template <typename Take>
    void drain (Take&& take)
    {
        // Every slot is looked at: a producer that found its slot full skipped it, so filled
        // slots need not be contiguous. A few thousand exchanges cost next to nothing.
        for (auto& slot : slots)
            if (auto* entry = slot.exchange (nullptr, std::memory_order_acquire))
                take (entry);
    }

private:
    std::array<std::atomic<T*>, size> slots;
    std::atomic<std::uint32_t> writeIndex { 0 };
};

} // namespace korvane::gui
