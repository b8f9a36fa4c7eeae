#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::test
{

/** True when an X display is there to put components on (the GUI tests run under Xvfb). Once
    true, X errors from a display without a window manager are tolerated, as a JUCE
    application would. */
bool canUseDesktop();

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
