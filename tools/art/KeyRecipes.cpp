// Keyboard keys and the sequencer's loop markers.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/Recipes.h"

namespace korvane::art
{

juce::Image drawKey (const ArtEntry& e, const RenderContext&)
{
    // Colour and state come from the entry, not from the frame number, so the frames of one entry
    // look alike. Anything but "black" draws a white key, and anything but "down" a raised one.
    const bool black = e.option ("colour") == "black";
    const bool down = e.option ("state") == "down";

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        if (! black)
        {
            // A pressed key reaches 2 pixels further down, because its bottom gap shrinks from 3
            // to 1.
            const auto key = area.reduced (1.0f, 0.0f).withTrimmedBottom (down ? 1.0f : 3.0f);
            juce::Path p;
            // The body starts 6 pixels above the area, more than the corner radius of 5, so the
            // rounded top corners fall outside and the key meets the panel with a straight edge.
            // The outline below must use the same numbers.
            p.addRoundedRectangle (key.getX(), key.getY() - 6.0f, key.getWidth(), key.getHeight() + 6.0f, 5.0f);
            const auto top = down ? palette().greyLevel (0.8f) : palette().greyLevel (0.97f);
            const auto bottom = down ? palette().greyLevel (0.66f) : palette().greyLevel (0.86f);
            g.setGradientFill (juce::ColourGradient::vertical (top, key.getY(), bottom, key.getBottom()));
            g.fillPath (p);

            // Shade on the right side, light on the left, the key's front lip at the bottom.
            g.setGradientFill (juce::ColourGradient::horizontal (juce::Colours::white.withAlpha (0.35f), key.getX(),
                                                                 juce::Colours::black.withAlpha (0.12f), key.getRight()));
            g.fillPath (p);
            g.setColour (palette().black.withAlpha (0.35f));
            g.drawRoundedRectangle (key.getX(), key.getY() - 6.0f, key.getWidth(), key.getHeight() + 6.0f, 5.0f, 1.0f);

            // The front lip covers the last 9 pixels and disappears when the key is down, which
            // makes the key look tilted away.
            if (! down)
            {
                g.setGradientFill (juce::ColourGradient::vertical (palette().greyLevel (0.75f), key.getBottom() - 10.0f,
                                                                   palette().greyLevel (0.55f), key.getBottom()));
                g.fillRoundedRectangle (key.withTop (key.getBottom() - 9.0f).reduced (1.0f, 0.0f), 4.0f);
            }

            // The panel's lip casts a shadow on the top of the keys; deeper when a key is down.
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (down ? 0.55f : 0.4f), 0.0f,
                                                               juce::Colours::black.withAlpha (0.0f), down ? 40.0f : 24.0f));
            // Painted last so that it darkens the body and the outline together. Below the
            // gradient's end, at 24 or 40 pixels, the fill is fully transparent.
            g.fillRect (area);
            return;
        }

        // The side and bottom margins leave room for the cast shadow, and unlike on the white key
        // they are the same in both states.
        const auto key = area.reduced (2.0f, 0.0f).withTrimmedBottom (3.0f);
        juce::Path p;
        p.addRoundedRectangle (key.getX(), key.getY() - 6.0f, key.getWidth(), key.getHeight() + 6.0f, 4.0f);
        Kit::castShadow (g, p, 4, 3.0f, 0.6f);
        g.setGradientFill (juce::ColourGradient::vertical (palette().greyLevel (0.1f), key.getY(), palette().black, key.getBottom()));
        g.fillPath (p);

        // Sloped front face and a glossy top: the front is shorter when the key is down.
        const float front = down ? 8.0f : 22.0f;
        // A shorter front lets the top face reach 14 pixels lower when the key is down, as if it
        // had swung forward.
        const auto top = key.reduced (5.0f, 0.0f).withTrimmedBottom (front);
        g.setGradientFill (juce::ColourGradient::horizontal (palette().greyLevel (down ? 0.2f : 0.3f), top.getX(),
                                                             palette().greyLevel (0.12f), top.getRight()));
        g.fillRoundedRectangle (top, 3.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (down ? 0.05f : 0.18f), top.getY(),
                                                           juce::Colours::white.withAlpha (0.0f), top.getBottom()));
        // The gloss is a strip on the left: on a top face 20 wide it is 8 wide and starts 1.6
        // pixels in.
        g.fillRoundedRectangle (top.withWidth (top.getWidth() * 0.4f).translated (top.getWidth() * 0.08f, 0.0f), 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.14f));
        // This thin highlight sits one pixel below the top face and marks the edge where the front
        // begins.
        g.drawLine (top.getX() + 3.0f, top.getBottom() + 1.0f, top.getRight() - 3.0f, top.getBottom() + 1.0f, 1.0f);
    });
}

juce::Image drawLoopMarker (const ArtEntry& e, const RenderContext&)
{
    const bool end = e.option ("side") == "end";

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        const float w = area.getWidth();
        // The centre of the 2-pixel line lies 1.5 from the boundary side, leaving half a pixel
        // free at the edge. At the end side of a 12-pixel marker it is at 10.5 and covers 9.5 to
        // 11.5.
        const float lineX = end ? w - 1.5f : 1.5f;

        // The boundary: a thin bright line down the step lanes, a flag at the top.
        g.setGradientFill (juce::ColourGradient::vertical (palette().accent.withAlpha (0.9f), 0.0f,
                                                           palette().accent.withAlpha (0.25f), area.getBottom()));
        g.fillRect (juce::Rectangle<float> (lineX - 1.0f, 0.0f, 2.0f, area.getHeight()));

        juce::Path flag;
        // Both flags are mirror images: the upright side, 22 pixels long, stands on the boundary
        // and the tip points along the top edge into the marker. Any side other than "end" gets
        // the start flag.
        if (end)
            flag.addTriangle (w, 0.0f, w, 22.0f, 0.0f, 0.0f);
        else
            flag.addTriangle (0.0f, 0.0f, 0.0f, 22.0f, w, 0.0f);

        // The glow goes under the flag's fill, so the flag keeps a sharp edge against its halo.
        Kit::glow (g, flag, palette().accent.withAlpha (0.8f), 3);
        g.setColour (palette().accentShade (0.3f));
        g.fillPath (flag);
    });
}

} // namespace korvane::art
