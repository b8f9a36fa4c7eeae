#pragma once

#include <atomic>

namespace korvane
{

class Parameter;

/** A lock-free queue of parameter bindings: any number of producer threads, one consumer.

    A binding waits in a queue at most once. Pushing one that is already pending changes
    nothing; it is delivered once, in the order it was first pushed, and reads its latest
    value when delivered. So the queue never fills and never drops a change, and it needs no
    storage of its own: the links live in the bindings (one per kind of queue), which is why
    a binding may be pending in only one queue of each kind.

    push() is lock-free (a compare-and-swap loop) and allocates nothing; drain()
    belongs to the thread that processes the owner's bindings.

    It is part of the set both families share: any processing base whose bindings are
    korvane::Parameter objects (Tarnex's form too) can hold one queue of each kind in place of
    fixed slot arrays, push where it pushed before and drain with a callable that updates.
*/
class ParameterQueue
{
public:
    enum class Kind
    {
        change = 0,   // host changes, fed from the message thread and other threads
        ramp = 1      // running ramps and modulators, fed on the processing thread
    };

    static constexpr int numKinds = 2;

    explicit ParameterQueue (Kind queueKind) noexcept : kind (queueKind) {}

    /** Queues the binding unless it is pending already; null is ignored. Always true: a
        binding is never refused. */
    bool push (Parameter* binding) noexcept;

    /** Takes every pending binding, oldest first, and hands each to deliver (a callable taking
        Parameter&). A binding pushed again while it is delivered waits for the next drain.
        Returns the number delivered. */
    template <typename Deliver>
    int drain (Deliver&& deliver) noexcept;

    bool isEmpty() const noexcept { return head.load (std::memory_order_relaxed) == nullptr; }
    Kind getKind() const noexcept { return kind; }

private:
    /** The pending bindings in push order, detached from the queue. */
    Parameter* takeAll() noexcept;
    /** The binding after this one in a detached list; marks this one no longer pending. */
    Parameter* release (Parameter& binding) noexcept;

    std::atomic<Parameter*> head { nullptr };   // the newest pending binding
    const Kind kind;
};

template <typename Deliver>
int ParameterQueue::drain (Deliver&& deliver) noexcept
{
    if (isEmpty())
        return 0;

    int count = 0;

    for (auto* binding = takeAll(); binding != nullptr; ++count)
    {
        // The link is read before the binding is released: once released it may be pushed
        // again, which rewrites it.
        auto* next = release (*binding);
        deliver (*binding);
        binding = next;
    }

    return count;
}

} // namespace korvane
