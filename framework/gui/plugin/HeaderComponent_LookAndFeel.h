#pragma once

#include "gui/family/CoreForms.h"
#include "gui/shared/GlobalLookAndFeel.h"

namespace korvane::gui
{
inline namespace core_forms
{

/** The look of the header and footer strips: flat icon buttons that light up in the accent
    colour while on, text buttons as slim pills, value sliders as dark pills with lit text.
    Message thread. */
class HeaderComponent_LookAndFeel : public GlobalLookAndFeel
{
public:
    HeaderComponent_LookAndFeel();

    /** The strip behind header or footer: a dark brushed band with a top highlight. */
    static void drawStrip (juce::Graphics& g, juce::Rectangle<int> area, bool isHeader);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    /** Text buttons whose property "iconLeft" is true leave a square at their left for an icon. */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};

} // namespace core_forms
} // namespace korvane::gui
