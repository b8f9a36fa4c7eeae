#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

/** A stand-in editor until Velotone has its own: JUCE's generic parameter editor with an
    on-screen keyboard that plays through the processor's keyboard state. Message thread. */
class GenericEditorWithKeyboard final : public juce::AudioProcessorEditor
{
public:
    GenericEditorWithKeyboard (juce::AudioProcessor& owner, juce::MidiKeyboardState& keyboardState);

    void resized() override;

private:
    static constexpr int keyboardHeight = 80;

    juce::GenericAudioProcessorEditor parameterEditor;
    juce::MidiKeyboardComponent keyboard;
};
