/*
 * Paints a translucent black rounded rectangle over the component's whole area.
 */
#include "gui/shared/TranslucentOverlay.h"

namespace korvane::gui
{

TranslucentOverlay::TranslucentOverlay (float initialOpacity, float initialCornerSize)
    : opacity (initialOpacity), cornerSize (initialCornerSize)
{
    // The corners and the see-through fill need the parent painted beneath.
    setOpaque (false);
}

void TranslucentOverlay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, opacity)));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
}

} // namespace korvane::gui
