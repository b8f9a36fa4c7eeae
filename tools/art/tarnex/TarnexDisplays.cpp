// Tarnex's film-strip displays: orange legends glowing behind smoked glass, one frame per value.

#include "art/DrawingKit.h"
#include "art/ValueTexts.h"
#include "art/tarnex/TarnexStyle.h"

#include <stdexcept>

namespace korvane::art::tarnex
{

// Frame n shows texts[n]. The bezel and glass are the same for every frame and are drawn once into
// housing. A list that can't be fetched or is too short stops the drawing with an exception that
// names the entry.
juce::Image drawTarnexDisplay (const ArtEntry& e, const RenderContext& context)
{
    juce::StringArray texts;

    if (const auto result = context.texts.get (e.option ("texts"), texts); result.failed())
        throw std::runtime_error ((e.name + ": " + result.getErrorMessage()).toStdString());

    // Extra texts are allowed and ignored. Too few have to fail here, because StringArray gives an
    // empty string for an index past its end and the last frames would come out blank without a
    // word.
    if (texts.size() < e.frames)
        throw std::runtime_error ((e.name + ": " + juce::String (texts.size()) + " texts for " + juce::String (e.frames) + " frames").toStdString());

    const auto area = juce::Rectangle<float> ((float) e.frameWidth, (float) e.frameHeight);
    const auto glass = area.reduced (5.0f);
    const float maxHeight = e.number ("text-height", glass.getHeight() * 0.62f);

    juce::Image housing (juce::Image::ARGB, e.frameWidth, e.frameHeight, true);
    {
        juce::Graphics g (housing);
        juce::Path bezel;
        bezel.addRoundedRectangle (area.reduced (1.0f), 5.0f);
        Kit::castShadow (g, bezel, 3, 2.0f, 0.7f);
        Kit::fillLit (g, bezel, juce::Colour (0xff3a3634), juce::Colour (0xff0e0d0c));
        Kit::recess (g, glass, 3.0f, juce::Colour (0xff120806));
    }

    return drawFrames (e, [&] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        g.drawImageAt (housing, 0, 0);

        // The largest size up to maxHeight at which the legend fits the glass.
        const auto text = texts[frame];
        // Shrinks by half a pixel at a time until the text fits with 3 pixels free on each side,
        // or until the size is down to 7, which ends the loop for any length of text. The factor
        // 1.08 allows for the extra kerning, which is set only afterwards.
        auto font = Kit::labelFont (maxHeight);
        while (font.getHeight() > 7.0f && font.getStringWidthFloat (text) * 1.08f > glass.getWidth() - 6.0f)
            font = font.withHeight (font.getHeight() - 0.5f);

        font.setExtraKerningFactor (0.08f);
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, glass.getX(), glass.getY(), glass.getWidth(), glass.getHeight(), juce::Justification::centred, 1, 1.0f);
        juce::Path legend;
        glyphs.createPath (legend);

        Kit::glow (g, legend, palette().accent.withAlpha (0.8f), juce::roundToInt (juce::jmax (2.0f, font.getHeight() * 0.2f)));
        g.setColour (palette().accentShade (0.3f));
        g.fillPath (legend);

        // A sheen across the top of the glass.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.1f), glass.getY(),
                                                           juce::Colours::white.withAlpha (0.0f), glass.getCentreY()));
        g.fillRoundedRectangle (glass.reduced (1.0f), 3.0f);
    });
}

} // namespace korvane::art::tarnex
