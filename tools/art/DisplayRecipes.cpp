// Segment displays (lit segments on dark glass), the sequencer's value strips and boxes, and
// the step numbers.

#include "art/DrawingKit.h"
#include "art/Palette.h"
#include "art/Recipes.h"
#include "art/ValueTexts.h"

#include <stdexcept>

namespace korvane::art
{

namespace
{
    // Yields exactly one text per frame, so the drawing code can index the list by frame number. A
    // failed lookup or a list that is too short throws with the entry's name in the message.
    juce::StringArray textsFor (const ArtEntry& e, const RenderContext& context)
    {
        juce::StringArray texts;
        const auto result = context.texts.get (e.option ("texts"), texts);

        if (result.failed())
            throw std::runtime_error ((e.name + ": " + result.getErrorMessage()).toStdString());

        // Too few texts must stop here: a juce::StringArray returns an empty string for an index
        // out of range, so the extra frames would come out blank without an error. Surplus texts
        // are accepted and cut off below.
        if (texts.size() < e.frames)
            throw std::runtime_error ((e.name + ": " + juce::String (texts.size()) + " texts for "
                                       + juce::String (e.frames) + " frames").toStdString());

        texts.removeRange (e.frames, texts.size());
        return texts;
    }

    /** The segment face shows capitals, digits and a few signs; everything else becomes a space. */
    juce::String segmentText (const juce::String& text)
    {
        // Brackets vanish without leaving a gap, while underscores turn into spaces and so become
        // places to split a line: "Lp_(24)" ends as "LP 24".
        auto upper = text.toUpperCase().replace ("(", "").replace (")", "").replace ("_", " ");
        juce::String out;

        for (auto c : upper)
            out << (juce::CharacterFunctions::isLetterOrDigit (c) || juce::String ("-+/#.% ").containsChar (c) ? juce::String::charToString (c) : " ");

        // Outer spaces would count towards the measured width, shrinking the text sooner and
        // pushing it off centre.
        return out.trim();
    }

    /** Splits a text into at most two lines of about equal length at a space. */
    juce::StringArray splitLines (const juce::String& text)
    {
        // Without a space there is nowhere to split, so the result has one line instead of two.
        if (! text.containsChar (' '))
            return { text };

        int best = -1;

        // Keeps the space nearest the middle; on a tie the earlier one stays. "LOW PASS 24" has 11
        // characters and middle 5, its spaces at 3 and 8 are 2 and 3 away, so it splits into "LOW"
        // and "PASS 24".
        for (int i = 0; i < text.length(); ++i)
            if (text[i] == ' ' && (best < 0 || std::abs (i - text.length() / 2) < std::abs (best - text.length() / 2)))
                best = i;

        return { text.substring (0, best).trim(), text.substring (best + 1).trim() };
    }

    float textWidth (const juce::Font& font, const juce::String& text)
    {
        return font.getStringWidthFloat (text);
    }

    /** Draws lit segments over their unlit ghosts, fitted into the area on one or two lines. */
    void drawSegments (juce::Graphics& g, const juce::String& rawText, juce::Rectangle<float> area, float maxHeight)
    {
        // Tries one line first, then two lines at a space, then a hyphenated word, and keeps
        // whichever layout allows the tallest digits. Drawing starts only after lines and height
        // are settled.
        const auto text = segmentText (rawText);
        juce::StringArray lines { text };
        float height = maxHeight;

        auto fits = [&] (const juce::StringArray& ls, float h)
        {
            const auto font = Kit::segmentFont (h);
            for (const auto& l : ls)
                if (textWidth (font, l) > area.getWidth())
                    return false;
            // Lines are 1.5 heights apart, but the last needs no gap below it: one line takes h
            // and two take 2.5 h. An area 30 pixels tall therefore holds two lines of at most 12.
            return h * ((float) ls.size() * 1.5f - 0.5f) <= area.getHeight();
        };

        // Shrinks in half-pixel steps and stops at about 7 even if the text still doesn't fit, so
        // a very long text can run past the area. A maxHeight of 7 or less is used unchanged.
        while (height > 7.0f && ! fits (lines, height))
            height -= 0.5f;

        // Two lines are considered once a single line has lost more than 28 percent of its height.
        // With maxHeight 17 the limit is 12.24, so 12.5 stays on one line and 12 tries the split.
        if (height < maxHeight * 0.72f && text.containsChar (' '))
        {
            const auto two = splitLines (text);
            float h2 = maxHeight;
            while (h2 > 7.0f && ! fits (two, h2))
                h2 -= 0.5f;

            // Two lines must be strictly taller to win; at equal height the single line is kept.
            if (h2 > height)
            {
                lines = two;
                height = h2;
            }
        }

        // A single long word that would shrink too far is broken over two lines.
        if (height < maxHeight * 0.72f && lines.size() == 1 && ! text.containsChar (' ') && text.length() >= 8)
        {
            // An odd length gives the extra letter to the first line: "RESONANCE" becomes "RESON-"
            // and "ANCE". The hyphen is part of the string, so the width test includes it.
            const int half = (text.length() + 1) / 2;
            const juce::StringArray broken { text.substring (0, half) + "-", text.substring (half) };
            float h2 = maxHeight;
            while (h2 > 7.0f && ! fits (broken, h2))
                h2 -= 0.5f;

            if (h2 > height)
            {
                lines = broken;
                height = h2;
            }
        }

        const auto font = Kit::segmentFont (height);
        const float lineH = height * 1.5f;
        // Centres the whole block of lines vertically, however many there are.
        const float top = area.getCentreY() - lineH * (float) lines.size() * 0.5f;

        for (int i = 0; i < lines.size(); ++i)
        {
            const auto line = lines[i];
            const auto row = juce::Rectangle<float> (area.getX(), top + lineH * (float) i, area.getWidth(), lineH);
            const float w = textWidth (font, line);
            const auto box = row.withSizeKeepingCentre (w, lineH);

            // Unlit segments: the all-on glyph of every cell, faint.
            juce::String ghost;
            // A space still gets a ghost, because an empty cell has unlit segments too. A full
            // stop gets none, so "1.5" has two ghosts. The ghosts line up with the lit glyphs as
            // long as the face gives "~" the same advance as its other characters and the full
            // stop no advance.
            for (auto c : line)
                ghost << (c == ' ' ? "~" : (c == '.' ? "" : "~"));

            juce::GlyphArrangement ghosts, lit;
            // segmentFont sizes digits to be height tall, so a baseline half a height below the
            // centre puts them in the middle of the row. Both layouts must share this origin, or
            // the lit segments would slide off their ghosts.
            ghosts.addLineOfText (font, ghost, box.getX(), box.getCentreY() + height * 0.5f);
            lit.addLineOfText (font, line, box.getX(), box.getCentreY() + height * 0.5f);

            juce::Path ghostPath, litPath;
            ghosts.createPath (ghostPath);
            lit.createPath (litPath);
            g.setColour (palette().accent.withAlpha (0.07f));
            g.fillPath (ghostPath);
            // The halo goes over the ghosts but under the lit fill, which keeps the glyph edges
            // crisp. Its radius follows the size, 4 pixels at height 17, and never drops below 2.
            Kit::glow (g, litPath, palette().accent.withAlpha (0.75f), juce::roundToInt (juce::jmax (2.0f, height * 0.22f)));
            g.setColour (palette().accentShade (0.35f));
            g.fillPath (litPath);
        }
    }

    /** The display's housing: a bezel, dark glass and its reflection, the same in every frame. */
    juce::Image glassHousing (int width, int height)
    {
        // The image is cleared to transparent, so whatever lies outside the bezel's rounded
        // corners stays see-through.
        juce::Image base (juce::Image::ARGB, width, height, true);
        juce::Graphics g (base);
        const auto r = juce::Rectangle<float> ((float) width, (float) height).reduced (1.5f);
        juce::Path bezel;
        bezel.addRoundedRectangle (r, 5.0f);
        Kit::fillLit (g, bezel, palette().greyLevel (0.36f), palette().greyLevel (0.06f));

        // Together with the 1.5 above this puts the glass 4.5 pixels inside the frame.
        // drawSegmentDisplay uses the same 4.5 for its text and reflection, so the two must change
        // together.
        const auto glass = r.reduced (3.0f);
        Kit::recess (g, glass, 3.0f, palette().black.interpolatedWith (palette().accent, 0.05f));
        return base;
    }

    // The sheen reaches 18 percent down on the right and 42 percent on the left, joined by a
    // curve. It stays above half height, where its gradient ends.
    void glassReflection (juce::Graphics& g, juce::Rectangle<float> glass)
    {
        juce::Path sheen;
        sheen.startNewSubPath (glass.getX(), glass.getY());
        sheen.lineTo (glass.getRight(), glass.getY());
        sheen.lineTo (glass.getRight(), glass.getY() + glass.getHeight() * 0.18f);
        sheen.quadraticTo (glass.getCentreX(), glass.getY() + glass.getHeight() * 0.5f, glass.getX(), glass.getY() + glass.getHeight() * 0.42f);
        sheen.closeSubPath();
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.1f), glass.getY(),
                                                           juce::Colours::white.withAlpha (0.01f), glass.getY() + glass.getHeight() * 0.5f));
        g.fillPath (sheen);
    }
}

juce::Image drawSegmentDisplay (const ArtEntry& e, const RenderContext& context)
{
    const auto texts = textsFor (e, context);
    // Texts and housing are prepared once, before any frame: bad texts throw early, and the
    // housing is only copied into each frame. The lambda holds these locals by reference, so it
    // must not outlive this call.
    const auto housing = glassHousing (e.frameWidth, e.frameHeight);
    const auto glass = juce::Rectangle<float> ((float) e.frameWidth, (float) e.frameHeight).reduced (4.5f);
    // The default is 48 percent of the glass height, capped at 17: a 40-pixel frame has 31 pixels
    // of glass and gets 14.88.
    const float maxHeight = e.number ("text-height", juce::jmin (17.0f, glass.getHeight() * 0.48f));

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        // The order gives the depth: housing at the back, segments on the glass, reflection last
        // so that it lies over the lit text.
        g.drawImageAt (housing, 0, 0);
        drawSegments (g, texts[frame], glass.reduced (5.0f, 3.0f), maxHeight);
        glassReflection (g, glass);
    });
}

juce::Image drawValueStrip (const ArtEntry& e, const RenderContext& context)
{
    const auto texts = textsFor (e, context);
    const auto align = e.option ("align", "centre");
    // Any value other than "right" or "left" is treated as centred.
    const auto justification = align == "right" ? juce::Justification::centredRight
                             : align == "left"  ? juce::Justification::centredLeft
                                                : juce::Justification::centred;
    const float inset = e.number ("inset", 0.0f);
    const float height = e.number ("text-height", (float) e.frameHeight * 0.86f);

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        auto font = Kit::labelFont (height, true);
        font.setExtraKerningFactor (0.04f);
        g.setFont (font);
        g.setColour (palette().stepLight);
        // The inset trims the left side alone, so centred text moves right by half of it: an inset
        // of 10 shifts it by 5. Right-aligned text keeps 2 pixels clear of the edge.
        auto box = area.withTrimmedLeft (inset).withTrimmedRight (align == "right" ? 2.0f : 0.0f);
        // Text stays on one line and may be squeezed to 60 percent of its width before it is
        // shortened.
        g.drawFittedText (texts[frame].toUpperCase(), box.toNearestInt(), justification, 1, 0.6f);
    });
}

juce::Image drawValueBox (const ArtEntry& e, const RenderContext&)
{
    // A small push field behind a value: raised, and sunk while its control is pressed.
    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const auto r = area.reduced (1.5f);
        // Frame 0 is the raised state; any later frame shows the pressed one.
        if (frame == 0)
        {
            juce::Path p;
            p.addRoundedRectangle (r, 4.0f);
            Kit::castShadow (g, p, 2, 1.5f, 0.8f);
            Kit::plate (g, r, 4.0f, palette().stepDark.brighter (0.2f), palette().stepDark.darker (0.5f));
        }
        else
        {
            Kit::recess (g, r, 4.0f, palette().stepDark.darker (0.7f));
            g.setColour (palette().accent.withAlpha (0.25f));
            g.drawRoundedRectangle (r.reduced (1.0f), 3.5f, 1.2f);
        }
    });
}

juce::Image drawStepNumber (const ArtEntry& e, const RenderContext&)
{
    const auto text = e.option ("text");

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        auto font = Kit::labelFont ((float) e.frameHeight * 0.9f, true);
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred, 1, 0.8f);
        juce::Path p;
        // Working from an outline lets the glow, the shadow and the face share exactly the same
        // shape. An empty text gives an empty path, and nothing is drawn.
        glyphs.createPath (p);

        // Frame 1 is the lit state. Other frames are dim, with a dark copy one pixel lower that
        // has to be painted before the face.
        if (frame == 1)
        {
            Kit::glow (g, p, palette().accent, 3);
            g.setColour (palette().white);
        }
        else
        {
            g.setColour (palette().black.withAlpha (0.6f));
            g.fillPath (p, juce::AffineTransform::translation (0.0f, 1.0f));
            g.setColour (palette().stepLight.withAlpha (0.8f));
        }

        g.fillPath (p);
    });
}

} // namespace korvane::art
