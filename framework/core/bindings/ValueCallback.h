#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace korvane
{

/** What a binding calls with each value it delivers: any callable taking a float.

    Every voice holds thousands of bindings, so this takes two pointers where std::function
    takes four. A callable of pointer size that is trivially copyable (a lambda capturing only
    `this` or one reference) lives inline and is called through one function pointer; any other
    is moved to the heap when the callback is made, which happens at binding time. Calling never
    allocates or locks. Move-only.
*/
class ValueCallback
{
public:
    ValueCallback() noexcept = default;
    ValueCallback (std::nullptr_t) noexcept {}

    template <typename Callable,
              typename Decayed = std::decay_t<Callable>,
              typename = std::enable_if_t<! std::is_same_v<Decayed, ValueCallback>
                                          && std::is_invocable_v<Decayed&, float>>>
    ValueCallback (Callable&& callable)
    {
        // An empty std::function or a null function pointer makes an empty callback.
        if constexpr (std::is_constructible_v<bool, const Decayed&>)
            if (! static_cast<bool> (callable))
                return;

        if constexpr (fitsInline<Decayed>)
        {
            ::new (static_cast<void*> (storage)) Decayed (std::forward<Callable> (callable));
            invoker = &invokeInline<Decayed>;
        }
        else
        {
            HeapCallable* held = new HeapHolder<Decayed> (std::forward<Callable> (callable));
            std::memcpy (storage, &held, sizeof (held));
            invoker = &invokeHeap;
        }
    }

    ValueCallback (ValueCallback&& other) noexcept { takeFrom (other); }

    ValueCallback& operator= (ValueCallback&& other) noexcept
    {
        if (this != &other)
        {
            release();
            takeFrom (other);
        }

        return *this;
    }

    ~ValueCallback() { release(); }

    explicit operator bool() const noexcept { return invoker != nullptr; }

    /** Calls the callable; the callback must not be empty (test it first, as bindings do). */
    void operator() (float value) const
    {
        jassert (invoker != nullptr);
        invoker (const_cast<unsigned char*> (storage), value);
    }

private:
    struct HeapCallable
    {
        virtual ~HeapCallable() = default;
        virtual void call (float value) = 0;
    };

    template <typename Function>
    struct HeapHolder final : HeapCallable
    {
        template <typename Arg>
        explicit HeapHolder (Arg&& arg) : function (std::forward<Arg> (arg)) {}
        void call (float value) override { function (value); }
        Function function;
    };

    using Invoker = void (*) (unsigned char*, float);

    template <typename Function>
    static constexpr bool fitsInline = sizeof (Function) <= sizeof (void*)
                                       && alignof (Function) <= alignof (void*)
                                       && std::is_trivially_copyable_v<Function>
                                       && std::is_trivially_destructible_v<Function>;

    template <typename Function>
    static void invokeInline (unsigned char* where, float value)
    {
        (*std::launder (reinterpret_cast<Function*> (where))) (value);
    }

    static HeapCallable* heldAt (const unsigned char* where) noexcept
    {
        HeapCallable* held;
        std::memcpy (&held, where, sizeof (held));
        return held;
    }

    static void invokeHeap (unsigned char* where, float value) { heldAt (where)->call (value); }

    // Inline callables are trivially copyable and a heap one is a pointer, so a move is a copy
    // of the bytes that empties the source.
    void takeFrom (ValueCallback& other) noexcept
    {
        std::memcpy (storage, other.storage, sizeof (storage));
        invoker = other.invoker;
        other.invoker = nullptr;
    }

    void release() noexcept
    {
        if (invoker == &invokeHeap)
            delete heldAt (storage);

        invoker = nullptr;
    }

    Invoker invoker = nullptr;
    alignas (void*) unsigned char storage[sizeof (void*)] {};
};

} // namespace korvane
