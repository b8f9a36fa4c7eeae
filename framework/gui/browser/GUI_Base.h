#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::upb
{

class LookAndFeel;

/** The base of the patch browser and of each of its panels: carries the browser's
    look-and-feel pointer down the panel tree. Message thread. */
class GUI_Base
{
public:
    virtual ~GUI_Base() = default;

    /** Takes fonts, colours and row heights from lookAndFeel; nothing here. */
    virtual void applyLookAndFeel() {}

    /** Hands this one's look-and-feel to every direct GUI_Base child of root, which applies
        it and passes it on to its own children. A plain component stops the descent. */
    void propagateToChildren (juce::Component& root);

    LookAndFeel* lookAndFeel = nullptr; // not owned
    juce::Component* component = nullptr; // not owned; set only by the browser
};

} // namespace korvane::upb
