#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvane::fonts
{

/** The typeface names the editors ask for, and the embedded faces that stand for them:
    "Sintony" is Open Sans (regular and bold), "Oswald" is Roboto Condensed (regular and bold),
    "Digital-7 Italic" is DSEG7 Classic Italic (one face for every style).

    Every face is made once per process, on first use, and shared; the functions may be called
    from any thread. They never touch the file system.
*/
inline constexpr const char* sintony = "Sintony";
inline constexpr const char* oswald = "Oswald";
inline constexpr const char* digital7Italic = "Digital-7 Italic";

/** The embedded face for the font's typeface name and style (a style containing "Bold" picks
    the bold face), or null when the name is not one of the embedded ones. */
juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font);

/** A font drawn with the embedded face of that name and style; a font of the default face
    when the name is not embedded. */
juce::Font makeFont (const juce::String& typefaceName, float height, bool bold = false);

/** A look-and-feel mix-in that lets juce::Font resolve the embedded names: installed as the
    default look-and-feel, juce::Font ("Sintony", 20, juce::Font::bold) draws with the
    embedded bold face. Other names go to the base class. */
template <typename LookAndFeelBase>
class WithEmbeddedFonts : public LookAndFeelBase
{
public:
    using LookAndFeelBase::LookAndFeelBase;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (auto face = findEmbeddedTypeface (font))
            return face;

        return LookAndFeelBase::getTypefaceForFont (font);
    }
};

} // namespace korvane::fonts
