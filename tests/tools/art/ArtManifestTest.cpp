/*
 * Tests how ArtManifest::parse turns manifest text into entries, and how it refuses bad text. They
 * cover a well-formed manifest read back through find, a table of faulty ones with the error each
 * must give, and the line number in the message. Parsing reports through a juce::Result and fills
 * the manifest passed in.
 */
#include "art/ArtManifest.h"

#include <gtest/gtest.h>

namespace
{

using korvane::art::ArtManifest;

TEST (ArtManifest, ReadsEntriesWithTheirSizesRecipesAndOptions)
{
    ArtManifest manifest;
    // The text mixes a comment, a product line and a blank line with two entries, one spaced out
    // and one tight with outer blanks, to show that spacing does not matter.
    const auto result = ArtManifest::parse ("# a comment\n"
                                            "@product dunmoor\n"
                                            "\n"
                                            "Knobs/knob.png | 127 | 96 x 152 | knob | cap=blue; radius=31\n"
                                            "  Misc/led.png|2|24x24|lamp  \n",
                                            manifest);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    ASSERT_EQ (manifest.entries().size(), 2u);
    EXPECT_EQ (manifest.product(), "dunmoor");

    const auto* knob = manifest.find ("Knobs/knob.png");
    // This must be fatal, because the lines after it dereference the pointer.
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->frames, 127);
    EXPECT_EQ (knob->frameWidth, 96);
    EXPECT_EQ (knob->frameHeight, 152);
    // The image is as high as its frames together: 127 frames of 152 make 19304.
    EXPECT_EQ (knob->imageHeight(), 127 * 152);
    EXPECT_EQ (knob->recipe, "knob");
    EXPECT_EQ (knob->option ("cap"), "blue");
    EXPECT_FLOAT_EQ (knob->number ("radius", 0.0f), 31.0f);
    // An option that is absent yields the fallback passed in.
    EXPECT_FLOAT_EQ (knob->number ("missing", 5.0f), 5.0f);

    const auto* led = manifest.find ("Misc/led.png");
    ASSERT_NE (led, nullptr);
    EXPECT_EQ (led->frames, 2);
    // The led line stops after the recipe, so the options field may be left out.
    EXPECT_TRUE (led->options.empty());
    EXPECT_EQ (manifest.find ("Misc/none.png"), nullptr);
}

TEST (ArtManifest, RefusesBadLinesAndNamesTheLine)
{
    struct Case { const char* text; const char* expected; };
    // Expected texts are fragments of the message, so its wording may change around them. The
    // first row has too few fields, while the one ending in a bare separator has all four with an
    // empty recipe, hence a different error.
    const Case cases[] {
        { "a.png | 1 | 2 x 2", "expected name" },
        { "a.png | 1 | 2 x 2 | r | o=1 | extra", "expected name" },
        { "a.jpg | 1 | 2 x 2 | r", "bad image name" },
        { "../a.png | 1 | 2 x 2 | r", "bad image name" },
        { "/a.png | 1 | 2 x 2 | r", "bad image name" },
        { "a.png | 0 | 2 x 2 | r", "frames" },
        { "a.png | -3 | 2 x 2 | r", "frames" },
        { "a.png | 2.5 | 2 x 2 | r", "frames" },
        { "a.png | 1 | 2 | r", "size" },
        { "a.png | 1 | 0 x 2 | r", "size" },
        { "a.png | 1 | 2 x y | r", "size" },
        { "a.png | 128 | 4096 x 4096 | r", "too large" },
        { "a.png | 1 | 2 x 2 | ", "no recipe" },
        { "a.png | 1 | 2 x 2 | r | novalue", "has no value" },
        { "a.png | 1 | 2 x 2 | r\na.png | 1 | 2 x 2 | r", "listed twice" },
        { "# only a comment", "no image" },
        { "@product a\n@product b\na.png | 1 | 2 x 2 | r", "named twice" },
        { "@product\na.png | 1 | 2 x 2 | r", "bad product name" },
        { "@product Two Words\na.png | 1 | 2 x 2 | r", "bad product name" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ArtManifest manifest;
        // The manifest is filled first so that a failed parse has an earlier list it could damage.
        ASSERT_TRUE (ArtManifest::parse ("ok.png | 1 | 1 x 1 | r", manifest).wasOk());

        const auto result = ArtManifest::parse (c.text, manifest);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (c.expected)) << result.getErrorMessage();

        // A failed parse leaves the previous list alone.
        EXPECT_NE (manifest.find ("ok.png"), nullptr);
    }
}

TEST (ArtManifest, ReportsTheLineOfAnError)
{
    ArtManifest manifest;
    const auto result = ArtManifest::parse ("# header\na.png | 1 | 2 x 2 | r\nb.png | x | 2 x 2 | r\n", manifest);
    ASSERT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().startsWith ("line 3:")) << result.getErrorMessage();
}

} // namespace
