// Tarnex's panel artwork (the keyboard and the sequencer backgrounds) and its panel preview.
// Sections are charcoal plates framed in ivory with an orange title mark; every label, scale
// and slot is placed from the control table, so it sits where the editor puts its control.

#include "art/DrawingKit.h"
#include "art/tarnex/TarnexLayout.h"
#include "art/tarnex/TarnexStyle.h"

#include <cmath>

namespace korvane::art::tarnex
{

namespace
{
    constexpr float knobRadius = 34.0f;    // the small knob's skirt in its 160-unit frame
    constexpr float bigKnobRadius = 46.0f;
    // faderSlot counts on this number, while the preview measures the cap image itself
    // (cap.getHeight() / 2). The slot and the cap's travel line up only while the cap image is 170
    // units high.
    constexpr int capTravelInset = 85;     // half the fader cap image: where the cap's travel ends
    // With the 4 units faderSlot adds, the slot runs 22 units past each end of the travel, so a
    // cap standing at its limit still covers the slot's end.
    constexpr int capBodyHalf = 18;

    bool isFader (Box b)
    {
        return b == Box::fader || b == Box::stepFader || b == Box::xmodFader;
    }

    juce::Rectangle<int> boxOf (const Control& c)
    {
        return boxAt (c.box, c.x, c.y, c.w, c.h);
    }

    // For a control tied to one view, the inner comparison gives true for shown and false for
    // hidden, and that must equal the view being drawn. A hidden control with sequencer false
    // gives false == false, so it is drawn.
    bool drawnIn (const Control& c, bool sequencer)
    {
        return c.where == Sequencer::either || (c.where == Sequencer::shown) == sequencer;
    }

    void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height = 15.0f,
                juce::Colour colour = ivory, juce::Justification j = juce::Justification::centred)
    {
        Kit::printedText (g, text, Kit::labelFont (height), colour, area, j, 0.1f);
    }

    // The title comes in separately because a section may have an empty one in the table, which
    // drawPanel replaces with the name of the view. Read the parameter here, not s.title.
    void sectionPlate (juce::Graphics& g, const Section& s, const juce::String& title)
    {
        // Pulling the plate in by 3 units leaves a 6-unit gap between sections whose bounds touch,
        // where the chassis and the cast shadow show.
        const auto r = s.bounds.toFloat().reduced (3.0f);
        juce::Path p;
        p.addRoundedRectangle (r, 9.0f);
        Kit::castShadow (g, p, 10, 5.0f, 0.8f);
        g.setGradientFill (juce::ColourGradient::vertical (face.brighter (0.06f), r.getY(), faceDark, r.getBottom()));
        g.fillPath (p);

        // A lit top edge, a dark lower edge, and the ivory hairline frame inside.
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawLine (r.getX() + 9.0f, r.getY() + 1.0f, r.getRight() - 9.0f, r.getY() + 1.0f, 1.2f);
        g.setColour (palette().black.withAlpha (0.7f));
        g.strokePath (p, juce::PathStrokeType (1.5f));
        const auto frame = r.reduced (8.0f);
        g.setColour (ivory.withAlpha (0.28f));
        g.drawRoundedRectangle (frame, 5.0f, 1.2f);

        if (title.isEmpty())
            return;

        // Title: an orange mark, the name, and a trim line to the frame's end.
        const float y = frame.getY() + 6.0f;
        const auto font = Kit::labelFont (21.0f);
        // The measured width is padded by 12 percent and 8 units so the printed title has room:
        // text measuring 100 gets a 120-unit area. The mark and its gap add 22 more, so the group
        // starts 71 units left of the frame's centre and the text 20 units after that.
        const float textWidth = font.getStringWidthFloat (title) * 1.12f + 8.0f;
        const float x = frame.getCentreX() - (textWidth + 22.0f) * 0.5f;
        g.setColour (palette().accent);
        g.fillRect (juce::Rectangle<float> (x, y + 5.0f, 12.0f, 14.0f));
        label (g, title, { x + 20.0f, y, textWidth, 24.0f }, 21.0f, ivory, juce::Justification::centredLeft);
        g.setColour (trim.withAlpha (0.9f));
        g.fillRect (juce::Rectangle<float> (frame.getX() + 12.0f, y + 30.0f, frame.getWidth() - 24.0f, 2.0f));
    }

    // Draws eleven ticks at equal steps of the knob's range, with the first, middle and last
    // longer and brighter. For the small knob (r = 34) ticks start 42 units from the centre and
    // end at 48, or at 51 for the three long ones, well inside the 80-unit half box.
    void knobScale (juce::Graphics& g, juce::Point<float> c, float r)
    {
        for (int i = 0; i <= 10; ++i)
        {
            const float a = Kit::pointerAngle ((float) i / 10.0f);
            const bool major = i % 5 == 0;
            g.setColour (ivory.withAlpha (major ? 0.95f : 0.6f));
            g.drawLine ({ Kit::polar (c, r + 8.0f, a), Kit::polar (c, r + (major ? 17.0f : 14.0f), a) }, major ? 2.2f : 1.5f);
        }
    }

    // The slot is worked out from the box height and the cap's size. A 394-unit box gives a top 63
    // units down and a bottom 63 units up, so the slot is 268 long: 224 of cap travel plus 22 at
    // each end.
    void faderSlot (juce::Graphics& g, const Control& c)
    {
        const auto box = boxOf (c);
        const float top = (float) (box.getY() + capTravelInset - capBodyHalf - 4);
        const float bottom = (float) (box.getBottom() - capTravelInset + capBodyHalf + 4);
        const float x = (float) box.getX() + (float) box.getWidth() * 0.5f;
        Kit::recess (g, { x - 7.5f, top, 15.0f, bottom - top }, 6.0f, juce::Colour (0xff080707));

        // Graduations either side; the step faders are too close for more than the ends.
        const int ticks = c.box == Box::stepFader ? 2 : 11;
        const float from = top + 16.0f, to = bottom - 16.0f;

        // Ticks are counted from the bottom up. The division by ticks - 1 needs at least two
        // ticks. With 11, the long ones are 0, 5 and 10; with 2, both ends are long, since ticks /
        // 2 is 1.
        for (int i = 0; i < ticks; ++i)
        {
            const float y = to - (to - from) * (float) i / (float) (ticks - 1);
            const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
            const float len = major ? 9.0f : 5.0f;
            g.setColour (ivory.withAlpha (major ? 0.85f : 0.5f));
            g.fillRect (juce::Rectangle<float> (x - 12.0f - len, y - 0.7f, len, 1.4f));
            g.fillRect (juce::Rectangle<float> (x + 12.0f, y - 0.7f, len, 1.4f));
        }

        if (c.label.isNotEmpty())
            label (g, c.label, { x - 36.0f, bottom + 5.0f, 72.0f, 17.0f });
    }

    // Prints one word per switch position beside the box, in the same bottom-first order as the
    // frames of drawTarnexSlideSwitch. In a 64-unit box three words are centred 12, 32 and 52
    // units above the bottom edge; two words take the outer places.
    void verticalWords (juce::Graphics& g, const Control& c, const juce::StringArray& bottomToTop)
    {
        const auto box = boxOf (c).toFloat();
        for (int i = 0; i < bottomToTop.size(); ++i)
        {
            // A single word would divide by zero here, so it goes to the middle instead.
            const float t = bottomToTop.size() > 1 ? (float) i / (float) (bottomToTop.size() - 1) : 0.5f;
            const float y = box.getBottom() - 12.0f - (box.getHeight() - 24.0f) * t;
            label (g, bottomToTop[i], { box.getRight() + 5.0f, y - 8.0f, 60.0f, 16.0f }, 13.0f, ivory.withAlpha (0.85f),
                   juce::Justification::centredLeft);
        }
    }

    // Prints what belongs around one control. The box kind is tested first, then parts of the
    // image name, and the first match wins. Renaming an image can therefore move its control to
    // another branch, or to the plain label at the end.
    void decorate (juce::Graphics& g, const Control& c)
    {
        const auto box = boxOf (c).toFloat();
        const auto centre = box.getCentre();

        if (isFader (c.box))
        {
            faderSlot (g, c);
            return;
        }

        if (c.box == Box::knob)
        {
            // The radius chosen here sets both the scale and the label's height, so a knob whose
            // image name contains "big" gets its text 12 units lower than a small one.
            const float r = c.image.contains ("big") ? bigKnobRadius : knobRadius;
            knobScale (g, centre, r);
            // In the gap the scale leaves below the knob.
            label (g, c.label, { centre.x - 60.0f, centre.y + r + 11.0f, 120.0f, 17.0f });
            return;
        }

        if (c.image.contains ("displays") || c.image.contains ("note-mode"))
        {
            // The text is 16 units high and starts 19 above the box, which leaves 3 units of space
            // over it.
            if (c.label.isNotEmpty())
                label (g, c.label, { centre.x - 60.0f, box.getY() - 19.0f, 120.0f, 16.0f }, 14.0f);
            return;
        }

        if (c.image.contains ("transpose-wheel"))
        {
            label (g, c.label, { centre.x - 50.0f, box.getBottom() + 4.0f, 100.0f, 17.0f });
            static const char* const steps[] { "+2", "+1", "0", "-1", "-2" };
            // Five words spread evenly from 30 units below the top to 30 above the bottom, highest
            // step first. In a 200-unit box their centres fall at 30, 65, 100, 135 and 170; the 8
            // taken off is half the text height.
            for (int i = 0; i < 5; ++i)
                label (g, steps[i], { box.getRight() - 2.0f, box.getY() + 30.0f + (box.getHeight() - 60.0f) * (float) i / 4.0f - 8.0f, 34.0f, 16.0f },
                       14.0f, ivory.withAlpha (0.85f), juce::Justification::centredLeft);
            return;
        }

        if (c.image.contains ("2way-vertical"))
        {
            // The words are fixed here and the control's own label is not read, so changing that
            // label in the table has no effect on this switch.
            verticalWords (g, c, { "S/H", "KEY" });
            label (g, "VCF MOD", { centre.x - 50.0f, box.getBottom() + 3.0f, 100.0f, 16.0f }, 14.0f);
            return;
        }

        if (c.image.contains ("3way-vertical"))
        {
            // The same kind of image serves two different switches, and the view the control
            // belongs to decides which set of words it gets. A control marked either falls to the
            // AUTO, OFF, KBD set.
            const bool sequencer = c.where == Sequencer::shown;
            verticalWords (g, c, sequencer ? juce::StringArray { "SEQ", "OFF", "ARP" } : juce::StringArray { "AUTO", "OFF", "KBD" });
            label (g, sequencer ? "MODE" : "REPEAT", { centre.x - 50.0f, box.getBottom() + 3.0f, 100.0f, 16.0f }, 14.0f);
            return;
        }

        if (c.image.contains ("horizontal-switch"))
        {
            const bool sequencer = c.where == Sequencer::shown;
            const auto words = sequencer ? juce::StringArray { "NOTE", "VELO" } : juce::StringArray { "KEYS", "SEQ" };

            if (sequencer)
            {
                // The words are the click areas that pick the view.
                label (g, words[0], { 708.0f, 1354.0f, 54.0f, 31.0f }, 14.0f);
                // These two areas are fixed panel coordinates rather than offsets from the box, so
                // moving the switch in the control table leaves them behind.
                label (g, words[1], { 820.0f, 1354.0f, 54.0f, 31.0f }, 14.0f);
            }
            else
            {
                label (g, words[0], { box.getX() - 6.0f, box.getBottom() + 2.0f, 44.0f, 16.0f }, 13.0f);
                label (g, words[1], { box.getRight() - 38.0f, box.getBottom() + 2.0f, 44.0f, 16.0f }, 13.0f);
            }
            return;
        }

        if (c.image.contains ("ppc-button"))
        {
            // The text starts 12 units above the box and is 16 high, so its last 4 units lie
            // inside the box.
            label (g, c.label, { centre.x - 40.0f, box.getY() - 12.0f, 80.0f, 16.0f }, 14.0f);
            return;
        }

        if (c.label.isNotEmpty())
        {
            // Measured from the centre, not from the box edge, so the label can lie inside the
            // box: for a 100-unit button the edge is 50 from the centre but the text starts at 31.
            const float below = c.image.contains ("orange-switch") ? 36.0f : (c.box == Box::imageSwitch ? 28.0f : 31.0f);
            label (g, c.label, { centre.x - 50.0f, centre.y + below, 100.0f, 16.0f }, 14.0f);
        }
    }

    /** The dark glass the editor's text displays sit on. */
    void textWindow (juce::Graphics& g, juce::Rectangle<float> r)
    {
        Kit::recess (g, r, 4.0f, juce::Colour (0xff0b0a0a));
        g.setColour (palette().accent.withAlpha (0.05f));
        g.fillRoundedRectangle (r.reduced (2.0f), 3.0f);
    }

    // Works in panel coordinates throughout; the caller's transform fits them to the image. The
    // plates must come first, as they are opaque and would cover any text, window or scale printed
    // before them.
    void drawPanel (juce::Graphics& g, bool sequencer)
    {
        for (const auto& s : sections())
            sectionPlate (g, s, juce::String (s.title).isNotEmpty() ? juce::String (s.title) : juce::String (sequencer ? "SEQUENCER" : "KEYBOARD"));

        // The cross-modulation strip's text windows and sub-panel names.
        textWindow (g, { 294.0f, 68.0f, 267.0f, 44.0f });
        textWindow (g, { 614.0f, 67.0f, 196.0f, 45.0f });
        textWindow (g, { 951.0f, 68.0f, 338.0f, 44.0f });
        label (g, "LFO", { 244.0f, 81.0f, 46.0f, 18.0f }, 16.0f, palette().accent);
        label (g, "ENV", { 903.0f, 66.0f, 46.0f, 16.0f }, 16.0f, palette().accent);
        label (g, "DESTINATION", { 614.0f, 113.0f, 196.0f, 16.0f }, 13.0f, ivory.withAlpha (0.7f));
        g.setColour (ivory.withAlpha (0.2f));
        g.drawLine (770.0f, 130.0f, 770.0f, 340.0f, 1.2f);

        // Sub-group names over the oscillator's and filter's fader rows.
        label (g, "PPC LFO", { 120.0f, 436.0f, 150.0f, 18.0f }, 16.0f, palette().accent);
        label (g, "FREQ MOD", { 380.0f, 436.0f, 270.0f, 18.0f }, 16.0f, palette().accent);
        label (g, "PULSE WIDTH", { 700.0f, 436.0f, 215.0f, 18.0f }, 16.0f, palette().accent);
        label (g, "MODULATION", { 1590.0f, 436.0f, 270.0f, 18.0f }, 16.0f, palette().accent);

        if (! sequencer)
        {
            // The key bed the keyboard lies in.
            const auto bed = juce::Rectangle<float> (374.0f, 1027.0f, 1828.0f, 470.0f);
            // The bed ends at y 1497, two units past the panel, so it runs off the lower edge.
            // makeTarnexPanelPreview repeats these numbers when it lays out its keys, so change
            // both together.
            g.setColour (juce::Colour (0xff050404));
            g.fillRect (bed);
            g.setColour (trim);
            g.fillRect (bed.withHeight (4.0f));
        }
        else
        {
            // Columns count from 0 but are printed from 1, so the last one, stepX (15), reads 16.
            // Half of the 40-unit text area is taken off to centre the number on its column.
            for (int i = 0; i < 16; ++i)
                label (g, juce::String (i + 1), { (float) stepX (i) - 20.0f, 1459.0f, 40.0f, 16.0f }, 14.0f, ivory.withAlpha (0.8f));
        }

        for (const auto& c : controls())
            if (drawnIn (c, sequencer))
                decorate (g, c);

        // The maker's name plate at the lower left of the performance section.
        label (g, "TARNEX", { 160.0f, 1440.0f, 200.0f, 34.0f }, 32.0f, ivory, juce::Justification::centredLeft);
        g.setColour (palette().accent);
        g.fillRect (juce::Rectangle<float> (150.0f, 1448.0f, 4.0f, 20.0f));
    }
}

juce::Image drawTarnexBackground (const ArtEntry& e, const RenderContext&)
{
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        // The inner scope closes the Graphics before the grain is applied, so no drawing context
        // is still open on the image when its pixels change.
        juce::Graphics g (image);
        g.fillAll (chassis);
        // Width and height scale separately, so a frame with other proportions than 2579 x 1495
        // stretches the artwork instead of cropping it.
        g.addTransform (juce::AffineTransform::scale ((float) e.frameWidth / (float) backgroundWidth,
                                                      (float) e.frameHeight / (float) backgroundHeight));
        // Any other value of the option, or none, gives the keyboard view.
        drawPanel (g, e.option ("view") == "sequencer");
    }

    // The grain comes last so that it covers all of the artwork, and it works in image pixels
    // because the scale ended with the Graphics.
    Kit::grain (image, image.getBounds(), 0.01f, 23);
    return image;
}

// Builds the picture from finished images, using the same control table as the backgrounds.
// Without both backgrounds the result is a null image; a missing control image only leaves that
// control out.
juce::Image makeTarnexPanelPreview (const ArtManifest& manifest, const ImageLookup& imageOf)
{
    const auto keyboard = imageOf ("3D/tarnex-backgrounds/tarnex-keyboard-background.png");
    const auto faders = imageOf ("3D/tarnex-backgrounds/tarnex-faders-background.png");

    if (! keyboard.isValid() || ! faders.isValid())
        return {};

    // The whole instrument with the keyboard, then the bottom row again with the sequencer.
    constexpr int rowTop = 977;
    // The height is 1495 + 518 = 2013, where 518 is the part of the panel below rowTop.
    juce::Image preview (juce::Image::ARGB, backgroundWidth, backgroundHeight + backgroundHeight - rowTop, true);
    juce::Graphics g (preview);
    g.drawImageAt (keyboard, 0, 0);
    // Copies the source from y 977 down to y 1495 of the preview, so a point at panel y 1200 lands
    // at 1718. The source is taken in image pixels, which expects a background rendered at full
    // panel size.
    g.drawImage (faders, 0, backgroundHeight, backgroundWidth, backgroundHeight - rowTop, 0, rowTop, backgroundWidth, backgroundHeight - rowTop);

    auto frameOf = [&] (const juce::String& name, float position, juce::Rectangle<int> into)
    {
        const auto* e = manifest.find (name);
        const auto strip = imageOf (name);

        if (e == nullptr || ! strip.isValid())
            return;

        // Positions run from 0 to 1 and are scaled by the last frame's index, so 1 picks the last
        // frame rather than one past it. In a strip of 101 frames, 0.5 picks frame 50, which
        // starts 50 frame heights down.
        const int frame = juce::roundToInt (position * (float) (e->frames - 1));
        g.drawImage (strip, into.getX(), into.getY(), into.getWidth(), into.getHeight(), 0, frame * e->frameHeight, e->frameWidth, e->frameHeight);
    };

    // Draws one control moved down by dy. A fader is put together from back to front: glow, light,
    // then cap.
    auto place = [&] (const Control& c, int dy)
    {
        const auto box = boxOf (c).translated (0, dy);

        if (! isFader (c.box))
        {
            frameOf (c.image, c.frame, box);
            return;
        }

        const auto cap = imageOf (c.image);
        const auto glow = imageOf ("3D/tarnex-faders/fader-internal-long-glow.png");
        const auto light = imageOf ("3D/tarnex-faders/fader-internal-single.png");

        if (! cap.isValid())
            return;

        // The cap's centre stays half a cap away from each end of the box. With a 170-unit cap in
        // a box from 0 to 394 it travels from 309 up to 85, and a frame value of 0.5 puts it at
        // 197.
        const int travelTop = box.getY() + cap.getHeight() / 2, travelBottom = box.getBottom() - cap.getHeight() / 2;
        const int pos = travelBottom - juce::roundToInt ((float) (travelBottom - travelTop) * c.frame);
        const auto area = juce::Rectangle<int> (box.getX(), travelTop, box.getWidth(), travelBottom - travelTop);

        if (const auto* ge = manifest.find ("3D/tarnex-faders/fader-internal-long-glow.png"); ge != nullptr && glow.isValid())
        {
            // The level is a frame index into the glow strip, chosen by the printed label, so
            // relabelling either of these faders also turns its glow down to frame 0. The strip
            // needs at least 71 frames.
            const int level = c.label == "ENV" || c.label == "CUTOFF" ? 70 : 0;
            g.drawImage (glow, box.getX() + (box.getWidth() - ge->frameWidth) / 2, area.getY(), ge->frameWidth, area.getHeight(),
                         0, level * ge->frameHeight, ge->frameWidth, ge->frameHeight);
        }

        if (light.isValid())
        {
            // The clip keeps the light inside the 11-unit slot. It has to be undone at the end of
            // this block, or the cap drawn next would be cut to the same narrow shape.
            juce::Graphics::ScopedSaveState save (g);
            juce::Path slot;
            slot.addRoundedRectangle ((float) (box.getX() + (box.getWidth() - 11) / 2), (float) area.getY(), 11.0f, (float) area.getHeight(), 4.0f);
            g.reduceClipRegion (slot);
            // The light's top is 1.4 of its own heights above the cap's centre. A light 20 high
            // starts 28 above and ends 8 above, where the cap can cover its lower end.
            g.drawImageAt (light, box.getX() + (box.getWidth() - light.getWidth()) / 2, pos - (int) (1.4f * (float) light.getHeight()));
        }

        g.drawImageAt (cap, box.getX(), pos - cap.getHeight() / 2);
    };

    for (const auto& c : controls())
    {
        // The upper picture shows the keyboard view, so it takes the controls marked either and
        // hidden.
        if (drawnIn (c, false))
            place (c, 0);

        // The lower picture takes the sequencer's own controls, and repeats a shared one only if
        // its box starts at or below rowTop. A shared control can thus be drawn twice, 518 units
        // apart.
        if (c.where == Sequencer::shown || (c.where == Sequencer::either && boxOf (c).getY() >= rowTop))
            place (c, backgroundHeight - rowTop);
    }

    // The keyboard: 22 white keys over the key bed, a chord held down.
    const auto whiteUp = imageOf ("3D/tarnex-keyboard/white-key-up.png"), whiteDown = imageOf ("3D/tarnex-keyboard/white-key-down.png");
    const auto blackUp = imageOf ("3D/tarnex-keyboard/black-key-up.png"), blackDown = imageOf ("3D/tarnex-keyboard/black-key-down.png");
    // About 83.1 units for each white key. The width and the 470-unit height are those of the key
    // bed in drawPanel.
    const float keyW = 1828.0f / 22.0f;
    const float keyH = 470.0f;

    for (int i = 0; i < 22; ++i)
    {
        const auto& img = (i == 7 || i == 9) ? whiteDown : whiteUp;
        // Each key starts one unit late and is one unit narrower, so a thin line of the dark bed
        // shows between neighbours.
        g.drawImage (img, { 374.0f + keyW * (float) i + 1.0f, 1027.0f, keyW - 1.0f, keyH });
    }

    // There are 21 gaps between 22 white keys. Those after the third and seventh key of an octave
    // have no black key, which leaves 15. This loop must follow the white keys, because the black
    // ones lie over them.
    for (int i = 0; i < 21; ++i)
    {
        const int inOctave = i % 7;

        if (inOctave == 2 || inOctave == 6)
            continue;

        const auto& img = i == 10 ? blackDown : blackUp;
        // Three quarters of a white key wide and shifted left by half of that, so the key is
        // centred on the line between white keys i and i + 1. For i = 0 that line is at about 457
        // and the key starts at about 426.
        g.drawImage (img, { 374.0f + keyW * ((float) i + 1.0f) - keyW * 0.375f, 1027.0f, keyW * 0.75f, keyH * 0.65f });
    }

    return preview;
}

} // namespace korvane::art::tarnex
