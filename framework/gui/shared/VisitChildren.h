#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{

/** Calls visitor (T&) for every descendant of parent (not parent itself) that is a T, depth
    first in child order. The visitor may add or remove children of the component it is given. */
template <typename T, typename Visitor>
void visitChildrenOfType (juce::Component* parent, Visitor&& visitor)
{
    if (parent == nullptr)
        return;

    for (int i = 0; i < parent->getNumChildComponents(); ++i)
    {
        juce::Component::SafePointer<juce::Component> child (parent->getChildComponent (i));

        if (auto* match = dynamic_cast<T*> (child.getComponent()))
            visitor (*match);

        if (child != nullptr)
            visitChildrenOfType<T> (child.getComponent(), visitor);
    }
}

} // namespace korvane::gui
