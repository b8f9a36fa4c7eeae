#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::test
{

/** Where a backdrop draws text of its own (a strip's title), in its own coordinates; empty
    when it draws none. */
using DrawnTextBounds = std::function<juce::Rectangle<int> (const juce::Component&)>;

/** What a player would call a layout fault in a panel, as readable lines (empty: none):
    a visible component reaching past its parent, two visible controls covering each other, a
    control covering text a backdrop draws, or a plain text button (drawn by its look-and-feel)
    whose text cannot be drawn whole.
    Controls are buttons, labels, text fields, lists, sliders and combo boxes, each taken whole;
    other components are containers or backdrops (a strip a row of buttons sits on) and are only
    checked to lie inside their parent. Components of zero size are skipped with what they hold. */
juce::StringArray findLayoutFaults (const juce::Component& panel, const DrawnTextBounds& drawnText = {});

} // namespace korvane::test
