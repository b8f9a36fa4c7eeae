#pragma once

#include "gui/browser/BrowserLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What every tag list of the browser takes from the look-and-feel and its width. */
namespace korvane::upb::tagListLook
{

/** Row height and ground from the browser's look-and-feel; nothing without one. */
inline void apply (juce::ListBox& list, const LookAndFeel* lookAndFeel)
{
    if (lookAndFeel == nullptr)
        return;

    list.setRowHeight (lookAndFeel->getRowHeight());
    list.setColour (juce::ListBox::backgroundColourId, lookAndFeel->getDarkColour());
    list.updateContent();
    list.repaint();
}

/** The scroll bar a fortieth of the list's width; the look's default when that is nothing. */
inline void sizeScrollBar (juce::ListBox& list)
{
    const auto thickness = static_cast<int> (0.025f * (float) list.getWidth());
    list.getViewport()->setScrollBarThickness (thickness > 0 ? thickness : list.getLookAndFeel().getDefaultScrollbarWidth());
}

} // namespace korvane::upb::tagListLook
