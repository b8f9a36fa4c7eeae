#pragma once

#include "gui/forms/Image_Keyboard.h"

#include <array>

namespace Dunmoor::Components
{

/** The on-screen keyboard: notes 36 to 72 (22 white keys) drawn from the key images, playing
    into the processor's keyboard state. */
class Keyboard : public korvane::gui::Image_Keyboard
{
public:
    static constexpr int lowestNote = 36, highestNote = 72;
    static constexpr const char* imageNames[] { "Keys/white-up.png", "Keys/white-down.png", "Keys/black-up.png", "Keys/black-down.png" };

    explicit Keyboard (korvane::MidiKeyboardState& keyboardState);

    void paint (juce::Graphics&) override;

private:
    Keyboard (korvane::MidiKeyboardState& keyboardState, std::array<juce::Image, 4> keyImages);
};

} // namespace Dunmoor::Components
