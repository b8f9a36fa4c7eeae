/*
 * Passes one look-and-feel pointer down nested panels: each panel's pointer is set before its
 * apply call, then its children follow.
 */
#include "gui/browser/GUI_Base.h"

namespace korvane::upb
{

void GUI_Base::propagateToChildren (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* panel = dynamic_cast<GUI_Base*> (child))
        {
            panel->lookAndFeel = lookAndFeel;
            panel->applyLookAndFeel();
            panel->propagateToChildren (*child);
        }
    }
}

} // namespace korvane::upb
