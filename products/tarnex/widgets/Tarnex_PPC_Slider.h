#pragma once

#include "tarnex/framework/gui/MidiMappable_GUI_Base.h"
#include "tarnex/widgets/KV_CustomComponent.h"

namespace Tarnex
{

/** The spring-loaded pitch control: held, an upward drag raises the value (250 pixels cover
    the range); released, it returns to the spring-back value. Listeners are told at once. */
class Tarnex_PPC_Slider : public KV_CustomComponent,
                          public korvane::gui::MidiMappable_GUI_Base
{
public:
    static constexpr float rangePerPixel = 0.004f;

    Tarnex_PPC_Slider();

    bool isPressed() const noexcept { return pressed; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    juce::Image upImage, downImage;
    juce::Point<float> downPosition;
    float valueAtDown = 0.0f;
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnex_PPC_Slider)
};

} // namespace Tarnex
