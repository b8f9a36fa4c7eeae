/*
 * Draws the picture layers that lie on knobs and faders: one frame cut from a vertical film strip,
 * and four corner marks. A glow level becomes a frame number and goes through the same strip
 * drawing as other frames. The corner marks load their pictures once and are drawn into an area
 * that the caller gets from knobArea or faderArea.
 */
#include "tarnex/widgets/SliderLayers.h"

#include "tarnex/widgets/ImageNames.h"
#include "tarnex/widgets/WidgetImages.h"

namespace Tarnex::SliderLayers
{

int glowFrameIndex (float glow) noexcept
{
    return juce::roundToInt (juce::jlimit (0.0f, 1.0f, glow) * 99.0f);
}

void drawStripFrame (juce::Graphics& g, const juce::Image& strip, int frames, int index, juce::Rectangle<float> area)
{
    if (! strip.isValid() || frames <= 0)
        return;

    // Whole rows only: a strip 4000 high with 100 frames gives 40 per frame, so glow 0.25 picks
    // frame 25 and reads from row 1000. A strip with fewer rows than frames gives 0 and draws
    // nothing.
    const auto frameHeight = strip.getHeight() / frames;

    if (frameHeight > 0)
        g.drawImage (strip, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     0, juce::jlimit (0, frames - 1, index) * frameHeight, strip.getWidth(), frameHeight);
}

void drawGlowFrame (juce::Graphics& g, const juce::Image& glowStrip, float glow, juce::Rectangle<float> area)
{
    drawStripFrame (g, glowStrip, 100, glowFrameIndex (glow), area);
}

FocusCorners::FocusCorners()
{
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = loadWidgetImage (ImageNames::focusCorners[i]);
}

juce::Rectangle<int> FocusCorners::knobArea (int w, int h)
{
    return { 35, 35, w > 70 ? w - 70 : 0, h > 70 ? h - 70 : 0 };
}

juce::Rectangle<int> FocusCorners::faderArea (int w, int h)
{
    return { 0, 60, w, juce::jmax (0, h - 120) };
}

void FocusCorners::draw (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (g.getClipBounds().isEmpty() || area.isEmpty())
        return;

    // The squares shrink to fit a small area, and their order must match that of the loaded
    // pictures.
    const auto s = juce::jmin (side, area.getWidth(), area.getHeight());
    const juce::Rectangle<int> squares[4] = {
        { area.getX(), area.getY(), s, s },
        { area.getRight() - s, area.getY(), s, s },
        { area.getX(), area.getBottom() - s, s, s },
        { area.getRight() - s, area.getBottom() - s, s, s },
    };

    for (size_t i = 0; i < images.size(); ++i)
        if (images[i].isValid())
            g.drawImage (images[i], squares[i].toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace Tarnex::SliderLayers
