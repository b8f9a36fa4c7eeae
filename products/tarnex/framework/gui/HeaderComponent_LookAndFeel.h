#pragma once

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/family/TarnexForms.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The look of Tarnex's header and footer strips: the earlier browser's look on the
    browser's colours, with warm off-white text, thumbs and outlines and an antique-white
    accent, and text buttons and knobs sized for a strip. Message thread. */
class HeaderComponent_LookAndFeel : public KVJuce_UPB_LookAndFeel
{
public:
    static constexpr juce::uint32 stripText = 0xffe8e2d8;

    /** The browser's colour table with its accent in antique white, its text in "Sintony" 29. */
    class StyleSheet : public UPB_StyleSheet
    {
    public:
        StyleSheet();

        juce::Colour getHighlightColour() const override { return juce::Colour (0xfffaebd7); }
        juce::Font getTextFont() const override;
    };

    HeaderComponent_LookAndFeel();

    /** Text buttons: the browser's body, lit in the accent while on ("CC" while learning). */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

    /** Text buttons: their text at half their height, centred, clear of the rounded outline. */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    /** The strip's small knobs: a round body as large as the box allows, the travel as an arc
        and the value lit along it, whatever the box's proportions. */
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};

} // namespace tarnex_forms
} // namespace korvane::gui
