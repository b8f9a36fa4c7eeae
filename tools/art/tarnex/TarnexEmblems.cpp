// The images Tarnex embeds in its program rather than reading from its data: the maker's mark,
// the program's icon and the patch browser's small icons.
#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/Recipes.h"
#include "art/tarnex/TarnexStyle.h"

namespace korvane::art::tarnex
{
namespace
{
// White needs no test of its own: it falls through to ivory, as does a tone that isn't known.
juce::Colour toneColour (const juce::String& tone)
{
    if (tone == "orange")
        return palette().accent;
    if (tone == "grey")
        return palette().greyLevel (0.62f);
    return ivory;
}

/** The letters "KV" as one outline filling the area's height, with the mark's slanted cut. */
juce::Path markLetters (juce::Rectangle<float> area)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (Kit::labelFont (100.0f), "KV", 0.0f, 0.0f);
    juce::Path letters;
    glyphs.createPath (letters);
    // Keeps the proportions and the left edge, so in a narrow area the letters get lower rather
    // than squeezed. The font size of 100 above is therefore only a working size.
    letters.applyTransform (letters.getTransformToScaleToFit (area, true, juce::Justification::centredLeft));
    return letters;
}

// Turns a line into the outline of its stroke, so that each glyph, whether made of lines or a
// solid shape, can be painted with the same fillPath in drawBrowserIcon.
juce::Path strokedLine (juce::Path line, float thickness)
{
    juce::Path stroked;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, line);
    return stroked;
}

/** A browser glyph as a filled outline inside a square of side s at the origin. */
juce::Path glyph (const juce::String& name, float s)
{
    // All measures are fractions of s, so a glyph keeps its look at any size; at s = 20 the stroke
    // is 2.4.
    const auto t = s * 0.12f; // stroke
    const auto c = s * 0.5f;
    juce::Path line;

    if (name == "plus" || name == "minus")
    {
        line.startNewSubPath (s * 0.2f, c);
        line.lineTo (s * 0.8f, c);
        if (name == "plus")
        {
            line.startNewSubPath (c, s * 0.2f);
            line.lineTo (c, s * 0.8f);
        }
        return strokedLine (line, t);
    }

    if (name == "exit" || name == "delete")
    {
        // The two share one cross. Exit has longer arms, from 0.25 to 0.75 of the side, and a ring
        // around it; delete runs from 0.3 to 0.7 and has none.
        const auto inset = name == "exit" ? 0.25f : 0.3f;
        line.startNewSubPath (s * inset, s * inset);
        line.lineTo (s * (1.0f - inset), s * (1.0f - inset));
        line.startNewSubPath (s * (1.0f - inset), s * inset);
        line.lineTo (s * inset, s * (1.0f - inset));
        auto cross = strokedLine (line, t);
        if (name == "exit")
        {
            juce::Path ring;
            ring.addEllipse (s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f);
            cross.addPath (strokedLine (ring, t * 0.7f));
        }
        return cross;
    }

    if (name == "refresh")
    {
        // Angles run clockwise from the top, so the arc leaves a gap of 0.8 radians, from -0.3 to
        // 0.5.
        line.addCentredArc (c, c, s * 0.32f, s * 0.32f, 0.0f, 0.5f, juce::MathConstants<float>::twoPi - 0.3f, true);
        auto arrow = strokedLine (line, t);
        // Has to use the arc's radius and start angle, or the arrowhead comes away from the line.
        const auto tip = Kit::polar ({ c, c }, s * 0.32f, 0.5f);
        juce::Path head;
        head.addTriangle (tip.translated (-s * 0.16f, -s * 0.04f), tip.translated (s * 0.12f, -s * 0.14f), tip.translated (s * 0.06f, s * 0.16f));
        arrow.addPath (head);
        return arrow;
    }

    if (name == "folder")
    {
        juce::Path folder;
        folder.startNewSubPath (s * 0.06f, s * 0.2f);
        folder.lineTo (s * 0.38f, s * 0.2f);
        folder.lineTo (s * 0.46f, s * 0.3f);
        folder.lineTo (s * 0.94f, s * 0.3f);
        folder.lineTo (s * 0.94f, s * 0.86f);
        folder.lineTo (s * 0.06f, s * 0.86f);
        folder.closeSubPath();
        return folder;
    }

    if (name == "heart" || name == "heart-outline")
    {
        juce::Path heart;
        heart.startNewSubPath (c, s * 0.86f);
        // The last two curves mirror the first two about the centre line: x of 0.1 pairs with 0.9,
        // 0.02 with 0.98. Change them in pairs to keep the heart even.
        heart.cubicTo (s * 0.1f, s * 0.52f, s * 0.02f, s * 0.26f, s * 0.26f, s * 0.16f);
        heart.cubicTo (s * 0.4f, s * 0.1f, s * 0.48f, s * 0.2f, c, s * 0.3f);
        heart.cubicTo (s * 0.52f, s * 0.2f, s * 0.6f, s * 0.1f, s * 0.74f, s * 0.16f);
        heart.cubicTo (s * 0.98f, s * 0.26f, s * 0.9f, s * 0.52f, c, s * 0.86f);
        heart.closeSubPath();
        return name == "heart" ? heart : strokedLine (heart, t * 0.8f);
    }

    if (name == "sort")
    {
        for (int i = 0; i < 3; ++i)
        {
            const auto y = s * (0.26f + 0.24f * (float) i);
            line.startNewSubPath (s * 0.16f, y);
            // The lines end at 0.84, 0.64 and 0.44 of the side, each shorter than the one above.
            line.lineTo (s * (0.84f - 0.2f * (float) i), y);
        }
        return strokedLine (line, t * 0.9f);
    }

    if (name == "alpha")
    {
        // The factory-order mark: a lower-case alpha.
        juce::Path alpha;
        alpha.addCentredArc (s * 0.42f, c, s * 0.24f, s * 0.26f, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
        // Starts at 0.42 + 0.24 = 0.66, the right edge of the bowl, so the stem touches it.
        alpha.startNewSubPath (s * 0.66f, s * 0.24f);
        alpha.cubicTo (s * 0.62f, s * 0.5f, s * 0.7f, s * 0.74f, s * 0.86f, s * 0.8f);
        return strokedLine (alpha, t);
    }

    // An unknown name gives an empty path, so the icon comes out blank and no error is raised.
    return {};
}
} // namespace

juce::Image drawMakerLogo (const ArtEntry& e, const RenderContext&)
{
    const auto colour = toneColour (e.option ("tone", "white"));
    const bool dot = e.option ("dot", "none") == "orange";

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        const auto h = area.getHeight();
        // With a dot, half the height is kept free on the right. The dot needs 0.26 * 1.35 = 0.35
        // of the height, measured from the letters' right edge, so it fits.
        const auto letters = markLetters (area.reduced (h * 0.08f).withTrimmedRight (dot ? h * 0.5f : 0.0f));
        g.setColour (colour);
        g.fillPath (letters);

        if (dot)
        {
            const auto bounds = letters.getBounds();
            const auto d = h * 0.26f;
            g.setColour (palette().accent);
            g.fillEllipse (bounds.getRight() + d * 0.35f, bounds.getBottom() - d, d, d);
        }
    });
}

// Sizes follow the image's width, with minimum line widths for small icons: at 16 pixels the saw's
// stroke would be 0.8 and is raised to 1.2.
juce::Image drawAppIcon (const ArtEntry& e, const RenderContext&)
{
    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        const auto s = area.getWidth();
        const auto tile = area.reduced (s * 0.04f);
        const auto corner = s * 0.18f;
        Kit::plate (g, tile, corner, face.brighter (0.15f), chassis);
        g.setColour (ivory.withAlpha (0.5f));
        g.drawRoundedRectangle (tile.reduced (s * 0.03f), corner * 0.8f, juce::jmax (1.0f, s * 0.012f));

        // A saw wave under an orange trace of its filtered form: an analogue voice in one glance.
        const auto wave = tile.reduced (s * 0.18f, s * 0.3f);
        juce::Path saw = Kit::waveShape ("saw", wave);
        g.setColour (ivory);
        g.strokePath (saw, juce::PathStrokeType (juce::jmax (1.2f, s * 0.05f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        juce::Path sine = Kit::waveShape ("sine", wave.translated (0.0f, s * 0.04f));
        g.setColour (palette().accent);
        g.strokePath (sine, juce::PathStrokeType (juce::jmax (1.0f, s * 0.035f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

juce::Image drawBrowserIcon (const ArtEntry& e, const RenderContext&)
{
    const auto name = e.option ("glyph");
    const auto colour = toneColour (e.option ("tone", "white"));

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        const auto side = juce::jmin (area.getWidth(), area.getHeight());
        // The glyph is made at the origin in a square of the shorter side, then moved to the
        // middle: in a 30 x 20 frame the side is 20 and the shift is 5 to the right.
        auto path = glyph (name, side);
        path.applyTransform (juce::AffineTransform::translation ((area.getWidth() - side) * 0.5f, (area.getHeight() - side) * 0.5f));
        g.setColour (colour);
        g.fillPath (path);
    });
}

} // namespace korvane::art::tarnex
