/*
 * Exercises the CPT container reader against files built in memory by ContainerWriter and written
 * below a scoped data root. Valid containers show what the reader lists, reads and extracts;
 * others are valid bytes patched at computed offsets, cut short or randomly mutated, and the
 * reader has to refuse bad ones with kvl::Exception. The offsets depend on the exact names, info
 * text and entry order in sampleContainer(), so a change there has to be carried over to them.
 */
#include "container-writer/ContainerWriter.h"
#include "velotone/kvl/CPTFile.h"
#include "velotone/kvl/Exception.h"

#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using korvane::kvl::ContainerWriter;

namespace
{
// Since 31 is odd, the low byte runs through all 256 values before it repeats, so data read from
// an offset that is wrong by less than 256 bytes does not match. Seed 1 gives 1, 32, 63; seed 5
// gives 5, 36, 67.
juce::MemoryBlock pattern (std::size_t size, unsigned seed = 1)
{
    juce::MemoryBlock block (size);
    for (std::size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = static_cast<char> ((i * 31u + seed) & 0xff);
    return block;
}

// The info "library" is 7 bytes long and the index holds four records: the folder, its two files
// and readme.txt. DamagedContainersThrow counts bytes on that basis.
juce::MemoryBlock sampleContainer()
{
    ContainerWriter w (ContainerWriter::earlierForm);
    w.setInfo ("library");
    const auto samples = w.addFolder ("Samples");
    w.addFile ("Samples/a.aif", pattern (9000), samples);
    w.addFile ("Samples/b.aif", pattern (10, 5), samples);
    w.addFile ("readme.txt", juce::MemoryBlock ("one\ntwo\n", 8));
    juce::MemoryBlock out;
    EXPECT_TRUE (w.build (out).wasOk());
    return out;
}

struct Fixture : ::testing::Test
{
    korvane::test::ScopedDataRoot root;

    juce::File write (const juce::MemoryBlock& bytes, const juce::String& name = "Test.cpt3") const
    {
        const auto file = root.root().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }
};

// Stores v low byte first whatever the host's byte order: 0xF00B04FF becomes FF 04 0B F0. The
// block must hold four bytes from at onward, as nothing is checked here.
void putUInt32 (juce::MemoryBlock& block, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        static_cast<std::uint8_t*> (block.getData())[at + (std::size_t) i] = static_cast<std::uint8_t> (v >> (8 * i));
}
} // namespace

TEST_F (Fixture, ReadsIndexEntriesAndDescribesItself)
{
    const kvl::CPTFile container (write (sampleContainer()).getFullPathName());

    // The library name comes from the file name without its extension, not from the info text.
    EXPECT_EQ (container.getLibraryName(), "Test");
    EXPECT_EQ (container.getInfo(), "library");

    juce::MemoryBlock data;
    ASSERT_TRUE (container.readEntry ("Samples/a.aif", data));
    EXPECT_EQ (data, pattern (9000));
    EXPECT_FALSE (container.readEntry ("Samples", data)) << "a folder is not read as a file";
    EXPECT_FALSE (container.readEntry ("absent", data));
    EXPECT_EQ (container.listFiles ("Samples"), juce::StringArray ({ "Samples/a.aif", "Samples/b.aif" }));

    std::vector<juce::String> contents { "kept" };
    container.listContents (contents);
    // listContents() appends to what the caller passes: the kept string, two lines about the
    // container and four entries make seven.
    ASSERT_EQ (contents.size(), 7u);
    EXPECT_EQ (contents[0], "kept");
    EXPECT_TRUE (contents[1].contains ("3.00") && contents[1].contains ("info length 7")) << contents[1];
    EXPECT_EQ (contents[2], "Not Encrypted");
    EXPECT_EQ (std::vector<juce::String> (contents.begin() + 3, contents.end()),
               (std::vector<juce::String> { "Samples", "Samples/a.aif", "Samples/b.aif", "readme.txt" }));
}

TEST_F (Fixture, EmptyContainerHasNoEntriesAndItsOwnName)
{
    const kvl::CPTFile empty;
    EXPECT_EQ (empty.getLibraryName(), "EmptyCPTFile");
    EXPECT_TRUE (empty.getEntries().empty());
    EXPECT_EQ (empty.extractToTemp ("anything"), juce::String());
}

TEST_F (Fixture, CopiesAreIndependentReaders)
{
    auto original = std::make_unique<kvl::CPTFile> (write (sampleContainer()).getFullPathName());
    const kvl::CPTFile copy (*original);
    kvl::CPTFile assigned;
    assigned = *original;
    // With the source object gone, both copies must be able to read on their own.
    original.reset();

    juce::MemoryBlock a, b;
    ASSERT_TRUE (copy.readEntry ("Samples/b.aif", a));
    ASSERT_TRUE (assigned.readEntry ("Samples/a.aif", b));
    EXPECT_EQ (a, pattern (10, 5));
    EXPECT_EQ (b, pattern (9000));
    EXPECT_EQ (assigned.getLibraryName(), "Test");
}

TEST_F (Fixture, DamagedContainersThrow)
{
    // Block 0 takes 4096 bytes and the header 39 more, so the index starts at 4135, with the entry
    // count in the four bytes before it and the info length at 4112.
    const auto valid = sampleContainer();
    // header: magic, version, word, "INFO", length, 7 info bytes, "IDX!", word, count
    const auto indexStart = static_cast<std::size_t> (4096 + 4 + 2 + 2 + 4 + 4 + 4 + 7 + 4 + 4 + 4);
    // the first record ("Samples") takes 29 bytes; the second's offset and size follow its name
    const auto secondOffset = indexStart + 29 + 2 + 4 + 13;

    struct Case
    {
        const char* what;
        std::function<void (juce::MemoryBlock&)> damage;
    };

    // Large forged values would pass a check whose sums are made in 32 bits: offset 0xFFFFFF00
    // plus the 9000 bytes of a.aif wraps to 8744, which lies inside the file. The reader has to
    // compare in a way that cannot wrap.
    const std::vector<Case> cases {
        { "empty file", [] (juce::MemoryBlock& b) { b.setSize (0); } },
        { "only block 0", [] (juce::MemoryBlock& b) { b.setSize (4096); } },
        { "cut inside the header", [] (juce::MemoryBlock& b) { b.setSize (4100); } },
        { "cut inside the index", [&] (juce::MemoryBlock& b) { b.setSize (indexStart + 20); } },
        { "cut inside the data", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 3); } },
        { "later form", [] (juce::MemoryBlock& b) { putUInt32 (b, 4096, 0xF00B04FFu); } },
        { "wrong version", [] (juce::MemoryBlock& b) { static_cast<char*> (b.getData())[4100] = 4; } },
        { "scrambled", [] (juce::MemoryBlock& b) { static_cast<char*> (b.getData())[0] = 1; } },
        { "forged info length", [] (juce::MemoryBlock& b) { putUInt32 (b, 4096 + 16, 0xFFFFFFF0u); } },
        { "forged entry count", [&] (juce::MemoryBlock& b) { putUInt32 (b, indexStart - 4, 0x7FFFFFFFu); } },
        { "forged name length", [&] (juce::MemoryBlock& b) { putUInt32 (b, indexStart + 2, 0xFFFFFFFFu); } },
        { "forged entry size", [&] (juce::MemoryBlock& b) { putUInt32 (b, secondOffset + 4, 0x7FFFFFF0u); } },
        { "forged entry offset", [&] (juce::MemoryBlock& b) { putUInt32 (b, secondOffset, 0xFFFFFF00u); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case damages its own copy, so nothing carries over to the next one.
        auto bytes = valid;
        c.damage (bytes);
        const auto file = write (bytes);
        EXPECT_THROW (kvl::CPTFile container (file.getFullPathName()), kvl::Exception);
    }

    // EXPECT_THROW cannot look inside the exception, so the code and message are checked by hand,
    // and FAIL covers the path where nothing is thrown.
    try
    {
        kvl::CPTFile container (root.root().getChildFile ("missing.cpt3").getFullPathName());
        FAIL() << "a missing file opened";
    }
    catch (const kvl::Exception& e)
    {
        EXPECT_EQ (e.code, kvl::errorCodes::cannotOpen);
        EXPECT_EQ (e.message, "Couldn't open file");
    }
}

TEST_F (Fixture, LengthsOverTheirLimitsAreRefusedEvenWhenTheFileHoldsThem)
{
    // The writer stores the whole name and info text, so a refusal comes from the limit and not
    // from running past the end of the data.
    const auto withName = [] (std::size_t nameBytes, const juce::String& info = "library") {
        ContainerWriter w (ContainerWriter::earlierForm);
        w.setInfo (info);
        w.addFile (juce::String::repeatedString ("n", static_cast<int> (nameBytes)), pattern (10));
        juce::MemoryBlock out;
        EXPECT_TRUE (w.build (out).wasOk());
        return out;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* message; // empty: accepted
    };

    const std::vector<Case> cases {
        { "name at the limit", withName (kvl::CPTFile::maximumNameBytes), "" },
        { "name over the limit", withName (kvl::CPTFile::maximumNameBytes + 1), "CPT entry name length 4097 exceeds the limit of 4096" },
        { "info over the limit", withName (1, juce::String::repeatedString ("i", 64 * 1024 + 1)), "CPT info length 65537 exceeds the limit of 65536" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = write (c.bytes);

        // One block serves both outcomes: a container that opens passes only if no message was
        // expected, and one that throws must give the exact message.
        try
        {
            const kvl::CPTFile container (file.getFullPathName());
            EXPECT_STREQ (c.message, "");
        }
        catch (const kvl::Exception& e)
        {
            EXPECT_EQ (e.message, c.message);
        }
    }

    const kvl::CPTFile container (write (sampleContainer()).getFullPathName());
    juce::MemoryBlock data ("kept", 4);
    // The limit is inclusive: the entry has 9000 bytes, so 8999 refuses it and 9000 reads it.
    EXPECT_THROW (container.readEntry ("Samples/a.aif", data, 8999), kvl::Exception) << "too large for what the caller reads";
    EXPECT_EQ (data, juce::MemoryBlock ("kept", 4)) << "refused before anything is read";
    EXPECT_TRUE (container.readEntry ("Samples/a.aif", data, 9000));
}

TEST_F (Fixture, NamesThatAreNotUtf8ReadAsLatin1)
{
    ContainerWriter w (ContainerWriter::earlierForm);
    w.addFile (juce::String::repeatedString ("x", 4096), pattern (10));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (w.build (bytes).wasOk());
    // The writer takes names as juce::String, so the raw bytes are patched into the finished
    // container. 0xE9 opens a three-byte UTF-8 sequence and needs continuation bytes after it, so
    // a run of it is not valid UTF-8. Overwriting the same 4096 bytes keeps the stored lengths
    // true.
    auto* begin = static_cast<char*> (bytes.getData());
    const std::string placeholder (4096, 'x');
    auto* name = std::search (begin, begin + bytes.getSize(), placeholder.begin(), placeholder.end());
    ASSERT_NE (name, begin + bytes.getSize());
    std::fill (name, name + 4096, static_cast<char> (0xE9));

    const kvl::CPTFile container (write (bytes).getFullPathName());
    ASSERT_EQ (container.getEntries().size(), 1u);
    // One character per byte: 4096 bytes give 4096 characters, though the same text would take
    // 8192 bytes in UTF-8.
    EXPECT_EQ (container.getEntries()[0].name, juce::String::repeatedString (juce::String::charToString (0xE9), 4096));
}

TEST_F (Fixture, ExtractToTempStaysInsideItsFolder)
{
    ContainerWriter w (ContainerWriter::earlierForm);
    w.addFile ("Samples/a.aif", pattern (5000));
    // The names cover a parent step, an absolute path, a parent step behind a folder, a drive
    // letter and an empty path part. The writer accepts them all, so refusing them is left to
    // extractToTemp().
    for (const char* evil : { "../escape.txt", "/tmp/absolute.txt", "Samples/../../escape2.txt", "C:evil.txt", "a//b.txt" })
        w.addFile (evil, pattern (10));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (w.build (bytes).wasOk());
    const kvl::CPTFile container (write (bytes).getFullPathName());

    const auto extracted = juce::File (container.extractToTemp ("Samples/a.aif"));
    const auto folder = root.root().getChildFile ("temp/Velotone");
    EXPECT_TRUE (extracted.isAChildOf (folder));
    juce::MemoryBlock data;
    ASSERT_TRUE (extracted.loadFileAsData (data));
    EXPECT_EQ (data, pattern (5000));
    EXPECT_EQ (container.extractToTemp ("not there"), juce::String());

    for (const char* evil : { "../escape.txt", "/tmp/absolute.txt", "Samples/../../escape2.txt", "C:evil.txt", "a//b.txt" })
    {
        SCOPED_TRACE (evil);
        EXPECT_EQ (container.extractToTemp (evil), juce::String());
    }

    // Seen from temp/Velotone, "../escape.txt" and "Samples/../../escape2.txt" both resolve to the
    // temp folder itself, so that is where a stray file would appear.
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("escape.txt").exists());
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("escape2.txt").exists());
}

// Random mutations of a valid container: the reader accepts the file or throws kvl::Exception;
// what it accepts it reads within the file. Fixed seed, so a failure reproduces; meant for
// the sanitizer build, where an over-read stops the test.
TEST_F (Fixture, MutatedContainersNeverOverRead)
{
    const auto valid = sampleContainer();
    std::mt19937 random (0x5EED0323u);
    const auto file = root.root().getChildFile ("Fuzz.cpt3");

    for (int iteration = 0; iteration < 1500; ++iteration)
    {
        auto bytes = valid;
        auto* data = static_cast<std::uint8_t*> (bytes.getData());
        const int operations = 1 + static_cast<int> (random() % 3);

        for (int op = 0; op < operations; ++op)
        {
            // About four in five mutations aim at bytes 4096 to 4235, the header and most of the
            // index; the rest fall anywhere. The outer remainder matters once an earlier cut has
            // left the block shorter than that.
            const auto at = (random() % 5 == 0 ? random() % bytes.getSize() : 4096 + random() % 140) % bytes.getSize();
            switch (random() % 4)
            {
                case 0: data[at] = static_cast<std::uint8_t> (random()); break;
                case 1: data[at] ^= static_cast<std::uint8_t> (1u << (random() % 8)); break;
                case 2: data[at] = 0xff; break;
                default: bytes.setSize (at); break;
            }
            // A cut at 0 leaves nothing to mutate, and the next round would take a remainder by
            // zero.
            if (bytes.getSize() == 0)
                break;
            // setSize() may move the storage, so the pointer has to be fetched again.
            data = static_cast<std::uint8_t*> (bytes.getData());
        }

        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        try
        {
            const kvl::CPTFile container (file.getFullPathName());
            std::vector<juce::String> contents;
            container.listContents (contents);

            for (const auto& entry : container.getEntries())
            {
                // The sum is made in 64 bits so that the check itself cannot wrap for large
                // offsets.
                EXPECT_LE (static_cast<std::int64_t> (entry.offset) + entry.size, file.getSize());
                juce::MemoryBlock read;
                if (container.readEntry (entry.name, read))
                {
                    EXPECT_EQ (read.getSize(), entry.size);
                }
            }
        }
        catch (const kvl::Exception& e)
        {
            EXPECT_TRUE (e.message.isNotEmpty());
        }
    }
}
