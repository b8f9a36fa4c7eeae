// Rotary knobs, coronas, focus corners, the fader, the wheel, slide switches and the octave LEDs.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/Recipes.h"

#include <cmath>

namespace korvane::art
{

namespace
{
    // Maps the first frame to 0 and the last to 1: frame 63 of 127 gives 0.5. A single frame gives
    // 0, which also avoids a division by zero.
    float proportion (int frame, int frames)
    {
        return frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
    }

    struct CapColours
    {
        juce::Colour lit, unlit, pointer, rim;
    };

    // Any value but "blue" gives the light cap with a dark pointer.
    CapColours capColours (const juce::String& cap)
    {
        if (cap == "blue")
            return { palette().accentShade (0.25f), palette().accentShade (-0.55f), palette().white, palette().accentShade (-0.7f) };

        return { palette().greyLevel (0.97f), palette().greyLevel (0.55f), palette().greyLevel (0.12f), palette().greyLevel (0.4f) };
    }

    /** The parts of a knob that do not turn: shadow, skirt, side and cap shading. */
    juce::Image knobBase (const ArtEntry& e, juce::Point<float> c, float r, const CapColours& colours)
    {
        // Starts out transparent and has the size of one frame, so it can be stamped at the origin
        // of each frame before the moving parts are drawn.
        juce::Image base (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
        juce::Graphics g (base);
        const bool lightShadow = e.option ("shadow") == "light";

        juce::Path body;
        body.addEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c));
        // The sizes follow the radius. For r = 31 the first value is 11, or 8 with the light
        // shadow, and the last drops from 0.8 to 0.45.
        Kit::castShadow (g, body, juce::roundToInt (r * (lightShadow ? 0.25f : 0.35f)), r * 0.16f, lightShadow ? 0.45f : 0.8f);

        // Skirt: dark metal ring lit from the upper left.
        Kit::fillLit (g, body, palette().greyLevel (0.42f), palette().greyLevel (0.05f));
        g.setColour (palette().black.withAlpha (0.8f));
        g.drawEllipse (body.getBounds().reduced (0.5f), 1.0f);

        // Cap: a shallow dome, its highlight toward the light.
        const float capR = r * 0.74f;
        // Painted after the skirt, so the skirt stays visible as a ring from 0.74 of the radius
        // outward. The grip ridges and the notch are later drawn in that ring.
        juce::Path cap;
        cap.addEllipse (juce::Rectangle<float> (2.0f * capR, 2.0f * capR).withCentre (c));
        Kit::castShadow (g, cap, juce::roundToInt (r * 0.12f), r * 0.06f, 0.7f);
        Kit::fillLit (g, cap, colours.lit, colours.unlit);

        // A radial highlight centred up and to the left of the cap's middle. It fades to nothing
        // about 1.56 cap radii away, which is 1.1 radii along both axes.
        juce::ColourGradient dome (juce::Colours::white.withAlpha (0.45f), c.x - capR * 0.35f, c.y - capR * 0.45f,
                                   juce::Colours::white.withAlpha (0.0f), c.x - capR * 0.35f + capR * 1.1f, c.y - capR * 0.45f + capR * 1.1f, true);
        g.setGradientFill (dome);
        g.fillPath (cap);
        g.setColour (colours.rim.withAlpha (0.9f));
        g.drawEllipse (cap.getBounds().reduced (0.4f), 0.8f);
        return base;
    }
}

// The fixed parts are rendered once and copied into each frame; only what depends on the pointer's
// angle is drawn again. That also keeps the shading still while the knob turns.
juce::Image drawKnob (const ArtEntry& e, const RenderContext&)
{
    const float r = e.number ("radius", (float) e.frameWidth * 0.32f);
    // Without "centre-y" the centre lies half the frame's width from the top, not half its height.
    // A 96 x 152 frame puts it at 48, 48 and keeps the space below the knob free.
    const juce::Point<float> c { (float) e.frameWidth * 0.5f, e.number ("centre-y", (float) e.frameWidth * 0.5f) };
    const auto colours = capColours (e.option ("cap", "white"));
    const auto base = knobBase (e, c, r, colours);
    const int ridges = juce::roundToInt (r * 1.1f);
    const float start = e.number ("start", 225.0f); // degrees clockwise from 12 o'clock
    const float sweep = e.number ("sweep", 275.0f);

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (base, 0, 0);
        const float angle = Kit::pointerAngle (proportion (frame, e.frames), start, sweep);

        // Knurled grip on the skirt: ridges turn with the knob, shading stays with the light.
        for (int i = 0; i < ridges; ++i)
        {
            // Counting the ridges from the pointer's angle makes them turn with it. They are
            // evenly spaced, 34 of them for a radius of 31.
            const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            // Brightest at 45 degrees left of the top, where the light comes from, and darkest on
            // the opposite side. The opacity below therefore runs from 0.05 to 0.27.
            const float lit = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);
            g.setColour (juce::Colours::white.withAlpha (0.05f + 0.22f * lit));
            g.drawLine ({ Kit::polar (c, r * 0.8f, a), Kit::polar (c, r * 0.97f, a) }, 1.0f);
        }

        // Pointer: an engraved line on the cap and a notch in the skirt.
        const juce::Line<float> pointer (Kit::polar (c, r * 0.2f, angle), Kit::polar (c, r * 0.7f, angle));
        g.setColour (palette().black.withAlpha (0.35f));
        // The negative amounts lengthen the line by half a unit at each end. For r = 31 this dark
        // line is 5.22 wide under a pointer of 3.1, so a soft edge shows all round and the pointer
        // looks engraved.
        g.drawLine (pointer.withShortenedStart (-0.5f).withShortenedEnd (-0.5f), juce::jmax (2.5f, r * 0.12f) + 1.5f);
        g.setColour (colours.pointer);
        g.drawLine (pointer, juce::jmax (2.0f, r * 0.1f));
        g.setColour (palette().white.withAlpha (0.9f));
        // Drawn last, because ridge 0 has the same angle and would otherwise cover the notch.
        g.drawLine ({ Kit::polar (c, r * 0.8f, angle), Kit::polar (c, r * 0.98f, angle) }, juce::jmax (1.5f, r * 0.07f));
    });
}

juce::Image drawCorona (const ArtEntry& e, const RenderContext&)
{
    const float radius = e.number ("radius", (float) e.frameWidth * 0.38f);
    const juce::Point<float> c { (float) e.frameWidth * 0.5f, e.number ("centre-y", (float) e.frameHeight * 0.5f) };
    const auto colour = e.option ("colour") == "white" ? palette().white : palette().accentShade (0.1f);
    const float width = e.number ("width", 3.5f);
    // Just the amount is passed, so the arc keeps the default range of pointerAngle. The "start"
    // and "sweep" options that drawKnob reads have no effect here.
    const auto start = Kit::pointerAngle (0.0f);

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        const float amount = proportion (frame, e.frames);

        juce::Path track;
        track.addCentredArc (c.x, c.y, radius, radius, 0.0f, start, Kit::pointerAngle (1.0f), true);
        g.setColour (colour.withAlpha (0.14f));
        g.strokePath (track, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // At frame 0 the lit arc has no length, so the frame shows the faint track alone.
        if (frame == 0)
            return;

        juce::Path lit;
        lit.addCentredArc (c.x, c.y, radius, radius, 0.0f, start, Kit::pointerAngle (amount), true);
        juce::Path stroke;
        // The arc is turned into an outline so that the glow follows the full width of the band
        // and not just its centre line.
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, lit);
        Kit::glow (g, stroke, colour.withAlpha (0.35f + 0.4f * amount), 5);
        // The light grows stronger as well as longer: halfway the band has an opacity of 0.775 and
        // its glow 0.55, and at the end 1.0 and 0.75.
        g.setColour (colour.withAlpha (0.55f + 0.45f * amount));
        g.fillPath (stroke);
        g.setColour (palette().white.withAlpha (0.6f * amount));
        // A thin white core, about a third of the band's width, brightens with the amount.
        g.strokePath (lit, juce::PathStrokeType (width * 0.35f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

juce::Image drawFocusCorner (const ArtEntry& e, const RenderContext&)
{
    const int corner = e.option ("corner", "1").getIntValue(); // 1 TL, 2 TR, 3 BL, 4 BR
    // The frame number is not used, so the drawing is the same for any frame.
    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        const float w = area.getWidth(), h = area.getHeight(), t = 3.0f;
        // A corner outside 1 to 4 makes both tests false and is drawn as the top left.
        const bool right = corner == 2 || corner == 4;
        const bool bottom = corner == 3 || corner == 4;
        // Half the line's thickness plus one unit: the centre line sits 2.5 from the edge, so the
        // stroke covers units 1 to 4 and leaves one free.
        const float x0 = right ? w - t * 0.5f - 1.0f : t * 0.5f + 1.0f;
        const float y0 = bottom ? h - t * 0.5f - 1.0f : t * 0.5f + 1.0f;

        juce::Path p;
        // Starts at the far end of the upright arm, goes through the corner and ends at the far
        // end of the flat arm. Drawing both arms as one path lets the mitred joint make a sharp
        // corner.
        p.startNewSubPath (x0, bottom ? 2.0f : h - 2.0f);
        p.lineTo (x0, y0);
        p.lineTo (right ? 2.0f : w - 2.0f, y0);
        juce::Path s;
        juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded).createStrokedPath (s, p);
        Kit::glow (g, s, palette().tick.withAlpha (0.6f), 2);
        g.setColour (palette().tick);
        g.fillPath (s);
    });
}

juce::Image drawFader (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;
    // The distance the cap's centre moves. In a frame 132 high it is 100, from y = 13 down to y =
    // 113. A frame shorter than 32 units gets no travel rather than a negative one.
    const float travel = juce::jmax (0.0f, h - 7.0f - 13.0f - 12.0f);
    const float capH = 22.0f, capW = w - 8.0f;

    juce::Image base (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        // The inner block ends this Graphics before base.clear changes the pixels directly.
        juce::Graphics g (base);
        Kit::recess (g, { w * 0.5f - 3.0f, 9.0f, 6.0f, h - 22.0f }, 3.0f, palette().black);

        // Scale marks either side of the slot.
        for (int i = 0; i <= 10; ++i)
        {
            // Uses the same start and travel as the cap, so each mark lines up with the cap's
            // index line at that tenth of the range. Marks 0, 5 and 10 are longer and brighter.
            const float y = 13.0f + travel * (float) i / 10.0f;
            const float len = (i % 5 == 0) ? 7.0f : 4.0f;
            g.setColour (palette().greyLevel (i % 5 == 0 ? 0.6f : 0.45f));
            g.fillRect (juce::Rectangle<float> (3.0f, y - 0.5f, len, 1.0f));
            g.fillRect (juce::Rectangle<float> (w - 3.0f - len, y - 0.5f, len, 1.0f));
        }
    }

    // The editor draws a macro's range as a 4-unit line down the slot, under this image: the
    // slot's floor is tinted glass, not paint, so the line shows through it.
    base.clear (juce::Rectangle<int> (e.frameWidth / 2 - 2, 11, 4, juce::jmax (0, e.frameHeight - 26)), juce::Colour (0x59000000));

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (base, 0, 0);
        // The proportion is turned round because y grows downward: frame 0 puts the cap at the
        // bottom and the last frame at the top.
        const float y = 13.0f + travel * (1.0f - proportion (frame, e.frames));
        const auto cap = juce::Rectangle<float> (capW, capH).withCentre ({ w * 0.5f, y });

        juce::Path p;
        p.addRoundedRectangle (cap, 3.0f);
        Kit::castShadow (g, p, 4, 4.0f, 0.85f);
        Kit::plate (g, cap, 3.0f, palette().greyLevel (0.62f), palette().greyLevel (0.22f));

        // Two grip grooves and the white index line.
        g.setColour (palette().black.withAlpha (0.45f));
        g.fillRect (cap.withSizeKeepingCentre (capW - 8.0f, 1.0f).translated (0.0f, -5.0f));
        g.fillRect (cap.withSizeKeepingCentre (capW - 8.0f, 1.0f).translated (0.0f, 5.0f));
        g.setColour (palette().white);
        // Centred on the cap, so this line shows the exact value against the scale marks.
        g.fillRect (cap.withSizeKeepingCentre (capW - 4.0f, 2.0f));
    });
}

juce::Image drawWheel (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;
    const auto slot = juce::Rectangle<float> (10.0f, 4.0f, w - 20.0f, h - 12.0f);
    const auto drum = slot.reduced (6.0f, 8.0f);
    const float radius = drum.getHeight() * 0.62f;

    juce::Image base (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        juce::Graphics g (base);
        Kit::recess (g, slot, 8.0f, palette().greyLevel (0.04f));
    }

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (base, 0, 0);
        // Runs from -0.8 to 0.8 radians, with 0 for the middle frame. A negative turn moves the
        // ribs and the mark up, so they travel downward as the frame number rises.
        const float turn = (proportion (frame, e.frames) - 0.5f) * 1.6f;

        juce::Path body;
        body.addRoundedRectangle (drum, 4.0f);
        // The clip to the drum has to hold for the shading, ribs, mark and inner shadow. It is
        // undone when the frame's drawing ends.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (body);

        // The drum is a cylinder: bright where it faces the light, dark toward its ends.
        juce::ColourGradient shading (palette().greyLevel (0.08f), 0.0f, drum.getY(), palette().greyLevel (0.08f), 0.0f, drum.getBottom(), false);
        // The brightest stop is at 0.45, a little above the middle, since the light comes from
        // above.
        shading.addColour (0.3, palette().greyLevel (0.4f));
        shading.addColour (0.45, palette().greyLevel (0.48f));
        shading.addColour (0.75, palette().greyLevel (0.22f));
        g.setGradientFill (shading);
        g.fillRect (drum);

        // Ribs scroll round the drum with the value; they bunch up toward the ends.
        for (int i = -24; i <= 24; ++i)
        {
            // The ribs are 0.13 radians apart and reach 3.12 either side of the turn. Even at a
            // turn of 0.8 the first one lies at -2.32, so the visible part of the drum is covered
            // in each frame.
            const float a = turn + (float) i * 0.13f;

            // Past this angle, just short of a quarter turn, a rib would be seen edge-on, and
            // beyond the quarter turn its cosine goes negative.
            if (std::abs (a) >= 1.45f)
                continue;

            // Comes to the drum's centre plus sin (a) times half its height. Equal steps in angle
            // thus give smaller steps in y toward the ends, which bunches the ribs.
            const float y = drum.getCentreY() + radius * std::sin (a) * (drum.getHeight() * 0.5f / radius);
            const float facing = std::cos (a);
            g.setColour (palette().black.withAlpha (0.55f * facing));
            g.fillRect (juce::Rectangle<float> (drum.getX(), y - 1.0f, drum.getWidth(), 1.2f * facing + 0.4f));
            g.setColour (juce::Colours::white.withAlpha (0.12f * facing));
            g.fillRect (juce::Rectangle<float> (drum.getX(), y + 0.6f, drum.getWidth(), 0.8f));
        }

        // The centre mark, a white band on the drum.
        const float my = drum.getCentreY() + std::sin (turn) * drum.getHeight() * 0.5f;

        // The cosine must stay positive for the opacity and height below. The turn stays within
        // 0.8, so this test matters only if the factor 1.6 above grows past 2.9.
        if (std::abs (turn) < 1.45f)
        {
            g.setColour (palette().white.withAlpha (0.3f + 0.7f * std::cos (turn)));
            g.fillRect (juce::Rectangle<float> (drum.getX(), my - 2.0f, drum.getWidth(), 4.0f * std::cos (turn) + 0.5f));
        }

        Kit::innerShadow (g, body, 6, 2.0f, 0.7f);
    });
}

juce::Image drawSlideSwitch (const ArtEntry& e, const RenderContext&)
{
    const bool vertical = e.option ("vertical") == "1";
    const float along = (float) (vertical ? e.frameHeight : e.frameWidth);
    const float across = (float) (vertical ? e.frameWidth : e.frameHeight);
    // The lever is as long as one position plus 10, but at most 0.9 of the switch's width. A 60 x
    // 20 switch with three frames gets a lever of 18 and a travel of 34, so it stands at 4, 21 and
    // 38.
    const float lever = juce::jmin (across * 0.9f, along / (float) juce::jmax (2, e.frames) + 10.0f);
    const float margin = 4.0f;
    const float travel = along - 2.0f * margin - lever;

    // Positions along the switch and across it, turned upright for the vertical switch.
    auto oriented = [vertical] (float a, float b, float la, float lb)
    {
        // The first and third values always lie along the switch. The code below can then ignore
        // the direction, apart from the grip ridges.
        return vertical ? juce::Rectangle<float> (b, a, lb, la) : juce::Rectangle<float> (a, b, la, lb);
    };

    juce::Image base (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        juce::Graphics g (base);
        // One unit longer than the lever's range at each end, so the lever does not touch the
        // slot's ends.
        const auto slot = oriented (margin - 1.0f, across * 0.5f - across * 0.36f, along - 2.0f * margin + 2.0f, across * 0.72f);
        Kit::recess (g, slot, across * 0.2f, palette().greyLevel (0.03f));
    }

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (base, 0, 0);

        // Frame 0 has the lever at the left, or at the top: the vertical switch's strip is read
        // bottom-up, so its top position is its highest value.
        const float t = proportion (frame, e.frames);
        const float a = margin + travel * t;
        const auto bat = oriented (a, across * 0.5f - across * 0.3f, lever, across * 0.6f);

        juce::Path p;
        p.addRoundedRectangle (bat, 3.0f);
        Kit::castShadow (g, p, 3, 3.0f, 0.9f);
        Kit::plate (g, bat, 3.0f, palette().greyLevel (0.75f), palette().greyLevel (0.3f));

        // Grip ridges across the lever.
        g.setColour (palette().black.withAlpha (0.35f));
        for (int i = -1; i <= 1; ++i)
        {
            const float o = (float) i * 4.0f;
            // The ridges run at right angles to the movement: flat lines stacked downward for the
            // vertical switch, upright lines side by side for the other.
            g.fillRect (vertical ? bat.withSizeKeepingCentre (bat.getWidth() - 8.0f, 1.0f).translated (0.0f, o)
                                 : bat.withSizeKeepingCentre (1.0f, bat.getHeight() - 8.0f).translated (o, 0.0f));
        }
    });
}

juce::Image drawOctaveLeds (const ArtEntry& e, const RenderContext&)
{
    // The row is clipped by its selector on the left: keep the first "inset" units empty.
    const float inset = e.number ("inset", 0.0f) + 6.0f;
    const float w = (float) e.frameWidth - inset - 4.0f, h = (float) e.frameHeight;
    // There is one LED for each frame, and frame i lights LED i. Changing the frame count
    // therefore changes how many LEDs are in the row.
    const int count = e.frames;
    const float d = juce::jmin (h - 6.0f, 14.0f);

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        for (int i = 0; i < count; ++i)
        {
            // Each LED is centred in its equal share of the row. A frame 120 wide with five LEDs
            // and no inset has 110 units to share, so the centres are 22 apart and the first is at
            // 17.
            const float x = inset + w * ((float) i + 0.5f) / (float) count;
            const auto lens = juce::Rectangle<float> (d, d).withCentre ({ x, h * 0.5f });
            juce::Path bezel;
            // The bezel makes each LED 4 units wider than its lens, so a 14-unit lens needs a
            // spacing of at least 18 to keep clear of its neighbours.
            bezel.addEllipse (lens.expanded (2.0f));
            Kit::castShadow (g, bezel, 2, 1.5f, 0.8f);
            Kit::fillLit (g, bezel, palette().greyLevel (0.35f), palette().greyLevel (0.05f));
            juce::Path dome;
            dome.addEllipse (lens);
            const bool on = i == frame;

            if (on)
            {
                // The glow goes down before the lens is filled, so the lens stays crisp on top of
                // it.
                Kit::glow (g, dome, palette().accent.withAlpha (0.9f), 6);
                g.setGradientFill (juce::ColourGradient (palette().accentShade (0.7f), lens.getCentreX() - d * 0.15f, lens.getCentreY() - d * 0.15f,
                                                         palette().accentShade (-0.1f), lens.getRight(), lens.getBottom(), true));
            }
            else
            {
                g.setGradientFill (juce::ColourGradient (palette().accentShade (-0.6f), lens.getCentreX() - d * 0.15f, lens.getCentreY() - d * 0.15f,
                                                         palette().accentShade (-0.92f), lens.getRight(), lens.getBottom(), true));
            }

            g.fillPath (dome);
            g.setColour (juce::Colours::white.withAlpha (on ? 0.8f : 0.25f));
            // A small reflection near the top left of the lens. It is also drawn on dark LEDs,
            // only fainter, so they still look like glass.
            g.fillEllipse (juce::Rectangle<float> (d * 0.35f, d * 0.25f).withCentre ({ lens.getCentreX() - d * 0.15f, lens.getY() + d * 0.28f }));
        }
    });
}

} // namespace korvane::art
