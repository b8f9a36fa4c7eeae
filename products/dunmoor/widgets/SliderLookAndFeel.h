#pragma once

#include "dunmoor/widgets/FilmStrip.h"
#include "dunmoor/widgets/GlobalLookAndFeel.h"

#include <array>
#include <memory>

namespace Dunmoor::LookAndFeel
{

/** Draws one Dunmoor::Components::Slider: its knob or fader strip, the macro ticks, arc and
    pointer, the cross-modulation corona and the focus corners. One per slider, owned by it.

    Every image is loaded when the slider is built; paint only draws. Message thread. */
class Slider : public Global
{
public:
    static constexpr int noTicks = 5;
    static constexpr int faderTicks = 4;

    /** The four corner images framing the knob being cross-modulated, loaded once and shared
        by the sliders alive; a slider built after the container was replaced loads them anew. */
    struct FocusCorners
    {
        std::array<juce::Image, 4> images;
        juce::int64 containerSize = -1;
        juce::int64 containerModified = 0;

        static std::shared_ptr<const FocusCorners> get();
        static const char* getImageName (int corner);
    };

    Slider (juce::Slider& owner, const juce::String& imageName, int numFrames);

    void setCoronaImage (const juce::String& imageName);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void drawTicks (juce::Graphics&, int width, int height) const;
    void drawFaderTicks (juce::Graphics&, float x, float y, float width, float height) const;
    void drawMacroArc (juce::Graphics&, float proportion, float sum, bool showArc, bool showPointer) const;
    void drawFocusCorners (juce::Graphics&, juce::Rectangle<float> area) const;
    void drawKnob (juce::Graphics&, juce::Rectangle<float> area) const;

    /** Where drawKnob puts the knob strip in an area. */
    juce::Rectangle<float> getKnobBounds (juce::Rectangle<float> area) const;

    /** The tick angles of a style, in degrees clockwise from the positive x axis; none for
        styles without ticks. */
    static std::vector<float> getTickAngles (int tickStyle);

    /** The centre of the macro arc, beside the knob that drawKnob placed last. */
    juce::Point<float> getArcCentre() const;
    float getArcDiameter() const noexcept { return shortStrip ? 41.0f : 52.0f; }

    int tickStyle = noTicks;
    Components::FilmStrip knobStrip;
    Components::FilmStrip coronaStrip;
    bool insetLearnOverlay = true;
    bool shortStrip = false;
    int knobPlacement = 0;
    int knobOffsetX = 0;
    int knobOffsetY = 0;

private:
    struct Cues
    {
        float sum = 0.0f;
        bool showArc = false;
        bool showPointer = false;
    };
    static Cues cuesOf (juce::Slider&);

    std::shared_ptr<const FocusCorners> focusCorners;
    mutable juce::Rectangle<float> lastKnobBounds; // where drawKnob put the knob; the arc centres on it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

} // namespace Dunmoor::LookAndFeel
