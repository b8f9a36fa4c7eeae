#include "core/bindings/ParameterQueue.h"

#include "core/bindings/Parameter.h"

namespace korvane
{

bool ParameterQueue::push (Parameter* binding) noexcept
{
    if (binding == nullptr)
        return true;

    // The exchange also publishes whatever the producer stored in the binding before.
    if (binding->queuePending (kind).exchange (true, std::memory_order_acq_rel))
        return true;

    auto& next = binding->queueNext (kind);
    auto* expected = head.load (std::memory_order_relaxed);

    do
        next = expected;
    while (! head.compare_exchange_weak (expected, binding, std::memory_order_release, std::memory_order_relaxed));

    return true;
}

Parameter* ParameterQueue::takeAll() noexcept
{
    // Newest first as pushed; reversed into push order. Nothing can push these bindings
    // again until they are released, so their links are the consumer's alone here.
    auto* newest = head.exchange (nullptr, std::memory_order_acquire);
    Parameter* ordered = nullptr;

    while (newest != nullptr)
    {
        auto& link = newest->queueNext (kind);
        auto* older = link;
        link = ordered;
        ordered = newest;
        newest = older;
    }

    return ordered;
}

Parameter* ParameterQueue::release (Parameter& binding) noexcept
{
    auto* next = binding.queueNext (kind);

    // An exchange, so that it reads the producer's latest mark and sees what was stored
    // before it: the delivery then reads the newest value.
    binding.queuePending (kind).exchange (false, std::memory_order_acq_rel);
    return next;
}

} // namespace korvane
