// Push buttons and toggle buttons: a rubber-capped key with a printed legend or icon. Toggles
// light up in the accent colour when on; momentary buttons sink while held.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/Recipes.h"

namespace korvane::art
{

namespace
{
    // Builds the icon's shape inside the given rectangle. The "wave-" icons are open lines that
    // the caller has to stroke, while the others are closed shapes to fill. An unknown name gives
    // an empty path, so nothing is drawn for it.
    juce::Path icon (const juce::String& name, juce::Rectangle<float> r)
    {
        juce::Path p;

        if (name.startsWith ("wave-"))
        {
            // The LFO shapes in their parameter order.
            static const char* const shapes[] { "sine", "triangle", "square", "ramp-up", "cos-up", "ramp-down", "cos-down", "random" };
            // The number after the hyphen is the index: "wave-5" gives "ramp-down". Numbers past
            // the list are clamped to its ends, and text that is no number counts as 0, "sine".
            return Kit::waveShape (shapes[juce::jlimit (0, 7, name.fromFirstOccurrenceOf ("-", false, false).getIntValue())], r);
        }

        if (name == "up" || name == "down")
        {
            const float s = juce::jmin (r.getWidth(), r.getHeight()) * 0.55f;
            const auto c = r.getCentre();
            // The sign flips the triangle about the centre; y grows downward. With s = 10, "up"
            // puts the base 3 units below the centre and the tip 4 above it.
            const float d = name == "up" ? -1.0f : 1.0f;
            p.addTriangle (c.x - s * 0.6f, c.y - d * s * 0.3f, c.x + s * 0.6f, c.y - d * s * 0.3f, c.x, c.y + d * s * 0.4f);
            return p;
        }

        if (name == "scope")
        {
            const auto screen = r.withSizeKeepingCentre (r.getHeight() * 1.5f, r.getHeight());
            p.addRoundedRectangle (screen, 2.0f);
            juce::Path wave = Kit::waveShape ("sine", screen.reduced (3.0f, screen.getHeight() * 0.28f));
            juce::PathStrokeType (1.4f).createStrokedPath (wave, wave);
            // Even-odd filling turns the wave, which lies inside the screen, into a hole. The
            // default winding rule could fill it in.
            p.setUsingNonZeroWinding (false);
            p.addPath (wave);
            return p;
        }

        if (name == "dice")
        {
            const float s = juce::jmin (r.getWidth(), r.getHeight());
            const auto face = juce::Rectangle<float> (s, s).withCentre (r.getCentre());
            p.addRoundedRectangle (face, s * 0.2f);
            // As with the scope, even-odd filling cuts the five pips out of the face.
            p.setUsingNonZeroWinding (false);
            for (auto pt : { face.getCentre(), face.getRelativePoint (0.27f, 0.27f), face.getRelativePoint (0.73f, 0.73f),
                             face.getRelativePoint (0.73f, 0.27f), face.getRelativePoint (0.27f, 0.73f) })
                p.addEllipse (juce::Rectangle<float> (s * 0.17f, s * 0.17f).withCentre (pt));
            return p;
        }

        if (name == "record")
        {
            const float s = juce::jmin (r.getWidth(), r.getHeight()) * 0.8f;
            p.addEllipse (juce::Rectangle<float> (s, s).withCentre (r.getCentre()));
            return p;
        }

        if (name == "reset")
        {
            const float s = juce::jmin (r.getWidth(), r.getHeight()) * 0.42f;
            const auto c = r.getCentre();
            juce::Path arc;
            // The arc runs clockwise from 0.5 radians past the top to 0.4 before it, which leaves
            // a gap of 0.9 radians. The arrowhead sits at the start angle, so the 0.5 used for its
            // position must change along with this one.
            arc.addCentredArc (c.x, c.y, s, s, 0.0f, 0.5f, juce::MathConstants<float>::twoPi - 0.4f, true);
            juce::PathStrokeType (s * 0.32f).createStrokedPath (p, arc);
            const auto tip = Kit::polar (c, s, 0.5f);
            p.addTriangle (tip.x - s * 0.45f, tip.y - s * 0.3f, tip.x + s * 0.45f, tip.y - s * 0.3f, tip.x + s * 0.1f, tip.y + s * 0.45f);
            return p;
        }

        if (name == "drag")
        {
            const float s = juce::jmin (r.getWidth(), r.getHeight());
            const auto c = r.getCentre();
            p.addRectangle (c.x - s * 0.45f, c.y - s * 0.1f, s * 0.55f, s * 0.2f);
            p.addTriangle (c.x + s * 0.05f, c.y - s * 0.35f, c.x + s * 0.05f, c.y + s * 0.35f, c.x + s * 0.5f, c.y);
            return p;
        }

        return p;
    }

    struct ButtonStyle
    {
        juce::Colour lit, unlit, legend, legendOn;
    };

    // Any style but "step", an empty one included, gets the grey key.
    ButtonStyle styleFor (const juce::String& style)
    {
        if (style == "step")
            return { palette().stepDark.brighter (0.15f), palette().stepDark.darker (0.6f), palette().stepLight.withAlpha (0.75f), palette().white };

        return { palette().greyLevel (0.34f), palette().greyLevel (0.12f), palette().greyLevel (0.78f), palette().white };
    }
}

// The options are read once, and the drawing code then runs for a given frame number. Frame 1 is
// the active state and any other frame is the key at rest. Without a "mode" option the button is a
// toggle.
juce::Image drawButton (const ArtEntry& e, const RenderContext&)
{
    const bool toggle = e.option ("mode", "toggle") == "toggle";
    const auto style = styleFor (e.option ("style"));
    // Underscores stand for spaces, so "KEY_SYNC" prints as "KEY SYNC".
    const auto text = e.option ("text").replace ("_", " ");
    const auto iconName = e.option ("icon");
    const float x0 = e.number ("left", 2.0f);
    const float x1 = e.number ("right", (float) e.frameWidth - 3.0f);
    const float corner = e.number ("corner", 4.0f);

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool active = frame == 1;
        const bool pressed = active && ! toggle;
        // With the default edges a 60 x 30 frame gives a key from x = 2 to 57 and y = 2 to 27,
        // which leaves 3 units below for the shadow and the sink of one unit.
        auto key = juce::Rectangle<float> (x0, 2.0f, x1 - x0, area.getHeight() - 5.0f);

        if (pressed)
            key = key.translated (0.0f, 1.0f);

        juce::Path p;
        p.addRoundedRectangle (key, corner);
        Kit::castShadow (g, p, pressed ? 1 : 3, pressed ? 1.0f : 2.5f, 0.9f);
        Kit::plate (g, key, corner, pressed ? style.lit.darker (0.35f) : style.lit, pressed ? style.unlit.darker (0.3f) : style.unlit);

        if (active && toggle)
        {
            // A lit window across the key: the legend glows and the cap takes a blue cast.
            g.setColour (palette().accent.withAlpha (0.18f));
            g.fillPath (p);
            juce::Path bar;
            // The bar lies between 2.5 and 5 units below the key's top edge. The inset by the
            // corner radius keeps it clear of the rounded corners.
            bar.addRoundedRectangle (key.reduced (corner, 0.0f).withHeight (2.5f).translated (0.0f, 2.5f), 1.0f);
            Kit::glow (g, bar, palette().accent, 4);
            g.setColour (palette().accentShade (0.5f));
            g.fillPath (bar);
        }

        const auto legendColour = active && toggle ? style.legendOn : (pressed ? style.legend.withMultipliedAlpha (0.7f) : style.legend);
        // A lit toggle loses 2 more units at the top, so its content starts 5 units down, just
        // where the lit bar ends.
        auto content = key.reduced (4.0f, 3.0f).withTrimmedTop (active && toggle ? 2.0f : 0.0f);

        if (iconName.isNotEmpty())
        {
            // These are the closed shapes that icon() builds. A new closed icon has to be added
            // here too, or it is drawn as an outline.
            const bool filledIcon = iconName == "up" || iconName == "down" || iconName == "dice" || iconName == "record"
                                    || iconName == "reset" || iconName == "drag" || iconName == "scope";
            // Next to text the icon takes a square off the left of the content, and that also
            // shrinks the area the text is centred in. The icon must therefore come before the
            // text.
            auto iconArea = text.isEmpty() ? content.reduced (content.getWidth() * 0.12f, content.getHeight() * 0.18f)
                                           : content.removeFromLeft (content.getHeight()).reduced (1.0f);
            const auto shape = icon (iconName, iconArea);
            juce::Path drawn;

            if (filledIcon)
                drawn = shape;
            else
                juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (drawn, shape);

            if (active && toggle)
                Kit::glow (g, drawn, palette().accent, 3);

            // A dark copy one unit lower goes down first, so the legend colour painted over it
            // leaves a thin shadow edge.
            g.setColour (palette().black.withAlpha (0.5f));
            g.fillPath (drawn, juce::AffineTransform::translation (0.0f, 1.0f));
            g.setColour (active && toggle ? palette().accentShade (0.55f) : legendColour);
            g.fillPath (drawn);
        }

        if (text.isNotEmpty())
        {
            // The height is the smaller of 72 percent of the content height and the option:
            // content 19 units high gives 13.68, below the default of 16.
            const float height = juce::jmin (content.getHeight() * 0.72f, e.number ("text-height", 16.0f));
            auto font = Kit::labelFont (height, true);

            if (active && toggle)
            {
                juce::GlyphArrangement glyphs;
                // The wider spacing is set on the font that printedText uses as well, so the glow
                // and the printed letters share it.
                font.setExtraKerningFactor (0.06f);
                glyphs.addFittedText (font, text, content.getX(), content.getY(), content.getWidth(), content.getHeight(),
                                      juce::Justification::centred, 1, 0.8f);
                juce::Path outline;
                glyphs.createPath (outline);
                Kit::glow (g, outline, palette().accent.withAlpha (0.9f), 4);
            }

            Kit::printedText (g, text, font, active && toggle ? palette().white : legendColour, content, juce::Justification::centred);
        }
    });
}

} // namespace korvane::art
