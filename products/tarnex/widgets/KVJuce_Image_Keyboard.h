#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace Tarnex
{

/** The on-screen keyboard drawn from Tarnex's key pictures, 21 white keys across its width,
    black keys at 0.8 of a white key, no labels, no scroll buttons; hovering shows nothing.
    Message thread. */
class KVJuce_Image_Keyboard : public juce::MidiKeyboardComponent
{
public:
    static constexpr int whiteKeysAcross = 21;

    KVJuce_Image_Keyboard (juce::MidiKeyboardState& keyboardState, Orientation keyOrientation);

    /** A key width of the owner's that resizing keeps, in place of fitting 21 white keys. */
    void setFixedKeyWidth (float width);

    void resized() override;

    void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour fillColour) override;

private:
    juce::Image whiteUp, whiteDown, blackUp, blackDown;
    float fixedKeyWidth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_Image_Keyboard)
};

} // namespace Tarnex
