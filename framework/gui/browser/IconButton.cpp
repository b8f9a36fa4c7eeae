/*
 * Sets up an icon button with fixed colours that work before a look-and-feel arrives, then swaps
 * the first one for the accent colour.
 */
#include "gui/browser/IconButton.h"

#include "gui/browser/BrowserLookAndFeel.h"

namespace korvane::upb
{
namespace
{
    // Darkening by 0.25 divides each channel by 1.25, so white's 255 becomes 204.
    const auto overColour = juce::Colours::white.darker (0.25f);
} // namespace

IconButton::IconButton (const char* svgData, int svgDataSize, const juce::String& tooltip)
    : korvane::gui::DrawableButton (svgData, svgDataSize, juce::Colours::black, overColour, juce::Colours::white)
{
    setTooltip (tooltip);
    setButtonStyle (juce::DrawableButton::ImageFitted); // the icon alone, no button ground
}

void IconButton::applyLookAndFeel()
{
    if (lookAndFeel != nullptr)
        setColours (lookAndFeel->getAccentColour(), overColour, juce::Colours::white);
}

} // namespace korvane::upb
