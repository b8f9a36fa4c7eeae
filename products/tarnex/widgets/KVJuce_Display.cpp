/*
 * Shows a slider's value as glowing segment text and changes it by dragging or clicking. For
 * painting, getDisplayText picks a word or number, arrangeText lays it out in two fonts, and paint
 * renders it into an image that feeds the glow. For input, mouseDown records the starting state,
 * which mouseDrag uses in drag mode and mouseUp in click mode. New values are limited to the
 * slider's range and notified asynchronously.
 */
#include "tarnex/widgets/KVJuce_Display.h"

#include "fonts/EmbeddedFonts.h"
#include "tarnex/widgets/DisplayWords.h"

namespace Tarnex
{
namespace
{

// Null means that the plain number is shown. The lists are statics, so the returned pointer stays
// valid.
const juce::StringArray* listFor (KVJuce_Display::Words words)
{
    using Words = KVJuce_Display::Words;

    switch (words)
    {
        case Words::noteNames:          return &DisplayWords::noteNames();
        case Words::keys:               return &DisplayWords::keys();
        case Words::scales:             return &DisplayWords::scales();
        case Words::sequenceDirections: return &DisplayWords::sequenceDirections();
        case Words::upDownRandom:       return &DisplayWords::upDownRandom();
        case Words::number:             break;
    }

    return nullptr;
}

/** What a seven-segment face can draw: digits, letters (as segment shapes), a minus, a colon
    and the space; it has a placeholder box for everything else. */
bool drawnBySegments (juce::juce_wchar c)
{
    // The limit of 128 comes first because the letter test can also accept accented and other
    // non-ASCII letters.
    return (c < 128 && juce::CharacterFunctions::isLetterOrDigit (c)) || c == ' ' || c == '-' || c == ':';
}

/** The text in the segment face, with the few characters it has no segments for (a sharp, a
    slash) in the panel's condensed face, so nothing shows as a missing-glyph box. */
juce::GlyphArrangement arrangeText (const juce::String& text, float height)
{
    const auto segments = korvane::fonts::makeFont (KVJuce_Display::typefaceName, height);
    const auto fallback = korvane::fonts::makeFont (korvane::fonts::oswald, height * 1.1f, true);

    juce::GlyphArrangement arrangement;
    float x = 0.0f;

    for (auto remaining = text.getCharPointer(); ! remaining.isEmpty();)
    {
        const auto inSegments = drawnBySegments (*remaining);
        auto end = remaining;

        // The first character always matches its own class, so each run holds at least one
        // character and the outer loop ends. "C#4" splits into "C", "#" and "4".
        while (! end.isEmpty() && drawnBySegments (*end) == inSegments)
            ++end;

        const auto run = juce::String (remaining, end);
        const auto& font = inSegments ? segments : fallback;
        arrangement.addLineOfText (font, run, x, 0.0f);
        // The next run starts where this one ends, measured in the font that drew it.
        x += font.getStringWidthFloat (run);
        remaining = end;
    }

    return arrangement;
}

} // namespace

KVJuce_Display::KVJuce_Display()
{
    setTextBoxStyle (NoTextBox, false, 0, 0);
}

void KVJuce_Display::setWords (Words newWords)
{
    words = newWords;
    repaint();
}

juce::String KVJuce_Display::getDisplayText() const
{
    const auto value = getValue();

    if (const auto* list = listFor (words))
    {
        // The fraction is cut off, so 3.9 selects entry 3.
        const auto index = (int) value;

        if (index >= 0 && index < list->size())
            return (*list)[index];
    }

    return juce::String (value, 0);
}

void KVJuce_Display::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // Rendered at the screen's pixel scale, so scaled editors keep the segments crisp.
    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto w = juce::roundToInt ((float) getWidth() * scale);
    const auto h = juce::roundToInt ((float) getHeight() * scale);
    textImage = juce::Image (juce::Image::ARGB, w, h, true);

    {
        // Centred; a text wider than the display is narrowed to fit (the segment face has no
        // ellipsis to cut it with).
        const auto height = 0.4f * (float) h;
        const auto arrangement = arrangeText (getDisplayText(), height);
        const auto bounds = arrangement.getBoundingBox (0, -1, false);
        // Text 125 wide on a display 100 wide is squeezed to 0.8; narrower text keeps its width.
        const auto squeeze = bounds.getWidth() > (float) w ? (float) w / bounds.getWidth() : 1.0f;

        juce::Graphics text (textImage);
        text.setColour (findColour (juce::Label::textColourId));
        // The order matters: the text's left edge and vertical centre move to the origin first, so
        // the squeeze works from there, and the last step centres the narrowed result.
        arrangement.draw (text, juce::AffineTransform::translation (-bounds.getX(), -bounds.getCentreY())
                                    .scaled (squeeze, 1.0f)
                                    .translated (((float) w - bounds.getWidth() * squeeze) / 2.0f, (float) h / 2.0f));
    }

    // Both images are in physical pixels, so drawing them shrinks them back to component units.
    const auto toComponent = juce::AffineTransform::scale (1.0f / scale);
    juce::Image glowed (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics withGlow (glowed);
        juce::GlowEffect glow;
        // The radius grows with the image, so the glow looks equally wide at any scale.
        glow.setGlowProperties (glowRadius * scale, glowColour);
        glow.applyEffect (textImage, withGlow, 0.8f, 0.3f);
    }

    g.drawImageTransformed (glowed, toComponent);
    // The sharp text goes last, over the glow drawn at 0.3 alpha.
    g.drawImageTransformed (textImage, toComponent);
}

void KVJuce_Display::mouseDown (const juce::MouseEvent& e)
{
    if (locked || ! draggable)
        return;

    if (verticalDrag)
    {
        // Drags are measured from this point and value, not from the previous event, so rounding
        // doesn't build up.
        downPosition = e.position;
        valueAtDown = getValue();
    }
    else
    {
        clickPending = true;
        // The half is settled at the press; where the mouse is released makes no difference.
        pressInUpperHalf = e.position.y < (float) getHeight() / 2.0f;
    }
}

void KVJuce_Display::mouseDrag (const juce::MouseEvent& e)
{
    if (locked || ! draggable || ! verticalDrag)
        return;

    // Screen y grows downwards, so moving up raises the value: from 5, 25 pixels up gives 7.5.
    const auto moved = valueAtDown + (double) (downPosition.y - e.position.y) / pixelsPerStep;
    const auto limited = juce::jlimit (getMinimum(), getMaximum(), moved);
    // Rounds to hundredths before the value reaches the slider.
    setValue (std::round (limited * 100.0) / 100.0, juce::sendNotificationAsync);
    repaint();
}

void KVJuce_Display::mouseUp (const juce::MouseEvent&)
{
    // Taking and clearing the flag lets one press cause at most one step; drag mode never sets it.
    if (locked || ! std::exchange (clickPending, false))
        return;

    if (! verticalDrag && ! blockSteps)
    {
        const auto stepped = getValue() + (pressInUpperHalf ? 1.0 : -1.0);
        // Steps stop at the ends of the range and don't wrap round.
        setValue (juce::jlimit (getMinimum(), getMaximum(), stepped), juce::sendNotificationAsync);
    }

    repaint();
}

void KVJuce_Display::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! locked)
        repaint();
}

} // namespace Tarnex
