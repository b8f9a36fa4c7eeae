/*
 * Resolves the editors' typeface names to fonts compiled into the binary. makeFont builds a
 * request from name, height and weight, findEmbeddedTypeface picks the matching face, and the
 * faces live in one shared object created on first use and deleted at JUCE shutdown.
 */
#include "fonts/EmbeddedFonts.h"

#include <KorvaneFontData.h>

#include <juce_events/juce_events.h>

namespace korvane::fonts
{
namespace
{
    // Deleted with JUCE's other shutdown objects, before static destruction, so no face
    // (nor the glyph outlines it caches) outlives JUCE.
    struct Faces : private juce::DeletedAtShutdown
    {
        // Clears the singleton pointer, which would otherwise still point at the deleted object.
        ~Faces() override { clearSingletonInstance(); }

        JUCE_DECLARE_SINGLETON (Faces, false)

        static juce::Typeface::Ptr make (const char* data, int size)
        {
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        }

        juce::Typeface::Ptr sintonyRegular = make (KorvaneFontData::OpenSansRegular_ttf, KorvaneFontData::OpenSansRegular_ttfSize);
        juce::Typeface::Ptr sintonyBold = make (KorvaneFontData::OpenSansBold_ttf, KorvaneFontData::OpenSansBold_ttfSize);
        juce::Typeface::Ptr oswaldRegular = make (KorvaneFontData::RobotoCondensedRegular_ttf, KorvaneFontData::RobotoCondensedRegular_ttfSize);
        juce::Typeface::Ptr oswaldBold = make (KorvaneFontData::RobotoCondensedBold_ttf, KorvaneFontData::RobotoCondensedBold_ttfSize);
        juce::Typeface::Ptr digital7Italic = make (KorvaneFontData::DSEG7ClassicItalic_ttf, KorvaneFontData::DSEG7ClassicItalic_ttfSize);
    };

    JUCE_IMPLEMENT_SINGLETON (Faces)

    const Faces& faces()
    {
        return *Faces::getInstance();
    }
}

juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font)
{
    // The name must match exactly, including case, while the style only has to contain "bold" in
    // any case, so "Bold Italic" picks the bold face.
    const auto& name = font.getTypefaceName();
    const bool bold = font.getTypefaceStyle().containsIgnoreCase ("Bold");

    if (name == sintony)
        return bold ? faces().sintonyBold : faces().sintonyRegular;

    if (name == oswald)
        return bold ? faces().oswaldBold : faces().oswaldRegular;

    if (name == digital7Italic)
        return faces().digital7Italic;

    return nullptr;
}

juce::Font makeFont (const juce::String& typefaceName, float height, bool bold)
{
    // Serves only to carry the name and style into the lookup.
    const juce::Font request (typefaceName, height, bold ? juce::Font::bold : juce::Font::plain);

    // A font made from a typeface starts at a default height, so the requested one is applied
    // afterwards.
    if (auto face = findEmbeddedTypeface (request))
        return juce::Font (face).withHeight (height);

    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
}

} // namespace korvane::fonts
