/*
 * Builds the button's triangle from the box in x, y, width and height, apex up at first and apex
 * down after pointDown.
 */
#include "gui/browser-earlier/TriangleButton.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

TriangleButton::TriangleButton() : juce::ShapeButton ("Triangle", juce::Colours::white, juce::Colours::white, juce::Colours::white)
{
    juce::Path up;
    up.addTriangle ((float) x, (float) (y + height), (float) x + (float) width / 2.0f, (float) y, (float) (x + width), (float) (y + height));
    setShape (up, true, true, false);
}

void TriangleButton::pointDown()
{
    pointsDown = true;
    juce::Path down;
    // The corners (10, 25), (32.5, 45) and (55, 25) span the same box as the upward shape, so the
    // button keeps its size.
    down.addTriangle ((float) x, (float) y, (float) x + 0.5f * (float) width, (float) (y + height), (float) (x + width), (float) y);
    setShape (down, true, true, false);
}

} // namespace tarnex_forms
} // namespace korvane::gui
