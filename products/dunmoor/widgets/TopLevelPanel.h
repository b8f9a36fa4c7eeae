#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dunmoor::Components
{

/** A panel whose coordinates are design units: the main and extended panels. Controls inside
    it, however deeply nested, are placed at its design points with setTopLeftInPanel. */
class TopLevelPanel : public juce::Component
{
public:
    using juce::Component::Component;
};

/** Moves c, keeping its size, so that its top-left corner lies at (x, y) in the coordinates
    of the nearest enclosing TopLevelPanel (transforms honoured); without one, (x, y) is taken
    as a screen position. */
void setTopLeftInPanel (juce::Component& c, int x, int y);

} // namespace Dunmoor::Components
