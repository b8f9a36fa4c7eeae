/*
 * Checks how the CPT container reader treats damaged, oversized and unusual files. A writer builds
 * a small valid container, a test case changes bytes at known offsets, and the result goes to
 * disk, where constructing a CPTFile must either throw a given message and code or read on
 * normally. The offsets belong to one fixed fixture, so its info text, file name and data size
 * must change together with them.
 */
#include "ContainerTestSupport.h"

#include <functional>

namespace korvane::kvl::test
{
namespace
{
// Layout of the fixture below: info "abc", one file "f.bin" of 100 bytes 0xFF.
constexpr std::size_t infoLengthAt = 4112, idxTagAt = 4119, countAt = 4127, recordAt = 4131,
                      nameLengthAt = recordAt + 2, dataOffsetAt = recordAt + 11, dataSizeAt = recordAt + 15,
                      totalSize = 4258;

// The offsets follow from the contents: the info text "abc" fills 4116 to 4118, so the index tag
// comes at 4119, and the 5-byte name puts the data offset field 11 bytes into the record. The 100
// data bytes end the file, from 4158 to 4257.
Bytes fixture()
{
    ContainerWriter w;
    w.setInfo ("abc");
    juce::MemoryBlock data (100);
    data.fillWith (0xFF);
    w.addFile ("f.bin", data);
    auto bytes = build (w);
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_EQ (bytes.size(), totalSize);
    return bytes;
}

struct ErrorCase
{
    const char* what;
    std::function<void (Bytes&)> forge;
    const char* message;
    int code;
};

const char* const truncated = "Unexpected end of CPT file";
const char* const infoTooLong = "CPT info length exceeds file size";
const char* const tooManyEntries = "CPT entry count exceeds file size";
const char* const nameTooLong = "CPT entry name length exceeds file size";
const char* const outside = "CPT entry data lies outside the file";

// The message shows which check stops the reader. Cut at 4140, the count of 1 is readable but 9
// bytes are too few for a record, so the count is refused. A count of 2 still fits by size; the
// second record is then read from the 0xFF data and fails on its name length. An info length of 53
// also fits, but the index tag is then looked for 50 bytes too late.
const ErrorCase errorCases[] = {
    { "empty file",        [] (Bytes& b) { b.clear(); }, truncated, -64444 },
    { "only block 0",      [] (Bytes& b) { b.resize (4096); }, truncated, -64444 },
    { "cut in header",     [] (Bytes& b) { b.resize (4102); }, truncated, -64444 },
    { "cut in info",       [] (Bytes& b) { b.resize (4117); }, infoTooLong, -64444 },
    { "cut in index",      [] (Bytes& b) { b.resize (4140); }, tooManyEntries, -64444 },
    { "cut in data",       [] (Bytes& b) { b.resize (4200); }, outside, -64444 },
    { "older magic",       [] (Bytes& b) { putU32 (b, 4096, 0xF00B02FF); }, "Not a valid CPT file", -64444 },
    { "version 4.0",       [] (Bytes& b) { putU16 (b, 4100, 4); }, "Wrong Version of CPT File", -64444 },
    { "version 5.1",       [] (Bytes& b) { putU16 (b, 4102, 10); }, "Wrong Version of CPT File", -64444 },
    { "no INFO tag",       [] (Bytes& b) { b[4108] = 'X'; }, "Invalid CPT File", -64444 },
    { "no IDX! tag",       [] (Bytes& b) { b[idxTagAt] = 'X'; }, "Invalid CPT File", -64444 },
    { "huge info length",  [] (Bytes& b) { putU32 (b, infoLengthAt, 0xFFFFFFFF); }, infoTooLong, -64444 },
    { "info length +50",   [] (Bytes& b) { putU32 (b, infoLengthAt, 53); }, "Invalid CPT File", -64444 },
    { "huge entry count",  [] (Bytes& b) { putU32 (b, countAt, 0xFFFFFFFF); }, tooManyEntries, -64444 },
    { "one entry too many", [] (Bytes& b) { putU32 (b, countAt, 2); }, nameTooLong, -64444 },
    { "huge name length",  [] (Bytes& b) { putU32 (b, nameLengthAt, 0x7FFFFFFF); }, nameTooLong, -64444 },
    { "offset past end",   [] (Bytes& b) { putU32 (b, dataOffsetAt, 0xFFFFFF00); }, outside, -64444 },
    { "size one too big",  [] (Bytes& b) { putU32 (b, dataSizeAt, 101); }, outside, -64444 },
    { "size above 2 GB",   [] (Bytes& b) { putU32 (b, dataSizeAt, 0x80000000); }, outside, -64444 },
    { "scrambled blocks",  [] (Bytes& b) { b[0] = 1; }, "Scrambled CPT blocks are not supported", -64444 },
};

TEST_F (ContainerTest, ForgedOrBrokenHeadersThrowTheirError)
{
    for (const auto& c : errorCases)
    {
        SCOPED_TRACE (c.what);
        // A fresh copy for each case, so one forged field never carries over into the next.
        auto bytes = fixture();
        c.forge (bytes);
        writeFile (containerFile(), bytes);

        // The constructor alone must throw: the index is checked there, before an entry is opened.
        const auto e = expectKvlException ([&] { CPTFile file (containerFile().getFullPathName()); });
        EXPECT_EQ (e.message, juce::String (c.message));
        EXPECT_EQ (e.code, c.code);
        EXPECT_EQ (e.sourceFile, juce::String ("kvlCPTFile"));
        EXPECT_GT (e.line, 0);
    }
}

TEST_F (ContainerTest, LengthsOverTheirLimitsThrowThoughTheFileHoldsTheirBytes)
{
    struct Case
    {
        const char* what;
        int nameBytes, infoBytes;
        const char* message; // empty: read
    };

    // Each limit is tried at its last accepted value and one above: 4096 and 4097 bytes for a
    // name, 65536 and 65537 for the info.
    const Case cases[] = {
        { "name at the limit", 4096, 3, "" },
        { "name over the limit", 4097, 3, "CPT entry name length 4097 exceeds the limit of 4096" },
        { "info at the limit", 1, 64 * 1024, "" },
        { "info over the limit", 1, 64 * 1024 + 1, "CPT info length 65537 exceeds the limit of 65536" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ContainerWriter w;
        // Single-byte characters, so the character count equals the byte count that the limits
        // apply to.
        w.setInfo (juce::String::repeatedString ("i", c.infoBytes));
        w.addFile (juce::String::repeatedString ("n", c.nameBytes), juce::MemoryBlock (10));
        writeFile (containerFile(), build (w));

        // Looks at the first character, so an empty message marks a case that must be read without
        // an error.
        if (*c.message == 0)
        {
            CPTFile file (containerFile().getFullPathName());
            ASSERT_EQ (file.getEntries().size(), 1u);
            EXPECT_EQ (file.getEntries()[0].name.length(), c.nameBytes);
            continue;
        }

        const auto e = expectKvlException ([&] { CPTFile file (containerFile().getFullPathName()); });
        EXPECT_EQ (e.message, juce::String (c.message));
        EXPECT_EQ (e.code, -64444);
    }
}

TEST_F (ContainerTest, MissingContainerThrowsCouldNotOpen)
{
    const auto e = expectKvlException ([&] { CPTFile file (containerFile ("absent.cpt5").getFullPathName()); });
    EXPECT_EQ (e.message, juce::String ("Couldn't open file"));
    // A code of its own, apart from the -64444 that the format errors carry.
    EXPECT_EQ (e.code, -69999);
    EXPECT_EQ (e.sourceFile, juce::String ("kvlCPTFile"));

    // A folder in place of the file is no container either.
    expectKvlException ([&] { CPTFile file (root.getFullPathName()); });
}

TEST_F (ContainerTest, FieldsTheReaderDoesNotInterpretAreTolerated)
{
    struct Case { const char* what; std::function<void (Bytes&)> change; };
    // Byte 0 holds the mode and bytes 1 to 4 the seed, so the third case starts its fill at byte
    // 5. Only mode 1 is refused as scrambled.
    const Case cases[] = {
        { "mode 2 is plain",        [] (Bytes& b) { b[0] = 2; } },
        { "seed without mode 1",    [] (Bytes& b) { putU32 (b, 1, 0xDEADBEEF); } },
        { "rest of block 0",        [] (Bytes& b) { std::fill (b.begin() + 5, b.begin() + 4096, 0xAB); } },
        { "word after IDX!",        [] (Bytes& b) { putU32 (b, idxTagAt + 4, 0x12345678); } },
        { "header word",            [] (Bytes& b) { putU32 (b, 4104, 0xCAFEF00D); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = fixture();
        c.change (bytes);
        writeFile (containerFile(), bytes);

        CPTFile file (containerFile().getFullPathName());
        EXPECT_EQ (file.getInfo(), juce::String ("abc"));
        // Compared with the changed bytes, not a constant, as the last case overwrites this word
        // and the reader must hand it on as it stands.
        EXPECT_EQ (file.getHeaderWord(), getU32 (bytes, 4104));
        // Reads through to the data, to show that the changed field did not shift or alter what
        // follows. The caller owns the returned input, hence the unique_ptr.
        std::unique_ptr<Input> input (file.openInput ("f.bin"));
        ASSERT_NE (input, nullptr);
        EXPECT_EQ (readAll (*input), Bytes (100, 0xFF));
    }
}
} // namespace
} // namespace korvane::kvl::test
