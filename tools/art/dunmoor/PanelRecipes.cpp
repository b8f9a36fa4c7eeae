// The panel backgrounds (normal and extended view), the filter's 24 dB overlay and the
// oscilloscope's panel and screen. Sections, labels and scales are placed from the shared
// design points, so every label sits where its control is.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/dunmoor/DunmoorRecipes.h"
#include "art/ValueTexts.h"
#include "dunmoor/layout/PanelLayout.h"

#include <iterator>
#include <vector>

namespace korvane::art
{

namespace
{
    namespace L = Dunmoor::Layout;

    // Both heights serve as font sizes. A box may be taller than its text: a knob's label box, for
    // instance, is labelHeight + 2 = 19 px high.
    constexpr float labelHeight = 17.0f;
    constexpr float titleHeight = 21.0f;
    // Counted from a section's layout top, not from its drawn plate. section() insets the plate by
    // 4 and makes the band 30 - 4 = 26 high, so the band ends exactly 30 px below the layout top.
    // filterSection() and drawScopePanel() rely on the same measure.
    constexpr int titleBand = 30;

    // A function rather than a constant, so palette() is asked while drawing and not during static
    // initialisation.
    juce::Colour labelColour() { return palette().greyLevel (0.86f); }
    juce::Colour legendColour() { return palette().greyLevel (0.7f); }

    // Turns a layout rectangle into image pixels. The origin says where the panel's own (0, 0)
    // falls in the image: zero for a panel at the top, positive for one placed lower down,
    // negative when only a cut-out of the panel is drawn.
    juce::Rectangle<float> toRect (const L::Rect& r, juce::Point<int> origin)
    {
        return juce::Rectangle<int> (r.x, r.y, r.width, r.height).translated (origin.x, origin.y).toFloat();
    }


    // paintControl() asks this before its switch, so a knob kind left out here would reach the
    // switch's empty cases and get neither scale nor label.
    bool isKnob (L::Widget w)
    {
        return w == L::Widget::knob || w == L::Widget::volumeKnob || w == L::Widget::whiteKnob || w == L::Widget::smallKnob;
    }

    // Centre and radius in image pixels, with the origin already added in, so users must not shift
    // them again.
    struct KnobGeometry
    {
        juce::Point<float> centre;
        float radius;
    };

    // The centre comes from the knob's manifest entry, because a frame's middle need not be the
    // knob's middle vertically. Without an entry a 96 px frame with centre 56 and radius 30 is
    // assumed: a control at (100, 200) with origin zero then gets its centre at (148, 256). An
    // entry that merely lacks centre-y uses half its frame width instead.
    KnobGeometry knobGeometry (const RenderContext& context, const L::Control& c, juce::Point<int> origin)
    {
        const auto* e = context.manifest.find (L::imageFor (c));
        const float w = e != nullptr ? (float) e->frameWidth : 96.0f;
        const float cy = e != nullptr ? e->number ("centre-y", w * 0.5f) : 56.0f;
        const float r = e != nullptr ? e->number ("radius", 30.0f) : 30.0f;
        return { { (float) (origin.x + c.topLeft.x) + w * 0.5f, (float) (origin.y + c.topLeft.y) + cy }, r };
    }

    // The common text path of the panel labels and legends. The default colour is evaluated anew
    // at each call, so it follows the palette too.
    void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                juce::Justification j = juce::Justification::centred, float height = labelHeight, juce::Colour colour = labelColour())
    {
        Kit::printedText (g, text, Kit::labelFont (height, true), colour, area, j, 0.08f);
    }

    // The result of the lookup is not passed on. Callers bound their loops by the array's size, so
    // an array that stays empty simply prints no legends.
    juce::StringArray legendsFor (const RenderContext& context, const juce::String& id)
    {
        juce::StringArray texts;
        context.texts.get ("param:" + id, texts);
        return texts;
    }

    /** The printed scale around a knob: dots on the 275-degree arc, larger at the ends and the centre. */
    void knobScale (juce::Graphics& g, const KnobGeometry& k, bool small)
    {
        // The dots must clear the seat, which reaches radius + 4. For a radius of 30 the seat ends
        // at 34, and a major dot on the small knob's ring at 37 begins at 37 - 1.8 = 35.2.
        // Narrowing the ring by much more would put dots on the dark seat.
        const float r = k.radius + (small ? 7.0f : 9.0f);
        // Eleven marks give steps of a tenth from 0 to 1. The count has to stay odd for marks / 2
        // to be the exact centre: index 5 gives p = 0.5.
        const int marks = 11;

        // A dark seat under the knob, as if it stood in a shallow well.
        g.setColour (palette().black.withAlpha (0.22f));
        g.fillEllipse (juce::Rectangle<float> (2.0f * (k.radius + 4.0f), 2.0f * (k.radius + 4.0f)).withCentre (k.centre));

        for (int i = 0; i < marks; ++i)
        {
            const float p = (float) i / (float) (marks - 1);
            const bool major = i == 0 || i == marks - 1 || i == marks / 2;
            const auto pt = Kit::polar (k.centre, r, Kit::pointerAngle (p));
            const float d = major ? 3.6f : 2.4f;
            g.setColour (palette().black.withAlpha (0.6f));
            // The dark dot goes down first, 0.8 px lower, and the light one covers all but its
            // lower rim. In the other order the shadow would dull the mark.
            g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (pt.translated (0.0f, 0.8f)));
            g.setColour (palette().greyLevel (major ? 0.8f : 0.58f));
            g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (pt));
        }
    }

    /** Centres of a slide switch's lever positions along its length, as its strip draws them. */
    std::vector<float> switchPositions (const ArtEntry& e, bool vertical)
    {
        // Swaps the axes, so that the rest of the calculation is the same for lying and standing
        // switches.
        const float along = vertical ? (float) e.frameHeight : (float) e.frameWidth;
        const float across = vertical ? (float) e.frameWidth : (float) e.frameHeight;
        // The lever's length is limited by the switch's thickness or by its share of the length,
        // whichever is less. A lying two-frame switch of 60 by 24 gives min (21.6, 40) = 21.6, a
        // travel of 60 - 8 - 21.6 = 30.4 and centres at 14.8 and 45.2. The jmax keeps an entry
        // with fewer than two frames from dividing by zero or a negative count.
        const float lever = juce::jmin (across * 0.9f, along / (float) juce::jmax (2, e.frames) + 10.0f);
        const float travel = along - 8.0f - lever;
        std::vector<float> centres;

        // One centre for each frame, in frame order, starting 4 px from the end. A single frame
        // would divide by zero, hence the test; no frames give an empty vector, which callers
        // handle through their jmin.
        for (int i = 0; i < e.frames; ++i)
            centres.push_back (4.0f + travel * (e.frames > 1 ? (float) i / (float) (e.frames - 1) : 0.0f) + lever * 0.5f);

        return centres;
    }

    // Prints what belongs to a control on the panel (scale, legends, label) but not the control's
    // own picture. Positions come from the control's layout corner plus the size of its image in
    // the manifest. With no entry the width and height are zero: the switches then print nothing,
    // while faders, displays, wheels and buttons still place their label from the bare corner.
    void paintControl (juce::Graphics& g, const RenderContext& context, const L::Control& c, juce::Point<int> origin)
    {
        const juce::String text (c.label);
        const auto* e = context.manifest.find (L::imageFor (c));
        const auto tl = juce::Point<float> ((float) (origin.x + c.topLeft.x), (float) (origin.y + c.topLeft.y));
        const float w = e != nullptr ? (float) e->frameWidth : 0.0f;
        const float h = e != nullptr ? (float) e->frameHeight : 0.0f;

        // Knobs are measured from their centre and not from the frame, so they are finished here
        // and never reach the switch.
        if (isKnob (c.widget))
        {
            const auto k = knobGeometry (context, c, origin);
            const bool small = c.widget == L::Widget::smallKnob;
            knobScale (g, k, small);
            // With a centre at y = 256 and a radius of 30 the label box starts at 295 for a large
            // knob and at 292 for a small one. It is 96 px wide and centred on the knob, so
            // neighbours closer than that have overlapping boxes.
            const float top = k.centre.y + k.radius + (small ? 6.0f : 9.0f);
            label (g, text, { k.centre.x - 48.0f, top, 96.0f, labelHeight + 2.0f });
            return;
        }

        switch (c.widget)
        {
            case L::Widget::fader:
                // Faders stand 56 apart: each label keeps to its own column.
                label (g, text, { tl.x + w * 0.5f - 28.0f, tl.y + h + 1.0f, 56.0f, labelHeight }, juce::Justification::centred, 14.0f);
                return;

            case L::Widget::toggle:
            case L::Widget::switch3:
            case L::Widget::switch4:
            {
                // Without a frame size the lever positions cannot be worked out, so the control's
                // own label is left out as well as the legends.
                if (e == nullptr)
                    return;

                // Three- and four-way switches take this branch whatever their id. Among toggles
                // only FilterSlope does, and keySeqView has fixed words at its sides; other
                // toggles carry just their label. The ids are compared as text, so renaming one in
                // the layout changes the branch without a compile error.
                if (c.widget != L::Widget::toggle || juce::String (c.id) == "FilterSlope")
                {
                    const auto legends = legendsFor (context, c.id);
                    const auto centres = switchPositions (*e, false);

                    // The shorter of the two lists decides, so a legend list that does not match
                    // the frame count can't index past either array.
                    for (int i = 0; i < juce::jmin (legends.size(), (int) centres.size()); ++i)
                    {
                        const auto legend = legends[i];
                        // A box of 28 by 12 centred over the lever position. For a switch at y =
                        // 200 it covers 185 to 197, leaving 3 px above the switch.
                        const auto at = juce::Rectangle<float> (tl.x + centres[(size_t) i] - 14.0f, tl.y - 15.0f, 28.0f, 12.0f);
                        const auto shape = legend.toLowerCase();

                        // These three words, in any letter case, are drawn as a small waveform.
                        // The same name goes to waveShape, so a further shape needs both this test
                        // and a form that waveShape knows.
                        if (shape == "saw" || shape == "sine" || shape == "square")
                        {
                            g.setColour (legendColour());
                            g.strokePath (Kit::waveShape (shape, at.withSizeKeepingCentre (13.0f, 8.0f)), juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                        }
                        else if (centres.size() == 2)
                        {
                            // Two positions are too close for centred words: set them flush with the ends.
                            label (g, legend.toUpperCase(), { tl.x, tl.y - 16.0f, w, 14.0f },
                                   i == 0 ? juce::Justification::centredLeft : juce::Justification::centredRight, 13.0f, legendColour());
                        }
                        else
                        {
                            // The growth makes the box 40 by 14, to give words more room than the
                            // waveforms need. Neighbouring boxes may therefore overlap where lever
                            // positions lie under 40 px apart.
                            label (g, legend.toUpperCase(), at.expanded (6.0f, 1.0f), juce::Justification::centred, 13.0f, legendColour());
                        }
                    }
                }
                else if (juce::String (c.id) == "keySeqView")
                {
                    // Both boxes end 4 px from the switch and are set flush towards it, so each
                    // word stays beside its end whatever its length.
                    label (g, "KEYS", { tl.x - 52.0f, tl.y, 48.0f, h }, juce::Justification::centredRight);
                    label (g, "SEQ", { tl.x + w + 4.0f, tl.y, 48.0f, h }, juce::Justification::centredLeft);
                }

                // Any place other than left, right included, puts the label underneath. The label
                // on the left ends 4 px from the switch, in the same space as the word KEYS, so a
                // keySeqView with a left label would be overprinted.
                if (c.place == L::LabelPlace::left)
                    label (g, text, { tl.x - 84.0f, tl.y, 80.0f, h }, juce::Justification::centredRight);
                else
                    label (g, text, { tl.x - 20.0f, tl.y + h + 1.0f, w + 40.0f, labelHeight });
                return;
            }

            case L::Widget::switchVertical:
            {
                if (e == nullptr)
                    return;

                // Legends are listed from the lowest value up while the centres run from the top
                // down, so the loop reads the list backwards. With three of each, centre 0 gets
                // legend 2 and centre 2 gets legend 0.
                auto legends = legendsFor (context, c.id);
                const auto centres = switchPositions (*e, true);

                // The strip runs bottom-up: the top position is the highest value.
                for (int i = 0; i < juce::jmin (legends.size(), (int) centres.size()); ++i)
                    label (g, legends[legends.size() - 1 - i].toUpperCase(), { tl.x + w + 5.0f, tl.y + centres[(size_t) i] - 8.0f, 52.0f, 16.0f },
                           juce::Justification::centredLeft, 14.0f, legendColour());

                label (g, text, { tl.x - 20.0f, tl.y + h + 1.0f, w + 70.0f, labelHeight }, juce::Justification::centredLeft);
                return;
            }

            case L::Widget::display:
            case L::Widget::wheel:
            case L::Widget::button:
                if (text.isNotEmpty())
                    label (g, text, { tl.x - 12.0f, tl.y + h + 1.0f, w + 24.0f, labelHeight });
                return;

            // A lamp is labelled only when its place is right. Its position also matters to
            // section(), which moves a title aside for a lamp in the band.
            case L::Widget::lamp:
                if (text.isNotEmpty() && c.place == L::LabelPlace::right)
                    label (g, text, { tl.x + w + 6.0f, tl.y, 90.0f, h }, juce::Justification::centredLeft);
                return;

            // The control only triggers this case: the numbers are placed from octaveLamps and the
            // LED image's entry. Moving the control in the layout does not move them.
            case L::Widget::octave:
            {
                // Octave numbers over the lamps of the selector's LED row.
                const auto* leds = context.manifest.find ("Misc/led-octave.png");
                if (leds == nullptr)
                    return;

                // The span leaves out the inset at the left and 4 px at the right. A row 110 px
                // wide with an inset of 0 starts at 6 and spans 100, so the half steps in the loop
                // put the numbers at 16, 36, 56, 76 and 96, each in the middle of its fifth.
                const float inset = leds->number ("inset", 0.0f) + 6.0f;
                const float span = (float) leds->frameWidth - inset - 4.0f;
                const char* numbers[] { "-2", "-1", "0", "+1", "+2" };
                const auto row = juce::Point<float> ((float) (origin.x + L::Main::octaveLamps.x), (float) (origin.y + L::Main::octaveLamps.y));

                for (int i = 0; i < 5; ++i)
                {
                    const float x = row.x + inset + span * ((float) i + 0.5f) / 5.0f;
                    label (g, numbers[i], { x - 14.0f, row.y - 16.0f, 28.0f, 14.0f }, juce::Justification::centred, 13.0f, legendColour());
                }
                return;
            }

            // The knobs have returned already and the other kinds get no print. As the switch has
            // no default, a compiler that warns about unhandled enumerators can point out a widget
            // kind added later.
            case L::Widget::knob:
            case L::Widget::volumeKnob:
            case L::Widget::whiteKnob:
            case L::Widget::smallKnob:
            case L::Widget::textDisplay:
            case L::Widget::macroHandle:
            case L::Widget::macroDisplay:
            case L::Widget::padlock:
                return;
        }
    }

    // Fills the whole area, so it has to come before everything else on an image.
    void surface (juce::Graphics& g, juce::Rectangle<float> area)
    {
        juce::ColourGradient base (palette().greyLevel (0.16f), area.getX(), area.getY(), palette().greyLevel (0.07f), area.getX(), area.getBottom(), false);
        g.setGradientFill (base);
        g.fillRect (area);

        // Faint brushed lines across the chassis.
        juce::Random random (7);
        // The generator has a fixed seed and is read once per line, so a given height gives the
        // same lines on each run. Each line's opacity lies between 0.008 and 0.02.
        for (float y = area.getY(); y < area.getBottom(); y += 3.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.008f + 0.012f * random.nextFloat()));
            g.fillRect (juce::Rectangle<float> (area.getX(), y, area.getWidth(), 1.0f));
        }
    }

    // Draws a section's plate and, if it has a title, its header band. The control list is
    // searched only for a lamp in that band, so a null pointer is fine as long as the count is
    // zero. The plate is inset by 4 px, which leaves 8 px between sections whose layout bounds
    // touch.
    void section (juce::Graphics& g, const L::Section& s, juce::Point<int> origin, const L::Control* controls, size_t count)
    {
        const auto bounds = toRect (s.bounds, origin);
        const auto r = bounds.reduced (4.0f);
        juce::Path p;
        p.addRoundedRectangle (r, 9.0f);
        // The shadow must be laid before the plate is filled, so that the plate covers the part
        // that falls beneath it.
        Kit::castShadow (g, p, 12, 6.0f, 0.75f);
        g.setGradientFill (juce::ColourGradient::vertical (palette().greyLevel (0.31f), r.getY(), palette().greyLevel (0.235f), r.getBottom()));
        g.fillPath (p);

        // Light catches the top and left edges, the others fall away.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.16f), r.getX(), r.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), r.getX() + 60.0f, r.getY() + 60.0f, false));
        // The stroke uses the gradient set just above. As that runs diagonally over 60 by 60 px,
        // the highlight fades out 120 px along the top or left edge, not after 60.
        g.strokePath (p, juce::PathStrokeType (1.2f));
        g.setColour (palette().black.withAlpha (0.55f));
        g.drawRoundedRectangle (r.expanded (0.6f), 9.5f, 1.0f);

        // An untitled section ends as a bare plate, without band, groove or accent bar.
        if (juce::String (s.title).isEmpty())
            return;

        auto band = r.withHeight ((float) titleBand - 4.0f);
        juce::Path header;
        // Only the two top corners are rounded, with the plate's own radius of 9; the lower edge
        // stays square to meet the groove.
        header.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), 9.0f, 9.0f, true, true, false, false);
        g.setColour (palette().black.withAlpha (0.2f));
        g.fillPath (header);
        g.setColour (palette().black.withAlpha (0.5f));
        // Setting the top to the band's bottom leaves no height, so the height is then set to 1.
        // This dark line and the pale one a pixel below it together read as a groove.
        g.fillRect (band.withTop (band.getBottom()).withHeight (1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (band.withTop (band.getBottom() + 1.0f).withHeight (1.0f));

        // The title starts after a lamp that sits in the band.
        float left = band.getX() + 12.0f;
        // The list holds the whole panel's controls, so a lamp is matched by position: its corner
        // must lie in the band, with 6 px of slack above and below, and within 40 px of the left
        // end. For a band at x = 104 the title's start is 116; a lamp at 112 moves it to 142,
        // while one at 146 is ignored.
        for (size_t i = 0; i < count; ++i)
        {
            const auto& c = controls[i];
            const auto at = juce::Point<float> ((float) (origin.x + c.topLeft.x), (float) (origin.y + c.topLeft.y));
            if (c.widget == L::Widget::lamp && band.expanded (0.0f, 6.0f).contains (at) && at.x < band.getX() + 40.0f)
                left = juce::jmax (left, at.x + 30.0f);
        }

        g.setColour (palette().accent);
        g.fillRoundedRectangle (juce::Rectangle<float> (left, band.getCentreY() - 6.0f, 3.0f, 12.0f), 1.0f);
        // The text begins 8 px after the accent bar's left edge, and the width is chosen so that
        // it ends 8 px before the band's right end however far a lamp has pushed it.
        Kit::printedText (g, s.title, Kit::labelFont (titleHeight, true), palette().greyLevel (0.93f),
                          { left + 8.0f, band.getY(), band.getRight() - left - 16.0f, band.getHeight() }, juce::Justification::centredLeft, 0.14f);
    }

    // The recess is 3 px larger on each side, so its rim lies outside the layout rectangle and
    // leaves that area whole.
    void well (juce::Graphics& g, juce::Rectangle<float> r)
    {
        Kit::recess (g, r.expanded (3.0f), 5.0f, palette().black);
    }

    // All offsets are fixed from the band's edges: the texts from the left, the slots from the
    // right. The last text box ends at 1002 and the leftmost slot starts 120 + 14 * 23 = 442 px
    // from the right, so a band narrower than 1444 px would let them overlap.
    void brand (juce::Graphics& g, juce::Rectangle<float> band)
    {
        Kit::printedText (g, "KORVANE", Kit::labelFont (20.0f, true), palette().accent, { band.getX() + 100.0f, band.getY() + 22.0f, 300.0f, 22.0f },
                          juce::Justification::centredLeft, 0.5f);
        Kit::printedText (g, "DUNMOOR", Kit::labelFont (60.0f, true), palette().greyLevel (0.95f), { band.getX() + 96.0f, band.getY() + 42.0f, 500.0f, 64.0f },
                          juce::Justification::centredLeft, 0.18f);
        Kit::printedText (g, "SIXTEEN-VOICE BASS SYNTHESIZER", Kit::bodyFont (17.0f, true), palette().greyLevel (0.62f),
                          { band.getX() + 402.0f, band.getY() + 72.0f, 600.0f, 24.0f }, juce::Justification::centredLeft, 0.2f);

        // Vent slots along the right of the band.
        for (int i = 0; i < 24; ++i)
            Kit::recess (g, { band.getRight() - 120.0f - 14.0f * (float) i, band.getY() + 46.0f, 6.0f, 44.0f }, 3.0f, palette().black);
    }

    // Takes the array by reference so that its length is deduced; a plain pointer would not work
    // in the range loop.
    template <size_t N>
    void controls (juce::Graphics& g, const RenderContext& context, const L::Control (&list)[N], juce::Point<int> origin)
    {
        for (const auto& c : list)
            paintControl (g, context, c, origin);
    }

    // Paints from the back forwards: plates, the keyboard's bed, then the controls' print. Plates
    // drawn later would cover the labels and scales.
    void mainPanel (juce::Graphics& g, const RenderContext& context, juce::Point<int> origin, bool withBrand)
    {
        if (withBrand)
            brand (g, toRect (L::Main::brandBand, origin));

        for (const auto& s : L::Main::sections)
            section (g, s, origin, L::Main::controls, std::size (L::Main::controls));

        // The keyboard's bed, under the keys and the sequencer.
        const auto keySeq = toRect (L::Main::keySeqSection, origin);
        // The keyboard's bounds are relative to the key and sequencer section, so they are
        // converted with a zero origin and then moved by that section's corner, which already
        // contains the panel's origin. Origin 500, section 300 and keys 40 give y = 840; passing
        // the origin here too would count it twice.
        const auto keys = toRect (L::Main::keyboardBounds, {}).translated (keySeq.getX(), keySeq.getY());
        Kit::recess (g, keys.expanded (4.0f), 12.0f, palette().black);

        controls (g, context, L::Main::controls, origin);
    }

    void extendedPanel (juce::Graphics& g, const RenderContext& context, juce::Point<int> origin)
    {
        for (const auto& s : L::Extended::sections)
            section (g, s, origin, L::Extended::controls, std::size (L::Extended::controls));

        // Wells come after the plates they are sunk into and before the controls, whose labels may
        // lie near their rims.
        for (const auto& w : L::Extended::wells)
            well (g, toRect (w, origin));

        controls (g, context, L::Extended::controls, origin);

        // The maker's mark runs up the left margin beside the modulation sections.
        juce::Graphics::ScopedSaveState save (g);
        // After the quarter turn, a text's x runs up the image and its y runs to the right. The
        // 260 px box therefore reaches from y = 300 up to 40, and from x = 14 to 46. The saved
        // state above undoes the transform on return; drawBackground() paints the main panel with
        // the same graphics afterwards, which would otherwise come out turned.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi).translated ((float) origin.x + 30.0f, (float) origin.y + 300.0f));
        Kit::printedText (g, "DUNMOOR", Kit::labelFont (30.0f, true), palette().greyLevel (0.5f), { 0.0f, -16.0f, 260.0f, 32.0f },
                          juce::Justification::centred, 0.3f);
    }

    /** The filter section alone, with the slope legend that says which slope is in use. */
    void filterSection (juce::Graphics& g, juce::Point<int> origin, bool slope24)
    {
        const auto& fs = L::Main::filterSection;
        const auto r = toRect (fs, origin);
        // Prints just the legend, so the plate and its band must already be there. The box ends 12
        // px from the section's right and fills the band's 26 px. Background and overlay both come
        // through here, which keeps the two legends in the same spot.
        label (g, slope24 ? "24 dB/OCT" : "12 dB/OCT", { r.getRight() - 108.0f, r.getY() + 4.0f, 96.0f, (float) titleBand - 4.0f },
               juce::Justification::centredRight, 15.0f, slope24 ? palette().accentShade (0.3f) : legendColour());
    }
}

// Builds a complete panel image, its size taken from the manifest entry. Any view other than
// extended gives the normal panel with the brand band; the extended one puts its own sections on
// top and the main panel, without the brand, from mainPanelTop down.
juce::Image drawBackground (const ArtEntry& e, const RenderContext& context)
{
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    surface (g, image.getBounds().toFloat());

    if (e.option ("view") == "extended")
    {
        extendedPanel (g, context, {});
        mainPanel (g, context, { 0, L::Extended::mainPanelTop }, false);
        filterSection (g, { 0, L::Extended::mainPanelTop }, false);
    }
    else
    {
        mainPanel (g, context, {}, true);
        filterSection (g, {}, false);
    }

    // Grain comes last, so that it lies over plates, print and chassis alike.
    Kit::grain (image, image.getBounds(), 0.012f, 17);
    return image;
}

juce::Image drawFilterOverlay (const ArtEntry& e, const RenderContext& context)
{
    // The filter section as the main background shows it, redrawn with the 24 dB legend lit.
    const auto& fs = L::Main::filterSection;
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    // Moves the filter section's corner to the image's (0, 0). For a section at (600, 200) the
    // origin is (-600, -200), and a control at (640, 260) is printed at (40, 60).
    const juce::Point<int> origin { -fs.x, -fs.y };
    surface (g, image.getBounds().toFloat());
    // The index must stay that of the filter's entry in L::Main::sections, with the same bounds as
    // filterSection. If the sections are reordered, another plate would be drawn with this origin
    // and miss the controls.
    section (g, L::Main::sections[5], origin, L::Main::controls, std::size (L::Main::controls));

    for (const auto& c : L::Main::controls)
    {
        const auto at = juce::Point<int> (c.topLeft.x, c.topLeft.y);
        // Tested in panel coordinates, before the shift. Only the control's top-left corner
        // counts, so one that merely reaches into the section from outside is left out.
        if (juce::Rectangle<int> (fs.x, fs.y, fs.width, fs.height).contains (at))
            paintControl (g, context, c, origin);
    }

    filterSection (g, origin, true);
    Kit::grain (image, image.getBounds(), 0.012f, 17);
    return image;
}

// Draws the oscilloscope as a section the size of the modulation section. The entry's frame should
// have that size as well: the plate follows the layout, while the screen is centred by the frame.
juce::Image drawScopePanel (const ArtEntry& e, const RenderContext& context)
{
    const auto& ms = L::Main::modulationSection;
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    surface (g, image.getBounds().toFloat());
    const L::Section scopeSection { "OSCILLOSCOPE", { 0, 0, ms.width, ms.height } };
    // No controls are passed, so no lamp is looked for and the title starts at the band's normal
    // 12 px.
    section (g, scopeSection, {}, nullptr, 0);

    // The screen's bezel; the live view fills the inner rectangle.
    const auto* inner = context.manifest.find ("Backgrounds/scope-inner.png");
    const float iw = inner != nullptr ? (float) inner->frameWidth : 350.0f;
    const float ih = inner != nullptr ? (float) inner->frameHeight : 262.0f;
    // Centred in the space below the title band, not in the whole frame: for a height of 330 the
    // centre is 30 + 300 / 2 = 180 instead of 165.
    const auto screen = juce::Rectangle<float> (iw, ih).withCentre ({ (float) e.frameWidth * 0.5f, (float) titleBand + ((float) e.frameHeight - (float) titleBand) * 0.5f });
    // The plate reaches 9 px beyond the screen and the recess over it 2 px, which leaves a visible
    // rim of 7 px. The recess has to follow the plate or it would be covered.
    Kit::plate (g, screen.expanded (9.0f), 8.0f, palette().greyLevel (0.36f), palette().greyLevel (0.1f));
    Kit::recess (g, screen.expanded (2.0f), 4.0f, palette().black);
    Kit::grain (image, image.getBounds(), 0.012f, 23);
    return image;
}

juce::Image drawScopeScreen (const ArtEntry& e, const RenderContext&)
{
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat();
    // Radial, with the distance from centre to corner as its radius, so the outer shade is reached
    // only in the corners.
    g.setGradientFill (juce::ColourGradient (palette().accentShade (-0.82f), r.getCentreX(), r.getCentreY(),
                                             palette().accentShade (-0.97f), r.getX(), r.getY(), true));
    g.fillRect (r);

    // Graticule: ten by eight divisions, fine ticks on the centre lines.
    const int columns = 10, rows = 8;
    // Starts at 1 and stops before the last, so the image's edges get no line. At a width of 350
    // the middle line, i = 5, is centred on 175 and drawn more strongly.
    for (int i = 1; i < columns; ++i)
    {
        const float x = r.getWidth() * (float) i / (float) columns;
        g.setColour (palette().accent.withAlpha (i == columns / 2 ? 0.32f : 0.14f));
        g.fillRect (juce::Rectangle<float> (x - 0.5f, 0.0f, 1.0f, r.getHeight()));
    }

    for (int i = 1; i < rows; ++i)
    {
        const float y = r.getHeight() * (float) i / (float) rows;
        g.setColour (palette().accent.withAlpha (i == rows / 2 ? 0.32f : 0.14f));
        g.fillRect (juce::Rectangle<float> (0.0f, y - 0.5f, r.getWidth(), 1.0f));
    }

    // Five ticks to a division, so every fifth falls on a grid line. At a width of 350 they stand
    // 7 px apart.
    for (int i = 0; i < columns * 5; ++i)
    {
        const float x = r.getWidth() * (float) i / (float) (columns * 5);
        g.setColour (palette().accent.withAlpha (0.3f));
        g.fillRect (juce::Rectangle<float> (x - 0.5f, r.getCentreY() - 3.0f, 1.0f, 6.0f));
    }

    // Sets no colour of its own: these ticks use the one left by the loop above, so the two loops
    // must stay in this order.
    for (int i = 0; i < rows * 5; ++i)
    {
        const float y = r.getHeight() * (float) i / (float) (rows * 5);
        g.fillRect (juce::Rectangle<float> (r.getCentreX() - 3.0f, y - 0.5f, 6.0f, 1.0f));
    }

    // Vignette toward the corners of the tube.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), r.getCentreX(), r.getCentreY(),
                                             juce::Colours::black.withAlpha (0.55f), r.getX(), r.getY(), true));
    // Laid over the graticule, so the lines and ticks dim towards the corners along with the
    // background.
    g.fillRect (r);
    return image;
}

} // namespace korvane::art
