/*
 * Sets up a piano keyboard with four key images and paints it key by key inside a rounded outline.
 * The public constructor loads the images and delegates to the private one, so a single loader
 * serves all four and the base class has them from the start.
 */
#include "dunmoor/widgets/Keyboard.h"

#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::Components
{

namespace
{
    std::array<juce::Image, 4> loadKeyImages()
    {
        ImageLoader loader (getDataContainerFile());
        std::array<juce::Image, 4> images;

        // The order of imageNames is the order in which the base class receives the images: white
        // up, white down, black up, black down.
        for (size_t i = 0; i < images.size(); ++i)
            images[i] = loader.getImage (Keyboard::imageNames[i]);

        return images;
    }
}

Keyboard::Keyboard (korvane::MidiKeyboardState& keyboardState) : Keyboard (keyboardState, loadKeyImages()) {}

Keyboard::Keyboard (korvane::MidiKeyboardState& keyboardState, std::array<juce::Image, 4> images)
    : Image_Keyboard (keyboardState, images[0], images[1], images[2], images[3])
{
    setKeyWidth (88.0f);
    setBlackNoteLengthProportion (0.64f);
    setBlackNoteWidthProportion (0.64f);
    setScrollButtonsVisible (false);
    setAvailableRange (lowestNote, highestNote);
    setKeyPressBaseOctave (4);
}

void Keyboard::paint (juce::Graphics& g)
{
    juce::Path clip;
    clip.addRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.reduceClipRegion (clip);

    if (g.isClipEmpty())
        return;

    drawKeyboardBackground (g, getLocalBounds().toFloat());

    static constexpr int whiteOffsets[] { 0, 2, 4, 5, 7, 9, 11 };
    static constexpr int blackOffsets[] { 1, 3, 6, 8, 10 };

    auto drawKeys = [&] (const auto& offsets, bool white)
    {
        for (int octave = 0; octave < 128; octave += 12)
            for (auto offset : offsets)
            {
                // The last octave starts at 120 and would run to 131, past the MIDI range; the
                // test below drops such notes before a rectangle is asked for.
                const int note = octave + offset;

                if (note < getRangeStart() || note > getRangeEnd())
                    continue;

                const auto area = getRectangleForKey (note);

                if (white)
                    drawWhiteKey (note, g, area);
                else
                    drawBlackKey (note, g, area);
            }
    };

    // Black keys overlap their white neighbours, so they come last; in plain note order a white
    // key would cover part of the black key before it.
    drawKeys (whiteOffsets, true);
    drawKeys (blackOffsets, false);
}

} // namespace Dunmoor::Components
