/*
 * Maps the slider's value to a frame number and stretches that part of the strip over the
 * component.
 */
#include "tarnex/widgets/FilmStripImage.h"

#include "tarnex/widgets/LearnOverlayAreas.h"

#include <cmath>

namespace Tarnex
{

// The frame sizes read numFrames and strip, so those members must stay declared before them. A
// count below 1 becomes 1, which avoids dividing by zero.
FilmStripImage::FilmStripImage (juce::Image image, int frameCount)
    : korvane::gui::MidiMappable_GUI_Base (static_cast<juce::Component&> (*this)),
      numFrames (juce::jmax (1, frameCount)),
      strip (std::move (image)),
      frameWidth ((float) strip.getWidth()),
      frameHeight ((float) strip.getHeight() / (float) numFrames)
{
    setTextBoxStyle (NoTextBox, false, 0, 0);
    setSliderStyle (RotaryVerticalDrag);
    setWantsKeyboardFocus (true);
}

int FilmStripImage::getFrameIndex()
{
    const auto proportion = valueToProportionOfLength (getValue());
    // A proportion that is not finite selects frame 0 instead of reaching the rounding.
    const auto p = std::isfinite (proportion) ? juce::jlimit (0.0, 1.0, proportion) : 0.0;
    return juce::roundToInt ((numFrames - 1) * p);
}

void FilmStripImage::paint (juce::Graphics& g)
{
    if (strip.isValid() && frameHeight >= 1.0f)
    {
        // The height stays fractional until here, so errors don't add up: 100 rows in 3 frames put
        // frame 2 at row 66.
        const auto sourceY = (int) ((float) getFrameIndex() * frameHeight);
        g.drawImage (strip, 0, 0, getWidth(), getHeight(), 0, sourceY, (int) frameWidth, (int) frameHeight);
    }

    if (isLearning())
        if (const auto overlay = LearnOverlayAreas::forFilmStrip (getSliderStyle(), (float) getWidth(), (float) getHeight()))
            drawMidiLearnOverlay (g, overlay->bounds, overlay->fontHeight);
}

} // namespace Tarnex
