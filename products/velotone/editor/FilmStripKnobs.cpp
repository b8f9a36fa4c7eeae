/*
 * Draws rotary sliders by copying one frame of a strip picture, chosen from the slider's value.
 * paint takes the frame from getFrameIndex and scales it to the bounds, while hitTest accepts only
 * the circle set as the face. TickRing turns a KnobRing's proportions into strokes for the current
 * size, and the ticked knobs paint it before their frame.
 */
#include "velotone/editor/FilmStripKnobs.h"

#include <cmath>

FilmStripImage::FilmStripImage (juce::Image strip, int frames, bool horizontal)
    : numFrames (juce::jmax (1, frames)), isHorizontal (horizontal), filmStrip (std::move (strip))
{
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);

    if (filmStrip.isValid())
    {
        // Whole-pixel division: a strip 8192 high with 128 frames gives 64 per frame. A strip with
        // fewer pixels than frames gives 0, and paint then draws nothing.
        frameWidth = isHorizontal ? filmStrip.getWidth() / numFrames : filmStrip.getWidth();
        frameHeight = isHorizontal ? filmStrip.getHeight() : filmStrip.getHeight() / numFrames;
    }
}

int FilmStripImage::getFrameIndex()
{
    const auto proportion = static_cast<float> (valueToProportionOfLength (getValue()));
    // Truncation keeps the last frame for the very end of the range: with 128 frames, proportion
    // 0.5 gives 63.5 and shows frame 63.
    return juce::jlimit (0, numFrames - 1, static_cast<int> (static_cast<float> (numFrames - 1) * proportion));
}

void FilmStripImage::paint (juce::Graphics& g)
{
    if (frameWidth <= 0 || frameHeight <= 0)
        return;

    const auto index = getFrameIndex();
    const int sourceX = isHorizontal ? frameWidth * index : 0;
    const int sourceY = isHorizontal ? 0 : frameHeight * index;
    g.drawImage (filmStrip, 0, 0, getWidth(), getHeight(), sourceX, sourceY, frameWidth, frameHeight);
}

juce::Rectangle<float> FilmStripImage::getFaceArea() const noexcept
{
    const auto w = static_cast<float> (getWidth());
    // The radius follows the width on both axes, so the face stays a circle in a knob that is
    // taller than wide.
    const auto r = face.radius * w;
    return { face.centreX * w - r, face.centreY * static_cast<float> (getHeight()) - r, 2.0f * r, 2.0f * r };
}

bool FilmStripImage::hitTest (int x, int y)
{
    const auto area = getFaceArea();
    // Half a pixel is added to measure from the middle of the pixel rather than its corner.
    return area.getCentre().getDistanceFrom ({ static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f }) <= area.getWidth() * 0.5f;
}

float TickRing::tickWidth (int width) const noexcept
{
    return juce::jmax (0.1f, static_cast<float> (width * static_cast<double> (ring.tickWidth)));
}

juce::Point<float> TickRing::centre (int width, int height) const noexcept
{
    const auto x = ring.centreOnWholePixel ? static_cast<float> (width / 2) : static_cast<float> (width * static_cast<double> (ring.centreX));
    return { x, static_cast<float> (height * static_cast<double> (ring.centreY)) };
}

float TickRing::radius (int width) const noexcept
{
    return static_cast<float> (width * static_cast<double> (ring.radius));
}

void TickRing::draw (juce::Graphics& g, int width, int height) const
{
    constexpr float degreesToRadians = 0.017453292f;
    const auto c = centre (width, height);
    const auto r = radius (width);
    const juce::PathStrokeType stroke (tickWidth (width), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // Both ends are included: steps of 30 from 120 to 420 give 11 ticks, steps of 25 give 13. The
    // step must be positive or the loop would not end.
    for (float angle = ring.firstAngle; angle <= velotone::KnobRing::lastAngle; angle += ring.angleStep)
    {
        juce::Path tick;
        tick.startNewSubPath (c);
        tick.lineTo (c.x + r * std::cos (angle * degreesToRadians), c.y + r * std::sin (angle * degreesToRadians));
        g.strokePath (tick, stroke);
    }
}

namespace velotone::tickRings
{
const TickRing silver { knobRings::silver };
const TickRing pan { knobRings::pan };
const TickRing tune { knobRings::tune };
} // namespace velotone::tickRings

void KVJuce_VLP_TuneKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (isEnabled())
    {
        // Shift or Ctrl would switch the slider to velocity or fine drags: tuning keeps one feel.
        const juce::MouseEvent plain (e.source, e.position, e.mods.withOnlyMouseButtons(), e.pressure, e.orientation, e.rotation,
                                      e.tiltX, e.tiltY, e.eventComponent, e.originalComponent, e.eventTime, e.mouseDownPosition,
                                      e.mouseDownTime, e.getNumberOfClicks(), e.mouseWasDraggedSinceMouseDown());
        juce::Slider::mouseDrag (plain);
    }

    // Reads the original event, because the copy above has lost Ctrl. It follows the base drag so
    // that it cuts the value just set, towards zero: 3.7 becomes 3 and -3.7 becomes -3.
    if (e.mods.isCtrlDown() || e.mods.isRightButtonDown())
        setValue (std::trunc (getValue()), juce::sendNotificationAsync);
}
