// Velotone's own images: the page behind the editor, its two-half buttons and keys, placed from
// the editor's page layout. Knobs and keys are the shared recipes in Velotone's palette.

#include "art/velotone/VelotoneArt.h"

#include "art/DrawingKit.h"
#include "velotone/editor/PageLayout.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace korvane::art
{
namespace
{
    const juce::Colour ivory { 0xffe7e1cf };
    const juce::Colour ivoryShade { 0xffd3ccb6 };
    const juce::Colour charcoal { 0xff26272a };
    const juce::Colour charcoalLight { 0xff3a3b3f };
    const juce::Colour walnut { 0xff4a2f20 };
    const juce::Colour walnutLight { 0xff6e4630 };
    const juce::Colour ink { 0xff1c1b19 };
    const juce::Colour oxblood { 0xff8e2a2a };
    const juce::Colour brass { 0xffc8a45a };
    const juce::Colour ledGreen { 0xff5fe07a };

    Palette makePalette()
    {
        // The shared recipes read these: dark metal skirts, light caps, an oxblood accent cap.
        Palette p;
        p.background = juce::Colour (0xff35322d);
        p.outline = juce::Colour (0xff8c8579);
        p.accent = oxblood;
        p.stepGrey = juce::Colour (0xff8c8579);
        p.stepDark = juce::Colour (0xff55504a);
        p.stepLight = ivory;
        p.tick = ink;
        return p;
    }

    juce::Rectangle<float> scaled (juce::Rectangle<int> r) { return r.toFloat(); }

    /** The centre and radius of the ring a knob kind draws, in page coordinates. */
    juce::Point<float> ringCentre (juce::Rectangle<int> knob, const velotone::KnobRing& ring)
    {
        const auto x = ring.centreOnWholePixel ? (float) (knob.getWidth() / 2) : (float) knob.getWidth() * ring.centreX;
        return { (float) knob.getX() + x, (float) knob.getY() + (float) knob.getHeight() * ring.centreY };
    }

    float ringRadius (juce::Rectangle<int> knob, const velotone::KnobRing& ring) { return (float) knob.getWidth() * ring.radius; }

    /** A legend printed under a knob's ring, centred on it. */
    void legendUnder (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> knob, const velotone::KnobRing& ring, float height)
    {
        const auto c = ringCentre (knob, ring);
        const auto top = c.y + ringRadius (knob, ring) * 0.92f;
        Kit::printedText (g, text, Kit::labelFont (height), ink, { c.x - 80.0f, top, 160.0f, height * 1.3f }, juce::Justification::centred, 0.12f);
    }

    void grainOver (juce::Image& image, juce::Rectangle<float> area, float amount, juce::int64 seed)
    {
        Kit::grain (image, area.toNearestInt(), amount, seed);
    }

    /** The page behind every control, at the size the manifest gives (the page's proportions). */
    juce::Image drawPage (const ArtEntry& e, const RenderContext&)
    {
        const int w = e.frameWidth;
        const int h = e.frameHeight;
        const auto page = velotone::layOutPage (w, h);
        juce::Image image (juce::Image::ARGB, w, h, false);
        juce::Graphics g (image);
        const auto W = (float) w;
        const auto H = (float) h;
        const float legend = H * 0.028f;

        const float keysLeft = (float) page.keyboard.getX();
        const float keysRight = (float) page.keyboard.getRight();
        const float keysTop = (float) page.keyboard.getY();
        const float cheekLeft = keysLeft - W * 0.018f;

        // Ivory control panel on the left, and the cheek to the right of the keys.
        const juce::Rectangle<float> panel (0.0f, 0.0f, cheekLeft, H);
        const juce::Rectangle<float> strip (keysRight, keysTop, W - keysRight, H - keysTop);

        for (const auto& area : { panel, strip })
        {
            g.setGradientFill (juce::ColourGradient::vertical (ivory, area.getY(), ivoryShade, area.getBottom()));
            g.fillRect (area);
        }

        grainOver (image, panel, 0.025f, 11);
        grainOver (image, strip, 0.025f, 12);

        // Walnut divider between the panel and the keys, full height.
        const juce::Rectangle<float> divider (cheekLeft, 0.0f, keysLeft - cheekLeft, H);
        g.setGradientFill (juce::ColourGradient::horizontal (walnutLight, divider.getX(), walnut, divider.getRight()));
        g.fillRect (divider);
        for (int i = 0; i < 9; ++i)
        {
            // Quiet grain lines along the wood.
            g.setColour (juce::Colours::black.withAlpha (0.08f + 0.03f * (float) (i % 3)));
            const float x = divider.getX() + divider.getWidth() * (0.1f + 0.1f * (float) i);
            g.drawLine (x, 0.0f, x + std::sin ((float) i) * 2.0f, H, 1.0f);
        }

        // The charcoal header over the keys, with the wordmark and the patch display.
        const juce::Rectangle<float> header (keysLeft, 0.0f, W - keysLeft, keysTop);
        g.setGradientFill (juce::ColourGradient::vertical (charcoalLight, 0.0f, charcoal, header.getBottom()));
        g.fillRect (header);
        grainOver (image, header, 0.02f, 13);

        const auto display = scaled (page.patchBox).expanded (W * 0.004f, H * 0.012f);
        Kit::recess (g, display, 4.0f, juce::Colour (0xff141516));
        const auto arrows = scaled (page.previousPatchButton).getUnion (scaled (page.nextPatchButton)).expanded (W * 0.006f, H * 0.014f);
        Kit::recess (g, arrows, 4.0f, juce::Colour (0xff141516));

        const juce::Rectangle<float> wordmark (display.getX(), H * 0.045f, display.getWidth(), H * 0.1f);
        Kit::printedText (g, "VELOTONE", Kit::labelFont (H * 0.085f), ivory, wordmark, juce::Justification::centredLeft, 0.32f);
        Kit::printedText (g, "TWO-LAYER SAMPLE KEYBOARD", Kit::labelFont (legend * 0.9f, false), brass,
                          { arrows.getX() - W * 0.2f, H * 0.075f, arrows.getRight() - arrows.getX() + W * 0.2f, legend * 1.3f },
                          juce::Justification::centredRight, 0.18f);
        Kit::printedText (g, "PATCH", Kit::labelFont (legend * 0.85f), brass, { display.getX(), display.getBottom() + H * 0.012f, 120.0f, legend * 1.2f },
                          juce::Justification::centredLeft, 0.2f);

        // The keybed behind the keys, with a felt strip along their back.
        g.setColour (juce::Colour (0xff0d0d0e));
        g.fillRect (juce::Rectangle<float> (keysLeft, keysTop, keysRight - keysLeft, H - keysTop));
        g.setColour (oxblood.darker (0.3f));
        g.fillRect (juce::Rectangle<float> (keysLeft, keysTop - H * 0.012f, keysRight - keysLeft, H * 0.012f));

        // A thin brass line where the panel meets the header and the cheek.
        g.setColour (brass.withAlpha (0.8f));
        g.drawLine (keysRight, keysTop, W, keysTop, 1.5f);

        // Layer names: dark windows for the light instrument names, headed LAYER A and LAYER B.
        for (const auto& [label, title] : { std::pair { page.layerAInstrumentLabel, "LAYER A" }, { page.layerBInstrumentLabel, "LAYER B" } })
        {
            const auto window = scaled (label).expanded (0.0f, H * 0.008f).withTrimmedRight (W * 0.006f).withTrimmedLeft (-W * 0.003f);
            Kit::recess (g, window, 3.0f, charcoal);
            Kit::printedText (g, title, Kit::labelFont (legend), oxblood, window.withY (window.getY() - legend * 1.35f).withHeight (legend * 1.2f),
                              juce::Justification::centredLeft, 0.22f);
        }

        // Column rules between layer A, the mix and layer B.
        g.setColour (ink.withAlpha (0.18f));
        for (const auto x : { W * 0.1015f, W * 0.243f })
            g.drawLine (x, H * 0.2f, x, H * 0.6f, 1.0f);
        g.drawLine (W * 0.012f, H * 0.645f, cheekLeft - W * 0.012f, H * 0.645f, 1.0f);

        namespace rings = velotone::knobRings;
        legendUnder (g, "PAN", page.layerAPanKnob, rings::pan, legend);
        legendUnder (g, "PAN", page.layerBPanKnob, rings::pan, legend);
        legendUnder (g, "TUNE", page.layerATuneKnob, rings::tune, legend);
        legendUnder (g, "TUNE", page.layerBTuneKnob, rings::tune, legend);
        legendUnder (g, "GAIN", page.masterGainKnob, rings::silver, legend);
        legendUnder (g, "ATTACK", page.ampAttackKnob, rings::silver, legend);
        legendUnder (g, "RELEASE", page.ampReleaseKnob, rings::silver, legend);

        for (const auto& button : { page.layerAReverseButton, page.layerBReverseButton })
            Kit::printedText (g, "REVERSE", Kit::labelFont (legend * 0.85f), ink,
                              { (float) button.getCentreX() - 60.0f, (float) button.getY() - legend * 1.25f, 120.0f, legend * 1.1f },
                              juce::Justification::centred, 0.1f);

        // Balance: a printed scale from A to B around the face, and its legend.
        {
            const auto c = ringCentre (page.balanceKnob, rings::silver);
            const auto r = ringRadius (page.balanceKnob, rings::silver);
            g.setColour (ink);
            for (int i = 0; i <= 10; ++i)
            {
                const float a = Kit::pointerAngle ((float) i / 10.0f, 210.0f, 300.0f);
                const float inner = r * 1.08f, outer = r * (i == 5 ? 1.3f : 1.2f);
                g.drawLine ({ Kit::polar (c, inner, a), Kit::polar (c, outer, a) }, i == 5 ? 2.0f : 1.2f);
            }
            const auto letter = Kit::labelFont (legend * 1.1f);
            for (const auto& [text, angle] : { std::pair { "A", 210.0f }, { "B", 150.0f } })
            {
                const auto p = Kit::polar (c, r * 1.42f, juce::degreesToRadians (angle));
                Kit::printedText (g, text, letter, oxblood, { p.x - 10.0f, p.y - legend * 0.6f, 20.0f, legend * 1.2f }, juce::Justification::centred, 0.0f);
            }
            Kit::printedText (g, "BALANCE", Kit::labelFont (legend), ink, { c.x - 60.0f, c.y + r * 1.25f, 120.0f, legend * 1.3f },
                              juce::Justification::centred, 0.12f);
        }

        // A fine frame around the whole page.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 2.0f);
        return image;
    }

    /** A picture of two states side by side: the shared recipe named by "of", its first
        frame drawn "up" on the left and its second "down" on the right; "down-tint" (an
        ARGB colour) is laid over the down half's drawn pixels. */
    juce::Image drawHalves (const ArtEntry& e, const RenderContext& context)
    {
        const auto recipe = findSharedRecipe (e.option ("of"));

        if (recipe == nullptr)
            throw std::runtime_error ((e.name + ": no shared recipe \"" + e.option ("of") + "\"").toStdString());

        juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
        juce::Graphics g (image);
        const int half = e.frameWidth / 2;

        for (const auto down : { false, true })
        {
            auto part = e;
            part.frames = 2;
            part.frameWidth = half;
            part.options["state"] = down ? "down" : "up";
            const auto frames = recipe (part, context);
            g.drawImage (frames, down ? half : 0, 0, half, e.frameHeight, 0, down ? e.frameHeight : 0, half, e.frameHeight);

            // A pressed key takes a warm cast, so a player sees what sounds.
            if (down && e.options.count ("down-tint") != 0)
            {
                g.setColour (juce::Colour::fromString (e.option ("down-tint")));
                g.drawImage (frames, half, 0, half, e.frameHeight, 0, e.frameHeight, half, e.frameHeight, true);
            }
        }

        return image;
    }

    /** One half of a button picture: the key, lit or pressed, drawn into area. */
    using DrawHalf = std::function<void (juce::Graphics&, juce::Rectangle<float> area, bool on)>;

    juce::Image twoHalves (const ArtEntry& e, const DrawHalf& drawHalf)
    {
        juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
        juce::Graphics g (image);
        const auto half = (float) (e.frameWidth / 2);

        for (const auto on : { false, true })
        {
            const juce::Rectangle<float> area (on ? half : 0.0f, 0.0f, half, (float) e.frameHeight);
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (area.toNearestInt());
            drawHalf (g, area, on);
        }

        return image;
    }

    /** The sample-reverse switch: a tall key with an LED window that lights green when on. */
    juce::Image drawReverseSwitch (const ArtEntry& e, const RenderContext&)
    {
        return twoHalves (e, [] (juce::Graphics& g, juce::Rectangle<float> area, bool on)
        {
            const auto key = area.reduced (area.getWidth() * 0.12f, area.getHeight() * 0.06f).translated (0.0f, on ? 1.0f : 0.0f);
            const float corner = key.getWidth() * 0.18f;
            juce::Path p;
            p.addRoundedRectangle (key, corner);
            Kit::castShadow (g, p, on ? 2 : 4, on ? 1.0f : 3.0f, 0.7f);
            Kit::plate (g, key, corner, on ? juce::Colour (0xff3c3d41) : juce::Colour (0xff4a4b50), juce::Colour (0xff1b1c1e));

            const auto led = juce::Rectangle<float> (key.getWidth() * 0.5f, key.getHeight() * 0.12f)
                                 .withCentre ({ key.getCentreX(), key.getY() + key.getHeight() * 0.22f });
            juce::Path window;
            window.addRoundedRectangle (led, led.getHeight() * 0.5f);
            g.setColour (juce::Colours::black);
            g.fillPath (window);

            if (on)
            {
                Kit::glow (g, window, ledGreen, juce::roundToInt (led.getHeight()));
                g.setColour (ledGreen);
                g.fillPath (window);
                g.setColour (juce::Colours::white.withAlpha (0.6f));
                g.fillRoundedRectangle (led.reduced (led.getWidth() * 0.2f, led.getHeight() * 0.3f).translated (0.0f, -led.getHeight() * 0.1f),
                                        led.getHeight() * 0.2f);
            }
            else
            {
                g.setColour (ledGreen.darker (0.85f));
                g.fillPath (window);
            }

            // Ribs for the finger on the lower part.
            for (int i = 0; i < 3; ++i)
            {
                const float y = key.getY() + key.getHeight() * (0.55f + 0.1f * (float) i);
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                g.drawLine (key.getX() + key.getWidth() * 0.25f, y, key.getRight() - key.getWidth() * 0.25f, y, 1.2f);
                g.setColour (juce::Colours::white.withAlpha (0.12f));
                g.drawLine (key.getX() + key.getWidth() * 0.25f, y + 1.2f, key.getRight() - key.getWidth() * 0.25f, y + 1.2f, 1.0f);
            }
        });
    }

    /** A round push button in the upper part of a tall picture; its label sits below it. */
    juce::Image drawRoundButton (const ArtEntry& e, const RenderContext&)
    {
        return twoHalves (e, [] (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
        {
            const float d = area.getWidth() * 0.78f;
            const auto face = juce::Rectangle<float> (d, d).withCentre ({ area.getCentreX(), area.getY() + area.getHeight() * 0.42f });
            juce::Path bezel;
            bezel.addEllipse (face.expanded (d * 0.06f));
            Kit::castShadow (g, bezel, 3, 2.0f, 0.5f);
            Kit::fillLit (g, bezel, juce::Colour (0xff9d968a), juce::Colour (0xff4c4842));

            juce::Path cap;
            cap.addEllipse (face.reduced (d * 0.06f).translated (0.0f, pressed ? 1.0f : 0.0f));
            Kit::fillLit (g, cap, pressed ? oxblood.darker (0.3f) : oxblood.brighter (0.35f), oxblood.darker (pressed ? 0.8f : 0.5f));
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.strokePath (cap, juce::PathStrokeType (1.0f));
        });
    }

    /** A small square key with an arrow; the option "points" is "left" or "right". */
    juce::Image drawArrowButton (const ArtEntry& e, const RenderContext&)
    {
        const bool pointsLeft = e.option ("points") == "left";

        return twoHalves (e, [pointsLeft] (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
        {
            const auto key = area.reduced (area.getWidth() * 0.08f).translated (0.0f, pressed ? 1.0f : 0.0f);
            juce::Path p;
            p.addRoundedRectangle (key, key.getWidth() * 0.14f);
            Kit::castShadow (g, p, pressed ? 1 : 3, pressed ? 0.5f : 2.0f, 0.8f);
            Kit::plate (g, key, key.getWidth() * 0.14f, pressed ? charcoal : charcoalLight.brighter (0.15f), juce::Colour (0xff17181a));

            const auto c = key.getCentre();
            const float s = key.getWidth() * 0.2f;
            const float dir = pointsLeft ? -1.0f : 1.0f;
            juce::Path arrow;
            arrow.addTriangle (c.x + dir * s, c.y, c.x - dir * s * 0.8f, c.y - s, c.x - dir * s * 0.8f, c.y + s);
            g.setColour (pressed ? brass : ivory);
            g.fillPath (arrow);
        });
    }
}

const ProductArt& velotoneArt()
{
    static const Palette palette = makePalette();
    static const ProductArt art {
        "velotone",
        palette,
        {
            { "page", drawPage },
            { "halves", drawHalves },
            { "reverse-switch", drawReverseSwitch },
            { "round-button", drawRoundButton },
            { "arrow-button", drawArrowButton },
        },
        nullptr,
        nullptr,
    };
    return art;
}

} // namespace korvane::art
