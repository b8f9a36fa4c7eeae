/*
 * Paints a slider from a film strip frame and lays the macro cues, the corona, the focus corners
 * and the MIDI-learn overlay around it. Both paint paths rely on cuesOf, which reduces the
 * framework slider's macro state to one sum and two flags. A knob is painted in layers: ticks,
 * corona, knob, arc and pointer, overlay, corners. That order matters beyond looks, because
 * drawKnob records where the knob went and the arc takes its centre from that record. A vertical
 * fader paints its cues first and the thumb over them; other linear styles go to the JUCE default.
 */
#include "dunmoor/widgets/SliderLookAndFeel.h"

#include "dunmoor/widgets/Colours.h"
#include "dunmoor/widgets/ImageLoader.h"

#include "gui/forms/Slider.h"

#include <cmath>

namespace Dunmoor::LookAndFeel
{

namespace
{
    const juce::PathStrokeType cueStroke (float thickness)
    {
        return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }

    // Goes through a path rather than Graphics::drawLine so that the line gets the rounded ends of
    // cueStroke.
    void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path p;
        p.startNewSubPath (from);
        p.lineTo (to);
        g.strokePath (p, cueStroke (thickness));
    }

    // Gives null for a plain juce::Slider, so callers must test the result before reading macro or
    // learn state.
    korvane::gui::Slider* asFrameworkSlider (juce::Slider& s) { return dynamic_cast<korvane::gui::Slider*> (&s); }
}

// Focus corners ----------------------------------------------------------------------------

const char* Slider::FocusCorners::getImageName (int corner)
{
    static constexpr const char* names[] { "Xmod/xmod-focus-corner-1.png", "Xmod/xmod-focus-corner-2.png",
                                           "Xmod/xmod-focus-corner-3.png", "Xmod/xmod-focus-corner-4.png" };
    return names[juce::jlimit (0, 3, corner)];
}

// The static weak pointer lets living sliders share one set without keeping it alive. Size and
// modification time together identify the container the set came from; a missing file counts as
// size -1.
std::shared_ptr<const Slider::FocusCorners> Slider::FocusCorners::get()
{
    // Message thread only, like every slider; freed with the last slider of the process.
    static std::weak_ptr<const FocusCorners> shared;

    const auto file = getDataContainerFile();
    const auto size = file.existsAsFile() ? file.getSize() : -1;
    const auto modified = file.getLastModificationTime().toMilliseconds();

    if (auto existing = shared.lock(); existing != nullptr && existing->containerSize == size && existing->containerModified == modified)
        return existing;

    auto corners = std::make_shared<FocusCorners>();
    corners->containerSize = size;
    corners->containerModified = modified;
    ImageLoader loader (file);

    for (int i = 0; i < 4; ++i)
        corners->images[(size_t) i] = loader.getImage (getImageName (i));

    // Later sliders share the new set from here on, while older sliders keep the previous one
    // through their own shared pointers.
    shared = corners;
    return corners;
}

// Construction -----------------------------------------------------------------------------

Slider::Slider (juce::Slider& owner, const juce::String& imageName, int numFrames)
    : knobStrip (&owner, imageName, numFrames, false),
      coronaStrip (juce::Image(), 128),
      shortStrip (numFrames < 127),
      focusCorners (FocusCorners::get())
{
}

// The corona's centre is derived from the knob strip's frame size, so the knob strip must be set
// up first. With a frame 100 high, a long strip puts the centre at 50 - 16 - 2 = 32 and a short
// one at 34.
void Slider::setCoronaImage (const juce::String& imageName)
{
    coronaStrip.setImage (imageName);
    const auto centreY = (float) knobStrip.getFrameHeight() / 2.0f - 16.0f - (shortStrip ? 0.0f : 2.0f);
    coronaStrip.setCentrePosition ({ knobStrip.getFrameWidth() / 2, juce::roundToInt (centreY) });
}

Slider::Cues Slider::cuesOf (juce::Slider& slider)
{
    Cues cues;

    if (auto* s = asFrameworkSlider (slider))
    {
        // Amounts are signed and may cancel: 0.3 and -0.3 sum to zero, which hides the arc
        // although the pointer can still show.
        for (const auto& slot : s->macroSlots)
            cues.sum += slot.amount;

        cues.showArc = s->isCoronaVisible() && cues.sum != 0.0f;
        // A highlight shows the pointer even while coronas are hidden; a mere mapping needs them
        // visible and the slider's timer stopped.
        cues.showPointer = s->macroHighlight || (s->isMappedToAnyMacro() && s->isCoronaVisible() && ! s->isTimerRunning());
    }

    return cues;
}

// Rotary knobs -----------------------------------------------------------------------------

void Slider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                               float, float, juce::Slider& slider)
{
    auto* s = asFrameworkSlider (slider);
    const auto cues = cuesOf (slider);
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    juce::ignoreUnused (width, height);

    if (cues.showArc || cues.showPointer)
        drawTicks (g, slider.getWidth(), slider.getHeight());

    if (s != nullptr && s->crossModulatable)
        coronaStrip.drawFrame (g, coronaStrip.getBounds().toFloat());

    drawKnob (g, { 0.0f, 0.0f, w, h });

    // Must follow drawKnob, since getArcCentre reads the bounds stored there; painted earlier, the
    // arc would use the position from the previous paint.
    if (cues.showArc || cues.showPointer)
        drawMacroArc (g, sliderPos, cues.sum, cues.showArc, cues.showPointer);

    if (s != nullptr && s->isLearning())
    {
        // The inset form leaves out the lowest 33 pixels and a margin of a fifth of the width. A
        // 100 by 133 control gets a 60 by 60 area at (20, 20). The clamps keep the height from
        // going negative on small controls.
        const auto area = insetLearnOverlay
            ? juce::Rectangle<float> (0.2f * w, 0.2f * w, 0.6f * w, juce::jmax (juce::jmax (h - 33.0f, 0.0f) - 0.4f * w, 0.0f))
            : juce::Rectangle<float> (0.0f, 0.0f, w, h);
        s->drawMidiLearnOverlay (g, area, 0.8f * area.getHeight());
    }

    if (s != nullptr && s->crossModulatable && s->extendedMode && s->selected)
    {
        // For a width of 100 this is a 75 pixel square at (12.5, -2.5); drawFocusCorners then
        // moves it down, so the negative top is expected.
        const auto o = 0.75f * w;
        drawFocusCorners (g, { 0.5f * w - o / 2.0f, 0.35f * w - o / 2.0f, o, o });
    }
}

// Eleven ticks cover the sweep, ends included. Style 0 runs from 133 to 133 + 10 * 27.5 = 408
// degrees, which is 48 degrees past a full turn. Fader and tickless styles return an empty list.
std::vector<float> Slider::getTickAngles (int style)
{
    float first = 0.0f, step = 0.0f;

    switch (style)
    {
        case 0:  first = 133.0f; step = 27.5f; break;
        case 1:
        case 2:  first = 135.0f; step = 27.0f; break;
        case 3:  first = 137.0f; step = 26.5f; break;
        default: return {};
    }

    std::vector<float> angles;

    for (int i = 0; i < 11; ++i)
        angles.push_back (first + step * (float) i);

    return angles;
}

void Slider::drawTicks (juce::Graphics& g, int width, int height) const
{
    if (tickStyle == faderTicks)
        return; // the fader draws its own, in its background

    const auto w = (float) width;
    // The centre sits above the middle of the control, and the ticks start there, so the knob has
    // to be painted after them.
    const juce::Point<float> centre (w / 2.0f, (float) height / 2.0f - (shortStrip ? 15.0f : 20.0f));
    const auto radius = (shortStrip ? 0.35f : 0.41f) * w;

    g.setColour (juce::Colour (Colours::macroCue));

    for (auto degrees : getTickAngles (tickStyle))
    {
        const auto a = juce::degreesToRadians (degrees);
        strokeLine (g, centre, centre + juce::Point<float> (radius * std::cos (a), radius * std::sin (a)), 3.0f);
    }
}

// For a long strip the x terms cancel (-26 + 26) and the arc centres on the knob; for a short one
// it lands half a pixel to the right. The y is fixed at 56 or 45.5 and does not follow the knob's
// vertical offset.
juce::Point<float> Slider::getArcCentre() const
{
    const auto r = getArcDiameter() / 2.0f;
    const auto knobCentreX = lastKnobBounds.getCentreX();
    return { knobCentreX - 20.0f - (shortStrip ? 0.0f : 6.0f) + r, (shortStrip ? 25.0f : 30.0f) + r };
}

void Slider::drawMacroArc (juce::Graphics& g, float p, float sum, bool showArc, bool showPointer) const
{
    const auto d = getArcDiameter();
    const auto r = d / 2.0f;
    const auto centre = getArcCentre();
    // Path arcs measure clockwise from twelve o'clock, unlike getTickAngles. A proportion of 0.5
    // gives 225 + 137.5 = 362.5 degrees, just right of the top.
    const auto start = juce::degreesToRadians (225.0f);
    const auto span = juce::degreesToRadians (275.0f);
    const auto a0 = start + span * p;
    // Clamping stops the arc at the ends of the travel: 0.9 with a sum of 0.3 ends at 1.0. A
    // negative sum draws backwards from the current value.
    const auto a1 = start + span * juce::jlimit (0.0f, 1.0f, p + sum);
    const auto thickness = juce::jmin (d / 9.0f, 8.0f);

    g.setColour (juce::Colour (Colours::macroCue));

    if (showArc)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, a0, a1, true);
        g.strokePath (arc, cueStroke (thickness));
    }

    if (showPointer)
    {
        // Zero degrees points up and y grows downwards, hence sine for x and negated cosine for y.
        // The pointer marks the unmodulated value.
        const juce::Point<float> direction (std::sin (a0), -std::cos (a0));
        strokeLine (g, centre + direction * 10.0f, centre + direction * (r + 2.0f), thickness);
    }
}

void Slider::drawFocusCorners (juce::Graphics& g, juce::Rectangle<float> area) const
{
    area = area.translated (0.0f, shortStrip ? 15.0f : 20.0f);

    if (shortStrip)
        area.setHeight (area.getHeight() - 10.0f);

    // Corners shrink with an area under 16 pixels; the test below drops an area that has no size
    // left.
    const auto side = juce::jmin (16.0f, area.getWidth(), area.getHeight());

    if (side <= 0.0f || focusCorners == nullptr)
        return;

    // The order must match getImageName: top left, top right, bottom left, bottom right.
    const juce::Rectangle<float> squares[] {
        { area.getX(), area.getY(), side, side },
        { area.getRight() - side, area.getY(), side, side },
        { area.getX(), area.getBottom() - side, side, side },
        { area.getRight() - side, area.getBottom() - side, side, side },
    };

    for (size_t i = 0; i < 4; ++i)
        if (focusCorners->images[i].isValid())
            g.drawImage (focusCorners->images[i], squares[i], juce::RectanglePlacement::stretchToFit);
}

// The offsets change meaning with the placement. In an area 100 wide with a frame of 60 and an x
// offset of 5, placement 1 measures from the right edge (x = 35), 2 from the left (x = 5), and the
// default shifts the centre (x = 25). A positive y offset moves the knob up in placement 1 and
// down in the others.
juce::Rectangle<float> Slider::getKnobBounds (juce::Rectangle<float> area) const
{
    const auto fw = (float) knobStrip.getFrameWidth();
    const auto fh = (float) knobStrip.getFrameHeight();

    switch (knobPlacement)
    {
        case 1:  return { area.getRight() - (float) knobOffsetX - fw, area.getY() - (float) knobOffsetY, fw, fh };
        case 2:  return { area.getX() + (float) knobOffsetX, area.getY() + (float) knobOffsetY, fw, fh };
        default: return juce::Rectangle<float> (fw, fh).withCentre ({ area.getCentreX() + (float) knobOffsetX,
                                                                      area.getCentreY() + (float) knobOffsetY });
    }
}

void Slider::drawKnob (juce::Graphics& g, juce::Rectangle<float> area) const
{
    // Written from a const method, which is why the member is mutable.
    lastKnobBounds = getKnobBounds (area);
    knobStrip.drawFrame (g, lastKnobBounds);
}

// Faders -----------------------------------------------------------------------------------

void Slider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearVertical)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (auto* s = asFrameworkSlider (slider); s != nullptr && s->isLearning())
    {
        const auto area = slider.getLocalBounds().toFloat();
        s->drawMidiLearnOverlay (g, area, 0.8f * area.getHeight());
    }
}

void Slider::drawFaderTicks (juce::Graphics& g, float x, float y, float w, float h) const
{
    // Two marks per row leave the middle fifth free. At x = 0 and a width of 46 they run from 3 to
    // 19 and from 27 to 43.
    const auto inner = w - 6.0f;

    for (auto t = y + 2.0f; t <= y + 2.0f + h; t += 22.5f)
    {
        strokeLine (g, { x + 3.0f, t }, { x + 3.0f + 0.4f * inner, t }, 3.0f);
        strokeLine (g, { x + 3.0f + 0.6f * inner, t }, { x + w - 3.0f, t }, 3.0f);
    }
}

void Slider::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto cues = cuesOf (slider);

    // Besides skipping idle faders, this protects the division by height below.
    if (! (cues.showArc || cues.showPointer) || height <= 0)
        return;

    // Restores the clip on return, so the thumb painted next is not cut to the track.
    const juce::Graphics::ScopedSaveState saved (g);
    const auto track = (float) juce::jmax (slider.getHeight() - 21, 0);
    g.reduceClipRegion (0, 7, slider.getWidth(), (int) track);
    g.setColour (juce::Colour (Colours::macroCue));

    drawFaderTicks (g, (float) x, (float) y, (float) width, (float) height);

    if (cues.showArc)
    {
        const auto scale = track / (float) height;
        // Maps the slider position onto the clipped track, which starts at 7. With y = 0, height
        // 200 and a control 221 high, position 100 maps to 107, and a sum of 0.25 ends the line at
        // 57, since upwards means more. An overshooting sum is cut by the clip region.
        const auto from = 7.0f + (sliderPos - (float) y) * scale;
        const auto to = 7.0f + (sliderPos - cues.sum * (float) height - (float) y) * scale;
        const auto cx = (float) slider.getWidth() / 2.0f;
        strokeLine (g, { cx, from }, { cx, to }, 4.0f);
    }
}

void Slider::drawLinearSliderThumb (juce::Graphics& g, int, int y, int, int height, float sliderPos,
                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    drawKnob (g, { 0.0f, 0.0f, w, (float) slider.getHeight() });

    if (cuesOf (slider).showPointer && height > 0)
    {
        // The travel is the control's height less 32, floored at zero. A control 232 high moves
        // the pointer line between 13 and 213.
        const auto travel = (float) juce::jmax (juce::jmax (juce::jmax (slider.getHeight() - 7, 0) - 13, 0) - 12, 0);
        const auto at = 13.0f + travel * (sliderPos - (float) y) / (float) height;
        g.setColour (juce::Colour (Colours::macroCue));
        strokeLine (g, { 7.0f, at }, { 7.0f + juce::jmax (w - 14.0f, 0.0f), at }, 4.0f);
    }
}

} // namespace Dunmoor::LookAndFeel
