#pragma once

#include "velotone/editor/PageLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A rotary knob whose face is one frame of a film strip: many frames of the same knob
    stacked in one picture, the frame shown following the value's proportion. It owns no
    parameter (an attachment binds it). An invalid picture has no frames and draws nothing.
    Message thread. */
class FilmStripImage : public juce::Slider
{
public:
    /** Where a frame draws the knob, in proportions of the knob's width (x, radius) and
        height (y); frames may be larger than their face, so only the face takes the mouse. */
    struct Face
    {
        float centreX = 0.5f;
        float centreY = 0.5f;
        float radius = 0.5f;
    };

    FilmStripImage (juce::Image strip, int frames, bool horizontal);

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;

    void setFace (Face newFace) noexcept { face = newFace; }
    /** The face's bounding square in the knob's own coordinates. */
    juce::Rectangle<float> getFaceArea() const noexcept;

    /** The frame the current value shows: 0 at the minimum, frames - 1 at the maximum. */
    int getFrameIndex();
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

private:
    int numFrames;
    bool isHorizontal;
    juce::Image filmStrip;
    int frameWidth = 0;
    int frameHeight = 0;
    Face face;
};

/** A knob kind's ring of tick marks, drawn in the graphics context's current colour. */
struct TickRing
{
    velotone::KnobRing ring;

    float tickWidth (int width) const noexcept;
    juce::Point<float> centre (int width, int height) const noexcept;
    float radius (int width) const noexcept;
    void draw (juce::Graphics& g, int width, int height) const;
    /** The knob face the ring surrounds: the ring's own circle. */
    FilmStripImage::Face face() const noexcept { return { ring.centreX, ring.centreY, ring.radius }; }
};

/** A film-strip knob with a ring of tick marks behind its face. */
template <const TickRing& ring>
class TickedFilmStripKnob : public FilmStripImage
{
public:
    TickedFilmStripKnob (juce::Image strip, int frames, bool horizontal) : FilmStripImage (std::move (strip), frames, horizontal)
    {
        setFace (ring.face());
    }

    void paint (juce::Graphics& g) override
    {
        ring.draw (g, getWidth(), getHeight());
        FilmStripImage::paint (g);
    }

    static const TickRing& getTickRing() noexcept { return ring; }
};

namespace velotone::tickRings
{
extern const TickRing silver;
extern const TickRing pan;
extern const TickRing tune;
} // namespace velotone::tickRings

class KVJuce_VLP_SilverKnob final : public TickedFilmStripKnob<velotone::tickRings::silver>
{
public:
    using TickedFilmStripKnob::TickedFilmStripKnob;
};

class KVJuce_VLP_PanKnob final : public TickedFilmStripKnob<velotone::tickRings::pan>
{
public:
    using TickedFilmStripKnob::TickedFilmStripKnob;
};

/** Tuning in semitones: a drag with Ctrl held (or the right button) keeps whole numbers, and
    no modifier switches the drag mode. */
class KVJuce_VLP_TuneKnob final : public TickedFilmStripKnob<velotone::tickRings::tune>
{
public:
    using TickedFilmStripKnob::TickedFilmStripKnob;

    void mouseDrag (const juce::MouseEvent& e) override;
};
