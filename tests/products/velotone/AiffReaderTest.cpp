/*
 * Tests the AIFF reader by round trip: a writer from the library tools produces a file in memory,
 * the reader decodes it, and the fields are compared. For bad input the tests take a valid file
 * and overwrite bytes at known places, found by searching for a chunk's id and adding the field's
 * offset in the AIFF layout. Structural damage must throw, whereas a loop that points past the
 * data is merely dropped.
 */
#include "TinyLibrary.h"

#include "velotone-library/AiffWriter.h"
#include "velotone/kvl/AiffReader.h"
#include "velotone/kvl/Exception.h"

#include <gtest/gtest.h>

#include <functional>

using velotone::tools::AiffContents;
using velotone::tools::writeAiff;

namespace
{
kvl::AiffSample read (const juce::MemoryBlock& bytes)
{
    return kvl::readAiff (bytes.getData(), bytes.getSize());
}

// AIFF numbers are big-endian, so the highest byte goes first. The range is not checked: four
// bytes from the given offset must lie inside the block.
void putUInt32BE (juce::MemoryBlock& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        static_cast<std::uint8_t*> (b.getData())[at + (std::size_t) i] = static_cast<std::uint8_t> (v >> (24 - 8 * i));
}

/** Offset of a chunk's id in a file written by writeAiff. */
std::size_t chunkOffset (const juce::MemoryBlock& b, const char* id)
{
    const auto* p = static_cast<const char*> (b.getData());
    // Starts after the 12 bytes of FORM, size and form type. It compares at each byte and does not
    // walk the chunks, so it returns the first place the four letters occur. 0 means not found and
    // cannot be a real result.
    for (std::size_t i = 12; i + 4 <= b.getSize(); ++i)
        if (std::memcmp (p + i, id, 4) == 0)
            return i;
    return 0;
}
} // namespace

TEST (AiffReader, DecodesMonoAndStereoFramesPlanar)
{
    AiffContents mono;
    mono.sampleRate = 22050.0;
    mono.frames = { 0, 16384, -32768, 32767 };
    const auto m = read (writeAiff (mono));
    EXPECT_EQ (m.numChannels, 1);
    EXPECT_EQ (m.numFrames, 4u);
    EXPECT_DOUBLE_EQ (m.sampleRate, 22050.0);
    // Samples are divided by 32768, so -32768 is exactly -1 and 32767 stays just below 1. Dividing
    // by a power of two is exact in a float, which allows a plain comparison.
    EXPECT_EQ (m.samples, (std::vector<float> { 0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f }));
    EXPECT_FALSE (m.hasLoop());

    AiffContents stereo;
    stereo.numChannels = 2;
    stereo.sampleRate = 96000.0;
    // Interleaved left and right: six values make three frames, and index 2 of each channel reads
    // the pair 3, -3.
    stereo.frames = { 1, -1, 2, -2, 3, -3 };
    const auto s = read (writeAiff (stereo));
    EXPECT_EQ (s.numChannels, 2);
    EXPECT_EQ (s.numFrames, 3u);
    EXPECT_DOUBLE_EQ (s.sampleRate, 96000.0);
    EXPECT_FLOAT_EQ (s.channel (0)[2], 3.0f / 32768.0f);
    EXPECT_FLOAT_EQ (s.channel (1)[2], -3.0f / 32768.0f);
}

TEST (AiffReader, ReadsTheInstrumentChunkAndItsLoop)
{
    auto contents = velotone_test::sineSample (1);
    contents.loopStart = 100;
    contents.loopEnd = 4000;
    contents.lowNote = 40;
    contents.highNote = 80;
    contents.lowVelocity = 20;
    contents.highVelocity = 90;
    contents.detuneCents = -7;
    const auto sample = read (writeAiff (contents));

    EXPECT_EQ (sample.baseNote, velotone_test::sineRootKey);
    EXPECT_EQ (sample.detuneCents, -7);
    EXPECT_EQ (sample.lowNote, 40);
    EXPECT_EQ (sample.highNote, 80);
    EXPECT_EQ (sample.lowVelocity, 20);
    EXPECT_EQ (sample.highVelocity, 90);
    EXPECT_TRUE (sample.hasLoop());
    EXPECT_EQ (sample.loopStart, 100u);
    EXPECT_EQ (sample.loopEnd, 4000u);

    // A loop end past the data is not trusted.
    auto bytes = writeAiff (contents);
    // Steps over the chunk header (8), the marker count (2), the first marker's id (2), position
    // (4) and empty name (2), then the second marker's id (2). That reaches the position of the
    // loop end, 20 bytes in.
    putUInt32BE (bytes, chunkOffset (bytes, "MARK") + 8 + 2 + 2 + 4 + 2 + 2, 999999);
    EXPECT_FALSE (read (bytes).hasLoop());
}

TEST (AiffReader, DamagedFilesThrow)
{
    AiffContents good;
    good.numChannels = 2;
    // 200 values in two channels, so 100 frames and 400 bytes of sound.
    good.frames.assign (200, 100);
    const auto valid = writeAiff (good);

    struct Case
    {
        const char* what;
        std::function<void (juce::MemoryBlock&)> damage;
    };

    // Field offsets from the start of COMM are 4 for the size, 8 for channels, 10 for the frame
    // count, 14 for the bit depth and 16 for the ten-byte sample rate. In SSND the data offset is
    // at 8.
    const auto comm = chunkOffset (valid, "COMM");
    const auto ssnd = chunkOffset (valid, "SSND");
    const auto setShort = [] (juce::MemoryBlock& b, std::size_t at, int v) {
        static_cast<std::uint8_t*> (b.getData())[at] = static_cast<std::uint8_t> (v >> 8);
        static_cast<std::uint8_t*> (b.getData())[at + 1] = static_cast<std::uint8_t> (v);
    };

    // Some values would slip past 32-bit sums. 0x40000000 frames of two 16-bit channels take 2^32
    // bytes, which wraps to 0, and a chunk size of 0xFFFFFFF0 added to its position wraps to a
    // small number.
    const std::vector<Case> cases {
        { "empty", [] (juce::MemoryBlock& b) { b.setSize (0); } },
        { "cut in the header", [] (juce::MemoryBlock& b) { b.setSize (10); } },
        { "cut in the sound data", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 40); } },
        { "not AIFF", [] (juce::MemoryBlock& b) { static_cast<char*> (b.getData())[8] = 'W'; } },
        { "form size beyond the file", [] (juce::MemoryBlock& b) { putUInt32BE (b, 4, 0x7FFFFFFFu); } },
        { "chunk size beyond the form", [comm] (juce::MemoryBlock& b) { putUInt32BE (b, comm + 4, 0xFFFFFFF0u); } },
        { "frame count beyond the data", [comm] (juce::MemoryBlock& b) { putUInt32BE (b, comm + 10, 0x40000000u); } },
        { "sound offset beyond the chunk", [ssnd] (juce::MemoryBlock& b) { putUInt32BE (b, ssnd + 8, 0xFFFFFF00u); } },
        { "8-bit", [comm, setShort] (juce::MemoryBlock& b) { setShort (b, comm + 14, 8); } },
        { "24-bit", [comm, setShort] (juce::MemoryBlock& b) { setShort (b, comm + 14, 24); } },
        { "three channels", [comm, setShort] (juce::MemoryBlock& b) { setShort (b, comm + 8, 3); } },
        { "no channels", [comm, setShort] (juce::MemoryBlock& b) { setShort (b, comm + 8, 0); } },
        { "zero rate", [comm] (juce::MemoryBlock& b) { std::memset (static_cast<char*> (b.getData()) + comm + 16, 0, 10); } },
        { "no sound chunk", [ssnd] (juce::MemoryBlock& b) { std::memcpy (static_cast<char*> (b.getData()) + ssnd, "XXXX", 4); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = valid;
        // Works on a fresh copy, so each case has one kind of damage.
        c.damage (bytes);
        EXPECT_THROW (read (bytes), kvl::Exception);
    }

    // The undamaged file must still read, which shows that the throws come from the damage and not
    // from the base file.
    EXPECT_NO_THROW (read (valid));
}
