/*
 * Runs the real installer program as a child process, then checks what it left on disk through the
 * paths Tarnex itself resolves. Each test first makes a plain run with no arguments and stops if
 * that fails, since the later checks compare its result with the built container or the source
 * patches. The last test then runs the installer again with bad containers on top of the good
 * install.
 */
#include "container-writer/ContainerWriter.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/container/DataContainer.h"
#include "tarnex/processor/DataPaths.h"

#include <gtest/gtest.h>

namespace
{

/** The installer run into the test's data root, where Tarnex's own paths then point. */
class TarnexInstallDataTest : public testing::Test
{
protected:
    // Collects the output before waiting, because a child that fills its output pipe would block
    // until someone reads it. The checks are EXPECT and not ASSERT: ASSERT needs a function that
    // returns void, and this one hands back the exit code.
    int install (const juce::StringArray& arguments, juce::String& output)
    {
        juce::ChildProcess installer;
        juce::StringArray command { TARNEX_INSTALL_DATA };
        command.addArray (arguments);
        EXPECT_TRUE (installer.start (command));
        output = installer.readAllProcessOutput();
        EXPECT_TRUE (installer.waitForProcessToFinish (60000));
        return (int) installer.getExitCode();
    }

    korvane::test::ScopedDataRoot dataRoot;
};

TEST_F (TarnexInstallDataTest, TheBuiltImagesLandWhereTheInstrumentReadsThem)
{
    juce::String output;
    ASSERT_EQ (install ({}, output), 0) << output;

    Tarnex::KV_DataContainer installed (Tarnex::Paths::dataContainerFile(), Tarnex::Paths::imageFolder());
    EXPECT_EQ (installed.getImage ("3D/tarnex-small-knob.png").getHeight() % 127, 0);
    EXPECT_TRUE (installed.getImage ("3D/tarnex-backgrounds/tarnex-keyboard-background.png").isValid());
    EXPECT_TRUE (Tarnex::Paths::dataContainerFile().hasIdenticalContentTo (juce::File (TARNEX_DATA_CONTAINER)));

    // From here on the lookups have to succeed with the container switched off.
    installed.useContainer = false;
    EXPECT_TRUE (installed.getImage ("Waveforms/Waveform-5-on.png").isValid());
    EXPECT_TRUE (installed.getImage ("Grey switch BLACK-UP.png").isValid());
}

TEST_F (TarnexInstallDataTest, TheFactoryPatchesLandInTheFactoryFolder)
{
    juce::String output;
    ASSERT_EQ (install ({}, output), 0) << output;

    const auto sources = juce::File (TARNEX_FACTORY_SOURCE).findChildFiles (juce::File::findFiles, false, "*.xml");
    // Guards the loop below, which would compare nothing and still pass if the source folder were
    // empty.
    ASSERT_GE (sources.size(), 32);
    // The loop walks the sources, so an extra patch in the installed folder shows up only in this
    // count.
    EXPECT_EQ (Tarnex::Paths::factoryPatchFolder().getNumberOfChildFiles (juce::File::findFiles, "*.xml"), sources.size());

    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.getFileName().toStdString());
        EXPECT_TRUE (Tarnex::Paths::factoryPatchFolder().getChildFile (source.getFileName()).hasIdenticalContentTo (source));
    }
}

TEST_F (TarnexInstallDataTest, RefusesWhatTarnexCannotReadAndKeepsTheInstalledContainer)
{
    juce::String output;
    ASSERT_EQ (install ({}, output), 0) << output;

    // Tarnex takes a block that ends early as damage: a container that is not whole blocks is refused.
    korvane::kvl::ContainerWriter writer;
    juce::MemoryBlock bytes;
    bytes.append ("image bytes", 11);
    writer.addFile ("a.png", bytes);
    const auto shortBlocks = dataRoot.root().getChildFile ("short.cpt5");
    ASSERT_TRUE (writer.writeTo (shortBlocks).wasOk());
    const auto text = dataRoot.root().getChildFile ("text.cpt5");
    ASSERT_TRUE (text.replaceWithText ("not a container"));

    for (const auto& bad : { shortBlocks, text })
    {
        SCOPED_TRACE (bad.getFileName());
        EXPECT_NE (install ({ bad.getFullPathName(), TARNEX_FOLDER_IMAGES }, output), 0);
        EXPECT_TRUE (output.contains ("not a data container")) << output;
        EXPECT_TRUE (Tarnex::Paths::dataContainerFile().hasIdenticalContentTo (juce::File (TARNEX_DATA_CONTAINER)));
    }
}

} // namespace
