// Lamps, padlocks and the macro handle.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/Recipes.h"

namespace korvane::art
{

// The measures depend on the entry alone, so they are worked out once, outside the lambda: a 60 x
// 40 frame gives a lens of 20.8 pixels centred at (30, 20). Each frame is then painted back to
// front: shadow, bezel, glow, dome, highlight, rim.
juce::Image drawLamp (const ArtEntry& e, const RenderContext&)
{
    const float size = (float) juce::jmin (e.frameWidth, e.frameHeight);
    const auto centre = juce::Point<float> ((float) e.frameWidth, (float) e.frameHeight) * 0.5f;
    const float lensD = size * 0.52f;

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        // Spreads the frames evenly from dark to lit: with five frames, frame 2 gives 2 / 4 = 0.5.
        // A single frame is drawn fully lit, which also avoids dividing by zero.
        const float level = e.frames > 1 ? (float) frame / (float) (e.frames - 1) : 1.0f;
        const auto lens = juce::Rectangle<float> (lensD, lensD).withCentre (centre);

        juce::Path bezel;
        bezel.addEllipse (lens.expanded (size * 0.1f));
        Kit::castShadow (g, bezel, 2, 1.5f, 0.8f);
        Kit::fillLit (g, bezel, palette().greyLevel (0.5f), palette().greyLevel (0.08f));

        juce::Path dome;
        dome.addEllipse (lens);

        // Painted before the dome so that the dome covers its middle; the dark frame, at level 0,
        // gets none.
        if (level > 0.0f)
            Kit::glow (g, dome, palette().accent.withAlpha (0.95f * level), juce::roundToInt (size * 0.22f));

        const auto core = palette().accentShade (-0.88f).interpolatedWith (palette().accentShade (0.65f), level);
        const auto edge = palette().accentShade (-0.95f).interpolatedWith (palette().accentShade (-0.05f), level);
        // A radial gradient centred up and to the left, toward the light. It ends at the corner of
        // the lens's square, outside the circle, so even the far rim stays about a quarter short
        // of the edge colour.
        g.setGradientFill (juce::ColourGradient (core, lens.getCentreX() - lensD * 0.12f, lens.getCentreY() - lensD * 0.12f,
                                                 edge, lens.getRight(), lens.getBottom(), true));
        g.fillPath (dome);

        g.setColour (juce::Colours::white.withAlpha (0.2f + 0.6f * level));
        g.fillEllipse (juce::Rectangle<float> (lensD * 0.38f, lensD * 0.26f).withCentre ({ lens.getCentreX() - lensD * 0.14f, lens.getY() + lensD * 0.27f }));
        g.setColour (palette().black.withAlpha (0.6f));
        g.drawEllipse (lens, 0.8f);
    });
}

juce::Image drawPadlock (const ArtEntry& e, const RenderContext&)
{
    const bool light = e.option ("tone", "light") == "light";
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        // A two-frame strip shows open, then locked. With state=locked all frames are locked, so a
        // single-frame image can show that too.
        const bool locked = frame == 1 || e.option ("state") == "locked";
        const auto body = juce::Rectangle<float> (1.5f, h * 0.45f, w - 3.0f, h * 0.55f - 1.5f);
        const float shackleW = body.getWidth() * 0.62f;
        const float lift = locked ? 0.0f : h * 0.14f;
        // The tone option affects the open lock only, since the locked one takes the accent.
        const auto metal = locked ? palette().accentShade (0.15f) : (light ? palette().greyLevel (0.82f) : palette().greyLevel (0.42f));

        juce::Path shackle;
        const float sx = body.getCentreX() - shackleW * 0.5f;
        const float top = 1.5f;
        shackle.startNewSubPath (sx, body.getY() + 1.0f);
        shackle.lineTo (sx, top + shackleW * 0.5f);
        // JUCE measures arc angles clockwise from the top, so -90 to +90 degrees runs from the
        // left leg over to the right one, continuing the same subpath.
        shackle.addCentredArc (body.getCentreX(), top + shackleW * 0.5f, shackleW * 0.5f, shackleW * 0.5f, 0.0f,
                               -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
        shackle.lineTo (sx + shackleW, locked ? body.getY() + 1.0f : body.getY() - lift);
        juce::Path stroked;
        juce::PathStrokeType (juce::jmax (1.6f, w * 0.13f)).createStrokedPath (stroked, shackle,
                              juce::AffineTransform::translation (0.0f, locked ? 0.0f : -lift));

        // Body and shackle in one path, so that shadow and glow follow the outline of the whole
        // lock.
        juce::Path p;
        p.addRoundedRectangle (body, 1.5f);
        p.addPath (stroked);
        Kit::castShadow (g, p, 2, 1.5f, 0.85f);

        if (locked)
            Kit::glow (g, p, palette().accent.withAlpha (0.55f), 3);

        g.setColour (metal);
        g.fillPath (stroked);
        Kit::fillLit (g, [&] { juce::Path b; b.addRoundedRectangle (body, 1.5f); return b; }(), metal.brighter (0.3f), metal.darker (0.5f));

        // Keyhole.
        g.setColour (palette().black.withAlpha (0.75f));
        const auto hole = juce::Rectangle<float> (body.getWidth() * 0.22f, body.getWidth() * 0.22f).withCentre (body.getCentre().translated (0.0f, -1.0f));
        g.fillEllipse (hole);
        g.fillRect (hole.withSizeKeepingCentre (hole.getWidth() * 0.45f, hole.getHeight()).translated (0.0f, hole.getHeight() * 0.7f));
    });
}

juce::Image drawMacroHandle (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float>)
    {
        // Leaves 2 pixels at the left and top but 3 at the right and 4 at the bottom, where the
        // shadow falls.
        const auto r = juce::Rectangle<float> (2.0f, 2.0f, w - 5.0f, h - 6.0f);
        juce::Path p;
        p.addRoundedRectangle (r, 5.0f);
        Kit::castShadow (g, p, 3, 2.5f, 0.85f);
        Kit::plate (g, r, 5.0f, palette().accentShade (0.2f), palette().accentShade (-0.45f));

        // A grip of dots: it is dragged, not pressed.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
            {
                const auto dot = juce::Point<float> (r.getX() + r.getWidth() * (0.2f + 0.2f * (float) col),
                                                     r.getY() + r.getHeight() * (0.35f + 0.3f * (float) row));
                g.setColour (palette().black.withAlpha (0.45f));
                // Wider and slightly lower than the white dot drawn over it, so a dark rim shows
                // beneath.
                g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (dot.translated (0.0f, 0.6f)));
                g.setColour (palette().white.withAlpha (0.85f));
                g.fillEllipse (juce::Rectangle<float> (2.4f, 2.4f).withCentre (dot));
            }
    });
}

} // namespace korvane::art
