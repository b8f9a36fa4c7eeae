// Tarnex's switches, pads, buttons and lamps: slide switches, the illuminated rocker, the
// rubber bend pads, the square push button, LEDs, icon and waveform switches, grey switches.

#include "art/DrawingKit.h"
#include "art/tarnex/TarnexStyle.h"

namespace korvane::art::tarnex
{

namespace
{
    juce::Path roundedBox (juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        return p;
    }

    /** A black bezel the size of the area, the surface every switch sits in. */
    void bezel (juce::Graphics& g, juce::Rectangle<float> r, float corner)
    {
        const auto p = roundedBox (r, corner);
        Kit::castShadow (g, p, 3, 2.0f, 0.7f);
        Kit::fillLit (g, p, juce::Colour (0xff3a3634), juce::Colour (0xff0e0d0c));
        // The inner corner is 2 units tighter than the outer one so the two curves look parallel,
        // but it is held at 1 or more: a corner of 4 gives 2, and a corner of 2 gives 1 instead of
        // 0.
        Kit::recess (g, r.reduced (3.0f), juce::jmax (1.0f, corner - 2.0f), juce::Colour (0xff090808));
    }

    // Turns the icon's centre lines into a filled outline first, because the glow needs a shape to
    // follow. The glow is laid down before the fill so the line stays crisp on top of it, and its
    // size grows with the stroke: a width of 4 gives 6.
    void litStroke (juce::Graphics& g, const juce::Path& icon, float width, bool on)
    {
        juce::Path stroked;
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, icon);

        if (on)
        {
            Kit::glow (g, stroked, palette().accent.withAlpha (0.9f), juce::roundToInt (width * 1.6f));
            g.setColour (palette().accentShade (0.25f));
        }
        else
        {
            g.setColour (palette().accentShade (-0.55f));
        }

        g.fillPath (stroked);
    }
}

juce::Colour ledColour (const juce::String& name)
{
    // The match is exact and case-sensitive, so "Red" or an empty name falls through to the
    // accent.
    if (name == "red")
        return juce::Colour (0xffff3322);

    if (name == "green")
        return meterGreen;

    return palette().accent;
}

// Returns thin centre lines with no width of their own; litStroke thickens them. The four named
// icons are sized from the shorter side and centred, so an area of 100 x 60 gives a 60-unit icon
// rather than a stretched one. Any other name is handed to Kit::waveShape with the whole area.
juce::Path iconPath (const juce::String& icon, juce::Rectangle<float> r)
{
    juce::Path p;
    const auto c = r.getCentre();
    const float s = juce::jmin (r.getWidth(), r.getHeight());

    if (icon == "sync")
    {
        // A clock: the tempo the time follows.
        p.addEllipse (juce::Rectangle<float> (s, s).withCentre (c));
        // Each hand starts its own sub-path at the centre; without that, a stray line would join
        // it to the circle or to the other hand. With s = 50 one hand reaches 16 up and the other
        // 12 right and 5 down.
        p.startNewSubPath (c);
        p.lineTo (c.translated (0.0f, -s * 0.32f));
        p.startNewSubPath (c);
        p.lineTo (c.translated (s * 0.24f, s * 0.1f));
    }
    else if (icon == "retrig")
    {
        // A loop arrow back to a start bar.
        p.startNewSubPath (c.x - s * 0.42f, c.y - s * 0.45f);
        p.lineTo (c.x - s * 0.42f, c.y + s * 0.45f);
        // The angles are in radians, clockwise from the top. The arc runs from about -11 to 279
        // degrees and leaves a gap of roughly 70 degrees at the upper left, facing the bar. The
        // last argument starts a new sub-path, so the bar is not joined to the loop.
        p.addCentredArc (c.x + s * 0.08f, c.y, s * 0.34f, s * 0.34f, 0.0f, -0.2f, juce::MathConstants<float>::pi * 1.55f, true);
        // The arrow's tip repeats the arc's centre, radius and start angle. Change them together,
        // or the head comes away from the loop.
        const auto tip = Kit::polar ({ c.x + s * 0.08f, c.y }, s * 0.34f, -0.2f);
        p.startNewSubPath (tip.translated (-s * 0.16f, -s * 0.04f));
        p.lineTo (tip);
        p.lineTo (tip.translated (s * 0.02f, s * 0.17f));
    }
    else if (icon == "crossfeed")
    {
        // Two channels crossing over.
        const float x0 = c.x - s * 0.45f, x1 = c.x + s * 0.45f, y0 = c.y - s * 0.3f, y1 = c.y + s * 0.3f;
        p.startNewSubPath (x0, y0);
        // Both control points sit at the middle x, each level with its own end of the curve, so
        // the line leaves and arrives flat and meets its arrowhead straight on.
        p.cubicTo (c.x, y0, c.x, y1, x1, y1);
        p.startNewSubPath (x0, y1);
        p.cubicTo (c.x, y1, c.x, y0, x1, y0);
        // Only the right-hand ends get arrowheads, which makes the crossing read from left to
        // right.
        for (float y : { y0, y1 })
        {
            p.startNewSubPath (x1 - s * 0.14f, y - s * 0.1f);
            p.lineTo (x1, y);
            p.lineTo (x1 - s * 0.14f, y + s * 0.1f);
        }
    }
    else if (icon == "link")
    {
        // Two chain links.
        const float lw = s * 0.56f, lh = s * 0.3f;
        // The links' centres are 0.4 s apart and each is 0.56 s long, so they overlap by 0.16 s.
        // For s = 50 that is two 28-unit links sharing 8 units, 48 across in all, which still fits
        // the area.
        p.addRoundedRectangle (juce::Rectangle<float> (lw, lh).withCentre (c.translated (-s * 0.2f, 0.0f)), lh * 0.5f);
        p.addRoundedRectangle (juce::Rectangle<float> (lw, lh).withCentre (c.translated (s * 0.2f, 0.0f)), lh * 0.5f);
    }
    else
    {
        p = Kit::waveShape (icon, r);
    }

    return p;
}

// Draws one frame per switch position, with the handle moved along its slot. A direction other
// than "horizontal" gives a vertical switch.
juce::Image drawTarnexSlideSwitch (const ArtEntry& e, const RenderContext&)
{
    const bool horizontal = e.option ("direction") == "horizontal";
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        bezel (g, area.reduced (1.0f), 4.0f);
        const auto slot = area.reduced (horizontal ? 8.0f : 5.0f, horizontal ? 8.0f : 5.0f);
        // The handle's place from 0 to 1. Three frames give 0, 0.5 and 1, and a single frame stays
        // at 0 instead of dividing by zero.
        const float at = e.frames > 1 ? (float) frame / (float) (e.frames - 1) : 0.0f;

        // Frame 0 is the left (horizontal) or the bottom (vertical) position.
        const auto knob = horizontal ? juce::Rectangle<float> (slot.getWidth() * 0.48f, slot.getHeight())
                                           .withX (slot.getX() + (slot.getWidth() * 0.52f) * at).withY (slot.getY())
                                     : juce::Rectangle<float> (slot.getWidth(), slot.getHeight() / (float) (e.frames + 1) * 2.0f)
                                           .withX (slot.getX());
        // A horizontal handle is finished at this point: it takes 48 percent of the slot and moves
        // over the other 52, so it ends flush with the right side. A vertical one has its size and
        // x, but still needs its y.
        auto handle = knob;

        // Counts upward from the bottom, so later frames stand higher. The handle's height depends
        // on the number of frames: in a 54-unit slot, three frames give a 27-unit handle whose top
        // lies 27, 13.5 and 0 units below the slot's top.
        if (! horizontal)
            handle = knob.withY (slot.getBottom() - knob.getHeight() - (slot.getHeight() - knob.getHeight()) * at);

        const auto p = roundedBox (handle, 3.0f);
        Kit::castShadow (g, p, 2, 1.5f, 0.9f);
        Kit::fillLit (g, p, aluminium.brighter (0.2f), aluminium.darker (0.8f));

        // Grip lines across the handle, and an orange dot on the lit side of a horizontal switch.
        g.setColour (palette().black.withAlpha (0.45f));
        // Three lines centred on the handle, set at right angles to the way it slides. They are
        // placed from the handle, so they move with it.
        for (int i = -1; i <= 1; ++i)
        {
            if (horizontal)
                g.fillRect (juce::Rectangle<float> (1.2f, handle.getHeight() * 0.5f).withCentre (handle.getCentre().translated ((float) i * 5.0f, 0.0f)));
            else
                g.fillRect (juce::Rectangle<float> (handle.getWidth() * 0.55f, 1.2f).withCentre (handle.getCentre().translated (0.0f, (float) i * 4.0f)));
        }

        g.setColour (palette().black.withAlpha (0.8f));
        g.strokePath (p, juce::PathStrokeType (1.0f));
        juce::ignoreUnused (w, h);
    });
}

// Draws the rocker for its two states. Only frame 1 counts as on, so any further frame would come
// out as off.
juce::Image drawRocker (const ArtEntry& e, const RenderContext&)
{
    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // Frame 0 is off (the top rocked in), frame 1 on (the bottom rocked in and lit).
        const bool on = frame == 1;
        // The switch fills half the frame's width and about two thirds of its height. The space
        // around it leaves room for the shadow and the glow, which spread past the housing.
        const auto housing = area.withSizeKeepingCentre (area.getWidth() * 0.5f, area.getHeight() * 0.66f);
        bezel (g, housing, 5.0f);

        const auto rocker = housing.reduced (6.0f);
        const auto p = roundedBox (rocker, 3.0f);
        const auto lit = on ? palette().accentShade (0.2f) : palette().accentShade (-0.5f);
        const auto dark = on ? palette().accentShade (-0.35f) : palette().accentShade (-0.8f);

        if (on)
            Kit::glow (g, p, palette().accent.withAlpha (0.7f), 8);

        // The half pressed in is in shade; the half standing up catches the light.
        const float mid = rocker.getCentreY();
        // The same two shades swap ends with the state: the bright end is at the top when on and
        // at the bottom when off, which makes the rocker seem to tilt.
        g.setGradientFill (juce::ColourGradient::vertical (on ? lit : dark, rocker.getY(), on ? dark : lit, rocker.getBottom()));
        g.fillPath (p);
        g.setColour (juce::Colours::white.withAlpha (on ? 0.3f : 0.12f));
        // The thin highlight marks the upper edge of the raised half, so it lies at the rocker's
        // top when on and just under the middle line when off.
        g.fillRect (juce::Rectangle<float> (rocker.getX() + 3.0f, on ? rocker.getY() + 2.0f : mid + 2.0f, rocker.getWidth() - 6.0f, 2.0f));
        g.setColour (palette().black.withAlpha (0.5f));
        g.fillRect (juce::Rectangle<float> (rocker.getX(), mid - 0.75f, rocker.getWidth(), 1.5f));

        // Legend marks: a bar for on, a ring for off.
        const auto mark = on ? ivory : ivory.withAlpha (0.5f);
        g.setColour (mark);
        // Both marks are drawn in both states and only their strength changes. They are centred at
        // a quarter and three quarters of the height: on an 80-unit rocker the bar is centred 20
        // units down and the ring 60.
        g.fillRect (juce::Rectangle<float> (2.5f, rocker.getHeight() * 0.22f).withCentre ({ rocker.getCentreX(), rocker.getY() + rocker.getHeight() * 0.25f }));
        g.drawEllipse (juce::Rectangle<float> (rocker.getHeight() * 0.18f, rocker.getHeight() * 0.18f)
                           .withCentre ({ rocker.getCentreX(), rocker.getY() + rocker.getHeight() * 0.75f }), 2.0f);
        g.setColour (palette().black);
        g.strokePath (p, juce::PathStrokeType (1.0f));
    });
}

juce::Image drawPad (const ArtEntry& e, const RenderContext&)
{
    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // Frame 0 up, frame 1 pressed: the rubber sinks and its edge lights orange.
        const bool down = frame == 1;
        // The pad needs this margin, since its glow and shadow are drawn outside its own outline.
        const auto well = area.reduced (14.0f, 10.0f);
        Kit::recess (g, well, 8.0f, juce::Colour (0xff0a0909));

        // The pad has 5 units of space on each side in its well. Pressing moves it down by 2, so 3
        // remain below it and it stays clear of the well's edge.
        const auto pad = well.reduced (5.0f).translated (0.0f, down ? 2.0f : 0.0f);
        const auto p = roundedBox (pad, 7.0f);

        // A pressed pad gets the glow in place of the shadow: sunk into the well, it no longer
        // stands above anything to cast one.
        if (down)
            Kit::glow (g, p, palette().accent.withAlpha (0.8f), 6);
        else
            Kit::castShadow (g, p, 4, 3.0f, 0.9f);

        Kit::fillLit (g, p, juce::Colour (down ? 0xff3a3533 : 0xff4c4744), juce::Colour (down ? 0xff121110 : 0xff1c1a19));

        // Rubber texture: a soft dimple in the middle.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), pad.getCentreX(), pad.getCentreY(),
                                                 juce::Colours::transparentBlack, pad.getCentreX() + pad.getWidth() * 0.4f, pad.getCentreY(), true));
        // The gradient fades to nothing at 40 percent of the pad's width from its centre, and the
        // ellipse reaches 35 percent, so the dimple has almost no visible edge at its sides.
        g.fillEllipse (pad.reduced (pad.getWidth() * 0.15f, pad.getHeight() * 0.2f));
        g.setColour (down ? palette().accent : palette().black.withAlpha (0.9f));
        g.strokePath (p, juce::PathStrokeType (down ? 1.6f : 1.0f));
    });
}

juce::Image drawPushButton (const ArtEntry& e, const RenderContext&)
{
    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // Quarters: up, pressed, up and lit, pressed and lit.
        const bool pressed = frame == 1 || frame == 3;
        // The lamp is dark in frame 0 only. Frame 1 lights it too, so the button answers as soon
        // as it is pressed, and frames 1 and 3 look the same.
        const bool lit = frame >= 2 || frame == 1;
        // In a 100-unit frame the housing is 56 units square and the cap inside it 46. The label
        // offsets in TarnexPanel.cpp are measured from the centre of the control's box, so a
        // larger housing would come closer to its text.
        const auto housing = area.reduced (area.getWidth() * 0.22f);
        bezel (g, housing, 6.0f);

        // Moving the cap down and leaving out its shadow is what shows the press. The lamp and the
        // top highlight are placed from the cap, so they sink with it.
        const auto cap = housing.reduced (5.0f).translated (0.0f, pressed ? 1.5f : 0.0f);
        const auto p = roundedBox (cap, 4.0f);

        if (! pressed)
            Kit::castShadow (g, p, 3, 2.5f, 0.9f);

        Kit::fillLit (g, p, juce::Colour (pressed ? 0xff44403d : 0xff57524e), juce::Colour (pressed ? 0xff181615 : 0xff211f1d));
        g.setColour (juce::Colours::white.withAlpha (pressed ? 0.05f : 0.14f));
        g.drawLine (cap.getX() + 4.0f, cap.getY() + 1.5f, cap.getRight() - 4.0f, cap.getY() + 1.5f, 1.0f);

        // The window lamp across the top of the cap.
        const auto window = juce::Rectangle<float> (cap.getWidth() * 0.56f, 4.0f).withCentre ({ cap.getCentreX(), cap.getY() + cap.getHeight() * 0.3f });
        const auto wp = roundedBox (window, 2.0f);

        if (lit)
        {
            // The glow has to come before the lamp's own fill further down, which then covers its
            // centre and keeps the window sharp.
            Kit::glow (g, wp, palette().accent.withAlpha (0.9f), 5);
            g.setColour (palette().accentShade (0.3f));
        }
        else
        {
            g.setColour (palette().accentShade (-0.7f));
        }

        g.fillPath (wp);
        g.setColour (palette().black);
        g.strokePath (p, juce::PathStrokeType (1.0f));
    });
}

// The colour is looked up once for the strip, and the dark frame uses a much darker shade of it,
// so an unlit lamp still shows which colour it is.
juce::Image drawLed (const ArtEntry& e, const RenderContext&)
{
    const auto colour = ledColour (e.option ("colour"));

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // Frame 0 dark, frame 1 lit.
        const bool on = frame == 1;
        // The lamp stays round in a frame that is not square, because its sizes come from the
        // shorter side. For a 20-unit frame the ring is 16.4 across and the lens 10.8.
        const float d = juce::jmin (area.getWidth(), area.getHeight());
        const auto ring = area.withSizeKeepingCentre (d * 0.82f, d * 0.82f);
        const auto lens = ring.reduced (d * 0.14f);

        juce::Path bz;
        bz.addEllipse (ring);
        Kit::castShadow (g, bz, 2, 1.2f, 0.8f);
        Kit::fillLit (g, bz, aluminium.darker (0.2f), juce::Colour (0xff1a1817));

        juce::Path dome;
        dome.addEllipse (lens);

        // Drawn after the metal ring and before the lens, so the light spills over the ring but
        // not over the lens itself.
        if (on)
            Kit::glow (g, dome, colour.withAlpha (0.9f), juce::roundToInt (d * 0.2f));

        const auto core = on ? colour.brighter (0.6f) : colour.darker (2.2f);
        const auto edge = on ? colour.darker (0.2f) : colour.darker (4.0f);
        // The gradient's centre is moved up and left by a tenth of the lens, toward the reflection
        // painted below, so both suggest light from the same side.
        g.setGradientFill (juce::ColourGradient (core, lens.getCentreX() - lens.getWidth() * 0.1f, lens.getCentreY() - lens.getHeight() * 0.1f,
                                                 edge, lens.getRight(), lens.getBottom(), true));
        g.fillPath (dome);
        g.setColour (juce::Colours::white.withAlpha (on ? 0.75f : 0.3f));
        g.fillEllipse (juce::Rectangle<float> (lens.getWidth() * 0.36f, lens.getHeight() * 0.26f)
                           .withCentre ({ lens.getCentreX() - lens.getWidth() * 0.14f, lens.getY() + lens.getHeight() * 0.28f }));
    });
}

juce::Image drawIconSwitch (const ArtEntry& e, const RenderContext&)
{
    // The wave option stands in when there is no icon option, so one recipe serves both kinds of
    // switch. If both are set, the icon decides the shape but the wave still decides the inset
    // further down.
    const auto icon = e.option ("icon", e.option ("wave"));
    // When this is set, the frame number no longer matters, and any value other than "on" draws
    // the switch off.
    const auto state = e.option ("state");

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // A two-frame strip: off on top, on below; a one-frame image takes its state option.
        const bool on = state.isNotEmpty() ? state == "on" : frame == 1;
        // Kept small enough that a switch placed 48 units from another stays clear of the
        // other's click area (its box inset by a tenth of its width).
        const auto housing = area.reduced (area.getWidth() * 0.22f);
        bezel (g, housing, 6.0f);

        const auto window = housing.reduced (4.0f);
        if (on)
        {
            g.setColour (palette().accent.withAlpha (0.08f));
            g.fillRoundedRectangle (window, 4.0f);
        }

        // A wave gets a smaller inset than an icon and so is drawn larger. In a 70-unit frame the
        // window is 31.2 wide, which leaves about 21 for a wave and 16 for an icon.
        const auto iconArea = window.reduced (window.getWidth() * (e.option ("wave").isNotEmpty() ? 0.16f : 0.24f));
        // The line is 4 percent of the frame's width, so 2.8 for 70 units, and is never thinner
        // than 2, which keeps icons readable in small frames.
        litStroke (g, iconPath (icon, iconArea), juce::jmax (2.0f, area.getWidth() * 0.04f), on);
    });
}

juce::Image drawGreySwitch (const ArtEntry& e, const RenderContext&)
{
    // Both words mean the pressed look, and any other value, or none, gives the raised one. The
    // state comes from the entry alone; the frame number is ignored, so all frames of a strip
    // would be alike.
    const bool down = e.option ("state") == "down" || e.option ("state") == "on";
    const bool black = e.option ("tone") == "black";

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float> area)
    {
        const auto housing = area.reduced (3.0f);
        bezel (g, housing, 4.0f);
        const auto cap = housing.reduced (4.0f).translated (0.0f, down ? 1.5f : 0.0f);
        const auto p = roundedBox (cap, 3.0f);

        if (! down)
            Kit::castShadow (g, p, 2, 2.0f, 0.9f);

        const auto top = black ? juce::Colour (0xff45413e) : juce::Colour (0xffa8a39d);
        // The lower colour is taken from the upper one after it has been darkened for the pressed
        // state, so the whole cap gets darker and the contrast between top and bottom is kept.
        Kit::fillLit (g, p, down ? top.darker (0.3f) : top, (down ? top.darker (0.3f) : top).darker (1.2f));

        if (down)
        {
            // The bar's centre is a fixed 7 units below the cap's top, whatever the cap's height,
            // while its width follows the cap at one half.
            const auto bar = juce::Rectangle<float> (cap.getWidth() * 0.5f, 3.0f).withCentre ({ cap.getCentreX(), cap.getY() + 7.0f });
            const auto bp = roundedBox (bar, 1.5f);
            Kit::glow (g, bp, palette().accent, 4);
            g.setColour (palette().accentShade (0.3f));
            g.fillPath (bp);
        }

        g.setColour (palette().black);
        g.strokePath (p, juce::PathStrokeType (1.0f));
    });
}

} // namespace korvane::art::tarnex
