#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace Dunmoor
{

/** A ring of step events from the audio thread (the only writer) to the step editor (the only
    reader).

    One slot always stays free, so at most capacity - 1 events wait; an event pushed into a
    full ring is dropped rather than blocking or overwriting one the editor has not seen. The
    storage is fixed, so pushing never allocates.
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

    /** Writer side. False when the ring was full and the event was dropped. */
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
    std::array<Event, static_cast<std::size_t> (capacity)> events {};
};

} // namespace Dunmoor
