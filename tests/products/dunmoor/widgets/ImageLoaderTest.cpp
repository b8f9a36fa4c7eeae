/*
 * Checks how Dunmoor::ImageLoader serves images out of the product's container file, and how it
 * behaves when that file is missing, damaged or replaced. A ScopedContainer writes strips of plain
 * colour to the path the loader reads, and the tests then ask for entries by relative name and
 * look at sizes and pixels. The tests share that one path on disk, so they cannot run side by side
 * without disturbing each other.
 */
#include "dunmoor/widgets/ImageLoader.h"

#include "ContainerFixture.h"

#include <gtest/gtest.h>

namespace
{

using korvane::test::ScopedContainer;

TEST (DunmoorImageLoader, TheContainerLivesInTheProductsCommonDataFolder)
{
    const auto file = Dunmoor::getDataContainerFile();
    // Only the last three parts of the path are compared, so the test holds whatever root the
    // platform puts above them.
    EXPECT_EQ (file.getFileName(), "data.cpt5");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Dunmoor");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Korvane");
}

TEST (DunmoorImageLoader, DecodesEntriesByRelativeName)
{
    ScopedContainer container;
    container.add ("Knobs/knob-blue.png", korvane::test::makeStrip (8, 6, 3, juce::Colours::red));
    container.write();

    Dunmoor::ImageLoader loader (Dunmoor::getDataContainerFile());
    EXPECT_FALSE (loader.isUnavailable());

    const auto image = loader.getImage ("Knobs/knob-blue.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 8);
    // The strip stacks its 3 frames of 8 x 6 vertically, so the decoded image is 3 x 6 = 18 high.
    EXPECT_EQ (image.getHeight(), 18);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red);

    EXPECT_FALSE (loader.getImage ("Knobs/missing.png").isValid());
    EXPECT_FALSE (loader.getImage ("").isValid());
    EXPECT_TRUE (Dunmoor::loadImage ("Knobs/knob-blue.png").isValid());
}

TEST (DunmoorImageLoader, AnUnusableContainerGivesNullImagesWithoutError)
{
    const auto file = Dunmoor::getDataContainerFile();
    // In order: no file, a directory in its place, an empty file, a file of another format, and a
    // truncated container. The first four begin by deleting what the case before them left behind.
    const std::function<void()> setups[] {
        [&] { file.deleteRecursively(); },
        [&] { file.deleteRecursively(); file.createDirectory(); },
        [&] { file.deleteRecursively(); file.getParentDirectory().createDirectory(); file.create(); },
        [&] { file.deleteRecursively(); file.getParentDirectory().createDirectory(); file.replaceWithText ("<?xml version=\"1.0\"?><patch/>"); },
        [&] {
            // A real container cut short inside its index.
            ScopedContainer c;
            c.add ("Knobs/knob-blue.png", korvane::test::makeStrip (4, 4, 1, juce::Colours::red));
            c.write();
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            bytes.setSize (4096 + 20);
            // The loader is built only after this lambda returns, so the shortened file has to
            // stay on disk when c goes out of scope.
            c.release();
            file.replaceWithData (bytes.getData(), bytes.getSize());
        },
    };

    int index = 0;
    for (const auto& setup : setups)
    {
        SCOPED_TRACE (index++);
        setup();
        Dunmoor::ImageLoader loader (file);
        EXPECT_TRUE (loader.isUnavailable());
        EXPECT_FALSE (loader.getImage ("Knobs/knob-blue.png").isValid());
        EXPECT_FALSE (Dunmoor::loadImage ("Knobs/knob-blue.png").isValid());
    }

    file.deleteRecursively();
    EXPECT_TRUE (Dunmoor::ImageLoader (juce::File()).isUnavailable());
}

TEST (DunmoorImageLoader, AnOpenLoaderShowsTheImagesOfANewlyInstalledContainer)
{
    ScopedContainer first;
    first.add ("Backgrounds/background-main.png", korvane::test::makeStrip (10, 10, 1, juce::Colours::red));
    first.add ("Misc/led.png", korvane::test::makeStrip (4, 4, 2, juce::Colours::green));
    first.write();

    Dunmoor::ImageLoader loader (Dunmoor::getDataContainerFile());
    ASSERT_EQ (loader.getImage ("Backgrounds/background-main.png").getPixelAt (0, 0), juce::Colours::red);
    first.release();

    // Another build: other sizes, other order, so the old index would read the wrong bytes.
    ScopedContainer second;
    second.add ("Misc/led.png", korvane::test::makeStrip (6, 6, 2, juce::Colours::yellow));
    second.add ("Backgrounds/background-main.png", korvane::test::makeStrip (12, 12, 1, juce::Colours::blue));
    // Both containers are written within moments of each other. Five seconds keep their
    // modification times apart even on a file system with coarse time stamps.
    second.write (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));

    // The loader is still the one opened on the first container, so a blue image 12 wide proves
    // that it picked up the replacement by itself.
    const auto image = loader.getImage ("Backgrounds/background-main.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 12);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (loader.getImage ("Misc/led.png").getWidth(), 6);
}

} // namespace
