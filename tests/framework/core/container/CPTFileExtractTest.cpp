/*
 * Checks how CPTFile copies container entries out to disk. SetUp writes a container that holds
 * ordinary entries next to names that point outside the target folder, then opens it. The tests
 * call extractToFile and compare the returned path and the bytes on disk with what was packed.
 * Success gives the full path of the copy; a refused name or a failed write gives an empty string.
 */
#include "ContainerTestSupport.h"

#include <functional>

namespace korvane::kvl::test
{
namespace
{
class CPTFileExtract : public ContainerTest
{
protected:
    void SetUp() override
    {
        ContainerTest::SetUp();

        ContainerWriter w;
        const auto knobs = w.addFolder ("Knobs");
        w.addFile ("Knobs/knob-white.png", pattern (5000), knobs);
        // The backslash has to count as a folder separator during extraction: the copy is expected
        // inside Knobs, next to that of the entry above.
        w.addFile ("Knobs\\back.png", pattern (30, 1));
        w.addFile ("LICENSE", pattern (20, 2));
        w.addFile ("a.tar.gz", pattern (20, 3));
        w.addFile ("empty.bin", {});

        // These names are stored as real entries, so that an empty result later on comes from the
        // name being refused and not from a failed lookup.
        for (const char* hostile : { "../escape.png", "../../escape.png", "Knobs/../../escape.png",
                                     "/tmp/absolute.png", "..\\escape.png", "Knobs\\..\\..\\escape.png",
                                     "C:/escape.png", "Knobs//x.png", "..", "./here.png" })
            w.addFile (hostile, pattern (10, 4));

        writeFile (containerFile(), build (w));
        container = std::make_unique<CPTFile> (containerFile().getFullPathName());
    }

    juce::File expectedTarget (const juce::String& relative) const
    {
        return extractionFolder().getChildFile (relative);
    }

    static Bytes contents (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return toBytes (block);
    }

    std::unique_ptr<CPTFile> container;
};

TEST_F (CPTFileExtract, CopiesEntriesBelowTheModuleFolder)
{
    struct Case { const char* name; const char* target; juce::MemoryBlock data; };
    // The last extension gives way to .korvane, so a.tar.gz becomes a.tar.korvane, while a name
    // without one, such as LICENSE, gets it appended.
    const Case cases[] = {
        { "Knobs/knob-white.png", "Knobs/knob-white.korvane", pattern (5000) },
        { "Knobs\\back.png", "Knobs/back.korvane", pattern (30, 1) },
        { "LICENSE", "LICENSE.korvane", pattern (20, 2) },
        { "a.tar.gz", "a.tar.korvane", pattern (20, 3) },
        { "empty.bin", "empty.korvane", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto path = container->extractToFile (c.name);
        EXPECT_EQ (path, expectedTarget (c.target).getFullPathName());
        // Needed for empty.bin: loading a file that does not exist gives no bytes either, so the
        // comparison below would pass without a copy.
        EXPECT_TRUE (juce::File (path).existsAsFile());
        EXPECT_EQ (contents (juce::File (path)), toBytes (c.data));
    }
}

TEST_F (CPTFileExtract, SecondExtractionReusesTheCompleteCopy)
{
    const auto first = container->extractToFile ("Knobs/knob-white.png");
    ASSERT_TRUE (juce::File (first).existsAsFile());

    // Months count from 0 here, so this is 1 January 2001. A second write would move the time to
    // the present, which is how the check below tells reuse from rewriting.
    const juce::Time past (2001, 0, 1, 0, 0);
    ASSERT_TRUE (juce::File (first).setLastModificationTime (past));

    EXPECT_EQ (container->extractToFile ("Knobs/knob-white.png"), first);
    EXPECT_EQ (juce::File (first).getLastModificationTime(), past);

    // Nothing but the copy is left in its folder, hidden files included.
    EXPECT_EQ (juce::File (first).getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST_F (CPTFileExtract, StaleOrPartialCopiesAreReplaced)
{
    const auto expected = toBytes (pattern (5000));
    const auto target = expectedTarget ("Knobs/knob-white.korvane");

    struct Case { const char* what; Bytes leftOver; };
    // The first left-over has 4096 correct bytes but lacks the last 904, the second has the right
    // size and wrong content, and the longer one must not keep its extra 1000 bytes.
    const Case cases[] = {
        { "partial copy", Bytes (expected.begin(), expected.begin() + 4096) },
        { "same size, other bytes", Bytes (5000, 0x55) },
        { "longer", Bytes (6000, 0x55) },
        { "empty", Bytes() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        writeFile (target, c.leftOver);

        EXPECT_EQ (container->extractToFile ("Knobs/knob-white.png"), target.getFullPathName());
        EXPECT_EQ (contents (target), expected);
    }
}

TEST_F (CPTFileExtract, NamesThatWouldLeaveTheFolderAreRefused)
{
    for (const char* name : { "../escape.png", "../../escape.png", "Knobs/../../escape.png", "/tmp/absolute.png",
                              "..\\escape.png", "Knobs\\..\\..\\escape.png", "C:/escape.png", "Knobs//x.png",
                              "..", "./here.png" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (container->exists (name));
        EXPECT_EQ (container->extractToFile (name), juce::String());
    }

    // Nothing was written anywhere below the test's root, nor at the absolute name.
    EXPECT_TRUE (root.findChildFiles (juce::File::findFiles, true, "*.korvane").isEmpty());
    EXPECT_FALSE (juce::File ("/tmp/absolute.korvane").exists());
}

TEST_F (CPTFileExtract, FailedWritesReturnNoPath)
{
    struct Case { const char* what; const char* name; std::function<void()> block; };
    const Case cases[] = {
        { "folder at the target", "LICENSE", [&] { expectedTarget ("LICENSE.korvane").createDirectory(); } },
        { "file where a folder belongs", "Knobs/knob-white.png", [&] {
              // The folder has to exist first, because the obstacle is a plain file named Knobs
              // inside it, where the entry needs a folder.
              extractionFolder().createDirectory();
              extractionFolder().getChildFile ("Knobs").replaceWithText ("in the way"); } },
        { "module folder is a file", "LICENSE", [&] { extractionFolder().replaceWithText ("in the way"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Clears the obstacle of the previous case, which could otherwise make the next one fail
        // for the wrong reason.
        extractionFolder().deleteRecursively();
        extractionFolder().deleteFile();
        c.block();

        EXPECT_EQ (container->extractToFile (c.name), juce::String());
    }

    EXPECT_EQ (container->extractToFile ("absent.png"), juce::String());
}
} // namespace
} // namespace korvane::kvl::test
