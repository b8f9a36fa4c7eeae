#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::test
{

/** A mouse event on a component, as JUCE would deliver it. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                        juce::Point<float> downPosition = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downPosition, now, clicks, position != downPosition);
}

/** Holds the modifier keys JUCE reports as current for the life of the object. */
struct ScopedModifiers
{
    explicit ScopedModifiers (int flags) : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
    }
    ~ScopedModifiers() { juce::ModifierKeys::currentModifiers = previous; }

    ScopedModifiers (const ScopedModifiers&) = delete;
    ScopedModifiers& operator= (const ScopedModifiers&) = delete;

    juce::ModifierKeys previous;
};

} // namespace korvane::test
