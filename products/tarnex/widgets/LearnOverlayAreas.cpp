/*
 * Works out the rectangle and font height of the MIDI-learn overlay for each kind of widget from
 * its size alone. The public functions inset the component's area, by fractions of its width or of
 * both sides, and derive the font height from a side of the result. Knobs and film-strip faders
 * also pass through knobSized, which enforces the minimum size. No state is kept, so the calls may
 * come in any order.
 */
#include "tarnex/widgets/LearnOverlayAreas.h"

namespace Tarnex::LearnOverlayAreas
{
namespace
{

juce::Rectangle<float> insetAllSides (float w, float h, float inset)
{
    // The inset comes from one side but applies to both, so a flat component could go negative;
    // the size stops at 0.
    return { inset, inset, juce::jmax (0.0f, w - 2.0f * inset), juce::jmax (0.0f, h - 2.0f * inset) };
}

juce::Rectangle<float> insetRounded (float w, float h, float xFraction, float yFraction)
{
    const auto x = (float) juce::roundToInt (xFraction * w);
    const auto y = (float) juce::roundToInt (yFraction * h);
    return { x, y, juce::jmax (0.0f, w - 2.0f * x), juce::jmax (0.0f, h - 2.0f * y) };
}

Area knobSized (juce::Rectangle<float> area)
{
    const auto bounds = atLeastMinimum (area);
    return { bounds, bounds.getHeight() / 2.1f };
}

} // namespace

juce::Rectangle<float> atLeastMinimum (juce::Rectangle<float> area)
{
    // The test compares surface, not sides: 40 x 140 is 5600 and stays, while 100 x 50 is 5000,
    // below 5184, and becomes a 72 x 72 square.
    if (area.getWidth() * area.getHeight() >= minimumSide * minimumSide)
        return area;

    return juce::Rectangle<float> (minimumSide, minimumSide).withCentre (area.getCentre());
}

std::optional<Area> forFilmStrip (juce::Slider::SliderStyle style, float w, float h)
{
    if (style == juce::Slider::LinearVertical)
        return Area { { 0.0f, 0.4f * h, w, h - 0.8f * h }, 0.9f * w };

    if (style == juce::Slider::RotaryVerticalDrag)
    {
        const auto bounds = insetAllSides (w, h, 0.2f * w);
        return Area { bounds, 0.8f * bounds.getHeight() };
    }

    if (style == juce::Slider::LinearHorizontal)
    {
        const auto bounds = insetRounded (w, h, 0.3f, 0.2f);
        return Area { bounds, 0.8f * bounds.getHeight() };
    }

    return std::nullopt;
}

Area forPitchControl (float w, float h)
{
    const auto bounds = insetAllSides (w, h, 0.1f * w);
    return { bounds, 0.9f * bounds.getWidth() };
}

Area forImageSwitch (float w, float h)
{
    const auto bounds = insetAllSides (w, h, 0.2f * w);
    return { bounds, 0.9f * bounds.getWidth() };
}

Area forKnob (float w, float h)
{
    // A 120 x 120 knob is inset by 36 to 48 x 48, then grows to 72 x 72 starting at 24, with a
    // font height of about 34.3.
    return knobSized (insetAllSides (w, h, 0.3f * w));
}

Area forFilmStripFader (juce::Slider::SliderStyle style, float w, float h)
{
    if (style == juce::Slider::LinearVertical)
    {
        const auto x = (float) juce::roundToInt (0.2f * w);
        return knobSized ({ x, 0.4f * h, juce::jmax (0.0f, w - 2.0f * x), h - 0.8f * h });
    }

    if (style == juce::Slider::LinearHorizontal)
        return knobSized (insetRounded (w, h, 0.3f, 0.2f));

    return knobSized ({});
}

Area forCapFader (float w, float h, float sliderTop)
{
    // The travel is inset by the cap's half height at both ends; the overlay keeps 0.6 of
    // that inset, so it covers the slot and the cap's whole path.
    return { { 0.0f, 0.6f * sliderTop, w, juce::jmax (0.0f, h - 1.2f * sliderTop) }, 0.9f * w };
}

} // namespace Tarnex::LearnOverlayAreas
