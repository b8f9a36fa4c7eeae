/*
 * Runs PatchFile against a real scratch folder and checks which names may become a file, which
 * texts can be read, and what a failed write leaves behind. The folder is created before each test
 * body and deleted after it, so a test can count the files in it exactly. Most tests walk a table
 * of cases and print the case on failure. Write errors are provoked with a file size limit held in
 * an inner block, which ends before the results are checked.
 */
#include "support/ScopedFileSizeLimit.h"
#include "support/JucePrinters.h"
#include "upb/PatchFile.h"

#include <gtest/gtest.h>

namespace korvane::upb
{
namespace
{

class PatchFileTest : public ::testing::Test
{
protected:
    // createTempFile only picks an unused path and puts nothing on disk, so SetUp still has to
    // make the directory.
    juce::File folder = juce::File::createTempFile ("patchfile");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
    void TearDown() override { folder.deleteRecursively(); }

    static juce::ValueTree smallPatch (const juce::String& name)
    {
        juce::ValueTree patch ("patch");
        juce::ValueTree meta ("metadata");
        meta.setProperty ("name", name, nullptr);
        patch.appendChild (meta, nullptr);
        return patch;
    }
};

TEST_F (PatchFileTest, FileNamesMustBeOneHarmlessComponent)
{
    struct Case { const char* name; bool valid; };
    // Two dots in a row are refused even inside a name ("a..b"), while a single inner dot as in
    // "v1.2" is allowed.
    const Case cases[] = {
        { "Deep Bass 2", true }, { "Acid-303 (edit)", true }, { "v1.2", true },
        { "", false }, { "   ", false }, { ".", false }, { "..", false }, { "a..b", false },
        { "a/b", false }, { "..\\up", false }, { "c:x", false }, { "what?", false },
        { "star*", false }, { "quote\"", false }, { "<x>", false }, { "pipe|", false },
        { "tab\there", false }, { "line\nbreak", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PatchFile::isValidFileName (c.name), c.valid) << '"' << c.name << '"';

    EXPECT_EQ (PatchFile::getTargetFile (folder, "Deep Bass 2"), folder.getChildFile ("Deep Bass 2.xml"));
    // A refused name and an empty folder both give an empty File, so a caller has one value to
    // test for.
    EXPECT_EQ (PatchFile::getTargetFile (folder, "../escape"), juce::File());
    EXPECT_EQ (PatchFile::getTargetFile (juce::File(), "Fine"), juce::File());
}

TEST_F (PatchFileTest, ReadRefusesWhatIsNotAPatchText)
{
    juce::String deep;
    // 5000 tags that are never closed: a parser that calls itself for each element would go that
    // deep before noticing the missing ends.
    for (int i = 0; i < 5000; ++i)
        deep << "<a>";

    struct Case { const char* description; juce::String text; bool readable; };
    // A ">" inside a quoted attribute is legal XML, so a check that takes it for the end of the
    // tag would wrongly refuse the second case.
    const Case cases[] = {
        { "plain patch", "<?xml version=\"1.0\"?><patch><metadata name=\"x\"/></patch>", true },
        { "attribute with >", "<patch><metadata name=\"a>b\"/></patch>", true },
        { "truncated", "<patch><metadata name=\"x\"", false },
        { "not xml", "just some words", false },
        { "empty", "", false },
        { "nested too deeply", deep, false },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("case.xml");
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_EQ (PatchFile::read (file) != nullptr, c.readable) << c.description;
    }

    EXPECT_EQ (PatchFile::read (folder), nullptr);
    EXPECT_EQ (PatchFile::read (folder.getChildFile ("missing.xml")), nullptr);
}

TEST_F (PatchFileTest, FailedWritesLeaveTheOldFileAndNoTemporaryFiles)
{
    const auto target = folder.getChildFile ("Keep.xml");
    ASSERT_TRUE (target.replaceWithText ("old contents"));
    auto big = smallPatch ("Replacement");
    // 4000 characters make the file long enough for half its size to be a real partial write.
    big.getChildWithName ("metadata").setProperty ("notes", juce::String::repeatedString ("n", 4000), nullptr);
    const auto size = PatchFile::toBytes (big).getSize();

    struct Case { const char* description; rlim_t limit; };
    const Case cases[] = { { "nothing can be written", 0 }, { "write fails halfway", size / 2 }, { "last byte missing", size - 1 } };

    for (const auto& c : cases)
    {
        bool written = true;
        {
            test::ScopedFileSizeLimit limit (c.limit);
            written = PatchFile::write (big, target);
        }

        EXPECT_FALSE (written) << c.description;
        EXPECT_EQ (target.loadFileAsString(), "old contents") << c.description;
        // The one file allowed is Keep.xml; hidden files are counted too.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << c.description << ": a temporary file was left";
    }

    // The same tree is written in full once the limit has ended, and its length confirms that
    // toBytes gave the true file size for the limits above.
    EXPECT_TRUE (PatchFile::write (big, target));
    EXPECT_EQ (target.getSize(), static_cast<juce::int64> (size));
}

TEST_F (PatchFileTest, WriteIntoAPathBlockedByAFileFails)
{
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("I am a file"));

    // The parent of the target is an ordinary file, so no directory can be made there.
    EXPECT_FALSE (PatchFile::write (smallPatch ("x"), blocker.getChildFile ("x.xml")));
    EXPECT_EQ (blocker.loadFileAsString(), "I am a file");
}

} // namespace
} // namespace korvane::upb
