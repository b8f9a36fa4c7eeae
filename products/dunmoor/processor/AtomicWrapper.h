#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace korvane
{

/** One atomic value that a juce::CachedValue can hold: the message thread stores it when the
    tree property changes, the audio thread reads it with get() without a lock. */
template <typename Type>
struct AtomicWrapper
{
    AtomicWrapper() = default;

    template <typename OtherType>
    AtomicWrapper (const OtherType& other) { value.store (static_cast<Type> (other)); } // NOLINT: implicit on purpose

    AtomicWrapper (const AtomicWrapper& other) noexcept { value.store (other.value.load()); }

    AtomicWrapper& operator= (const AtomicWrapper& other) noexcept
    {
        value.store (other.value.load());
        return *this;
    }

    bool operator== (const AtomicWrapper& other) const noexcept { return value.load() == other.value.load(); }
    bool operator!= (const AtomicWrapper& other) const noexcept { return ! operator== (other); }

    operator juce::var() const noexcept { return juce::var (value.load()); }
    operator Type() const noexcept      { return value.load(); }

    std::atomic<Type> value { Type() };
};

} // namespace korvane
