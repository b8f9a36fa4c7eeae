// Tarnex's knobs and their glows, the fader parts (caps, channel glow, slot light, scale), the
// sequencer's length fader and the octave wheel.

#include "art/DrawingKit.h"
#include "art/tarnex/TarnexStyle.h"

#include <cmath>

namespace korvane::art::tarnex
{

namespace
{
    // Maps a frame number to 0..1 so that the first frame gives 0 and the last exactly 1: frame 32
    // of 65 gives 32 / 64 = 0.5. A strip of one frame has no range to divide by, so it gives 0.
    float proportion (int frame, int frames)
    {
        return frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
    }

    juce::Point<float> centreOf (const ArtEntry& e)
    {
        return { (float) e.frameWidth * 0.5f, (float) e.frameHeight * 0.5f };
    }
}

// Looks the name up by exact, case-sensitive match. A name that isn't in the table gets ivory and
// raises no error, so a misspelt colour shows up only in the picture.
juce::Colour capColour (const juce::String& name)
{
    struct Named { const char* name; juce::uint32 argb; };
    static const Named colours[] {
        { "pink", 0xffe8559a }, { "red", 0xffd8352a }, { "white", 0xffe9e2d7 }, { "yellow", 0xfff2c12e },
        { "blue", 0xff3a82d6 }, { "green", 0xff4cbb4a }, { "green-dark", 0xff2a7a45 }, { "orange", 0xffff7a1f },
        { "orange-dark", 0xffc65512 }, { "purple", 0xff8a55c8 },
    };

    for (const auto& c : colours)
        if (name == c.name)
            return juce::Colour (c.argb);

    return ivory;
}

// Traces a circle whose radius ripples between r and 0.955 r, once per flute. A dip lies exactly
// at angle and the crests lie half a flute to either side, which is where drawTarnexKnob puts its
// highlights. Adding angle to a and taking it out again inside the cosine makes the whole pattern
// turn with the knob.
juce::Path flutedOutline (juce::Point<float> c, float r, int flutes, float angle)
{
    juce::Path p;
    // Twelve straight segments per flute keep the ripple smooth: 18 flutes give 216 steps. The
    // loop runs to i == steps, so the last point falls on the first before the path is closed.
    const int steps = flutes * 12;

    for (int i = 0; i <= steps; ++i)
    {
        const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) steps;
        const float phase = std::cos (a * (float) flutes - angle * (float) flutes);
        const float radius = r * (1.0f - 0.045f * (0.5f + 0.5f * phase));
        const auto pt = Kit::polar (c, radius, a);

        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }

    p.closeSubPath();
    return p;
}

// Draws the parts that are the same in every frame once, into base and top, then builds each frame
// as a stack: base, fluted skirt, top, pointer. The skirt has to go between the two images, which
// is why they are separate.
juce::Image drawTarnexKnob (const ArtEntry& e, const RenderContext&)
{
    const auto c = centreOf (e);
    // The default radius is 22% of the width: 35.2 for a 160 pixel frame. drawTarnexGlow reads the
    // same key with the same default, so change both together or the halo won't fit the knob.
    const float r = e.number ("radius", (float) e.frameWidth * 0.22f);
    const bool ring = e.option ("ring") == "orange";
    const int flutes = juce::roundToInt (e.number ("flutes", 18.0f));

    // What does not turn: the shadow, the skirt's shading and the brushed top.
    juce::Image base (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Image top (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        juce::Graphics g (base);
        juce::Path body;
        body.addEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c));
        Kit::castShadow (g, body, juce::roundToInt (r * 0.3f), r * 0.14f, 0.85f);

        juce::Graphics t (top);
        const float topR = r * (ring ? 0.62f : 0.7f);
        juce::Path disc;
        disc.addEllipse (juce::Rectangle<float> (2.0f * topR, 2.0f * topR).withCentre (c));

        if (ring)
        {
            juce::Path band;
            band.addEllipse (juce::Rectangle<float> (2.0f * topR + 9.0f, 2.0f * topR + 9.0f).withCentre (c));
            Kit::fillLit (t, band, palette().accentShade (0.1f), palette().accentShade (-0.55f));
        }

        Kit::castShadow (t, disc, 2, 1.0f, 0.6f);
        Kit::fillLit (t, disc, aluminium.brighter (0.25f), aluminium.darker (0.6f));

        // Fine concentric brushing, then a soft sheen toward the light.
        for (float rr = 2.0f; rr < topR; rr += 1.5f)
        {
            // Gives an irregular but repeatable mix of light and dark rings without random
            // numbers: radii 2 and 3.5 come out black, 5 white, 6.5 black.
            const float wobble = 0.5f + 0.5f * std::sin (rr * 1.7f);
            t.setColour ((wobble > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha (0.05f));
            t.drawEllipse (juce::Rectangle<float> (2.0f * rr, 2.0f * rr).withCentre (c), 0.7f);
        }

        t.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), c.x - topR * 0.5f, c.y - topR * 0.6f,
                                                 juce::Colours::white.withAlpha (0.0f), c.x + topR * 0.4f, c.y + topR * 0.5f, true));
        t.fillPath (disc);
        t.setColour (palette().black.withAlpha (0.55f));
        t.drawEllipse (disc.getBounds(), 1.0f);
    }

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (base, 0, 0);
        const float angle = Kit::pointerAngle (proportion (frame, e.frames));
        const auto skirt = flutedOutline (c, r, flutes, angle);

        // Black moulded skirt, lit from the upper left; the flutes catch the light as they turn.
        Kit::fillLit (g, skirt, juce::Colour (0xff4a4644), juce::Colour (0xff0c0b0b));

        for (int i = 0; i < flutes; ++i)
        {
            // The added 0.5 puts each highlight on a crest of flutedOutline, midway between two
            // dips.
            const float a = angle + juce::MathConstants<float>::twoPi * ((float) i + 0.5f) / (float) flutes;
            // Brightest at a = -pi/4 however the knob is turned, so the light seems to stand
            // still. Squaring narrows the bright patch: alpha is 0.24 at the peak, 0.09 a quarter
            // turn away and 0.04 opposite.
            const float lit = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi * 0.25f);
            g.setColour (juce::Colours::white.withAlpha (0.04f + 0.2f * lit * lit));
            g.drawLine ({ Kit::polar (c, r * 0.74f, a), Kit::polar (c, r * 0.95f, a) }, 1.2f);
        }

        g.setColour (palette().black);
        g.strokePath (skirt, juce::PathStrokeType (1.0f));
        // Covers the inner part of the skirt, so it must follow the skirt and come before the
        // pointer, which starts at half the radius, inside the top's edge.
        g.drawImageAt (top, 0, 0);

        // The pointer: an orange line from the top's edge across the skirt, and a dot on the top.
        const juce::Line<float> pointer (Kit::polar (c, r * 0.5f, angle), Kit::polar (c, r * 0.97f, angle));
        // A wider dark line goes under the coloured one as its edge. The minimum widths keep both
        // visible on small knobs and take over below about r = 27.
        g.setColour (palette().black.withAlpha (0.5f));
        g.drawLine (pointer, juce::jmax (3.5f, r * 0.13f));
        g.setColour (ring ? ivory : palette().accent);
        g.drawLine (pointer.withShortenedStart (0.5f).withShortenedEnd (0.5f), juce::jmax (2.2f, r * 0.08f));
        g.setColour (palette().black.withAlpha (0.6f));
        g.fillEllipse (juce::Rectangle<float> (r * 0.1f, r * 0.1f).withCentre (Kit::polar (c, r * 0.38f, angle)));
    });
}

// Draws the light alone, with no knob in it, on a ring 3 pixels outside the radius that
// drawTarnexKnob uses. Colour strength and line width rise together with the frame number.
juce::Image drawTarnexGlow (const ArtEntry& e, const RenderContext&)
{
    const auto c = centreOf (e);
    const float r = e.number ("radius", (float) e.frameWidth * 0.22f);
    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (2.0f * r + 6.0f, 2.0f * r + 6.0f).withCentre (c));

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        // Frame 0 is the faint halo of a knob that is about to glow; the last the full light.
        const float level = 0.04f + 0.96f * proportion (frame, e.frames);
        Kit::glow (g, ring, palette().accent.withAlpha (juce::jmin (1.0f, level * 1.1f)), juce::roundToInt (r * 0.55f));
        g.setColour (palette().accentShade (0.3f).withAlpha (level * 0.9f));
        g.drawEllipse (ring.getBounds(), 2.0f + 2.0f * level);
    });
}

// Nothing here depends on the frame number. The colour option sets the insert and, through it, the
// index line; the cap around them is black.
juce::Image drawFaderCap (const ArtEntry& e, const RenderContext&)
{
    const auto colour = capColour (e.option ("colour", "white"));
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float>)
    {
        // The cap sits in the middle of its image; the rest keeps its travel clear of its neighbours.
        const float capHeight = juce::jmin (h - 6.0f, e.number ("cap-height", 36.0f));
        const auto body = juce::Rectangle<float> (w * 0.14f, (h - capHeight) * 0.5f, w * 0.72f, capHeight);
        juce::Path p;
        p.addRoundedRectangle (body, 4.0f);
        Kit::castShadow (g, p, 3, 3.0f, 0.9f);

        // A black cap with a coloured insert, grooved across for the finger.
        Kit::fillLit (g, p, juce::Colour (0xff3c3937), juce::Colour (0xff0d0c0c));
        const auto insert = body.reduced (4.0f, body.getHeight() * 0.3f);
        juce::Path ins;
        ins.addRoundedRectangle (insert, 2.0f);
        Kit::fillLit (g, ins, colour.brighter (0.35f), colour.darker (0.45f));
        g.setColour (palette().black.withAlpha (0.55f));
        g.strokePath (ins, juce::PathStrokeType (0.8f));

        for (float y : { body.getY() + 4.0f, body.getBottom() - 5.0f })
        {
            g.setColour (juce::Colours::white.withAlpha (0.14f));
            g.drawLine (body.getX() + 4.0f, y, body.getRight() - 4.0f, y, 1.0f);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.drawLine (body.getX() + 4.0f, y + 1.0f, body.getRight() - 4.0f, y + 1.0f, 1.0f);
        }

        // The index line the value is read at.
        g.setColour (colour == ivory ? palette().black.withAlpha (0.8f) : ivory);
        g.fillRect (juce::Rectangle<float> (insert.getX() + 2.0f, body.getCentreY() - 1.0f, insert.getWidth() - 4.0f, 2.0f));
        g.setColour (palette().black.withAlpha (0.85f));
        g.strokePath (p, juce::PathStrokeType (1.0f));
    });
}

// Layers a dark channel, the light and an outline on a slot 11 pixels wide in the middle of the
// frame. The channel and the outline are in every frame, the light from frame 1 on.
juce::Image drawFaderGlow (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        // The slot's own dark channel at 0, filling with orange light as modulation rises.
        const float level = proportion (frame, e.frames);
        const auto slot = juce::Rectangle<float> (w * 0.5f - 5.5f, 4.0f, 11.0f, h - 8.0f);
        juce::Path p;
        p.addRoundedRectangle (slot, 4.0f);

        g.setColour (juce::Colour (0xff050404).withAlpha (0.55f));
        g.fillPath (p);

        // Frame 0 must skip this block: the glow's alpha starts from 0.2, so even a level of 0
        // would show light. The same offset is why jmin is needed above a level of 0.8.
        if (level > 0.0f)
        {
            Kit::glow (g, p, palette().accent.withAlpha (juce::jmin (1.0f, 0.2f + level)), juce::roundToInt (3.0f + 3.0f * level));
            g.setGradientFill (juce::ColourGradient::vertical (palette().accentShade (0.2f).withAlpha (level), slot.getY(),
                                                               palette().accentShade (-0.2f).withAlpha (level * 0.8f), slot.getBottom()));
            g.fillPath (p);
        }

        g.setColour (palette().accentShade (-0.6f).withAlpha (0.35f + 0.4f * level));
        g.strokePath (p, juce::PathStrokeType (1.0f));
    });
}

// Nothing here depends on the frame number. Both gradients run from clear to strongest at the
// bottom edge, so the lower edge is the end that belongs at the cap.
juce::Image drawFaderLight (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float>)
    {
        // Warm light that the cap throws up the slot: brightest next to the cap, fading away.
        g.setGradientFill (juce::ColourGradient::vertical (ivory.withAlpha (0.0f), 0.0f, ivory.withAlpha (0.55f), h));
        g.fillRoundedRectangle (juce::Rectangle<float> (w, h).reduced (1.0f, 0.0f), 3.0f);
        g.setGradientFill (juce::ColourGradient::vertical (palette().accent.withAlpha (0.0f), h * 0.4f, palette().accent.withAlpha (0.5f), h));
        g.fillRect (juce::Rectangle<float> (w * 0.5f - 1.5f, 0.0f, 3.0f, h));
    });
}

juce::Image drawFaderScale (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;

    return drawFrames (e, [&] (juce::Graphics& g, int, juce::Rectangle<float>)
    {
        // Eleven graduations either side of the slot, every fifth one longer.
        constexpr int ticks = 21;
        const float gap = 10.0f;

        for (int i = 0; i < ticks; ++i)
        {
            // 21 ticks make 20 equal gaps, so i = 10 falls exactly on h / 2. The long ticks are i
            // = 0, 5, 10, 15 and 20, which puts one at each end and one in the middle.
            const float y = 2.0f + (h - 4.0f) * (float) i / (float) (ticks - 1);
            const bool major = i % 5 == 0;
            const float len = major ? w * 0.5f - gap : (w * 0.5f - gap) * 0.55f;
            g.setColour (meterGreen.withAlpha (major ? 0.95f : 0.6f));
            g.fillRect (juce::Rectangle<float> (w * 0.5f - gap - len, y - 0.75f, len, major ? 2.0f : 1.5f));
            g.fillRect (juce::Rectangle<float> (w * 0.5f + gap, y - 0.75f, len, major ? 2.0f : 1.5f));
        }
    });
}

// Draws a horizontal fader with sixteen stops. The slot, marks, numbers and title go into track
// once; each frame adds the lit bar and the handle for its step.
juce::Image drawLengthFader (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;
    // first is the x of step 1 inside the image and pitch the distance between steps. With the
    // defaults step 16 lies at 39 + 15 * 71.2 = 1107.
    const float first = e.number ("first", 39.0f), pitch = e.number ("pitch", 71.2f);
    const float trackY = h * 0.5f;

    juce::Image track (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        juce::Graphics g (track);
        const auto slot = juce::Rectangle<float> (first - 14.0f, trackY - 5.0f, pitch * 15.0f + 28.0f, 10.0f);
        Kit::recess (g, slot, 5.0f, juce::Colour (0xff070606));

        for (int i = 0; i < 16; ++i)
        {
            const float x = first + pitch * (float) i;
            g.setColour (ivory.withAlpha (0.75f));
            g.fillRect (juce::Rectangle<float> (x - 1.0f, trackY - 24.0f, 2.0f, 10.0f));
            g.fillRect (juce::Rectangle<float> (x - 1.0f, trackY + 14.0f, 2.0f, 10.0f));
            Kit::printedText (g, juce::String (i + 1), Kit::labelFont (15.0f), ivory.withAlpha (0.8f),
                              { x - 20.0f, trackY + 26.0f, 40.0f, 18.0f }, juce::Justification::centred, 0.0f);
        }

        Kit::printedText (g, "LENGTH", Kit::labelFont (16.0f), ivory, { first - 14.0f, trackY - 48.0f, 200.0f, 20.0f },
                          juce::Justification::centredLeft, 0.12f);
    }

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (track, 0, 0);
        // The frame number is the step index itself, not a proportion, so the strip needs sixteen
        // frames to match the marks: frame 0 stands on 1, frame 15 on 16.
        const float x = first + pitch * (float) frame;

        // The steps in play light up to the handle.
        const auto lit = juce::Rectangle<float> (first - 12.0f, trackY - 3.0f, x - first + 12.0f, 6.0f);
        juce::Path bar;
        bar.addRoundedRectangle (lit, 3.0f);
        Kit::glow (g, bar, palette().accent.withAlpha (0.8f), 5);
        g.setColour (palette().accentShade (0.15f));
        g.fillPath (bar);

        const auto handle = juce::Rectangle<float> (36.0f, 40.0f).withCentre ({ x, trackY });
        juce::Path p;
        p.addRoundedRectangle (handle, 4.0f);
        Kit::castShadow (g, p, 4, 3.0f, 0.9f);
        Kit::fillLit (g, p, juce::Colour (0xff3c3937), juce::Colour (0xff0d0c0c));
        g.setColour (palette().accent);
        g.fillRect (juce::Rectangle<float> (handle.getCentreX() - 1.5f, handle.getY() + 5.0f, 3.0f, handle.getHeight() - 10.0f));
        g.setColour (palette().black);
        g.strokePath (p, juce::PathStrokeType (1.0f));
        juce::ignoreUnused (w);
    });
}

// Shows a drum from the side: the housing is drawn once, then each frame projects ribs and an
// index stripe by their angle on the drum. Height follows the sine of the angle, brightness and
// thickness the cosine.
juce::Image drawTransposeWheel (const ArtEntry& e, const RenderContext&)
{
    const float w = (float) e.frameWidth, h = (float) e.frameHeight;
    const auto wheel = juce::Rectangle<float> (w * 0.2f, 10.0f, w * 0.6f, h - 20.0f);

    juce::Image housing (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        juce::Graphics g (housing);
        Kit::recess (g, wheel.expanded (6.0f, 6.0f), 6.0f, juce::Colour (0xff060505));
    }

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (housing, 0, 0);
        // Runs from -1.2 to 1.2, with 0 in the middle frame of a strip of odd length.
        const float turn = (proportion (frame, e.frames) - 0.5f) * 2.4f; // radians either side of the middle

        juce::Path body;
        body.addRoundedRectangle (wheel, 4.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0d0c0c), wheel.getY(), juce::Colour (0xff0d0c0c), wheel.getBottom()));
        g.fillPath (body);

        // Ribs on a drum seen edge on: spaced by the cosine of their angle, lit in the middle.
        const float radius = wheel.getHeight() * 0.5f;

        for (int i = -40; i <= 40; ++i)
        {
            // The ribs look alike, so turning the drum by a whole spacing changes nothing and only
            // the remainder of turn matters: a turn of 0.1 moves them by 0.025. i from -40 to 40
            // covers about 2.9 radians each way, more than the visible half needs.
            const float a = (float) i * 0.075f + std::fmod (turn, 0.075f);

            // Past a quarter turn the sine comes back toward the middle, so ribs from the back
            // would be drawn over the front.
            if (std::abs (a) >= juce::MathConstants<float>::halfPi * 0.97f)
                continue;

            const float y = wheel.getCentreY() - radius * std::sin (a);
            const float light = std::cos (a);
            g.setColour (juce::Colour (0xff5a5653).withAlpha (0.25f + 0.6f * light * light));
            g.fillRect (juce::Rectangle<float> (wheel.getX() + 2.0f, y - 1.0f, wheel.getWidth() - 4.0f, 1.6f * light + 0.4f));
        }

        // The index: an orange stripe turning with the drum, hidden when it goes round the back.
        if (std::abs (turn) < juce::MathConstants<float>::halfPi * 0.95f)
        {
            const float y = wheel.getCentreY() - radius * std::sin (turn);
            const float thick = 6.0f * std::cos (turn);
            g.setColour (palette().accent);
            g.fillRect (juce::Rectangle<float> (wheel.getX() + 1.0f, y - thick * 0.5f, wheel.getWidth() - 2.0f, thick));
        }

        // Shading: dark toward the ends of the drum, a sheen toward the light.
        juce::ColourGradient shade (juce::Colours::black.withAlpha (0.85f), 0.0f, wheel.getY(), juce::Colours::black.withAlpha (0.85f), 0.0f, wheel.getBottom(), false);
        // Clear between 45% and 55% of the height and darker from there to the ends. It has to be
        // painted after the ribs and the stripe, so that they darken too.
        shade.addColour (0.45, juce::Colours::transparentBlack);
        shade.addColour (0.55, juce::Colours::transparentBlack);
        g.setGradientFill (shade);
        g.fillPath (body);
        g.setGradientFill (juce::ColourGradient::horizontal (juce::Colours::white.withAlpha (0.12f), wheel.getX(),
                                                             juce::Colours::black.withAlpha (0.3f), wheel.getRight()));
        g.fillPath (body);
    });
}

} // namespace korvane::art::tarnex
