/*
 * Writes containers with ContainerWriter, reads them back through CPTFile and its inputs, and
 * compares the index, lookups, listings and streamed bytes with what went in. The CPTFileRoundTrip
 * tests share one sample layout, written and opened anew in SetUp, while the tests on
 * ContainerTest build their own files for special layouts. Failure paths are checked by exception
 * message or code, so a changed text or number fails here. The container must be on disk before
 * CPTFile is constructed, and inputs go back to that file for their data.
 */
#include "ContainerTestSupport.h"

#include <memory>

namespace korvane::kvl::test
{
namespace
{
// The dash takes three bytes in UTF-8, so this text has 26 characters but 28 bytes. A length
// counted in characters would cut off its end.
const juce::String sampleInfo = juce::String::fromUTF8 ("Korvane GUI images \xe2\x80\x94 set 2");
const juce::String readmeText = "first line\nsecond\nlast";

/** Folders and files with parent links; the big file spans three blocks of data. */
ContainerWriter sampleWriter()
{
    // Ids follow the order of the calls, starting at 1, and several tests rely on them or on entry
    // positions. A new entry belongs at the end, or the expected tables have to change.
    // Knobs/late.png comes after Knobs/Small so that the children of Knobs are not adjacent in the
    // index.
    ContainerWriter w;
    w.setInfo (sampleInfo);
    const auto knobs = w.addFolder ("Knobs");                                // id 1
    w.addFile ("Knobs/knob-white.png", pattern (9000), knobs);              // id 2
    // The character count serves as the byte count, which holds only while the text is plain ASCII
    // (22 of each).
    w.addFile ("readme.txt", juce::MemoryBlock (readmeText.toRawUTF8(), (size_t) readmeText.length())); // id 3
    const auto small = w.addFolder ("Knobs/Small", knobs);                   // id 4
    w.addFile ("Knobs/Small/tiny.png", pattern (10, 99), small);            // id 5
    const std::uint8_t numbers[] = { 1, 2, 3, 4, 255, 0, 9 };
    w.addFile ("numbers.bin", juce::MemoryBlock (numbers, sizeof (numbers))); // id 6
    w.addFile ("Knobs/late.png", pattern (3), knobs);                        // id 7
    w.addFile ("empty.bin", {});                                             // id 8
    return w;
}

class CPTFileRoundTrip : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();
        writeFile (containerFile(), build (sampleWriter()));
        container = std::make_unique<CPTFile> (containerFile().getFullPathName());
    }

    // The caller owns the input. A missing entry is only recorded with EXPECT, as ASSERT cannot be
    // used in a function that returns a value, so pass names that exist: the callers dereference
    // the result.
    std::unique_ptr<Input> open (const juce::String& name)
    {
        std::unique_ptr<Input> input (container->openInput (name));
        EXPECT_NE (input, nullptr) << name;
        return input;
    }

    std::unique_ptr<CPTFile> container;
};

TEST_F (CPTFileRoundTrip, ReadsHeaderInfoAndIndex)
{
    EXPECT_EQ (container->getVersion(), 5.0f);
    EXPECT_EQ (container->getInfo(), sampleInfo);

    struct Expected { const char* name; bool folder; std::uint32_t id, parent; int size; };
    const Expected expected[] = {
        { "Knobs", true, 1, 0, 0 },           { "Knobs/knob-white.png", false, 2, 1, 9000 },
        { "readme.txt", false, 3, 0, 22 },    { "Knobs/Small", true, 4, 1, 0 },
        { "Knobs/Small/tiny.png", false, 5, 4, 10 }, { "numbers.bin", false, 6, 0, 7 },
        { "Knobs/late.png", false, 7, 1, 3 }, { "empty.bin", false, 8, 0, 0 },
    };

    const auto& entries = container->getEntries();
    // Stops the test on a mismatch, because the loop below indexes the expected table by entry
    // number.
    ASSERT_EQ (entries.size(), std::size (expected));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (entries[i].name, juce::String (expected[i].name));
        EXPECT_EQ (entries[i].isDirectory, expected[i].folder);
        EXPECT_EQ (entries[i].id, expected[i].id);
        EXPECT_EQ (entries[i].parentId, expected[i].parent);
        EXPECT_EQ (entries[i].size, expected[i].size);
    }
}

TEST_F (CPTFileRoundTrip, LookupsMatchWholeNamesExactly)
{
    struct Case { const char* name; bool exists, isFolder; };
    // Lookups are case-sensitive and accept no trailing slash, trailing space or partial name. The
    // empty name does not stand for the root.
    const Case cases[] = {
        { "Knobs", true, true },         { "Knobs/Small", true, true },
        { "Knobs/knob-white.png", true, false }, { "empty.bin", true, false },
        { "knobs", false, false },       { "Knobs/", false, false },
        { "Knobs/knob-white", false, false },    { "", false, false },
        { "readme.txt ", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (container->exists (c.name), c.exists);
        EXPECT_EQ (container->isDirectory (c.name), c.isFolder);
        std::unique_ptr<Input> input (container->openInput (c.name));
        // Folders open as well, so a non-null input does not prove that the name is a file.
        EXPECT_EQ (input != nullptr, c.exists);
    }
}

TEST_F (CPTFileRoundTrip, ListsChildrenOfTheFolderInIndexOrder)
{
    struct Case { const char* folder; std::vector<juce::String> children; };
    // Only direct children count: Knobs/Small/tiny.png is missing from the list for Knobs because
    // its parent id is that of Knobs/Small.
    const Case cases[] = {
        { "Knobs", { "Knobs/knob-white.png", "Knobs/Small", "Knobs/late.png" } },
        { "Knobs/Small", { "Knobs/Small/tiny.png" } },
        { "readme.txt", {} }, // a file, not a folder
        { "Nowhere", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        // The first element shows that listDirectory appends to the vector and leaves its content
        // alone, even when there is nothing to list.
        std::vector<juce::String> out { "kept" };
        container->listDirectory (c.folder, out);

        auto expected = c.children;
        expected.insert (expected.begin(), "kept");
        EXPECT_EQ (out, expected);
    }
}

TEST_F (CPTFileRoundTrip, StreamsReturnTheEntryBytesInAnyChunking)
{
    const auto expected = toBytes (pattern (9000));

    // The sizes lie below, at and just above the block size of 4096, and one exceeds the whole
    // entry. With 4095, for example, the reads give 4095, 4095 and 810 bytes.
    for (int chunk : { 1, 7, 255, 4095, 4096, 4097, 20000 })
    {
        SCOPED_TRACE (chunk);
        auto input = open ("Knobs/knob-white.png");
        Bytes got;
        std::vector<std::uint8_t> buffer ((size_t) chunk);

        while (! input->isExhausted())
        {
            const int n = input->read (buffer.data(), chunk);
            ASSERT_GT (n, 0);
            got.insert (got.end(), buffer.begin(), buffer.begin() + n);
        }

        EXPECT_EQ (got, expected);
        // Reading at the end returns 0 and does not throw.
        EXPECT_EQ (input->read (buffer.data(), chunk), 0);
    }
}

TEST_F (CPTFileRoundTrip, SeekThenReadAcrossBlockBoundaries)
{
    const auto expected = toBytes (pattern (9000));
    auto input = open ("Knobs/knob-white.png");

    struct Case { int offset, mode; std::uint32_t position; };
    // Mode 0 counts from the start, 1 from the current position and 2 backwards from the end. The
    // cases depend on their order: reading 12 bytes at 8190 leads to 8202, so -100 in mode 1 lands
    // on 8102. Likewise the read at 100 ends at 112, and 112 + 3984 is 4096.
    const Case cases[] = {
        // Each read below moves the position on by up to 12 bytes.
        { 4090, 0, 4090 }, { 8190, 0, 8190 }, { -100, 1, 8102 }, { 5, 2, 8995 },
        { 0, 2, 9000 },    { 100, 0, 100 },   { 3984, 1, 4096 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.offset) + " mode " + juce::String (c.mode));
        input->seek (c.offset, c.mode);
        ASSERT_EQ (input->getPosition(), c.position);

        std::uint8_t buffer[12] {};
        const int n = input->read (buffer, 12);
        // Close to the end fewer bytes remain: at 8995 the read gives 5, and at 9000 it gives
        // none.
        const auto available = std::min<std::uint32_t> (12, 9000 - c.position);
        ASSERT_EQ ((std::uint32_t) n, available);
        EXPECT_TRUE (std::equal (buffer, buffer + n, expected.begin() + c.position));
    }
}

TEST_F (CPTFileRoundTrip, SmallEntryEndsAndSeeksStayWithinIt)
{
    auto input = open ("Knobs/Small/tiny.png");
    std::uint8_t buffer[100];

    EXPECT_EQ (input->getSize(), 10u);
    EXPECT_EQ (input->read (buffer, 100), 10);
    EXPECT_EQ (input->read (buffer, 100), 0);
    EXPECT_TRUE (input->isExhausted());

    struct Case { int offset, mode; std::uint32_t position; };
    // Starting from position 10, each case builds on the one before, and results outside 0 to 10
    // are clamped. From 9, moving on by 5 would give 14 and becomes 10; 20 back from the end would
    // give -10 and becomes 0; -3 in mode 2 points past the end and becomes 10.
    const Case cases[] = {
        { 3, 2, 7 }, { 2, 1, 9 }, { 5, 1, 10 }, { 0, 7, 10 }, // unknown mode: unchanged
        { -5, 0, 0 }, { 100, 0, 10 }, { 20, 2, 0 }, { -3, 2, 10 }, { -1, 1, 9 },
    };

    for (const auto& c : cases)
    {
        input->seek (c.offset, c.mode);
        EXPECT_EQ (input->getPosition(), c.position) << c.offset << " mode " << c.mode;
    }
}

TEST_F (CPTFileRoundTrip, BigEndianAndByteReaders)
{
    auto input = open ("numbers.bin");
    // The three reads use up all seven bytes in turn: 1 2 3 4, then 255 0 as 255 * 256 = 65280,
    // then 9. The next readByte has nothing left and throws.
    EXPECT_EQ (input->readUInt32BE(), (1u << 24) + (2u << 16) + (3u << 8) + 4u);
    EXPECT_EQ (input->readUInt16BE(), 65280u);
    EXPECT_EQ (input->readByte(), 9u);
    EXPECT_EQ (expectKvlException ([&] { input->readByte(); }).message, juce::String ("Unexpected end of input"));

    input->seek (6, 0);
    EXPECT_THROW (input->readUInt16BE(), Exception); // one byte left
}

TEST_F (CPTFileRoundTrip, ReadLineStopsAfterLineFeedAtEndOrWhenFull)
{
    struct Step { int maximum; const char* text; };
    // The maximum includes the terminating null, so 4 yields the three characters "sec" and the
    // next call goes on with "ond". A maximum of 1 has room for the null alone and consumes
    // nothing, which is why "last" still follows.
    const Step steps[] = {
        { 64, "first line\n" }, { 4, "sec" }, { 64, "ond\n" }, { 1, "" }, { 64, "last" }, { 64, "" },
    };

    auto input = open ("readme.txt");

    for (const auto& s : steps)
    {
        char buffer[64];
        // The filler makes a missing terminator visible, since the string comparison would then
        // run on into the x characters.
        std::memset (buffer, 'x', sizeof (buffer));
        const int n = input->readLine (buffer, s.maximum);
        EXPECT_STREQ (buffer, s.text);
        EXPECT_EQ (n, (int) std::strlen (s.text));
    }

    // A return value of 0 also occurs with a maximum of 1, so only isExhausted tells that the end
    // was reached.
    EXPECT_TRUE (input->isExhausted());
}

TEST_F (CPTFileRoundTrip, InputsKeepTheirOwnPositions)
{
    auto a = open ("Knobs/knob-white.png");
    auto b = open ("Knobs/knob-white.png");
    auto c = open ("readme.txt");
    const auto expected = toBytes (pattern (9000));

    std::uint8_t x[5000], y[3000];
    ASSERT_EQ (a->read (x, 5000), 5000);
    ASSERT_EQ (b->read (y, 3000), 3000);
    EXPECT_EQ (readAll (*c).size(), 22u);
    // Reuses y, so it now holds bytes 5000 to 7999 of the entry. They are right only if the reads
    // through b and c have not moved a.
    ASSERT_EQ (a->read (y, 3000), 3000);

    EXPECT_TRUE (std::equal (x, x + 5000, expected.begin()));
    EXPECT_TRUE (std::equal (y, y + 3000, expected.begin() + 5000));
    EXPECT_EQ (b->getPosition(), 3000u);
}

TEST_F (CPTFileRoundTrip, WriteAndReadAfterCloseThrow)
{
    auto input = open ("readme.txt");

    const auto e = expectKvlException ([&] { input->write ("x", 1); });
    EXPECT_EQ (e.message, juce::String ("Unimplemented"));
    EXPECT_EQ (e.code, -64444);
    EXPECT_EQ (e.sourceFile, juce::String ("kvlCPTFileInput"));
    EXPECT_GT (e.line, 0);

    // Closing resets the position to 0, and the following read fails with an exception instead of
    // returning 0 as it does at the end.
    input->close();
    EXPECT_EQ (input->getPosition(), 0u);
    char buffer[4];
    EXPECT_EQ (expectKvlException ([&] { input->read (buffer, 4); }).message,
               juce::String ("Couldn't seek to offset in CPT2 archive"));
}

TEST_F (CPTFileRoundTrip, InputOverFileTruncatedAfterOpeningThrowsInsteadOfStaleBytes)
{
    auto input = open ("Knobs/knob-white.png");
    std::uint8_t buffer[9000];
    ASSERT_EQ (input->read (buffer, 100), 100);

    // Cut the container in place, inside the entry's second block.
    const auto offset = container->getEntries()[1].offset;
    {
        // Opening the stream keeps the existing content, so truncating at the chosen position cuts
        // only the tail. The inner scope closes the stream before reading goes on. After the cut,
        // the entry's first 4096 bytes are whole and 904 of the second block remain.
        juce::FileOutputStream out (containerFile());
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (offset + 5000));
        ASSERT_TRUE (out.truncate().wasOk());
    }

    input->seek (0, 0);
    const auto e = expectKvlException ([&] { input->read (buffer, 9000); });
    EXPECT_EQ (e.message, juce::String ("Unexpected end of data in CPT2 archive"));

    // A new input sees at once that the entry no longer fits.
    EXPECT_EQ (expectKvlException ([&] { container->openInput ("Knobs/knob-white.png"); }).message,
               juce::String ("CPT entry data lies outside the file"));
}

TEST_F (CPTFileRoundTrip, MissingContainerFile)
{
    ASSERT_TRUE (containerFile().deleteFile());

    // The index is still in memory, so the name is found, but the data cannot be opened. The three
    // calls report this differently: a null pointer, an exception and an empty string.
    EXPECT_EQ (std::unique_ptr<Input> (container->openInputIfPresent ("readme.txt")), nullptr);
    EXPECT_EQ (expectKvlException ([&] { container->openInput ("readme.txt"); }).code, -69999);
    EXPECT_EQ (container->extractToFile ("readme.txt"), juce::String());
}

TEST_F (ContainerTest, DirectInputRefusesMissingFilesAndScrambledBlocks)
{
    writeFile (containerFile(), build (sampleWriter()));
    const auto path = containerFile().getFullPathName();

    const auto missing = expectKvlException ([&] { CPTFileInput (path + "x", 0, 1, {}, false); });
    EXPECT_EQ (missing.message, juce::String ("Couldn't open file"));
    EXPECT_EQ (missing.code, -69999);

    // Construction has to succeed here, as it is outside the exception check; scrambled data is
    // refused only when it is read.
    CPTFileInput scrambled (path, 4096, 100, { 1, 2, 3, 4 }, true);
    char buffer[8];
    const auto e = expectKvlException ([&] { scrambled.read (buffer, 8); });
    EXPECT_EQ (e.message, juce::String ("Scrambled CPT blocks are not supported"));
}

TEST_F (ContainerTest, EmptyContainerAnswersEveryLookupEmpty)
{
    writeFile (containerFile(), build (ContainerWriter()));
    CPTFile container (containerFile().getFullPathName());

    EXPECT_TRUE (container.getInfo().isEmpty());
    EXPECT_TRUE (container.getEntries().empty());

    for (const char* name : { "", "Knobs", "a.png" })
    {
        std::vector<juce::String> out;
        container.listDirectory (name, out);
        EXPECT_TRUE (out.empty());
        EXPECT_FALSE (container.exists (name));
        EXPECT_FALSE (container.isDirectory (name));
        // An unknown name gives null, whereas openInput throws when the entry exists but its data
        // cannot be reached.
        EXPECT_EQ (container.openInput (name), nullptr);
        EXPECT_EQ (container.extractToFile (name), juce::String());
    }
}

TEST_F (ContainerTest, RecordFieldsCrossingABlockBoundaryReadCorrectly)
{
    // Each info length moves the first records one byte further over the boundary at 8192,
    // so every field of them (type, length, name, offset ...) straddles it once.
    const juce::String folderName ("Folder with a long name crossing blocks");

    for (int infoLength = 4030; infoLength <= 4070; ++infoLength)
    {
        SCOPED_TRACE (infoLength);
        ContainerWriter w;
        w.setInfo (juce::String::repeatedString ("i", infoLength));
        const auto folder = w.addFolder (folderName);
        // The seed differs in each of the 41 rounds, which all write to the same path, so data
        // left from an earlier round would not match.
        w.addFile (folderName + "/f.bin", pattern (50, (unsigned) infoLength), folder);

        writeFile (containerFile(), build (w));
        CPTFile container (containerFile().getFullPathName());

        ASSERT_EQ (container.getEntries().size(), 2u);
        EXPECT_EQ (container.getInfo().length(), infoLength);
        EXPECT_TRUE (container.isDirectory (folderName));
        std::vector<juce::String> children;
        container.listDirectory (folderName, children);
        EXPECT_EQ (children, std::vector<juce::String> { folderName + "/f.bin" });

        std::unique_ptr<Input> input (container.openInput (folderName + "/f.bin"));
        ASSERT_NE (input, nullptr);
        EXPECT_EQ (readAll (*input), toBytes (pattern (50, (unsigned) infoLength)));
    }
}

TEST_F (ContainerTest, NonUtf8NamesAreTakenByteByByteAndBadInfoIsDropped)
{
    ContainerWriter w;
    w.setInfo ("info-X");
    w.addFile ("CafX.png", pattern (4));
    auto bytes = build (w);

    // Replace the 'X's with the Latin-1 byte for e-acute, which is not valid UTF-8 alone.
    for (const char* text : { "info-X", "CafX" })
    {
        const auto at = std::search (bytes.begin(), bytes.end(), text, text + std::strlen (text));
        ASSERT_NE (at, bytes.end());
        // One byte is exchanged for one byte in the finished container, so the stored lengths and
        // offsets stay correct. In "CafX" this is index 3.
        at[(std::ptrdiff_t) std::strlen (text) - 1] = 0xE9;
    }

    writeFile (containerFile(), bytes);
    CPTFile container (containerFile().getFullPathName());

    EXPECT_TRUE (container.getInfo().isEmpty());
    // The single byte 0xE9 is read as the character U+00E9, which takes the two bytes C3 A9 in
    // UTF-8.
    EXPECT_TRUE (container.exists (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9.png"))));
}

TEST_F (ContainerTest, PackedFolderReadsBackWithParentLinks)
{
    const auto source = root.getChildFile ("images");
    ASSERT_TRUE (source.getChildFile ("Knobs/Small").createDirectory());
    // The temporary block lives until the end of the full expression, so the pointer stays valid
    // during the write.
    ASSERT_TRUE (source.getChildFile ("Knobs/knob-white.png").replaceWithData (pattern (5000).getData(), 5000));
    ASSERT_TRUE (source.getChildFile ("Knobs/Small/tiny.png").replaceWithText ("tiny"));
    ASSERT_TRUE (source.getChildFile ("back.png").replaceWithText ("back"));

    ContainerWriter w;
    w.setInfo ("packed");
    ASSERT_TRUE (w.addFolderContents (source).wasOk());
    ASSERT_TRUE (w.writeTo (containerFile()).wasOk());

    CPTFile container (containerFile().getFullPathName());
    EXPECT_EQ (container.getInfo(), juce::String ("packed"));

    std::vector<juce::String> top, knobs, small;
    EXPECT_TRUE (container.isDirectory ("Knobs"));
    EXPECT_TRUE (container.isDirectory ("Knobs/Small"));
    container.listDirectory ("Knobs", knobs);
    container.listDirectory ("Knobs/Small", small);
    // Listing follows the index, so this order is the one in which addFolderContents added the
    // entries, with the subfolder ahead of the file.
    EXPECT_EQ (knobs, (std::vector<juce::String> { "Knobs/Small", "Knobs/knob-white.png" }));
    EXPECT_EQ (small, std::vector<juce::String> { "Knobs/Small/tiny.png" });

    std::unique_ptr<Input> input (container.openInput ("Knobs/knob-white.png"));
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (readAll (*input), toBytes (pattern (5000)));
    input.reset (container.openInput ("back.png"));
    EXPECT_EQ (readAll (*input), (Bytes { 'b', 'a', 'c', 'k' }));

    // Top-level entries hang from the root id.
    for (const auto& e : container.getEntries())
        EXPECT_EQ (e.parentId == ContainerWriter::rootId, ! e.name.containsChar ('/')) << e.name;

    // A source folder that does not exist is reported as a failure and not packed as an empty
    // folder.
    EXPECT_TRUE (ContainerWriter().addFolderContents (root.getChildFile ("absent")).failed());
}
} // namespace
} // namespace korvane::kvl::test
