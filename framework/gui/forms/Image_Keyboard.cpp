/*
 * The keyboard base asks this class to draw the background and then the keys, white before black,
 * so that black keys lie on top. Each key looks up its pressed state and picks the matching image;
 * if that image is empty, it is built from gradients and paths instead. The sizes in those
 * drawings are fractions of the key with fixed limits, so they hold up as resized() changes the
 * key width.
 */
#include "gui/forms/Image_Keyboard.h"

#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{
inline namespace core_forms
{

Image_Keyboard::Image_Keyboard (korvane::MidiKeyboardState& keyboardState, juce::Image whiteUpImage, juce::Image whiteDownImage,
                                juce::Image blackUpImage, juce::Image blackDownImage)
    : MidiKeyboardComponent (keyboardState, horizontalKeyboard),
      whiteUp (std::move (whiteUpImage)), whiteDown (std::move (whiteDownImage)),
      blackUp (std::move (blackUpImage)), blackDown (std::move (blackDownImage))
{
    // Without scroll buttons the keys can use the full width.
    setScrollButtonsVisible (false);
    // Both are shares of a white key: one 100 high gets black keys 62 high.
    setBlackNoteLengthProportion (0.62f);
    setBlackNoteWidthProportion (0.62f);
}

// The division is between whole numbers: a width of 1000 gives keys 45 wide, so 22 of them cover
// 990. A width of 10 would give 0 and is raised to 1.
void Image_Keyboard::resized()
{
    // A key width of 0 would make every key position the same.
    setKeyWidth ((float) juce::jmax (1, getWidth() / whiteKeysAcross));
    MidiKeyboardComponent::resized();
}

bool Image_Keyboard::isDown (int note) const noexcept
{
    return isKeyDrawnDown (note);
}

void Image_Keyboard::drawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colour (0xff0d0e0d));
    g.fillRect (area);
}

void Image_Keyboard::drawWhiteKey (int note, juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto down = isDown (note);

    // Each state is checked by itself, so a keyboard with just the up image switches to the drawn
    // key while pressed.
    if (const auto& image = down ? whiteDown : whiteUp; image.isValid())
    {
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
        return;
    }

    // Ivory keys lit from above; a pressed key sinks, darkens and takes the accent at its tip.
    const auto key = area.reduced (0.75f, 0.0f).withTrimmedBottom (down ? 0.0f : 1.0f);
    // A key shape 20 wide gets corners of 2.4; from about 33 the limit of 4 applies.
    const auto corner = juce::jmin (4.0f, key.getWidth() * 0.12f);
    juce::Path shape;
    shape.addRoundedRectangle (key.getX(), key.getY(), key.getWidth(), key.getHeight(), corner, corner, false, false, true, true);

    const auto top = down ? juce::Colour (0xffd8d2c6) : juce::Colour (0xfff6f1e7);
    const auto bottom = down ? juce::Colour (0xffc4bcae) : juce::Colour (0xffe2dbcd);
    // Both ends share the same x, so the colour changes with height alone.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, key.getY(), bottom, 0.0f, key.getBottom(), false));
    g.fillPath (shape);

    if (down)
    {
        // The glow covers the lowest 35 percent: on a key 200 high it starts 70 above the tip,
        // fully transparent, and leaves the body colour above it unchanged.
        g.setGradientFill (juce::ColourGradient (juce::Colour (Palette::accent).withAlpha (0.0f), 0.0f, key.getBottom() - key.getHeight() * 0.35f,
                                                 juce::Colour (Palette::accent).withAlpha (0.55f), 0.0f, key.getBottom(), false));
        g.fillPath (shape);
    }
    else
    {
        // The lip at the front edge.
        g.setColour (juce::Colour (0xffbdb5a6));
        g.fillRect (key.withTop (key.getBottom() - juce::jmax (2.0f, key.getHeight() * 0.04f)));
    }

    // The outline goes last, or the glow and the lip would cover its inner half.
    g.setColour (juce::Colour (0xff8f887c).withAlpha (0.8f));
    g.strokePath (shape, juce::PathStrokeType (0.8f));
}

void Image_Keyboard::drawBlackKey (int note, juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto down = isDown (note);

    if (const auto& image = down ? blackDown : blackUp; image.isValid())
    {
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
        return;
    }

    const auto corner = juce::jmin (3.0f, area.getWidth() * 0.15f);
    juce::Path body;
    body.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, false, false, true, true);

    // Drawn before the body, which hides the part beneath it. A key 28 wide gets a radius of 7,
    // and the minimum of 2 keeps the radius above zero on very narrow keys.
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), (int) juce::jmax (2.0f, area.getWidth() * 0.25f), { 1, 2 }).drawForPath (g, body);
    g.setColour (juce::Colour (0xff0b0b0b));
    g.fillPath (body);

    // The top face, shorter at the front while the key is up; pressed, it reaches the end.
    const auto face = area.reduced (area.getWidth() * 0.12f, 0.0f).withTrimmedBottom (area.getHeight() * (down ? 0.03f : 0.12f));
    g.setGradientFill (juce::ColourGradient (down ? juce::Colour (0xff2a2522) : juce::Colour (0xff3b3a39), 0.0f, face.getY(),
                                             down ? juce::Colour (0xff151312) : juce::Colour (0xff1b1b1b), 0.0f, face.getBottom(), false));
    // On a key 100 high the face ends at 88 while up and at 97 while down; the darker body shows
    // below it as the front edge.
    g.fillRoundedRectangle (face, corner * 0.7f);

    if (down)
    {
        g.setColour (juce::Colour (Palette::accent).withAlpha (0.6f));
        g.fillRoundedRectangle (face.withTop (face.getBottom() - juce::jmax (2.0f, face.getHeight() * 0.08f)), 1.0f);
    }
}

} // namespace core_forms
} // namespace korvane::gui
