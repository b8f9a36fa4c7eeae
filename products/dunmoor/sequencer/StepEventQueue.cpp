/*
 * Passes events between two threads without a lock: each side stores only its own index, with
 * release, and reads the other's with acquire. Equal indices mean an empty ring. Pushes have no
 * effect until allocate has published the storage.
 */
#include "dunmoor/sequencer/StepEventQueue.h"

namespace Dunmoor
{

void StepEventQueue::allocate()
{
    if (storage != nullptr)
        return;

    storage = std::make_unique<Event[]> (static_cast<std::size_t> (capacity));
    // Published last, so push sees either null or finished slots.
    events.store (storage.get(), std::memory_order_release);
}

bool StepEventQueue::push (float step, float value1, float value2) noexcept
{
    auto* const slots = events.load (std::memory_order_acquire);

    if (slots == nullptr)
        return false;

    const int write = writeIndex.load (std::memory_order_relaxed);
    const int following = next (write);

    if (following == readIndex.load (std::memory_order_acquire))
        return false;

    // Filled before the index moves, or pop could read an unfinished event.
    slots[static_cast<std::size_t> (write)] = { step, value1, value2 };
    writeIndex.store (following, std::memory_order_release);
    return true;
}

bool StepEventQueue::pop (Event& event) noexcept
{
    const int read = readIndex.load (std::memory_order_relaxed);

    if (read == writeIndex.load (std::memory_order_acquire))
        return false;

    // Something was pushed, so the storage exists (built on this thread).
    event = storage[static_cast<std::size_t> (read)];
    readIndex.store (next (read), std::memory_order_release);
    return true;
}

void StepEventQueue::clear() noexcept
{
    readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
}

int StepEventQueue::getNumReady() const noexcept
{
    const int ready = writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_acquire);
    // A negative difference means the writer has wrapped: write 2 and read 8190 give -8188 + 8192
    // = 4.
    return ready < 0 ? ready + capacity : ready;
}

} // namespace Dunmoor
