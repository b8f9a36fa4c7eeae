#include "gui/browser-earlier/InfoLabel.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include <cmath>

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
/** The style sheet's panel colour, each channel lightened by a tenth of its distance to white. */
juce::Colour bandColour (juce::Component& label)
{
    const auto* lookAndFeel = findBrowserLookAndFeel (label);
    const auto panel = lookAndFeel != nullptr ? lookAndFeel->styleSheet->getPanelColour() : UPB_StyleSheet().getPanelColour();
    const auto lighten = [] (juce::uint8 c) { return (juce::uint8) (255.0 - (255.0 - c) * 0.9090909); };

    return juce::Colour (lighten (panel.getRed()), lighten (panel.getGreen()), lighten (panel.getBlue()), panel.getAlpha());
}

juce::Colour withAlphaTimes (juce::Colour colour, float factor)
{
    return colour.withAlpha ((juce::uint8) juce::jmin (255, (int) ((float) colour.getAlpha() * factor)));
}
} // namespace

float InfoLabel::getBandWidth() const
{
    if (getText().isEmpty())
        return 0.0f;

    // Whole pixels: a box exactly this wide, less the label's default border, still holds the text.
    return (std::ceil (getFont().getStringWidthFloat (getText())) + 10.0f) * fontScale;
}

juce::String InfoLabel::shortenToWidth (const juce::String& text, const juce::Font& font, int width)
{
    const auto textWidth = std::ceil (font.getStringWidthFloat (text));

    if (text.isEmpty() || textWidth <= (float) width)
        return text;

    // The cut follows the average character width, kept as a fraction: a narrow font's whole
    // pixels per character may be 0, and a narrow label may hold fewer than the three dots.
    const auto characterWidth = textWidth / (float) text.length();
    const auto fitting = (int) ((float) juce::jmax (0, width) / characterWidth) - 3;

    return text.substring (0, juce::jlimit (0, text.length(), fitting)) + "...";
}

void InfoLabel::mouseEnter (const juce::MouseEvent&)
{
    if (hoverCallbacksEnabled && onMouseEnter)
        onMouseEnter();
}

void InfoLabel::mouseExit (const juce::MouseEvent&)
{
    if (hoverCallbacksEnabled && onMouseExit)
        onMouseExit();
}

void InfoLabel::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    g.setColour (bandColour (*this));
    g.fillRect (0.0f, 0.15f * h, getBandWidth(), 0.7f * h);

    if (! hideText)
        paintContent (g);
}

void InfoLabel::paintContent (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (findColour (juce::Label::backgroundColourId));
    g.fillRect (-1, -1, w + 2, h + 2);

    const auto alpha = isEnabled() ? 1.0f : 0.5f;

    if (! isBeingEdited())
    {
        const auto labelFont = getFont();
        g.setColour (withAlphaTimes (findColour (juce::Label::textColourId), alpha));
        g.setFont (labelFont);

        if (multiLine)
        {
            const auto v = juce::jmin (h, (int) (0.85f * (float) h));
            const auto area = getBorderSize().subtractedFrom (juce::Rectangle<int> (0, h - v, w, v));
            const auto lines = juce::jmax (1, (int) ((float) area.getHeight() / labelFont.getHeight()));
            g.drawFittedText (getText(), area, getJustificationType(), lines, 1.0f);
        }
        else
        {
            const auto area = getBorderSize().subtractedFrom (getLocalBounds());
            g.drawFittedText (shortenToWidth (getText(), labelFont, w), area, getJustificationType(), 1, 1.0f);
        }

        g.setColour (withAlphaTimes (findColour (juce::Label::outlineColourId), alpha));
    }
    else if (isEnabled())
    {
        g.setColour (findColour (juce::Label::outlineColourId));
    }

    g.drawRect (getLocalBounds(), 1);
}

} // namespace tarnex_forms
} // namespace korvane::gui
