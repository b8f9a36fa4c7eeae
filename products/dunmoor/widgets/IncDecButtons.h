#pragma once

#include "dunmoor/widgets/FilmStrip.h"

#include "gui/forms/Slider.h"

#include <memory>

namespace Dunmoor::LookAndFeel
{

/** Draws the "-" and "+" buttons of an inc/dec pair from two-frame strips (frame 1 while
    held down); the increment strip sits incrementOffset / 2 into its button. No texts. */
class IncDecButtons : public juce::LookAndFeel_V4
{
public:
    IncDecButtons (const juce::String& decrementImage, const juce::String& incrementImage);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isMouseOver, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    Components::FilmStrip decrementStrip;
    Components::FilmStrip incrementStrip;
    int incrementOffset = 0;
};

} // namespace Dunmoor::LookAndFeel

namespace Dunmoor::Components
{

/** Two buttons that step an integer parameter down and up by its interval. */
class IncDecButtons : public korvane::gui::Slider
{
public:
    static constexpr int width = 178, height = 58;
    static constexpr auto decrementImage = "Buttons/button-octave-down.png";
    static constexpr auto incrementImage = "Buttons/button-octave-up.png";

    IncDecButtons (const juce::String& paramID, juce::AudioProcessorValueTreeState& state);
    ~IncDecButtons() override;

private:
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    LookAndFeel::IncDecButtons lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IncDecButtons)
};

} // namespace Dunmoor::Components
