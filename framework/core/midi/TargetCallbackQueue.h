#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace korvane
{

/** Calls of controller targets that are not parameters, queued by the audio thread and run
    on the message thread (one producer, one consumer). */
class TargetCallbackQueue
{
public:
    using Target = std::function<void (float)>;

    /** Message thread, before the audio thread may queue: room for size - 1 calls. */
    void allocate (int size)
    {
        entries = std::make_unique<Entry[]> (static_cast<size_t> (size));
        capacity = size;
    }

    bool isAllocated() const noexcept { return entries != nullptr; }

    /** Audio thread: queues a call; false, and nothing queued, when the queue is full. */
    bool push (const Target* target, float value) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        const auto next = (write + 1) % capacity;

        if (next == readIndex.load (std::memory_order_acquire))
            return false;

        entries[static_cast<size_t> (write)] = { target, value };
        writeIndex.store (next, std::memory_order_release);
        return true;
    }

    /** Message thread: runs every call queued so far, so that no value waits for a later one. */
    void runAll()
    {
        auto read = readIndex.load (std::memory_order_relaxed);

        while (read != writeIndex.load (std::memory_order_acquire))
        {
            const auto entry = entries[static_cast<size_t> (read)];
            read = (read + 1) % capacity;
            readIndex.store (read, std::memory_order_release);

            if (entry.target != nullptr && *entry.target)
                (*entry.target) (entry.value);
        }
    }

private:
    struct Entry
    {
        const Target* target = nullptr;
        float value = 0.0f;
    };

    std::unique_ptr<Entry[]> entries;
    int capacity = 1;
    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
};

} // namespace korvane
