#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The white triangle that opens a drop-down; it points up until pointDown. Message thread. */
class TriangleButton : public juce::ShapeButton
{
public:
    TriangleButton();

    void pointDown();

    bool pointsDown = false;
    const int x = 10, y = 25, width = 45, height = 20;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriangleButton)
};

} // namespace tarnex_forms
} // namespace korvane::gui
