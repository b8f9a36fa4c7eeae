#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Where each widget draws its MIDI-learn overlay, and at which font height, for a component
    of width w and height h. Pure geometry, shared by the widgets and their look-and-feels. */
namespace Tarnex::LearnOverlayAreas
{

struct Area
{
    juce::Rectangle<float> bounds;
    float fontHeight = 0.0f;
};

/** Film strips and switches drawn from a strip: by slider style; none for other styles. */
std::optional<Area> forFilmStrip (juce::Slider::SliderStyle style, float w, float h);

/** The spring-loaded pitch control: inset by a tenth of the width. */
Area forPitchControl (float w, float h);

/** An image toggle: inset by a fifth of the width. */
Area forImageSwitch (float w, float h);

/** A knob: inset by 0.3 of the width, never smaller than 72 x 72 (then centred). */
Area forKnob (float w, float h);

/** A fader drawn from a film strip, by slider style, never smaller than 72 x 72. */
Area forFilmStripFader (juce::Slider::SliderStyle style, float w, float h);

/** A fader with a cap and a glow channel, whose travel starts sliderTop below the top. */
Area forCapFader (float w, float h, float sliderTop);

/** The smallest overlay a knob or fader shows (72 x 72): a square centred on a smaller one. */
juce::Rectangle<float> atLeastMinimum (juce::Rectangle<float> area);

inline constexpr float minimumSide = 72.0f;

} // namespace Tarnex::LearnOverlayAreas
