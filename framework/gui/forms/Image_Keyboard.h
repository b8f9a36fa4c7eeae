#pragma once

#include "gui/family/CoreForms.h"
#include "gui/forms/MidiKeyboardComponent.h"

namespace korvane::gui
{
inline namespace core_forms
{

/** The on-screen keyboard drawn from four key images (white and black, up and down), each
    stretched over its key. A missing image leaves the team's vector key in its place. The key
    width follows the component: width / 22, never below 1. Message thread. */
class Image_Keyboard : public MidiKeyboardComponent
{
public:
    static constexpr int whiteKeysAcross = 22;

    Image_Keyboard (korvane::MidiKeyboardState& state, juce::Image whiteUp, juce::Image whiteDown,
                    juce::Image blackUp, juce::Image blackDown);

    void resized() override;

    void drawKeyboardBackground (juce::Graphics&, juce::Rectangle<float> area) override;
    void drawWhiteKey (int note, juce::Graphics&, juce::Rectangle<float> area) override;
    void drawBlackKey (int note, juce::Graphics&, juce::Rectangle<float> area) override;

private:
    bool isDown (int note) const noexcept;

    juce::Image whiteUp, whiteDown, blackUp, blackDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Image_Keyboard)
};

} // namespace core_forms
} // namespace korvane::gui
