/*
 * Draws the browser's headings and value labels; the value label measures its own text and hands
 * that width to the look-and-feel, which paints the bar.
 */
#include "gui/browser/InfoLabels.h"

#include "gui/browser/BrowserLookAndFeel.h"

namespace korvane::upb
{

void UnderlinedLabel::paint (juce::Graphics& g)
{
    getLookAndFeel().drawLabel (g, *this);

    const auto h = (float) getHeight();
    g.setColour (findColour (juce::Label::textColourId));
    // The stroke is centred on the bottom edge, so half of it is clipped: at height 20 it is 4
    // thick and 2 pixels show.
    g.drawLine (0.0f, h, 0.8f * (float) getWidth(), h, 0.2f * h);
}

float InfoLabel::getTextWidth() const
{
    const auto scale = lookAndFeel != nullptr ? lookAndFeel->fontScale : 1.0f;
    return getFont().getStringWidthFloat (getText()) * scale;
}

float InfoLabel::getRequiredWidth() const
{
    if (getText().isEmpty() || lookAndFeel == nullptr)
        return 0.0f;

    return (float) lookAndFeel->getTextPadding() + getTextWidth();
}

void InfoLabel::mouseEnter (const juce::MouseEvent&)
{
    if (hoverEnabled && onMouseEnter != nullptr)
        onMouseEnter();
}

void InfoLabel::mouseExit (const juce::MouseEvent&)
{
    if (hoverEnabled && onMouseExit != nullptr)
        onMouseExit();
}

void InfoLabel::paint (juce::Graphics& g)
{
    // Before a look arrives the label paints as a plain one.
    if (lookAndFeel != nullptr)
        lookAndFeel->drawLabelBar (g, *this, getRequiredWidth(), multiLine, textHidden);
    else
        juce::Label::paint (g);
}

} // namespace korvane::upb
