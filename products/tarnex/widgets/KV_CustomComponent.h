#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** A component with a value in a range that returns to a spring-back value, and listeners told
    of each change (asynchronously, unless a derived control delivers at once). Message
    thread. */
class KV_CustomComponent : public juce::Component,
                           public juce::AsyncUpdater
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void valueChanged (KV_CustomComponent&) = 0;
    };

    KV_CustomComponent() = default;

    void addListener (Listener* listener)    { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    float getValue() const noexcept { return value; }
    float getSpringBackValue() const noexcept { return springBackValue; }
    void setSpringBackValue (float newValue) noexcept { springBackValue = newValue; }

    /** Takes the range's bounds, interval, skew, symmetry and conversion functions. */
    void setNormalisableRange (const juce::NormalisableRange<float>& newRange);
    const juce::NormalisableRange<float>& getNormalisableRange() const noexcept { return range; }

    /** Tells every listener, last added first; a listener may remove itself meanwhile. */
    void handleAsyncUpdate() override;

protected:
    juce::ListenerList<Listener> listeners;
    float value = 0.0f;
    float springBackValue = 0.0f;
    juce::NormalisableRange<float> range { 0.0f, 1.0f, 0.0f, 1.0f, false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_CustomComponent)
};

} // namespace Tarnex
