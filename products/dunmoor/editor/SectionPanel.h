#pragma once

#include "dunmoor/layout/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dunmoor::Panels
{

/** Which section goes where: its component name and its design bounds. */
struct SectionPlace
{
    const char* name;
    Layout::Rect bounds;
};

/** A section of the synthesiser at its design bounds, named after the section; it paints
    nothing (the background carries the section's art) and holds the section's controls.
    Message thread. */
class SectionPanel : public juce::Component
{
public:
    SectionPanel (const juce::String& name, Layout::Rect designBounds)
        : juce::Component (name), bounds (designBounds.x, designBounds.y, designBounds.width, designBounds.height)
    {
        setInterceptsMouseClicks (false, true);
    }

    /** Where the section sits in its top-level panel. */
    const juce::Rectangle<int> bounds;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPanel)
};

} // namespace Dunmoor::Panels
