/*
 * Builds the overlay in two steps: makeLabel settles the text, the colour and a font height that
 * fits, and draw paints them over a dimmed area. Both use getFont, so the text is measured in the
 * face it is drawn in.
 */
#include "gui/shared/LearnOverlay.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{

juce::Font LearnOverlay::getFont (float height)
{
    return GlobalLookAndFeel::getTextFont (height, true);
}

LearnOverlay::Label LearnOverlay::makeLabel (int controller, bool isLearnTarget, float areaWidth, float fontHeight)
{
    Label label;
    label.text = controller >= 0 ? juce::String (controller) : juce::String ("--");
    label.colour = juce::Colour (isLearnTarget ? learnTargetColour : otherTextColour);

    auto height = juce::jmax (0.0f, fontHeight);

    // From 12.0 the next try is 11.9. The loop ends at about one step even if the text is still
    // too wide, so a zero width cannot hang it.
    while (height > fontStep && getFont (height).getStringWidthFloat (label.text) > areaWidth)
        height -= fontStep;

    label.fontHeight = height;
    return label;
}

void LearnOverlay::draw (juce::Graphics& g, juce::Rectangle<float> area, const Label& label)
{
    g.setColour (juce::Colour (overlayColour).withAlpha (overlayOpacity));
    g.fillRoundedRectangle (area, juce::jmin (6.0f, area.getHeight() * 0.15f));

    g.setColour (label.colour);
    g.setFont (getFont (label.fontHeight));
    g.drawText (label.text, area, juce::Justification::centred, false);
}

} // namespace korvane::gui
