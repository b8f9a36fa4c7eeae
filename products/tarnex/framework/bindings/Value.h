#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace korvane
{

/** A named value with a change function called on the setting thread and listeners told on
    the message thread.

    set() may run on the audio thread: it stores atomically, calls the change function there
    and posts one asynchronous update (several sets before the message thread runs give one
    notification with the latest value). Listeners are added and removed on the message
    thread. T must be lock-free as a std::atomic (int, float, a pointer).
*/
template <typename T>
class Value final : private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueChanged (Value& value) = 0;
    };

    Value (const juce::Identifier& valueName, T initialValue)
        : value (initialValue), name (valueName)
    {
    }

    ~Value() override
    {
        cancelPendingUpdate();
        listeners.clear();
    }

    /** Called with each new value on the thread that sets it; optional. */
    std::function<void (T)> onChange;

    /** Nothing happens when the value is unchanged. */
    void set (T newValue)
    {
        if (value.load() == newValue)
            return;

        value.store (newValue);

        if (onChange)
            onChange (newValue);

        triggerAsyncUpdate();
    }

    T get() const noexcept { return value.load(); }
    const juce::Identifier& getName() const noexcept { return name; }

    void addListener (Listener* listener)    { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

private:
    void handleAsyncUpdate() override
    {
        // juce::ListenerList calls the most recently added listener first and skips any that
        // is removed meanwhile.
        listeners.call ([this] (Listener& listener) { listener.valueChanged (*this); });
    }

    std::atomic<T> value;
    juce::Identifier name;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (Value)
};

} // namespace korvane
