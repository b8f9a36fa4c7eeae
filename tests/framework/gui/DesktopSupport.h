#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::test
{

/** True when an X display is there to put components on (the GUI tests run under Xvfb). Once
    true, X errors from a display without a window manager are tolerated, as a JUCE
    application would. */
bool canUseDesktop();

/** Stands one main display of the given user area in for the real ones (an Xvfb screen, or
    none), so window limits and placements do not depend on where the tests run. */
class ScopedMainDisplay
{
public:
    explicit ScopedMainDisplay (juce::Rectangle<int> userArea)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays())), saved (displays.displays)
    {
        juce::Displays::Display display;
        display.isMain = true;
        display.totalArea = display.userArea = userArea;
        display.scale = 1.0;
        display.dpi = 96.0;
        displays.displays = { display };
    }

    ~ScopedMainDisplay() { displays.displays = saved; }

    ScopedMainDisplay (const ScopedMainDisplay&) = delete;
    ScopedMainDisplay& operator= (const ScopedMainDisplay&) = delete;

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> saved;
};

/** Puts a component on the desktop, as its own window, for the life of the object: mouse hit
    tests then work as in an editor. */
class ScopedDesktopComponent
{
public:
    explicit ScopedDesktopComponent (juce::Component& c) : component (c)
    {
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~ScopedDesktopComponent()
    {
        if (component.isOnDesktop())
            component.removeFromDesktop();
    }

private:
    juce::Component& component;
};

} // namespace korvane::test
