// The sequencer's backgrounds: the mode tray, the controls strip of each mode, the step
// editor of each view, and the glass over the whole screen. Drawn in the sequencer's blue-grey
// step colours, placed from the shared design points.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/dunmoor/DunmoorRecipes.h"
#include "dunmoor/layout/PanelLayout.h"

#include <iterator>

namespace korvane::art
{

namespace
{
    namespace S = Dunmoor::Layout::Sequencer;

    // There is no origin here: the sequencer's layout coordinates are used directly as pixels of
    // the image being drawn.
    juce::Rectangle<float> toRect (const Dunmoor::Layout::Rect& r)
    {
        return juce::Rectangle<int> (r.x, r.y, r.width, r.height).toFloat();
    }

    // The text path for the sequencer's labels; the default colour is read from the palette at
    // each call.
    void stepLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                    juce::Justification j = juce::Justification::centredLeft, float height = 15.0f, juce::Colour colour = palette().stepLight)
    {
        Kit::printedText (g, text, Kit::labelFont (height, true), colour, area, j, 0.08f);
    }

    // The shared ground of the tray, strip and editor. The inner shadow needs the fill beneath it,
    // and the outline is drawn last so the shadow can't darken it. Its half-pixel inset keeps the
    // 1 px line inside the rectangle.
    void screenPlate (juce::Graphics& g, juce::Rectangle<float> r, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        g.setGradientFill (juce::ColourGradient::vertical (palette().stepDark.darker (0.55f), r.getY(), palette().stepDark.darker (0.85f), r.getBottom()));
        g.fillPath (p);
        Kit::innerShadow (g, p, 6, 3.0f, 0.7f);
        g.setColour (palette().stepGrey.withAlpha (0.45f));
        g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);
    }

    // Prints the dots and the label around a knob's rectangle, not the knob. A knob 40 px wide
    // gets its dots at a radius of 25 and a label box of 120 px starting 4 px below it. Only the
    // two end dots are brighter.
    void knobSeat (juce::Graphics& g, juce::Rectangle<float> knob, const juce::String& text)
    {
        const auto c = knob.getCentre();
        const float r = knob.getWidth() * 0.5f + 5.0f;

        for (int i = 0; i < 11; ++i)
        {
            const auto pt = Kit::polar (c, r, Kit::pointerAngle ((float) i / 10.0f));
            g.setColour (palette().stepLight.withAlpha (i == 0 || i == 10 ? 0.9f : 0.5f));
            g.fillEllipse (juce::Rectangle<float> (2.5f, 2.5f).withCentre (pt));
        }

        stepLabel (g, text, { knob.getX() - 40.0f, knob.getBottom() + 4.0f, knob.getWidth() + 80.0f, 16.0f }, juce::Justification::centred);
    }
}

juce::Image drawSequencerModePlate (const ArtEntry& e, const RenderContext&)
{
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    screenPlate (g, image.getBounds().toFloat().reduced (1.0f), 8.0f);
    return image;
}

// Any mode other than arp gets the key state row where arp has the probability knob. The rate knob
// and shared rows are the same in both.
juce::Image drawSequencerControls (const ArtEntry& e, const RenderContext&)
{
    const bool arp = e.option ("mode") == "arp";
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    screenPlate (g, image.getBounds().toFloat().reduced (1.0f), 8.0f);

    knobSeat (g, toRect ({ S::rateKnob.x, S::rateKnob.y, S::rateKnob.width, S::rateKnob.height }), "RATE");

    // withWidth keeps the left edge, so the label takes only the first 80 px of its row and the
    // rest stays bare.
    for (const auto& row : S::sharedRows)
        stepLabel (g, row.label, toRect (row.bounds).withWidth (80.0f));

    if (arp)
        knobSeat (g, toRect (S::probabilityKnob), "PROBABILITY");
    else
        stepLabel (g, S::keyStateRow.label, toRect (S::keyStateRow.bounds).withWidth (60.0f));

    // A hairline between the knob and the rows, and under the rows.
    g.setColour (palette().stepGrey.withAlpha (0.35f));
    g.fillRect (juce::Rectangle<float> (12.0f, 110.0f, (float) e.frameWidth - 24.0f, 1.0f));
    // The lower line lies 48 px further down outside arp mode. Both heights are fixed pixels, so
    // they must be moved by hand when the rows in the layout move.
    g.fillRect (juce::Rectangle<float> (12.0f, arp ? 236.0f : 284.0f, (float) e.frameWidth - 24.0f, 1.0f));
    return image;
}

// Both views share the plate, accent row and lanes. The notes view adds the scale row and a
// twelve-note grid, any other view the macro bars. The lanes go down before the row names, which
// stand to the left of the first one.
juce::Image drawSequencerEditor (const ArtEntry& e, const RenderContext&)
{
    const bool notes = e.option ("view") == "notes";
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    const auto all = image.getBounds().toFloat().reduced (1.0f);
    screenPlate (g, all, 8.0f);

    // Left side: value rows and the randomise groups.
    stepLabel (g, S::accentRow.label, toRect (S::accentRow.bounds).withWidth (70.0f));

    if (notes)
        stepLabel (g, S::scaleRow.label, toRect (S::scaleRow.bounds).withWidth (60.0f));

    // The two layout arrays may differ in length and so in type; copying them into juce::Array
    // gives both branches of the choice one type.
    auto groups = notes ? juce::Array<S::Row> (S::notesGroups, (int) std::size (S::notesGroups))
                        : juce::Array<S::Row> (S::macroGroups, (int) std::size (S::macroGroups));

    for (const auto& group : groups)
    {
        const auto r = toRect (group.bounds);
        // For a group whose top is at 100, the heading covers 81 to 96, UPPER 100 to 116 and LOWER
        // 124 to 140. The heading lies outside the group's bounds, so the layout has to leave
        // those 19 px free above it.
        stepLabel (g, juce::String (group.label) + " RANGE", r.withY (r.getY() - 19.0f).withHeight (15.0f).withX (r.getX() - 6.0f).withWidth (r.getWidth() + 12.0f),
                   juce::Justification::centredLeft, 13.0f, palette().accentShade (0.3f));
        stepLabel (g, "UPPER", r.withHeight (16.0f).withWidth (64.0f), juce::Justification::centredLeft, 14.0f, palette().stepLight.withAlpha (0.75f));
        stepLabel (g, "LOWER", r.withTrimmedTop (24.0f).withHeight (16.0f).withWidth (64.0f), juce::Justification::centredLeft, 14.0f, palette().stepLight.withAlpha (0.75f));
    }

    g.setColour (palette().stepGrey.withAlpha (0.35f));
    g.fillRect (juce::Rectangle<float> ((float) S::firstColumnX - 20.0f, 12.0f, 1.0f, all.getHeight() - 24.0f));

    // The sixteen lanes; every fourth step starts a brighter beat.
    for (int step = 0; step < 16; ++step)
    {
        // Steps 0, 4, 8 and 12 get the stronger fill. The lane stops 4 px short of the column
        // height at both ends.
        const auto lane = juce::Rectangle<float> ((float) (S::firstColumnX + S::columnPitch * step), 4.0f,
                                                  (float) S::columnWidth, (float) S::columnHeight - 8.0f);
        g.setColour (palette().stepDark.withAlpha (step % 4 == 0 ? 0.42f : 0.26f));
        g.fillRoundedRectangle (lane, 4.0f);

        if (notes)
        {
            for (int i = 0; i < 12; ++i)
            {
                // Rows run downwards from the highest note, so row 0 is semitone 11 (B) and row 11
                // is semitone 0 (C). The names printed further down depend on the same order.
                const int semitone = 11 - i;
                const bool blackKey = semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
                const auto cell = juce::Rectangle<float> (lane.getX(), (float) (S::noteRowTop + S::noteRowPitch * i),
                                                          lane.getWidth(), (float) S::noteRowHeight);
                g.setColour (blackKey ? palette().black.withAlpha (0.35f) : palette().stepGrey.withAlpha (0.16f));
                g.fillRoundedRectangle (cell, 2.0f);
            }
        }
        else
        {
            // A bar's x counts from its lane but its y from the image, so only x is shifted for
            // each step.
            for (const auto& bar : S::macroBars)
                Kit::recess (g, toRect (bar.bounds).translated (lane.getX(), 0.0f), 3.0f, palette().black.withAlpha (0.6f));
        }
    }

    // Row names at the lanes' left.
    const auto nameColumn = juce::Rectangle<float> ((float) S::firstColumnX - 124.0f, 0.0f, 96.0f, 0.0f);

    // The name column ends 124 - 96 = 28 px left of the first lane, 8 px before the dividing line.
    for (const auto& row : S::columnRows)
    {
        // OCTAVE and VELOCITY are named in the notes view only. The match is on the label's text,
        // so rewording either in the layout would make it show in the macro view too.
        const bool shared = juce::String (row.label) != "OCTAVE" && juce::String (row.label) != "VELOCITY";
        if (shared || notes)
            stepLabel (g, row.label, nameColumn.withY ((float) row.bounds.y).withHeight ((float) row.bounds.height),
                       juce::Justification::centredRight, 14.0f, palette().stepLight.withAlpha (0.8f));
    }

    if (notes)
    {
        // Listed from the top down to match the grid's rows: index 1, A#, is semitone 10 and so a
        // dark row.
        static const char* const names[] { "B", "A#", "A", "G#", "G", "F#", "F", "E", "D#", "D", "C#", "C" };
        for (int i = 0; i < 12; ++i)
            stepLabel (g, names[i], nameColumn.withY ((float) (S::noteRowTop + S::noteRowPitch * i)).withHeight ((float) S::noteRowHeight),
                       juce::Justification::centredRight, 14.0f, palette().stepLight.withAlpha (0.6f));
    }
    else
    {
        for (const auto& bar : S::macroBars)
            stepLabel (g, bar.label, nameColumn.withY ((float) bar.bounds.y).withHeight ((float) bar.bounds.height),
                       juce::Justification::centredRight, 14.0f, palette().stepLight.withAlpha (0.8f));
    }

    return image;
}

// The image starts out clear and gets only the sheen, the edge shadow and an outline, so what lies
// below shows through elsewhere.
juce::Image drawSequencerGlass (const ArtEntry& e, const RenderContext&)
{
    juce::Image image (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    juce::Graphics g (image);
    const auto r = image.getBounds().toFloat();

    // A broad diagonal sheen and darker edges; the editor fades the whole sheet further.
    juce::Path sheen;
    // The sheen covers 55 % of the top edge and 35 % of the bottom: at a width of 1000 its
    // slanting side runs from 550 to 350.
    sheen.startNewSubPath (r.getX(), r.getY());
    sheen.lineTo (r.getX() + r.getWidth() * 0.55f, r.getY());
    sheen.lineTo (r.getX() + r.getWidth() * 0.35f, r.getBottom());
    sheen.lineTo (r.getX(), r.getBottom());
    sheen.closeSubPath();
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.12f), r.getX(), r.getY(),
                                             juce::Colours::white.withAlpha (0.0f), r.getX() + r.getWidth() * 0.4f, r.getBottom(), false));
    g.fillPath (sheen);

    juce::Path frame;
    frame.addRoundedRectangle (r.reduced (2.0f), 10.0f);
    Kit::innerShadow (g, frame, 14, 0.0f, 0.6f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    // An inset of 2.5 puts the 1 px line between 2 and 3 px from the edge, just inside the
    // shadow's frame.
    g.drawRoundedRectangle (r.reduced (2.5f), 10.0f, 1.0f);
    return image;
}

} // namespace korvane::art
