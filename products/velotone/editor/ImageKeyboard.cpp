/*
 * Shows a fixed range of piano keys drawn from two pictures. The constructor sets the range and
 * turns scrolling off, resized derives a whole-pixel key width, and the base class calls the two
 * draw methods for the keys it paints.
 */
#include "velotone/editor/ImageKeyboard.h"

KVJuce_VLP_Keyboard::KVJuce_VLP_Keyboard (juce::MidiKeyboardState& keyboardState, Orientation keyOrientation, juce::Image whiteKey, juce::Image blackKey)
    : juce::MidiKeyboardComponent (keyboardState, keyOrientation), whiteKeyImage (std::move (whiteKey)), blackKeyImage (std::move (blackKey))
{
    setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0x00ffffff));
    setAvailableRange (lowestNote, highestNote);
    setLowestVisibleKey (lowestNote); // resized() never scrolls, so the range starts in view
    setBlackNoteLengthProportion (0.8f);
    setScrollButtonsVisible (false);
}

void KVJuce_VLP_Keyboard::resized()
{
    // The whole range fits by construction, so the base class's scrolling layout is skipped.
    const auto wholeKeyWidth = getWidth() / whiteKeyCount;

    // A width of 440 gives keys of 20 pixels and leaves 20 pixels over; below 21 pixels the old
    // key width stays. setKeyWidth calls resized again, and the comparison ends that second call.
    if (wholeKeyWidth != 0 && static_cast<float> (wholeKeyWidth) != getKeyWidth())
        setKeyWidth (static_cast<float> (wholeKeyWidth));
}

void KVJuce_VLP_Keyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                         juce::Colour, juce::Colour)
{
    g.setColour (juce::Colours::black);
    g.fillRect (area);

    if (whiteKeyImage.isValid())
    {
        const auto half = whiteKeyImage.getWidth() / 2;
        // The picture starts one pixel in, so the black fill remains as a dividing line at the
        // key's left.
        g.drawImage (whiteKeyImage, static_cast<int> (area.getX() + 1.0f), static_cast<int> (area.getY()),
                     static_cast<int> (area.getWidth() - 1.0f), static_cast<int> (area.getHeight()),
                     isDown ? whiteKeyImage.getWidth() / 2 : 0, 0, half, whiteKeyImage.getHeight());
    }

    if (note == highestNote)
    {
        g.setColour (juce::Colours::black);
        // The last key has no right-hand neighbour to draw that line, so it adds its own, from one
        // pixel inside its right edge to one pixel outside.
        g.fillRect (area.expanded (1.0f, 0.0f).withLeft (area.getRight() - 1.0f).withWidth (2.0f));
    }
}

void KVJuce_VLP_Keyboard::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool, juce::Colour)
{
    g.setColour (juce::Colours::black);

    if (note > highestNote || ! blackKeyImage.isValid())
        return;

    const auto half = blackKeyImage.getWidth() / 2;
    g.drawImage (blackKeyImage, static_cast<int> (area.getX()), static_cast<int> (area.getY()), static_cast<int> (area.getWidth()),
                 static_cast<int> (area.getHeight()), isDown ? half : 0, 0, half, blackKeyImage.getHeight());
}
