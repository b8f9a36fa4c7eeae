#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace Dunmoor
{

/** A ring of step events from the audio thread (the only writer) to the step editor (the only
    reader).

    One slot always stays free, so at most capacity - 1 events wait; an event pushed into a
    full ring is dropped rather than blocking or overwriting one the editor has not seen.
    The reader builds the storage (allocate) before it starts reading, so an instance whose
    editor never opens holds none; until then every push is dropped. Pushing never allocates.
*/
class StepEventQueue
{
public:
    static constexpr int capacity = 8192;

    /** Three numbers: {step, note, velocity x 100} for a recorded step, {step, 1 or 0, 0} for a
        change of the playing step. Steps are zero-based. */
    struct Event
    {
        float step = 0.0f;
        float value1 = 0.0f;
        float value2 = 0.0f;
    };

    /** Reader side (message thread), before the writer may push: builds the storage once. */
    void allocate();

    /** Writer side. False when the ring was full or not yet allocated and the event was
        dropped. */
    bool push (float step, float value1, float value2) noexcept;

    /** Reader side. False when nothing waits. */
    bool pop (Event& event) noexcept;

    /** Reader side: drops every waiting event. */
    void clear() noexcept;

    int getNumReady() const noexcept;

private:
    static int next (int index) noexcept { return index + 1 == capacity ? 0 : index + 1; }

    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
    std::unique_ptr<Event[]> storage;
    std::atomic<Event*> events { nullptr };
};

} // namespace Dunmoor
