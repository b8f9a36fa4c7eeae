/*
 * Runs the Dunmoor installer as a separate process on small containers written for the test and
 * inspects the product folder afterwards. One test installs twice in a row to show that the
 * container is replaced completely; the other installs a good container and then offers unusable
 * ones, which must be refused without touching it. The test looks up the product folder through
 * the same ShellFolders call as the rest of the code, so installer and test have to resolve the
 * same data root.
 */
#include "container-writer/ContainerWriter.h"
#include "core/container/CPTFile.h"
#include "core/platform/ShellFolders.h"

#include <gtest/gtest.h>

namespace
{

/** The installer run on a container of its own, into the test's data root. */
class InstallDataTest : public testing::Test
{
protected:
    InstallDataTest() { scratch.createDirectory(); }
    ~InstallDataTest() override { scratch.deleteRecursively(); }

    // The info text is also the file name, so containers made with different texts differ in
    // content and do not overwrite each other in the scratch folder.
    juce::File makeContainer (const juce::String& info)
    {
        korvane::kvl::ContainerWriter writer;
        writer.setInfo (info);
        juce::MemoryBlock bytes;
        // The length 11 covers the text without its terminating zero. The entry need not be a real
        // image, as these tests compare the container as a whole and never decode it.
        bytes.append ("image bytes", 11);
        writer.addFile ("Misc/a.png", bytes);
        const auto file = scratch.getChildFile (info + ".cpt5");
        EXPECT_TRUE (writer.writeTo (file).wasOk());
        return file;
    }

    int install (const juce::File& container, juce::String& output)
    {
        juce::ChildProcess installer;
        EXPECT_TRUE (installer.start (juce::StringArray { DUNMOOR_INSTALL_DATA, DUNMOOR_FACTORY_SOURCE, container.getFullPathName() }));
        // Replaces the text of an earlier call, so a message checked afterwards belongs to this
        // run. Reading before waiting also keeps the installer from blocking on a full pipe.
        output = installer.readAllProcessOutput();
        EXPECT_TRUE (installer.waitForProcessToFinish (60000));
        return (int) installer.getExitCode();
    }

    juce::File product() const
    {
        return korvane::ShellFolders::getProductFolder (korvane::ShellFolders::Folder::commonApplicationData, "Dunmoor");
    }

    juce::File scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("dunmoor-install-test-" + juce::Uuid().toString());
};

TEST_F (InstallDataTest, ReplacesTheContainerWholeAndLeavesNoStagingFile)
{
    juce::String output;
    const auto target = product().getChildFile ("data.cpt5");

    // The second pass installs over the first, and the differing info text makes a container left
    // from the first pass visible.
    for (const auto* info : { "first", "second" })
    {
        SCOPED_TRACE (info);
        const auto source = makeContainer (info);
        ASSERT_EQ (install (source, output), 0) << output;
        EXPECT_TRUE (target.hasIdenticalContentTo (source));
        // The container is opened as a temporary and is gone at the end of the statement, so it is
        // not held open when the next pass replaces the file.
        EXPECT_EQ (korvane::kvl::CPTFile (target.getFullPathName()).getInfo(), info);
        EXPECT_TRUE (product().getChildFile ("Patches/Init.xml").existsAsFile());
        EXPECT_EQ (product().getChildFile ("Patches").getNumberOfChildFiles (juce::File::findFiles, "*.xml"),
                   juce::File (DUNMOOR_FACTORY_SOURCE).getNumberOfChildFiles (juce::File::findFiles, "*.xml"));

        // Only the container and the patch folder: the staged copy was renamed into place.
        EXPECT_EQ (product().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 2);
        // The count above ignores hidden files, so a leftover whose name starts with a dot is
        // looked for separately.
        EXPECT_EQ (product().getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
    }
}

TEST_F (InstallDataTest, RefusesSomethingThatIsNotAContainerAndKeepsTheInstalledOne)
{
    juce::String output;
    const auto good = makeContainer ("installed");
    ASSERT_EQ (install (good, output), 0) << output;

    struct Case { const char* what; std::function<juce::File()> make; };
    // The files are made when the loop calls the function. The text case has 16 characters
    // repeated 400 times, 6400 bytes, so it is refused for its content and not for being empty.
    const Case cases[] {
        { "missing", [&] { return scratch.getChildFile ("missing.cpt5"); } },
        { "empty", [&] { auto f = scratch.getChildFile ("empty.cpt5"); f.replaceWithText ({}); return f; } },
        { "other format", [&] { auto f = scratch.getChildFile ("text.cpt5"); f.replaceWithText (juce::String::repeatedString ("not a container ", 400)); return f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NE (install (c.make(), output), 0);
        EXPECT_TRUE (output.contains ("not a data container")) << output;
        // Checked after each case, so a refusal that had already damaged the installed container
        // is pinned to the input that caused it.
        EXPECT_TRUE (product().getChildFile ("data.cpt5").hasIdenticalContentTo (good));
    }
}

} // namespace
