#pragma once

#include "tarnex/widgets/SliderLayers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** Draws KVJuce_Slider knobs and film-strip faders from the slider's own strips: the glow
    frame under the knob frame, and the focus corners on the selected cross-modulation
    destination. It is set on KVJuce_Slider controls only: other sliders draw nothing. */
class Tarnex_Filmstrip_LookAndFeel : public juce::LookAndFeel_V4
{
public:
    Tarnex_Filmstrip_LookAndFeel() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    /** The knob frame for a proportion 0..1: (frames - 1) x proportion, truncated. */
    static int knobFrameIndex (int frames, double proportion) noexcept;

private:
    SliderLayers::FocusCorners focusCorners;
};

} // namespace Tarnex
