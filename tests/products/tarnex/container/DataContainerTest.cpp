/*
 * Builds small container files, writes them to disk and checks what an image holder and the
 * underlying reader make of them. Good containers must yield decoded images, while damaged ones
 * must yield null images and leave the holder failed. Damage is done by patching bytes at offsets
 * counted from one block into the file or by cutting the end off, so those cases depend on the
 * layout the writer produces. The final test switches the container off and reads from a plain
 * folder.
 */
#include "framework/core/container/ContainerTestSupport.h"
#include "tarnex/container/DataContainer.h"
#include "tarnex/container/TarnexContainerDialect.h"

#include <gtest/gtest.h>

using namespace Tarnex;

namespace
{
using namespace korvane::kvl;
using namespace korvane::kvl::test;

// Also used as an offset: the damage cases patch header fields counted from the start of the
// second block.
constexpr std::size_t block = CPTFile::blockSize;

// PNG is lossless, so a test can compare a decoded pixel with the fill colour exactly.
juce::MemoryBlock pngOf (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A container of whole blocks holding two images and a text. */
Bytes imageContainer()
{
    ContainerWriter writer;
    writer.setInfo ("Tarnex images");
    // Makes the total size a multiple of the block size, as checked below. The cases that cut off
    // 100 bytes or 1 byte work by breaking that rule.
    writer.setWholeBlocks (true);
    const auto knobs = writer.addFolder ("Knobs");
    writer.addFile ("Knobs/knob.png", pngOf (24, 16, juce::Colours::orange), knobs);
    writer.addFile ("panel.png", pngOf (8, 8, juce::Colours::blue));
    // Not an image: a later test uses it as an entry that exists but cannot be decoded.
    writer.addFile ("notes.txt", pattern (300));

    auto bytes = build (writer);
    EXPECT_EQ (bytes.size() % block, 0u);
    return bytes;
}

class TarnexDataContainer : public ContainerTest
{
};

TEST_F (TarnexDataContainer, ImagesComeFromTheContainerAndDecodeOnce)
{
    writeFile (containerFile(), imageContainer());
    KV_DataContainer holder (containerFile());

    const auto knob = holder.getImage ("Knobs/knob.png");
    ASSERT_TRUE (knob.isValid());
    EXPECT_EQ (knob.getWidth(), 24);
    EXPECT_EQ (knob.getHeight(), 16);
    EXPECT_EQ (knob.getPixelAt (3, 3).getARGB(), juce::Colours::orange.getARGB());
    EXPECT_FALSE (holder.hasFailed());

    // Equality of two juce::Image objects means shared pixel data and not equal pixels, so a
    // second decode would fail here.
    EXPECT_EQ (holder.getImage ("Knobs/knob.png"), knob) << "a second request returns the same decoded image";
    EXPECT_EQ (holder.getImage ("panel.png").getWidth(), 8);
}

TEST_F (TarnexDataContainer, TheContainerOpensOnFirstUseNotAtConstruction)
{
    // No file exists at this point. Opening it in the constructor would fail, and since a failure
    // is lasting, the request below would return a null image.
    KV_DataContainer holder (containerFile());
    writeFile (containerFile(), imageContainer());

    EXPECT_TRUE (holder.getImage ("panel.png").isValid());
}

TEST_F (TarnexDataContainer, MissingOrDamagedContainersGiveNullImagesAndStayFailed)
{
    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> damage;
    };

    const Case cases[] = {
        { "missing", nullptr },
        { "empty", [] (Bytes& b) { b.clear(); } },
        { "wrong magic", [] (Bytes& b) { putU32 (b, block, 0x12345678u); } },
        { "wrong version", [] (Bytes& b) { putU16 (b, block + 4, 4); } },
        { "last block cut short", [] (Bytes& b) { b.resize (b.size() - 100); } },
        { "index beyond the file", [] (Bytes& b) { putU32 (b, block + 12 + 4 + 4 + 13 + 8, 0x7fffffffu); } },
        { "header only", [] (Bytes& b) { b.resize (block); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = imageContainer();
        // Removes the good container that the previous row left behind, which the "missing" row
        // could otherwise inherit.
        containerFile().deleteFile();

        // A case with no function writes no file at all.
        if (c.damage != nullptr)
        {
            c.damage (bytes);
            writeFile (containerFile(), bytes);
        }

        // Each row needs a new holder, because one that has failed does not recover.
        KV_DataContainer holder (containerFile());
        EXPECT_FALSE (holder.getImage ("panel.png").isValid());
        EXPECT_TRUE (holder.hasFailed());

        // Failed stays failed, even once a good container is in place.
        writeFile (containerFile(), imageContainer());
        EXPECT_FALSE (holder.getImage ("panel.png").isValid());
    }
}

TEST_F (TarnexDataContainer, AFolderInPlaceOfTheContainerFails)
{
    ASSERT_TRUE (containerFile().createDirectory());
    KV_DataContainer holder (containerFile());
    // Asked before any image is requested, so hasFailed has to try the container itself and not
    // just report an earlier attempt.
    EXPECT_TRUE (holder.hasFailed());
    EXPECT_FALSE (holder.getImage ("panel.png").isValid());
}

TEST_F (TarnexDataContainer, EntriesThatCannotBeExtractedGiveNullImages)
{
    writeFile (containerFile(), imageContainer());
    KV_DataContainer holder (containerFile());

    // The names stand for an entry that is not there, a path leading out of the container, an
    // entry that is no image, and no name at all.
    for (const char* name : { "absent.png", "../panel.png", "notes.txt", "" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (holder.getImage (name).isValid());
    }

    // The container file removed under an open reader.
    ASSERT_TRUE (containerFile().deleteFile());
    // This image was not requested earlier, so no decoded copy can answer and the holder has to go
    // back to the removed file.
    EXPECT_FALSE (holder.getImage ("Knobs/knob.png").isValid());
}

TEST_F (TarnexDataContainer, TheReaderSpeaksTarnexsDialect)
{
    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> damage;
        const char* message;
        int code;
    };

    const Case cases[] = {
        { "wrong magic", [] (Bytes& b) { putU32 (b, block, 0u); }, "Not a valid CPT2 file", errorCodes::badFormat },
        { "short block", [] (Bytes& b) { b.resize (b.size() - 1); }, "Unequal block size, data invalid", 1 },
        { "wrong version", [] (Bytes& b) { putU16 (b, block + 6, 1); }, "Wrong Version of CPT File", errorCodes::badFormat },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = imageContainer();
        c.damage (bytes);
        writeFile (containerFile(), bytes);

        // The reader reports damage by throwing from its constructor, whereas the holder further
        // down turns the same damage into its failed state.
        const auto e = expectKvlException ([&] { CPTFile reader (containerFile().getFullPathName(), Tarnex::containerDialect); });
        EXPECT_EQ (e.message, juce::String (c.message));
        EXPECT_EQ (e.code, c.code);

        // The holder reads in the same dialect: a damaged container leaves it failed.
        KV_DataContainer holder (containerFile(), {});
        EXPECT_TRUE (holder.hasFailed());
    }
}

TEST_F (TarnexDataContainer, ImagesFromTheFolderWhenTheContainerIsOff)
{
    const auto folder = root.getChildFile ("Images");
    ASSERT_TRUE (folder.createDirectory());
    const auto png = pngOf (5, 7, juce::Colours::green);
    ASSERT_TRUE (folder.getChildFile ("plain.png").replaceWithData (png.getData(), png.getSize()));
    // A valid image one level above the folder, so the null result for it below shows that the
    // path was refused and not that the file was absent.
    ASSERT_TRUE (root.getChildFile ("outside.png").replaceWithData (png.getData(), png.getSize()));

    KV_DataContainer holder (containerFile(), folder);
    // Set before the first request. No container file is written in this test, so the image can
    // only come from the folder.
    holder.useContainer = false;

    EXPECT_EQ (holder.getImage ("plain.png").getHeight(), 7);
    EXPECT_FALSE (holder.getImage ("../outside.png").isValid());
}

} // namespace
