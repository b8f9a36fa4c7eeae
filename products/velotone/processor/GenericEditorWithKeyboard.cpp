/*
 * Stacks the generic parameter editor above a keyboard strip of fixed height that runs from note
 * 21 to note 108.
 */
#include "velotone/processor/GenericEditorWithKeyboard.h"

GenericEditorWithKeyboard::GenericEditorWithKeyboard (juce::AudioProcessor& owner, juce::MidiKeyboardState& keyboardState)
    : juce::AudioProcessorEditor (owner),
      parameterEditor (owner),
      keyboard (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    addAndMakeVisible (parameterEditor);
    addAndMakeVisible (keyboard);
    keyboard.setAvailableRange (21, 108);
    // A parameter editor 400 wide and 900 high gives a window of 640 by 600: 520 for parameters,
    // 80 for keys.
    setSize (std::max (640, parameterEditor.getWidth()), std::min (parameterEditor.getHeight(), 520) + keyboardHeight);
}

void GenericEditorWithKeyboard::resized()
{
    auto area = getLocalBounds();
    keyboard.setBounds (area.removeFromBottom (keyboardHeight));
    parameterEditor.setBounds (area);
}
