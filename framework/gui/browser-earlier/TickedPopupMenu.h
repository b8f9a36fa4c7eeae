#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** A pop-up menu at the mouse with a standard item height and, when tickedItemId is above 0,
    exactly that item ticked (sub-menus too). Message thread. */
struct TickedPopupMenu
{
    juce::PopupMenu menu;
    float standardItemHeight = 30.0f;
    int tickedItemId = 0;

    /** Ticks as described, takes the component's look-and-feel and shows the menu; the
        callback gets the chosen id, 0 when dismissed. */
    void showAsync (std::function<void (int)> callback, juce::Component& component);

    /** The ticking step of showAsync alone. */
    void applyTick();
};

} // namespace tarnex_forms
} // namespace korvane::gui
