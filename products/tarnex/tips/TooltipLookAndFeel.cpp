/*
 * Gives tips their colours, font, size and drawing. The constructor sets the colours that
 * drawTooltip and value-tip labels look up, while getTipFont supplies one font to both measuring
 * and drawing, so the box fits its text. Without a handler, the standard bounds and a 13-point
 * bold font are used.
 */
#include "tarnex/tips/TooltipLookAndFeel.h"

#include <cmath>

Tarnex_TooltipLookAndFeel::Tarnex_TooltipLookAndFeel (korvane::gui::TooltipHandler* tipHandler) : handler (tipHandler)
{
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (background));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (outline));
    setColour (juce::Label::textColourId, juce::Colour (text));
    // Editing swaps the pair: the text colour becomes the background and the background colour the
    // text.
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (text));
    setColour (juce::Label::textWhenEditingColourId, juce::Colour (background));
    setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (outline));
}

juce::Font Tarnex_TooltipLookAndFeel::getTipFont() const
{
    return handler != nullptr ? handler->getTip().label.getFont() : juce::Font (13.0f, juce::Font::bold);
}

juce::Rectangle<int> Tarnex_TooltipLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                                                  juce::Rectangle<int> parentArea)
{
    // Placed as the standard tooltip, then resized about its centre to the value tips' size.
    const auto placed = juce::LookAndFeel_V4::getTooltipBounds (tipText, screenPosition, parentArea);

    if (handler == nullptr)
        return placed;

    // Rounding up keeps the last fraction of a pixel; the extra 10 leaves about 5 on either side
    // of the centred text.
    const auto width = (int) std::ceil (getTipFont().getStringWidthFloat (tipText)) + 10;
    const auto height = handler->getTipHeight();
    // Half the size difference keeps the centre: a box at x 40, 100 wide, becomes one at x 60, 60
    // wide.
    return { placed.getX() + (placed.getWidth() - width) / 2, placed.getY() + (placed.getHeight() - height) / 2, width, height };
}

void Tarnex_TooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& tipText, int width, int height)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (area, 1.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // The stroke is centred on the edge, so about 2 of its 4 pixels lie inside the area.
    g.drawRoundedRectangle (area, 1.0f, 4.0f);

    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (tipText, getTipFont(), findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    layout.draw (g, area);
}
