#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The on-screen keyboard: MIDI notes 43 to 77 (21 white keys), every key drawn from a
    two-half picture (left up, right down), no note names, no scroll buttons. It plays
    through the keyboard state it is given, which outlives it. Message thread. */
class KVJuce_VLP_Keyboard final : public juce::MidiKeyboardComponent
{
public:
    static constexpr int lowestNote = 43;
    static constexpr int highestNote = 77;
    static constexpr int whiteKeyCount = 21;

    KVJuce_VLP_Keyboard (juce::MidiKeyboardState& keyboardState, Orientation keyOrientation, juce::Image whiteKey, juce::Image blackKey);

    void resized() override;

protected:
    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

private:
    juce::Image whiteKeyImage;
    juce::Image blackKeyImage;
};
