/*
 * Installs the built Dunmoor data once for the suite, opens the installed container and checks its
 * images against three sources: the table below, the art manifest and the lists the widgets and
 * panels draw from. The table is the common yardstick, so an image that is added, removed or given
 * another frame count has to change in the table too. Images are vertical strips of equally high
 * frames, and the pixel checks rely on that layout. One test goes through the editor's own loader
 * instead of the shared container, so that route is covered as well.
 */
#include "art/ArtManifest.h"
#include "dunmoor/widgets/ImageLoader.h"
#include "dunmoor/widgets/WidgetImages.h"
#include "dunmoor/editor/panels/PanelImages.h"

#include "core/container/CPTFile.h"
#include "core/platform/ShellFolders.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>

namespace
{

// Every image the editor and the sequencer name, with the frame count each is drawn with.
struct Expected { const char* name; int frames; };
// Names are whole paths inside the container and are compared exactly. A name may appear once
// only, and an entry missing here fails the test that compares the container's file list with this
// table.
const Expected expectedImages[] {
    // Backgrounds
    { "Backgrounds/background-main.png", 1 }, { "Backgrounds/background-extended.png", 1 },
    { "Backgrounds/background-filter.png", 1 }, { "Backgrounds/scope.png", 1 }, { "Backgrounds/scope-inner.png", 1 },
    { "Backgrounds/sequencer-mode.png", 1 }, { "Backgrounds/sequencer-control-arp.png", 1 },
    { "Backgrounds/sequencer-control-seq.png", 1 }, { "Backgrounds/sequencer-editor-notes.png", 1 },
    { "Backgrounds/sequencer-editor-macros.png", 1 }, { "Backgrounds/sequencer-screen.png", 1 },
    // Knobs, coronas, focus corners
    { "Knobs/knob-blue.png", 127 }, { "Knobs/knob-blue-light-shadow.png", 127 }, { "Knobs/knob-white.png", 127 },
    { "Knobs/knob-white-small.png", 127 }, { "Knobs/sequencer-knob.png", 127 },
    { "Xmod/corona-large-white.png", 128 }, { "Xmod/corona-large-blue.png", 128 }, { "Xmod/corona-small-blue.png", 128 },
    { "Xmod/xmod-focus-corner-1.png", 1 }, { "Xmod/xmod-focus-corner-2.png", 1 },
    { "Xmod/xmod-focus-corner-3.png", 1 }, { "Xmod/xmod-focus-corner-4.png", 1 },
    // Fader, wheel, switches, octave LEDs
    { "Misc/fader.png", 128 }, { "Misc/wheel.png", 128 },
    { "Switches/switch-2way.png", 2 }, { "Switches/switch-3way.png", 3 }, { "Switches/switch-4way.png", 4 },
    { "Switches/switch-vertical.png", 4 }, { "Misc/led-octave.png", 5 },
    // Lamps, locks, macro handle
    { "Misc/led-lfo.png", 64 }, { "Misc/led.png", 2 }, { "Misc/led-small.png", 2 },
    { "Misc/lock-black.png", 2 }, { "Misc/lock-white.png", 2 }, { "Buttons/padlock.png", 2 }, { "Misc/macro.png", 1 },
    // Buttons
    { "Buttons/button-square.png", 2 }, { "Buttons/button-scope-mod.png", 2 }, { "Buttons/button-sync.png", 2 },
    { "Buttons/button-retrig.png", 2 }, { "Buttons/button-sync-small.png", 2 }, { "Buttons/button-link.png", 2 },
    { "Buttons/button-crossfeed.png", 2 }, { "Buttons/button-octave-down.png", 2 }, { "Buttons/button-octave-up.png", 2 },
    { "Buttons/button-waveform-1.png", 2 }, { "Buttons/button-waveform-2.png", 2 }, { "Buttons/button-waveform-3.png", 2 },
    { "Buttons/button-waveform-4.png", 2 }, { "Buttons/button-waveform-5.png", 2 }, { "Buttons/button-waveform-6.png", 2 },
    { "Buttons/button-waveform-7.png", 2 }, { "Buttons/button-waveform-8.png", 2 },
    // Segment displays
    { "Displays/display-chorus-mode.png", 4 }, { "Displays/display-dist-type.png", 4 },
    { "Displays/display-kybd-ctrl-mode.png", 4 }, { "Displays/display-kybd-ctrl-voices.png", 16 },
    { "Displays/display-lfo-shape.png", 5 }, { "Displays/display-mod-at-dest.png", 13 },
    { "Displays/display-mod-ctrl-dest.png", 8 }, { "Displays/display-mod-pb-dest.png", 4 },
    { "Displays/display-reverb-preset.png", 5 }, { "Displays/display-macro.png", 33 },
    // Keys and loop markers
    { "Keys/white-up.png", 1 }, { "Keys/white-down.png", 1 }, { "Keys/black-up.png", 1 }, { "Keys/black-down.png", 1 },
    { "Indicators/sequencer-loop-start.png", 1 }, { "Indicators/sequencer-loop-end.png", 1 },
    // Sequencer buttons
    { "Buttons/sequencer-arp.png", 2 }, { "Buttons/sequencer-off.png", 2 }, { "Buttons/sequencer-seq.png", 2 },
    { "Buttons/sequencer-note.png", 2 }, { "Buttons/sequencer-macro.png", 2 }, { "Buttons/sequencer-record.png", 2 },
    { "Buttons/sequencer-reset.png", 2 }, { "Buttons/sequencer-midi.png", 2 }, { "Buttons/sequencer-pitch.png", 2 },
    { "Buttons/sequencer-note-length.png", 2 }, { "Buttons/sequencer-velocity.png", 2 },
    { "Buttons/sequencer-macro1.png", 2 }, { "Buttons/sequencer-macro2.png", 2 },
    { "Buttons/sequencer-accent.png", 2 }, { "Buttons/sequencer-slide.png", 2 },
    // Sequencer value strips and their backgrounds
    { "Sliders/0-100-centre-align.png", 101 }, { "Sliders/0-100-percent-right-align.png", 101 },
    { "Sliders/0-100-right-align.png", 101 }, { "Sliders/notes-right-align.png", 120 },
    { "Sliders/octave-centre-align.png", 10 }, { "Sliders/octave-right-align.png", 5 },
    { "Sliders/scales-centre-align.png", 49 }, { "Sliders/sequencer-arp-mode.png", 5 },
    { "Sliders/sequencer-seq-mode.png", 4 }, { "Sliders/sequencer-state.png", 3 },
    { "Sliders/sequencer-mode-background.png", 2 }, { "Sliders/sequencer-scales-background.png", 2 },
    { "Sliders/sequencer-state-background.png", 2 },
    // Step numbers
    { "Texts/sequencer-step-1.png", 2 }, { "Texts/sequencer-step-2.png", 2 }, { "Texts/sequencer-step-3.png", 2 },
    { "Texts/sequencer-step-4.png", 2 }, { "Texts/sequencer-step-5.png", 2 }, { "Texts/sequencer-step-6.png", 2 },
    { "Texts/sequencer-step-7.png", 2 }, { "Texts/sequencer-step-8.png", 2 }, { "Texts/sequencer-step-9.png", 2 },
    { "Texts/sequencer-step-10.png", 2 }, { "Texts/sequencer-step-11.png", 2 }, { "Texts/sequencer-step-12.png", 2 },
    { "Texts/sequencer-step-13.png", 2 }, { "Texts/sequencer-step-14.png", 2 }, { "Texts/sequencer-step-15.png", 2 },
    { "Texts/sequencer-step-16.png", 2 },
};

// Goes through a file on disk: the container extracts the entry and the bytes are read back from
// there. The block stays empty if extraction gives no path or the file cannot be read, so callers
// check the size or the decoded image.
juce::MemoryBlock readEntry (korvane::kvl::CPTFile& container, const juce::String& name)
{
    juce::MemoryBlock bytes;
    const auto path = container.extractToFile (name);

    if (path.isNotEmpty())
        juce::File (path).loadFileAsData (bytes);

    return bytes;
}

// Compares frame first with the one below it, row by row, and stops at the first difference. With
// 36 rows to a frame and first = 0, row 0 is compared with row 36, row 1 with row 37 and so on.
// The caller must make sure that frame first + 1 exists, because the line pointers are not checked
// against the image height.
bool framesDiffer (const juce::Image& image, int frameHeight, int first)
{
    // Only width times pixelStride bytes of a row are compared, which leaves out padding at the
    // end of a line that is not part of the picture.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < frameHeight; ++y)
        if (std::memcmp (data.getLinePointer (first * frameHeight + y), data.getLinePointer ((first + 1) * frameHeight + y),
                         (size_t) (data.width * data.pixelStride)) != 0)
            return true;

    return false;
}

/** Installs the built data into a fresh data root, as `cmake --install` does, and opens it. */
class InstalledArtTest : public testing::Test
{
protected:
    // Runs once before the first test, as installing and opening the data for each test would
    // repeat the same work. A failed ASSERT leaves only this function, so the container can still
    // be null afterwards; the tests that read it check that first.
    static void SetUpTestSuite()
    {
        juce::ChildProcess installer;
        ASSERT_TRUE (installer.start (juce::String (DUNMOOR_INSTALL_DATA)));
        const auto output = installer.readAllProcessOutput();
        ASSERT_TRUE (installer.waitForProcessToFinish (60000));
        ASSERT_EQ (installer.getExitCode(), 0u) << output;

        // The path is looked up after the installer has ended, since the file is its result.
        const auto file = korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Dunmoor")
                              .getChildFile ("data.cpt5");
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        container = std::make_unique<korvane::kvl::CPTFile> (file.getFullPathName());

        const auto loaded = korvane::art::ArtManifest::load (juce::File (DUNMOOR_ART_MANIFEST), manifest);
        ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();
    }

    // Destroys the container as soon as the last test is done instead of during static destruction
    // at program exit.
    static void TearDownTestSuite() { container.reset(); }

    // Static because the suite setup has no fixture object to store into, and gtest builds a new
    // fixture for each test. The tests share both members, so a test must not change the manifest.
    static inline std::unique_ptr<korvane::kvl::CPTFile> container;
    static inline korvane::art::ArtManifest manifest;
};

TEST_F (InstalledArtTest, EveryImageDecodesWithAlphaAtTheManifestSizeWithDistinctFrames)
{
    ASSERT_NE (container, nullptr);
    juce::PNGImageFormat png;

    for (const auto& expected : expectedImages)
    {
        SCOPED_TRACE (expected.name);
        const auto* entry = manifest.find (expected.name);
        ASSERT_NE (entry, nullptr);
        // Table and manifest are held against each other before the image is opened, so a wrong
        // count in either is reported apart from a wrongly drawn image.
        EXPECT_EQ (entry->frames, expected.frames);

        const auto bytes = readEntry (*container, expected.name);
        // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. More
        // than that must be present before the fixed offset below is read.
        ASSERT_GT (bytes.getSize(), 33u);

        // The false makes the stream refer to the block without copying it, so bytes has to
        // outlive the stream.
        juce::MemoryInputStream header (bytes, false);
        ASSERT_TRUE (png.canUnderstand (header));
        // The IHDR data begins at byte 16, after the signature, the chunk length and the chunk
        // type. Width and height take 8 bytes and the bit depth is byte 24, which puts the colour
        // type at byte 25. The raw byte is checked because a decoder may convert the pixels to
        // another format.
        EXPECT_EQ (static_cast<const juce::uint8*> (bytes.getData())[25], 6) << "PNG colour type: RGB with alpha";

        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (image.isValid());
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_EQ (image.getWidth(), entry->frameWidth);
        // The strip height ties the frame count to the frame size: 2 frames of 36 rows must give
        // 72 rows.
        EXPECT_EQ (image.getHeight(), expected.frames * entry->frameHeight);

        // Only neighbours are compared, so 127 frames give 126 comparisons and a single-frame
        // image gives none. ADD_FAILURE lets the loop go on and report each identical pair.
        for (int k = 0; k + 1 < expected.frames; ++k)
            if (! framesDiffer (image, entry->frameHeight, k))
                ADD_FAILURE() << "frames " << k << " and " << k + 1 << " are identical";
    }
}

TEST_F (InstalledArtTest, TheContainerHoldsTheseImagesAndNothingElse)
{
    ASSERT_NE (container, nullptr);
    std::set<juce::String> expected;

    for (const auto& e : expectedImages)
        expected.insert (e.name);

    // The set drops duplicates, so it is smaller than the table if a name was entered twice.
    // Without this check a duplicate would pass unnoticed in the comparison below.
    EXPECT_EQ (expected.size(), std::size (expectedImages)) << "a name is listed twice";

    // Entries are named by their whole path below the container's root.
    std::set<juce::String> files;

    // Folders are entries too and are skipped, because the table lists images alone.
    for (const auto& entry : container->getEntries())
        if (! entry.isDirectory)
            files.insert (entry.name);

    // Comparing whole sets catches both directions: an image missing from the container and one
    // that the table does not know.
    EXPECT_EQ (files, expected);
}

TEST_F (InstalledArtTest, EveryImageAWidgetAsksForIsThereWithTheFramesItDraws)
{
    // Opens the container by the editor's own path lookup, so this also shows that the lookup
    // finds what the installer wrote.
    Dunmoor::ImageLoader loader (Dunmoor::getDataContainerFile());
    ASSERT_FALSE (loader.isUnavailable());

    // Widgets and panels keep separate lists; the panel entries are appended in the widget list's
    // form so that one loop checks both.
    auto requested = Dunmoor::Components::getWidgetImages();
    for (const auto& image : Dunmoor::Panels::panelImages)
        requested.push_back ({ image.name, image.frames });

    for (const auto& image : requested)
    {
        SCOPED_TRACE (image.name);
        const auto* listed = std::find_if (std::begin (expectedImages), std::end (expectedImages),
                                           [&] (const Expected& e) { return image.name == e.name; });
        // Has to stop the test on a miss, since listed would then point past the end of the table
        // and is dereferenced next.
        ASSERT_NE (listed, std::end (expectedImages));
        EXPECT_EQ (listed->frames, image.frames);

        const auto* entry = manifest.find (image.name);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->frames, image.frames);

        const auto decoded = loader.getImage (image.name);
        ASSERT_TRUE (decoded.isValid());
        EXPECT_EQ (decoded.getHeight(), image.frames * entry->frameHeight);
    }
}

TEST_F (InstalledArtTest, NothingIsDrawnWhereThePanelsClipAControl)
{
    // Columns of a frame that the enclosing panel cuts off: the modulation envelope's knobs
    // stand 14 units left of their panel, the octave selector clips its LED row and buttons.
    struct Clipped { const char* name; int fromX; int toX; };
    // The column ranges are half-open: fromX belongs to the clipped part, toX does not. For
    // button-octave-up.png that is columns 62 to 71 on the right side, while the other three start
    // at the left edge.
    const Clipped clipped[] {
        { "Knobs/knob-white-small.png", 0, 14 },
        { "Misc/led-octave.png", 0, 9 },
        { "Buttons/button-octave-down.png", 0, 12 },
        { "Buttons/button-octave-up.png", 62, 72 },
    };

    ASSERT_NE (container, nullptr);

    for (const auto& c : clipped)
    {
        SCOPED_TRACE (c.name);
        const auto bytes = readEntry (*container, c.name);
        const auto image = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (image.isValid());
        // Keeps the clipped range within the image. If it reached beyond the edge, the count below
        // would cover fewer columns than the table claims.
        ASSERT_LE (c.toX, image.getWidth());

        // Runs over the full strip height, so every frame is covered in one pass; frames are
        // stacked vertically, which gives a column the same meaning in each.
        int inside = 0, outside = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    ++(x >= c.fromX && x < c.toX ? inside : outside);

        EXPECT_EQ (inside, 0);
        // Guards against an entirely transparent image, which would pass the first check without
        // proving anything.
        EXPECT_GT (outside, 0);
    }
}

} // namespace
