/*
 * Draws a MIDI keyboard from four key pictures loaded once at construction. Each resize settles
 * the key width before the base class lays the keys out, and the base class then calls the draw
 * methods key by key. A missing picture leaves a white key black and a black key undrawn.
 */
#include "tarnex/widgets/KVJuce_Image_Keyboard.h"

#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex
{

KVJuce_Image_Keyboard::KVJuce_Image_Keyboard (juce::MidiKeyboardState& keyboardState, Orientation keyOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyOrientation),
      whiteUp (loadWidgetImage (ImageNames::whiteKeyUp)),
      whiteDown (loadWidgetImage (ImageNames::whiteKeyDown)),
      blackUp (loadWidgetImage (ImageNames::blackKeyUp)),
      blackDown (loadWidgetImage (ImageNames::blackKeyDown))
{
    setColour (textLabelColourId, juce::Colour (0x00ffffff));
    setBlackNoteWidthProportion (0.8f);
    setScrollButtonsVisible (false);
}

void KVJuce_Image_Keyboard::setFixedKeyWidth (float width)
{
    fixedKeyWidth = width;

    if (width > 0.0f)
        setKeyWidth (width);
}

void KVJuce_Image_Keyboard::resized()
{
    // The owner's width wins if positive. Otherwise whole pixels are used: 1000 across gives 47
    // per key with 13 spare, and under 21 gives 0, which is skipped because setKeyWidth needs a
    // positive width.
    if (fixedKeyWidth > 0.0f)
        setKeyWidth (fixedKeyWidth);
    else if (const auto width = getWidth() / whiteKeysAcross; width > 0)
        setKeyWidth ((float) width);

    juce::MidiKeyboardComponent::resized();
}

void KVJuce_Image_Keyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                           bool isDown, bool, juce::Colour, juce::Colour)
{
    g.setColour (juce::Colours::black);
    g.fillRect (area);

    // The pixel trimmed on the left lets the black fill show as the line between keys.
    if (const auto& image = isDown ? whiteDown : whiteUp; image.isValid())
        g.drawImage (image, area.withTrimmedLeft (1.0f));

    // The last key has no right-hand neighbour to supply that line, so it draws its own.
    if (note == getRangeEnd())
    {
        g.setColour (juce::Colours::black);
        g.fillRect (area.expanded (1.0f, 0.0f).removeFromRight (2.0f));
    }
}

void KVJuce_Image_Keyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area,
                                           bool isDown, bool, juce::Colour)
{
    if (const auto& image = isDown ? blackDown : blackUp; image.isValid())
        g.drawImage (image, area);
}

} // namespace Tarnex
