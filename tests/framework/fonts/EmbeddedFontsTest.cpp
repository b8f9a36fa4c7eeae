/*
 * Checks that the font names the editors ask for give the embedded faces, both through a default
 * look-and-feel and through a direct font factory. Faces are compared by name, style and glyph
 * outline, the outline being measured against the font file itself.
 */
#include "fonts/EmbeddedFonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{

using EmbeddedLookAndFeel = korvane::fonts::WithEmbeddedFonts<juce::LookAndFeel_V4>;

/** Makes the embedded look-and-feel the default for one test, as the editors do. */
class EmbeddedFontsTest : public testing::Test
{
protected:
    EmbeddedFontsTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    // The default is cleared before the member it points to is destroyed, since a destructor's
    // body runs ahead of its members' destruction.
    ~EmbeddedFontsTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    EmbeddedLookAndFeel lookAndFeel;
};

/** The outline of a few glyphs, to tell one face from another. */
juce::Rectangle<float> outlineBounds (const juce::Font& font)
{
    // The same text on the same baseline makes the bounds of two fonts comparable, so a difference
    // comes from the glyphs or the height.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "Rag 07", 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds();
}

juce::Typeface::Ptr faceFromFile (const juce::File& file)
{
    juce::MemoryBlock data;
    // An expectation and not an assertion, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

TEST_F (EmbeddedFontsTest, TheEditorsNamesResolveToTheEmbeddedFaces)
{
    struct Case { const char* name; int style; const char* file; const char* family; const char* faceStyle; };
    // One requested name may lead to different faces by style, as with plain and bold Sintony, or
    // to the same face for both, as with the two Digital-7 rows.
    const Case cases[] {
        { "Sintony", juce::Font::plain, KORVANE_FONT_DIR_OPEN_SANS "/OpenSans-Regular.ttf", "Open Sans", "Regular" },
        { "Sintony", juce::Font::bold, KORVANE_FONT_DIR_OPEN_SANS "/OpenSans-Bold.ttf", "Open Sans", "Bold" },
        { "Oswald", juce::Font::plain, KORVANE_FONT_DIR_ROBOTO "/RobotoCondensed-Regular.ttf", "Roboto Condensed", "Regular" },
        { "Digital-7 Italic", juce::Font::plain, KORVANE_FONT_DIR_DSEG "/DSEG7Classic-Italic.ttf", "DSEG7 Classic", "Italic" },
        { "Digital-7 Italic", juce::Font::bold, KORVANE_FONT_DIR_DSEG "/DSEG7Classic-Italic.ttf", "DSEG7 Classic", "Italic" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.style));
        const juce::Font font (c.name, 30.0f, c.style);
        const auto face = font.getTypefacePtr();
        ASSERT_NE (face, nullptr);

        EXPECT_EQ (face.get(), korvane::fonts::findEmbeddedTypeface (font).get());
        EXPECT_EQ (face->getName(), c.family);
        EXPECT_EQ (face->getStyle(), c.faceStyle);

        // The glyphs are those of the packaged font file, not of a fallback face.
        const juce::Font fromFile (faceFromFile (juce::File (c.file)));
        // The file's font is brought to the height of the requested one, as outline bounds grow
        // with height.
        EXPECT_EQ (outlineBounds (font), outlineBounds (fromFile.withHeight (30.0f)));
    }
}

TEST_F (EmbeddedFontsTest, RegularAndBoldAreDifferentFacesAndOtherNamesAreLeftAlone)
{
    const juce::Font regular ("Sintony", 30.0f, juce::Font::plain);
    const juce::Font bold ("Sintony", 30.0f, juce::Font::bold);
    EXPECT_NE (regular.getTypefacePtr().get(), bold.getTypefacePtr().get());
    EXPECT_GT (outlineBounds (bold).getWidth(), outlineBounds (regular).getWidth());

    const juce::Font other (juce::Font::getDefaultSansSerifFontName(), 30.0f, juce::Font::plain);
    EXPECT_EQ (korvane::fonts::findEmbeddedTypeface (other), nullptr);
    EXPECT_NE (other.getTypefacePtr().get(), regular.getTypefacePtr().get());
}

TEST (EmbeddedFontsMakeFont, GivesTheEmbeddedFaceWithoutALookAndFeel)
{
    // No embedded look-and-feel is installed here, so the font must carry its face itself.
    const auto font = korvane::fonts::makeFont ("Oswald", 24.0f, true);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "Roboto Condensed");
    EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Bold");
    EXPECT_FLOAT_EQ (font.getHeight(), 24.0f);
}

} // namespace
