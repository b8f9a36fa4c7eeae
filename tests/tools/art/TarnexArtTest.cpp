/*
 * Checks Tarnex's images along the two routes by which the editor gets them: packed in the built
 * container and as plain files in a folder. Two tables list the names for these routes, and the
 * manifest is compared with them in both directions, from table to manifest and from manifest to
 * table. Further tests feed the image holder damaged containers and expect empty images instead of
 * exceptions. The last test stands outside the fixture: it runs the art tool itself and compares
 * the result with the committed files.
 */
#include "art/ArtManifest.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/container/DataContainer.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>

namespace
{

// Every image Tarnex's editor reads from its container, with the frames it cuts each into and,
// where the editor fixes it, the frame size.
struct Expected { const char* name; int frames; int width = 0; int height = 0; };
// A width of 0, the default, means that the size is left to the manifest and not checked. Frame
// counts of value displays follow from their inclusive ranges: notes 21 to 128 give 128 - 21 + 1 =
// 108 frames, and "OFF" plus 48 keys gives 49.
const Expected containerImages[] {
    { "3D/tarnex-backgrounds/tarnex-keyboard-background.png", 1, 2579, 1495 },
    { "3D/tarnex-backgrounds/tarnex-faders-background.png", 1, 2579, 1495 },
    { "3D/tarnex-small-knob.png", 127 }, { "3D/tarnex-big-knob.png", 127 },
    { "3D/tarnex-smallknob-glow-dark.png", 100 }, { "3D/tarnex-bigknob-glow-dark.png", 100 },
    { "XMod-Focus-Glow/xmod-focus-corner-1.png", 1 }, { "XMod-Focus-Glow/xmod-focus-corner-2.png", 1 },
    { "XMod-Focus-Glow/xmod-focus-corner-3.png", 1 }, { "XMod-Focus-Glow/xmod-focus-corner-4.png", 1 },
    { "3D/tarnex-fader-caps/fader-cap-pink.png", 1 }, { "3D/tarnex-fader-caps/fader-cap-red.png", 1 },
    { "3D/tarnex-fader-caps/fader-cap-white.png", 1 }, { "3D/tarnex-fader-caps/fader-cap-yellow.png", 1 },
    { "3D/tarnex-fader-caps/fader-cap-blue.png", 1 }, { "3D/tarnex-fader-caps/fader-cap-green.png", 1 },
    { "3D/tarnex-fader-caps/fader-cap-green-dark.png", 1 }, { "3D/tarnex-fader-caps/fader-cap-orange.png", 1 },
    { "3D/tarnex-fader-caps/fader-cap-orange-dark.png", 1 }, { "3D/tarnex-fader-caps/fader-cap-purple.png", 1 },
    { "3D/tarnex-faders/fader-internal-long-glow.png", 100 }, { "3D/tarnex-faders/fader-internal-single.png", 1 },
    { "channel grading green (GR).png", 1 },
    { "3D/tarnex-faders/fader-horizontal-centered.png", 16 }, { "3D/tarnex-transpose-wheel.png", 127 },
    { "3D/tarnex-2way-horizontal-switch.png", 2 }, { "3D/tarnex-2way-vertical-switch.png", 2 },
    { "3D/tarnex-3way-vertical-switch.png", 3 }, { "3D/tarnex-orange-switch.png", 2 },
    { "3D/tarnex-ppc-button.png", 2 }, { "3D/tarnex-square-push-button.png", 4 },
    { "3D/tarnex-LED-red.png", 2 }, { "3D/tarnex-LED-green.png", 2 },
    { "3D/tarnex-icons/tarnex-sync-icon-orange.png", 2 }, { "3D/tarnex-icons/tarnex-retrig-icon-orange.png", 2 },
    { "3D/tarnex-icons/tarnex-crossfeed-icon-orange.png", 2 }, { "3D/tarnex-icons/tarnex-link-icon-orange.png", 2 },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-1-orange.png", 2 }, { "3D/tarnex-xlfo-waveforms/xlfo-waveform-2-orange.png", 2 },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-3-orange.png", 2 }, { "3D/tarnex-xlfo-waveforms/xlfo-waveform-4-orange.png", 2 },
    { "3D/tarnex-xlfo-waveforms/xlfo-waveform-5-orange.png", 2 }, { "3D/tarnex-xlfo-waveforms/xlfo-waveform-6-orange.png", 2 },
    { "Lock-closed-39x39.png", 1, 39, 39 }, { "Lock-open-39x39.png", 1, 39, 39 },
    { "3D/tarnex-keyboard/white-key-up.png", 1 }, { "3D/tarnex-keyboard/white-key-down.png", 1 },
    { "3D/tarnex-keyboard/black-key-up.png", 1 }, { "3D/tarnex-keyboard/black-key-down.png", 1 },
    // One frame per value: bend range 1..24, voices 1..6, five reverb presets, step notes
    // 21..128, velocities 0..127, "OFF" and 48 keys.
    { "3D/tarnex-displays/bend-range.png", 24 }, { "3D/tarnex-displays/polyphony.png", 6 },
    { "3D/tarnex-displays/reverb-preset.png", 5 }, { "3D/tarnex-displays/note-mode.png", 108 },
    { "3D/tarnex-displays/velo-mode.png", 128 }, { "3D/tarnex-displays/note-mode-wide.png", 49 },
};

// The images the editor reads as plain files from its image folder.
const char* const folderImages[] {
    "Grey switch BLACK-UP.png", "Grey switch BLACK-DWN.png", "Grey switch-on-41x61.png", "Grey switch-off-41x61.png",
    "Waveforms/Waveform-5-on.png", "Waveforms/Waveform-5-off.png", "Waveforms/Waveform-6-on.png", "Waveforms/Waveform-6-off.png",
    "Waveforms/Waveform-9-on.png", "Waveforms/Waveform-9-off.png", "Waveforms/Waveform-10-on.png", "Waveforms/Waveform-10-off.png",
};

/** The first frame in which nothing at all is drawn, or -1. */
int firstEmptyFrame (const juce::Image& image, int frames)
{
    // frames must not be zero. The division assumes a strip that splits evenly: a height of 80
    // with 2 frames gives 40, so frame 1 covers rows 40 to 79. Rows left over by an uneven split
    // would not be looked at.
    const int frameHeight = image.getHeight() / frames;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int frame = 0; frame < frames; ++frame)
    {
        bool drawn = false;

        // Both loops end at the first visible pixel, so a full scan is needed only for a frame
        // that turns out empty. Alpha alone decides: an opaque black pixel counts as drawn, a
        // fully transparent one of any colour does not.
        for (int y = frame * frameHeight; y < (frame + 1) * frameHeight && ! drawn; ++y)
            for (int x = 0; x < data.width && ! drawn; ++x)
                drawn = data.getPixelColour (x, y).getAlpha() > 0;

        if (! drawn)
            return frame;
    }

    return -1;
}

/** The built data read through Tarnex's own image holder; extraction goes below a scratch root. */
class TarnexArtTest : public testing::Test
{
protected:
    // Loads in SetUp and not in a constructor because ASSERT has to return from a void function.
    // When it fails here, gtest skips the test body, so no test works with a half-loaded manifest.
    void SetUp() override
    {
        const auto loaded = korvane::art::ArtManifest::load (juce::File (TARNEX_ART_MANIFEST), manifest);
        ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    }

    // Built before SetUp runs and destroyed with the fixture, so it is in force for the whole
    // test, including any container the test opens.
    korvane::test::ScopedDataRoot dataRoot;
    korvane::art::ArtManifest manifest;
};

TEST_F (TarnexArtTest, EveryImageTheEditorNamesIsInTheBuiltContainerAtItsFramesWithNoEmptyFrame)
{
    Tarnex::KV_DataContainer data (juce::File (TARNEX_DATA_CONTAINER));
    // Asserted before the loop so that a container that cannot be opened gives one failure instead
    // of one for each image.
    ASSERT_FALSE (data.hasFailed());

    for (const auto& expected : containerImages)
    {
        SCOPED_TRACE (expected.name);
        const auto* entry = manifest.find (expected.name);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->frames, expected.frames);

        // Only rows with a fixed size are held to it; for the rest the manifest's size is taken as
        // given and the decoded image is measured against that below.
        if (expected.width > 0)
        {
            EXPECT_EQ (entry->frameWidth, expected.width);
            EXPECT_EQ (entry->frameHeight, expected.height);
        }

        const auto image = data.getImage (expected.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry->frameWidth);
        EXPECT_EQ (image.getHeight(), expected.frames * entry->frameHeight);
        // A frame with nothing in it would make a control vanish at one of its values while the
        // strip still had the right size, so the size checks alone do not reveal it.
        EXPECT_EQ (firstEmptyFrame (image, expected.frames), -1);
    }
}

TEST_F (TarnexArtTest, TheManifestDrawsNothingTheEditorDoesNotRead)
{
    // Joins both tables, since the manifest describes container and folder images together.
    std::set<juce::String> named;

    for (const auto& expected : containerImages)
        named.insert (expected.name);

    for (const auto* name : folderImages)
        named.insert (name);

    for (const auto& entry : manifest.entries())
    {
        EXPECT_EQ (named.count (entry.name), 1u) << entry.name;
        // Compares two truth values, so it fails either way: for a folder image without
        // place=folder, and for an image with that option that is not in the folder table.
        EXPECT_EQ (entry.option ("place") == "folder", std::find_if (std::begin (folderImages), std::end (folderImages),
                                                                      [&] (const char* n) { return entry.name == n; }) != std::end (folderImages))
            << entry.name;
    }
}

TEST_F (TarnexArtTest, FolderImagesAreReadAsPlainFilesAndStayOutOfTheContainer)
{
    // This holder gets no container file and has useContainer switched off, so the images it
    // returns come from the folder. The second holder opens the real container, to show that the
    // same names are not found there.
    Tarnex::KV_DataContainer files (juce::File(), juce::File (TARNEX_FOLDER_IMAGES));
    files.useContainer = false;
    Tarnex::KV_DataContainer packed (juce::File (TARNEX_DATA_CONTAINER));

    for (const auto* name : folderImages)
    {
        SCOPED_TRACE (name);
        const auto* entry = manifest.find (name);
        ASSERT_NE (entry, nullptr);
        const auto image = files.getImage (name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry->frameWidth);
        // The whole image is treated as one frame, so this asks only that something visible is
        // drawn.
        EXPECT_EQ (firstEmptyFrame (image, 1), -1);
        EXPECT_FALSE (packed.getImage (name).isValid());
    }
}

TEST_F (TarnexArtTest, WithoutAWholeContainerImagesAreEmptyAndNothingThrows)
{
    juce::MemoryBlock built;
    ASSERT_TRUE (juce::File (TARNEX_DATA_CONTAINER).loadFileAsData (built));
    // The cut sizes below count on this block size: 3000 bytes end inside the first block, and
    // half the file plus 100 ends inside a later one. For a file of 8192 bytes the latter is 4196,
    // which is 100 bytes into the second block.
    ASSERT_EQ (built.getSize() % 4096, 0u) << "Tarnex reads whole blocks";

    struct Case { const char* what; std::function<bool (const juce::File&)> make; };
    // Each function prepares the file in its own way and returns whether that worked, so a failed
    // preparation is not mistaken for a passed case. The missing case creates nothing on purpose.
    const Case cases[] {
        { "missing", [] (const juce::File&) { return true; } },
        { "empty", [] (const juce::File& f) { return f.create().wasOk(); } },
        { "not a container", [] (const juce::File& f) { return f.replaceWithText ("<png-files/>"); } },
        { "cut inside the header", [&] (const juce::File& f) { return f.replaceWithData (built.getData(), 3000); } },
        { "cut half-way", [&] (const juce::File& f) { return f.replaceWithData (built.getData(), built.getSize() / 2 + 100); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The label becomes the file name, for example cut-half-way.cpt5, which gives each case a
        // path of its own and keeps one case's file out of the next.
        const auto file = dataRoot.root().getChildFile (juce::String (c.what).replace (" ", "-") + ".cpt5");
        ASSERT_TRUE (c.make (file));
        Tarnex::KV_DataContainer data (file);

        for (const auto& expected : containerImages)
            EXPECT_FALSE (data.getImage (expected.name).isValid()) << expected.name;

        // Asked after the image requests, so the test does not depend on whether the holder
        // notices the damage on opening or only while reading.
        EXPECT_TRUE (data.hasFailed());
    }
}

} // namespace

// The images Tarnex embeds are committed beside its sources; they must be what the tool draws
// from their manifest, so a change to a recipe shows up here until the files are drawn again.
TEST (TarnexEmbeddedImages, TheCommittedFilesAreWhatTheToolDraws)
{
    korvane::art::ArtManifest manifest;
    ASSERT_TRUE (korvane::art::ArtManifest::load (juce::File (TARNEX_EMBEDDED_MANIFEST), manifest).wasOk());

    const auto output = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("korvane-embedded-" + juce::Uuid().toString());
    juce::ChildProcess tool;
    // The segment font is passed explicitly, as in the tool's other tests, so the drawn texts do
    // not depend on a font chosen elsewhere.
    ASSERT_TRUE (tool.start (juce::StringArray { KORVANE_ART_TOOL, TARNEX_EMBEDDED_MANIFEST, output.getFullPathName(),
                                                 "--segment-font", KORVANE_SEGMENT_FONT_FILE }));
    const auto text = tool.readAllProcessOutput();
    ASSERT_TRUE (tool.waitForProcessToFinish (60000));
    ASSERT_EQ (tool.getExitCode(), 0u) << text;

    const juce::File committed (TARNEX_EMBEDDED_IMAGES);

    for (const auto& entry : manifest.entries())
    {
        SCOPED_TRACE (entry.name.toStdString());
        const auto drawn = output.getChildFile (entry.name);
        ASSERT_TRUE (drawn.existsAsFile());
        // Compares file bytes, not pixels, so a change in how the PNG is encoded fails here just
        // as a changed drawing does. The manifest drives the loop: a committed file that it does
        // not name is not looked at.
        EXPECT_TRUE (drawn.hasIdenticalContentTo (committed.getChildFile (entry.name)));
    }

    output.deleteRecursively();
}
