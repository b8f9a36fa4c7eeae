#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the buttons at the right end of a list row go: a right margin of 4 % of the width,
    slots of 7.5 % each from the right (menu, heart, badge), 10 % of the height above and
    below, and the menu button inset a little further inside its slot. */
namespace korvane::upb::rowButtons
{

struct Slots
{
    Slots (int width, int height)
        : w (width), h (height),
          margin (static_cast<int> ((float) width * 0.04f)),
          slot (static_cast<int> ((float) width * 0.075f)),
          inset (static_cast<int> ((float) width * 0.075f * 0.1f)),
          vertical (static_cast<int> ((float) height * 0.1f)) {}

    /** Slot n from the right (0 the menu button's), full height less the margins. */
    juce::Rectangle<int> slotAt (int n) const
    {
        return { w - margin - (n + 1) * slot, vertical, slot, juce::jmax (0, h - 2 * vertical) };
    }

    juce::Rectangle<int> menuButton() const
    {
        return { w - margin - slot + inset, vertical + inset, juce::jmax (0, slot - 2 * inset), juce::jmax (0, h - 2 * vertical - 2 * inset) };
    }

    int w, h, margin, slot, inset, vertical;
};

inline void placeMenuButton (juce::Component& button, int width, int height)
{
    if (width > 0 && height > 0)
        button.setBounds (Slots (width, height).menuButton());
}

} // namespace korvane::upb::rowButtons
