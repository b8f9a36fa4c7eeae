/*
 * Draws the patch name in a rounded box whose corner, font and indent all scale with the
 * component's height.
 */
#include "dunmoor/editor/PresetDisplay.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace Dunmoor::Components
{

PresetDisplay::PresetDisplay()
{
    // Clicks pass through to whatever lies behind.
    setInterceptsMouseClicks (false, false);
}

void PresetDisplay::setPatchName (const juce::String& name)
{
    // An unchanged name costs no repaint.
    if (name == patchName)
        return;

    patchName = name;
    repaint();
}

void PresetDisplay::paint (juce::Graphics& g)
{
    // The one-pixel inset keeps the outline's stroke inside the component. At height 42 the area
    // is 40 high and the font 18.
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    const auto corner = area.getHeight() * 0.12f;
    g.setColour (juce::Colour (korvane::gui::Palette::well));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (area, corner, 1.0f);

    // A long name shrinks a little, then ends in an ellipsis.
    g.setColour (juce::Colour (korvane::gui::Palette::text));
    g.setFont (korvane::gui::GlobalLookAndFeel::getTextFont (area.getHeight() * 0.45f, true));
    g.drawFittedText (patchName, area.reduced (area.getHeight() * 0.3f, 0.0f).toNearestInt(), juce::Justification::centredLeft, 1, 0.8f);
}

} // namespace Dunmoor::Components
