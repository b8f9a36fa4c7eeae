#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvane::gui
{

/** The framework's colours, in one place. */
namespace Palette
{
inline constexpr juce::uint32 background  = 0xff1f201f; // window and dialogue ground
inline constexpr juce::uint32 panel       = 0xff2a2b2a; // raised surfaces: alerts, tips, menus
inline constexpr juce::uint32 well        = 0xff141514; // sunken surfaces: text fields, displays
inline constexpr juce::uint32 outline     = 0xff454745;
inline constexpr juce::uint32 text        = 0xffe9e2d7;
inline constexpr juce::uint32 dimText     = 0xff9c978f;
inline constexpr juce::uint32 accent      = 0xfffe5000; // the maker's orange
inline constexpr juce::uint32 displayText = 0xffffa15c; // lit display digits
} // namespace Palette

/** The framework's look-and-feel: dark surfaces, warm text and the orange accent. The base of
    the products' and the browser's look-and-feels; the alert manager owns one for its alerts.
    Message thread. */
class GlobalLookAndFeel : public juce::LookAndFeel_V4
{
public:
    GlobalLookAndFeel();

    /** The framework's plain and bold faces: "Sintony" when the product registered it. */
    static juce::Font getTextFont (float height, bool bold = false);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&, juce::ResizableWindow&) override;

    /** The raised box of an alert or notification: panel colour, a soft shadow, a hairline. */
    static void drawRaisedBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalLookAndFeel)
};

} // namespace korvane::gui
