/*
 * Makes the coloured strips, reads them back from rendered widgets and installs a set of them as
 * the widgets' data before any test runs. A strip's tag and frame index go into the green and red
 * channels, and the reader undoes exactly that, so the two functions must change together.
 * Installation is hooked into GoogleTest as a global environment: it writes PNG files to a
 * temporary folder, packs them into a container at the place the widgets load from, and puts the
 * folder images beside it as loose files.
 */
#include "WidgetTestArt.h"

#include "container-writer/ContainerWriter.h"
#include "core/container/CPTFile.h"
#include "tarnex/processor/DataPaths.h"
#include "tarnex/widgets/ImageNames.h"

#include <gtest/gtest.h>

namespace tarnex::test
{

juce::Image makeStrip (int tag, int frames, int w, int h, bool border)
{
    // Cleared to transparent at the start, which is what leaves the border see-through. Frames are
    // stacked downwards.
    juce::Image strip (juce::Image::ARGB, w, h * frames, true);

    for (int i = 0; i < frames; ++i)
    {
        auto frame = juce::Rectangle<int> (0, i * h, w, h);

        // Halves both sides about the centre: a 20 x 20 frame keeps the 10 x 10 block that starts
        // at (5, 5).
        if (border)
            frame = frame.withSizeKeepingCentre (w / 2, h / 2);

        // Red is one byte, so a strip can have at most 128 frames before 2 * i wraps: frame 126 is
        // stored as 252. The colour is opaque, so what lies below does not mix into it.
        strip.clear (frame, juce::Colour ((juce::uint8) (2 * i), (juce::uint8) tag, (juce::uint8) 0x80));
    }

    return strip;
}

Shown shownAt (const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt (x, y);

    // Tested first, because a transparent pixel has no colour to decode. JUCE also returns
    // transparent for a point outside the image.
    if (pixel.getAlpha() == 0)
        return {};

    return { pixel.getGreen(), pixel.getRed() / 2 };
}

juce::Image render (juce::Component& component)
{
    // At least 1 x 1, since an image needs a positive size even when the component has none yet.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}

namespace
{

void writePng (const juce::File& file, const juce::Image& image)
{
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so an old picture has to go first or the new
    // one would land behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
}

class SyntheticArt : public testing::Environment
{
public:
    void SetUp() override { installSyntheticArt(); }
};

// Registered during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest owns the object and
// deletes it.
[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new SyntheticArt);

} // namespace

void installSyntheticArt()
{
    namespace N = Tarnex::ImageNames;

    struct Entry { const char* name; int tag, frames, w, h; };
    const Entry entries[] = {
        { N::horizontalSwitch, horizontalSwitchTag, 2, 20, 10 },
        { N::verticalSwitch2, vertical2Tag, 2, 10, 20 },
        { N::verticalSwitch3, vertical3Tag, 3, 10, 20 },
        { N::ppcButton, ppcTag, 2, 20, 20 },
        { N::ledGreen, ledTag, 2, 10, 10 },
        { N::orangeSwitch, orangeTag, 2, 10, 10 },
        { N::syncIcon, syncTag, 2, 10, 10 },
        { N::retriggerIcon, retriggerTag, 2, 10, 10 },
        { N::squarePushButton, squarePushTag, 4, 10, 10 },
        { N::lockClosed, lockClosedTag, 1, 10, 10 },
        { N::lockOpen, lockOpenTag, 1, 10, 10 },
        { N::faderScale, faderScaleTag, 1, 10, 40 },
        { N::whiteKeyUp, whiteUpTag, 1, 10, 40 },
        { N::whiteKeyDown, whiteDownTag, 1, 10, 40 },
        { N::blackKeyUp, blackUpTag, 1, 6, 24 },
        { N::blackKeyDown, blackDownTag, 1, 6, 24 },
        { N::focusCorners[0], corner1Tag, 1, 19, 19 },
        { N::focusCorners[1], corner2Tag, 1, 19, 19 },
        { N::focusCorners[2], corner3Tag, 1, 19, 19 },
        { N::focusCorners[3], corner4Tag, 1, 19, 19 },
        { N::waveforms[0].strip, waveform0Tag, 2, 10, 10 },
    };

    const auto staging = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarnex-widget-art", "");

    for (const auto& e : entries)
        writePng (staging.getChildFile (e.name), makeStrip (e.tag, e.frames, e.w, e.h));

    korvane::kvl::ContainerWriter writer;
    writer.setInfo ("Tarnex widget test art");
    ASSERT_TRUE (writer.addFolderContents (staging).wasOk());
    // The folder goes before the container is built, so the writer must hold the contents itself
    // by now.
    staging.deleteRecursively();

    // Tarnex's containers are whole blocks.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (writer.build (bytes).wasOk());
    const auto block = korvane::kvl::CPTFile::blockSize;
    // Rounds up to whole blocks and fills the added tail with zeros. A size one byte over a block
    // becomes two blocks, and an exact multiple stays as it is.
    bytes.setSize ((bytes.getSize() + block - 1) / block * block, true);

    const auto container = Tarnex::Paths::dataContainerFile();
    container.getParentDirectory().createDirectory();
    ASSERT_TRUE (container.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto folder = Tarnex::Paths::imageFolder();
    // Waveform 4 uses two loose files, one for on and one for off, whereas waveform 0 is a
    // two-frame strip inside the container.
    writePng (folder.getChildFile (N::waveforms[4].folderOn), makeStrip (waveformFolderOnTag, 1, 10, 10));
    writePng (folder.getChildFile (N::waveforms[4].folderOff), makeStrip (waveformFolderOffTag, 1, 10, 10));
}

} // namespace tarnex::test
