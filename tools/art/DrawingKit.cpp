/*
 * Draws the shadows, glows, bevels and text that the recipes layer into their images, and computes
 * a few shapes and angles for them. castShadow and innerShadow shift their blur along the
 * palette's light direction, so raised and sunken parts agree on where the light is, while glow
 * stays centred on its path. recess gets its depth from innerShadow; plate and fillLit work with
 * gradients. The segment face is shared state: setSegmentTypeface has to run before segmentFont
 * can return the intended font.
 */
#include "art/DrawingKit.h"

#include "art/Palette.h"
#include "fonts/EmbeddedFonts.h"

#include <cmath>

namespace korvane::art::Kit
{

namespace
{
    // DropShadow takes whole-pixel offsets, so a component below half a pixel disappears: 1.5
    // along a direction of 0.3 is 0.45 and rounds to 0.
    juce::Point<int> shadowOffset (float distance)
    {
        return { juce::roundToInt (palette().lightDirection.x * distance),
                 juce::roundToInt (palette().lightDirection.y * distance) };
    }

    // Returned by reference so that the setter can assign to it. It starts out null, and access to
    // it takes no lock.
    juce::Typeface::Ptr& segmentFace()
    {
        static juce::Typeface::Ptr face;
        return face;
    }
}

void castShadow (juce::Graphics& g, const juce::Path& path, int radius, float distance, float alpha)
{
    juce::DropShadow (juce::Colours::black.withAlpha (alpha), juce::jmax (1, radius), shadowOffset (distance))
        .drawForPath (g, path);
}

void innerShadow (juce::Graphics& g, const juce::Path& path, int radius, float distance, float alpha)
{
    // Shades a large rectangle with the path as a hole, so its shadow falls inward over the hole's
    // edge. The clip hides everything outside the path and is undone on return.
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (path);

    juce::Path outside;
    // The margin keeps the shadow of the rectangle's own outer edge away from the path: radius 4
    // and distance 2.5 give 14.5 pixels.
    outside.addRectangle (path.getBounds().expanded ((float) radius * 3.0f + distance));
    outside.addPath (path);
    // Even-odd filling makes the path a hole whichever way its outline runs; with non-zero winding
    // it could be filled in.
    outside.setUsingNonZeroWinding (false);

    juce::DropShadow (juce::Colours::black.withAlpha (alpha), juce::jmax (1, radius), shadowOffset (distance))
        .drawForPath (g, outside);
}

void glow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
{
    // No offset, so the halo spreads evenly. Its strength comes from the colour's alpha.
    juce::DropShadow (colour, juce::jmax (1, radius), {}).drawForPath (g, path);
}

void fillLit (juce::Graphics& g, const juce::Path& path, juce::Colour lit, juce::Colour unlit)
{
    const auto b = path.getBounds();
    // The gradient runs from 20 percent in at the top to 20 percent in from the right at the
    // bottom, so on a path 100 wide it leans from x 20 to x 80.
    g.setGradientFill (juce::ColourGradient (lit, b.getX() + b.getWidth() * 0.2f, b.getY(),
                                             unlit, b.getRight() - b.getWidth() * 0.2f, b.getBottom(), false));
    g.fillPath (path);
}

void plate (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour lit, juce::Colour unlit)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    g.setGradientFill (juce::ColourGradient::vertical (lit, r.getY(), unlit, r.getBottom()));
    g.fillPath (p);

    // Upper rim catches the light, lower rim falls into shade.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.22f), r.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), r.getY() + juce::jmin (r.getHeight() * 0.5f, 10.0f)));
    g.strokePath (p, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 0.5f));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    juce::Path lower;
    lower.addRoundedRectangle (r.reduced (0.5f), corner);
    // The 50 percent black is set before this save, so returning undoes the clip but leaves that
    // colour active. Callers set their own colour before drawing on.
    juce::Graphics::ScopedSaveState save (g);
    // Limits the stroke to a band of corner + 2 pixels at the bottom, 6 for a corner of 4, so the
    // sides and top get no dark line.
    g.reduceClipRegion (r.withTop (r.getBottom() - corner - 2.0f).toNearestInt());
    g.strokePath (lower, juce::PathStrokeType (1.0f));
}

void recess (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour fill)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    g.setColour (fill);
    g.fillPath (p);
    innerShadow (g, p, 4, 2.5f, 0.85f);

    // The lower lip of the cut catches a little light.
    juce::Path lip;
    lip.addRoundedRectangle (r.expanded (0.5f), corner + 0.5f);
    juce::Graphics::ScopedSaveState save (g);
    // The clip starts at mid-height, where the gradient is still transparent, so no edge shows.
    // The 2 extra pixels keep the lip, which lies half a pixel outside r, from being cut off.
    g.reduceClipRegion (r.expanded (2.0f).withTop (r.getCentreY()).toNearestInt());
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.0f), r.getCentreY(),
                                                       juce::Colours::white.withAlpha (0.16f), r.getBottom()));
    g.strokePath (lip, juce::PathStrokeType (1.0f));
}

juce::Font labelFont (float height, bool bold)
{
    return korvane::fonts::makeFont (korvane::fonts::oswald, height, bold);
}

juce::Font bodyFont (float height, bool bold)
{
    return korvane::fonts::makeFont (korvane::fonts::sintony, height, bold);
}

void setSegmentTypeface (juce::Typeface::Ptr face)
{
    segmentFace() = std::move (face);
}

juce::Font segmentFont (float digitHeight)
{
    jassert (segmentFace() != nullptr);

    // Without a face, debug builds assert above and release builds carry on with the default font,
    // whose digits are then not scaled to digitHeight.
    if (segmentFace() == nullptr)
        return juce::Font (digitHeight);

    // The face's digits fill only part of its em square: scale the font so they are digitHeight tall.
    const juce::Font probe = juce::Font (segmentFace()).withHeight (100.0f);
    // Measures the outline of an "8" at font height 100. If it is 70 tall the ratio is 0.7, and a
    // digitHeight of 14 needs a font height of 20.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (probe, "8", 0.0f, 0.0f);
    juce::Path eight;
    glyphs.createPath (eight);
    const float ratio = eight.getBounds().getHeight() / 100.0f;
    // A face with no visible "8" measures 0; the lower bound of 0.1 prevents a division by zero
    // and limits the enlargement to tenfold.
    return probe.withHeight (digitHeight / juce::jmax (0.1f, ratio));
}

void printedText (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Colour colour,
                  juce::Rectangle<float> area, juce::Justification justification, float spacing)
{
    // The font is passed by value, so the spacing doesn't reach the caller's copy.
    font.setExtraKerningFactor (spacing);
    g.setFont (font);
    // The shadow fades with the text: a colour at half alpha gets a shadow of 0.35.
    g.setColour (juce::Colours::black.withAlpha (0.7f * colour.getFloatAlpha()));
    g.drawFittedText (text, area.translated (0.0f, 1.0f).toNearestInt(), justification, 1, 0.7f);
    g.setColour (colour);
    g.drawFittedText (text, area.toNearestInt(), justification, 1, 0.7f);
}

void grain (juce::Image& image, juce::Rectangle<int> area, float amount, juce::int64 seed)
{
    // BitmapData must stay within the image. One random number is drawn per pixel, row by row, so
    // the pattern depends on the clipped width as well as the seed.
    area = area.getIntersection (image.getBounds());
    juce::Random random (seed);
    juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Image::BitmapData::readWrite);
    // An amount of 0.02 gives a spread of 5 and changes from -5 to 5. Even an amount of 0 still
    // varies by 1.
    const int spread = juce::jmax (1, juce::roundToInt (amount * 255.0f));

    for (int y = 0; y < data.height; ++y)
    {
        auto* pixel = data.getLinePointer (y);

        for (int x = 0; x < data.width; ++x, pixel += data.pixelStride)
        {
            const int delta = random.nextInt (2 * spread + 1) - spread;

            // Premultiplied ARGB: keep each channel at or below alpha.
            const int alpha = pixel[3];
            // One change for all three channels alters brightness rather than tint. Scaling by
            // alpha weakens it on translucent pixels, 5 becoming 2 at alpha 128, and leaves fully
            // transparent ones at 0. The image must have four bytes per pixel with alpha last.
            for (int c = 0; c < 3; ++c)
                pixel[c] = (juce::uint8) juce::jlimit (0, alpha, pixel[c] + delta * alpha / 255);
        }
    }
}

juce::Path waveShape (const juce::String& name, juce::Rectangle<float> r)
{
    const float pi = juce::MathConstants<float>::pi;
    auto value = [&name, pi] (float t) -> float
    {
        if (name == "sine")      return std::sin (2.0f * pi * t);
        if (name == "triangle")  return t < 0.25f ? 4.0f * t : t < 0.75f ? 2.0f - 4.0f * t : 4.0f * t - 4.0f;
        if (name == "square")    return t < 0.5f ? 1.0f : -1.0f;
        if (name == "saw")       return t < 0.5f ? 4.0f * t - 1.0f : 4.0f * t - 3.0f;
        if (name == "ramp-up")   return 2.0f * t - 1.0f;
        if (name == "ramp-down") return 1.0f - 2.0f * t;
        if (name == "cos-up")    return -std::cos (pi * t);
        if (name == "cos-down")  return std::cos (pi * t);

        // Reached by "random" and by any unknown name. The levels are fixed, so the shape is the
        // same on each call; the clamp catches t = 1, which would give index 6.
        static const float levels[] { 0.4f, -0.7f, 0.9f, -0.2f, 0.6f, -0.9f };
        return levels[juce::jlimit (0, 5, (int) (t * 6.0f))];
    };

    juce::Path p;
    const int steps = 48;

    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        // Screen y grows downwards, so +1 maps to the top of the rectangle and -1 to the bottom.
        const auto y = [&] (float v) { return r.getCentreY() - v * r.getHeight() * 0.5f; };

        if (i == 0)
        {
            p.startNewSubPath (r.getX(), y (value (t)));
            continue;
        }

        // Jumps are drawn as vertical edges.
        const float before = value ((float) (i - 1) / (float) steps);
        // The limit has to separate slopes from jumps. With 48 steps the steepest slope, the sine,
        // moves about 0.13 per step, while the smallest jump, in the random shape, is 0.8.
        if (std::abs (value (t) - before) > 0.5f)
            p.lineTo (r.getX() + r.getWidth() * t, y (before));

        p.lineTo (r.getX() + r.getWidth() * t, y (value (t)));
    }

    return p;
}

juce::Point<float> polar (juce::Point<float> centre, float radius, float radiansFromTop)
{
    // An angle of 0 gives the point straight above the centre, and a quarter turn the one to its
    // right.
    return { centre.x + radius * std::sin (radiansFromTop), centre.y - radius * std::cos (radiansFromTop) };
}

float pointerAngle (float proportion)
{
    return pointerAngle (proportion, 225.0f, 275.0f);
}

float pointerAngle (float proportion, float startDegrees, float sweepDegrees)
{
    // Proportions outside 0 to 1 stop at the ends of the arc. The angle isn't wrapped: with 225
    // and 275, a proportion of 0.5 gives 362.5 degrees, just past 12 o'clock, which sine and
    // cosine handle as it is.
    return juce::degreesToRadians (startDegrees + sweepDegrees * juce::jlimit (0.0f, 1.0f, proportion));
}

} // namespace korvane::art::Kit
