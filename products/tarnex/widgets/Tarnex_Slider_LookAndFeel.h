#pragma once

#include "tarnex/widgets/SliderLayers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tarnex
{

/** Draws KVJuce_Slider faders with a cap: the glow channel, the light above the cap cut by
    the slot, the cap, and the focus corners on the selected cross-modulation destination.
    It is set on KVJuce_Slider controls only: other sliders draw nothing. */
class Tarnex_Slider_LookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int slotWidth = 11;

    Tarnex_Slider_LookAndFeel();

    int getSliderThumbRadius (juce::Slider&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    /** The green scale beside a fader, for panels that show one. */
    virtual void drawFaderScale (juce::Graphics&, juce::Component&);

private:
    SliderLayers::FocusCorners focusCorners;
    juce::Image faderScale;
};

} // namespace Tarnex
