#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace korvane
{

template <typename Signature>
class InPlaceFunction;

/** A callable for the text functions of host parameters, three pointers in size.

    A function pointer, or a lambda whose captures are trivially copyable and fit into two
    pointers (a `this`, a parameter pointer, a number), is kept in place: copying it copies
    the bytes, and nothing allocates. Any other callable is kept on the heap, as std::function
    keeps it. An instance holds hundreds of host parameters with two text functions each, and
    against std::function this saves a pointer in each. Calling an empty one throws
    std::bad_function_call, as std::function does.
*/
template <typename Result, typename... Args>
class InPlaceFunction<Result (Args...)>
{
public:
    InPlaceFunction() noexcept = default;
    InPlaceFunction (std::nullptr_t) noexcept {}

    template <typename Callable,
              typename Stored = std::decay_t<Callable>,
              typename = std::enable_if_t<! std::is_same_v<Stored, InPlaceFunction>
                                          && std::is_invocable_r_v<Result, const Stored&, Args...>>>
    InPlaceFunction (Callable&& callable)
    {
        // A null pointer makes an empty function; a function given by name never is one.
        using Given = std::remove_reference_t<Callable>;

        if constexpr (std::is_pointer_v<Given> || std::is_member_pointer_v<Given>)
            if (callable == nullptr)
                return;

        if constexpr (fitsInPlace<Stored>)
        {
            ::new (static_cast<void*> (&storage)) Stored (std::forward<Callable> (callable));
            invoker = [] (const Storage& s, Args... args) -> Result
            {
                return std::invoke (*std::launder (reinterpret_cast<const Stored*> (&s)), std::forward<Args> (args)...);
            };
        }
        else
        {
            hold (new HeldFor<Stored> (std::forward<Callable> (callable)));
            invoker = &callHeld;
        }
    }

    InPlaceFunction (const InPlaceFunction& other)
        : invoker (other.invoker), storage (other.storage)
    {
        if (isHeld())
            hold (other.held()->clone());
    }

    InPlaceFunction (InPlaceFunction&& other) noexcept
        : invoker (other.invoker), storage (other.storage)
    {
        other.invoker = nullptr;
    }

    InPlaceFunction& operator= (InPlaceFunction other) noexcept
    {
        std::swap (invoker, other.invoker);
        std::swap (storage, other.storage);
        return *this;
    }

    ~InPlaceFunction()
    {
        if (isHeld())
            delete held();
    }

    Result operator() (Args... args) const
    {
        if (invoker == nullptr)
            throw std::bad_function_call();

        return invoker (storage, std::forward<Args> (args)...);
    }

    explicit operator bool() const noexcept { return invoker != nullptr; }

    friend bool operator== (const InPlaceFunction& f, std::nullptr_t) noexcept { return ! f; }
    friend bool operator== (std::nullptr_t, const InPlaceFunction& f) noexcept { return ! f; }
    friend bool operator!= (const InPlaceFunction& f, std::nullptr_t) noexcept { return static_cast<bool> (f); }
    friend bool operator!= (std::nullptr_t, const InPlaceFunction& f) noexcept { return static_cast<bool> (f); }

private:
    struct Storage
    {
        alignas (void*) unsigned char bytes[2 * sizeof (void*)];
    };

    using Invoker = Result (*) (const Storage&, Args...);

    struct Held
    {
        virtual ~Held() = default;
        virtual Result call (Args... args) const = 0;
        virtual Held* clone() const = 0;
    };

    template <typename Stored>
    struct HeldFor final : Held
    {
        template <typename Callable>
        explicit HeldFor (Callable&& c) : callable (std::forward<Callable> (c)) {}

        Result call (Args... args) const override { return std::invoke (callable, std::forward<Args> (args)...); }
        Held* clone() const override { return new HeldFor (callable); }

        Stored callable;
    };

    template <typename Stored>
    static constexpr bool fitsInPlace = std::is_trivially_copyable_v<Stored> && std::is_trivially_destructible_v<Stored>
                                        && sizeof (Stored) <= sizeof (Storage) && alignof (Stored) <= alignof (Storage);

    static Result callHeld (const Storage& s, Args... args)
    {
        return (*std::launder (reinterpret_cast<Held* const*> (&s)))->call (std::forward<Args> (args)...);
    }

    bool isHeld() const noexcept { return invoker == &callHeld; }
    void hold (Held* h) noexcept { ::new (static_cast<void*> (&storage)) Held* (h); }
    Held* held() const noexcept { return *std::launder (reinterpret_cast<Held* const*> (&storage)); }

    Invoker invoker = nullptr;
    Storage storage {};
};

} // namespace korvane
