/*
 * Draws the inherited alert box with a logo area that scales with the box.
 */
#include "tarnex/alerts/KV_Alert_LF.h"

namespace Tarnex
{

KV_Alert_LF::KV_Alert_LF (korvane::gui::ResourceLookup lookup)
{
    resources = std::move (lookup);
}

// Each term is cut to whole pixels: a 410 by 212 box at the origin gives x 10, y 5, width 92,
// height 42.
juce::Rectangle<float> KV_Alert_LF::getLogoArea (juce::Rectangle<int> box)
{
    const auto bw = box.getWidth(), bh = box.getHeight();
    return juce::Rectangle<int> (box.getX() + (int) (bw * 0.025), box.getY() + (int) (bh * 0.025), (int) (bw * 0.225), (int) (bh * 0.2)).toFloat();
}

void KV_Alert_LF::drawAlert (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, const juce::String& message)
{
    const auto box = getAlertBox (area);
    drawAlertBox (g, box, title, message, getLogoArea (box));
}

} // namespace Tarnex
