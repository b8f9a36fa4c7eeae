/*
 * Shows the playable keyboard over the keyboard state it is given and scales its keys so that the
 * fixed note range fills the panel at any width.
 */
#include "tarnex/panels/perform/Tarnex_Keyboard_Panel.h"

namespace Tarnex
{

Tarnex_Keyboard_Panel::Tarnex_Keyboard_Panel (juce::AudioProcessorValueTreeState& parameterState,
                                              juce::MidiKeyboardState& keyboardState, juce::Component& reference,
                                              XModSelection& xmod)
    : Tarnex_Panel_With_Modded_Params (parameterState, reference, xmod),
      keyboard (std::make_unique<KVJuce_Image_Keyboard> (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard))
{
    keyboard->setAvailableRange (lowestNote, highestNote);
    keyboard->setLowestVisibleKey (lowestNote);
    keyboard->setBlackNoteLengthProportion (0.65f);
    keyboard->setBlackNoteWidthProportion (0.75f);
    keyboard->setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff000000));
    keyboard->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffffffff));
    addAndMakeVisible (*keyboard);
}

// Notes 48 to 84 are three octaves of seven white keys plus the closing C: 3 * 7 + 1 = 22. A panel
// 1828 wide gives keys about 83.1 wide. With no width yet, the key width is left alone.
void Tarnex_Keyboard_Panel::resized()
{
    // Exactly the 22 white keys fill the width, whatever it is.
    if (getWidth() > 0)
        keyboard->setFixedKeyWidth ((float) getWidth() / (float) whiteKeys);

    keyboard->setBounds (getLocalBounds());
}

} // namespace Tarnex
