#pragma once

#include "dunmoor/layout/PanelLayout.h"
#include "dunmoor/widgets/TopLevelPanel.h"

#include <initializer_list>

namespace Dunmoor::Panels
{

/** Puts a control's top-left corner on its design point, looked up by the control's name in a
    layout table; the control keeps its size. */
template <std::size_t N>
void placeByName (const Layout::Control (&table)[N], std::initializer_list<juce::Component*> controls)
{
    for (auto* c : controls)
    {
        const auto point = Layout::topLeftOf (table, c->getName().toRawUTF8());
        Components::setTopLeftInPanel (*c, point.x, point.y);
    }
}

/** The same for the main panel's controls. */
inline void placeOnMain (std::initializer_list<juce::Component*> controls)
{
    placeByName (Layout::Main::controls, controls);
}

/** Puts one control on the main panel's design point of a layout ID. */
inline void placeOnMain (juce::Component& control, const char* id)
{
    const auto point = Layout::topLeftOf (Layout::Main::controls, id);
    Components::setTopLeftInPanel (control, point.x, point.y);
}

/** Adds the controls as visible children, in order (the last lies on top). */
inline void addAllVisible (juce::Component& parent, std::initializer_list<juce::Component*> controls)
{
    for (auto* c : controls)
        parent.addAndMakeVisible (*c);
}

} // namespace Dunmoor::Panels
