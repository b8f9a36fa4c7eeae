/*
 * Starts the art tool as a separate process on small manifests and judges it by its exit code, its
 * printed text and the files it leaves behind. The fixture writes the manifest into a scratch
 * folder, and the tests choose output folders below that same folder. A good manifest sets the
 * baseline, then bad manifests or an unsuitable output folder show that a refusal leaves existing
 * files untouched.
 */
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{

/** Runs the art tool on a manifest of its own in a scratch folder. */
class ArtToolTest : public testing::Test
{
protected:
    ArtToolTest() { folder.createDirectory(); }
    ~ArtToolTest() override { folder.deleteRecursively(); }

    // Failures in here are EXPECT checks because the ASSERT macros need a void function; callers
    // therefore assert on exitCode and print the returned text with it. The extra arguments follow
    // the fixed ones.
    juce::String run (const juce::String& manifestText, const juce::File& output, int& exitCode, const juce::StringArray& extra = {})
    {
        const auto manifest = folder.getChildFile ("test.manifest");
        manifest.replaceWithText (manifestText);

        juce::ChildProcess tool;
        juce::StringArray args { KORVANE_ART_TOOL, manifest.getFullPathName(), output.getFullPathName(),
                                 "--segment-font", KORVANE_SEGMENT_FONT_FILE };
        args.addArray (extra);
        EXPECT_TRUE (tool.start (args));
        // Reading comes before waiting: it drains the pipe until the tool closes it, so a tool
        // that prints a lot cannot stall on a full pipe while the test waits for its exit.
        const auto text = tool.readAllProcessOutput();
        EXPECT_TRUE (tool.waitForProcessToFinish (60000));
        exitCode = (int) tool.getExitCode();
        return text;
    }

    // Initialised before the constructor body creates it. The Uuid keeps tests that run at the
    // same time out of each other's folder.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("korvane-art-test-" + juce::Uuid().toString());
};

// The frame count of shape.png has to match the number of texts in LfoShapes, which is 5; asking
// for 9 is one of the failing cases below.
const char* const sample = "@product dunmoor\n"
                           "Knobs/knob.png | 127 | 56 x 56 | knob | cap=white; radius=21; centre-y=28\n"
                           "Displays/shape.png | 5 | 100 x 44 | segment-display | texts=param:LfoShapes\n"
                           "Buttons/sync.png | 2 | 52 x 36 | button | text=SYNC\n";

TEST_F (ArtToolTest, TheSameManifestGivesTheSameBytes)
{
    int first = -1, second = -1;
    const auto a = folder.getChildFile ("a"), b = folder.getChildFile ("b");
    const auto outA = run (sample, a, first);
    const auto outB = run (sample, b, second);
    ASSERT_EQ (first, 0) << outA;
    ASSERT_EQ (second, 0) << outB;

    for (const auto* name : { "Knobs/knob.png", "Displays/shape.png", "Buttons/sync.png" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (a.getChildFile (name).existsAsFile());
        EXPECT_TRUE (a.getChildFile (name).hasIdenticalContentTo (b.getChildFile (name)));
    }
}

TEST_F (ArtToolTest, AFailedRenderLeavesThePreviousImagesInPlace)
{
    const auto output = folder.getChildFile ("images");
    int code = -1;
    // The comma expression runs the tool first and then yields the code it stored. The inner
    // parentheses keep the macro from taking the commas as argument separators.
    ASSERT_EQ ((run (sample, output, code), code), 0);
    const auto knob = output.getChildFile ("Knobs/knob.png");
    ASSERT_TRUE (knob.existsAsFile());
    // The time shows a rewrite that the content would hide, since the same manifest gives the same
    // bytes.
    const auto before = knob.getLastModificationTime();

    struct Case { const char* manifest; const char* message; };
    const Case cases[] {
        { "@product dunmoor\na.png | 1 | 8 x 8 | no-such-recipe\n", "no recipe" },
        { "@product dunmoor\na.png | 4 | 80 x 40 | segment-display | texts=param:NoSuchParameter\n", "NoSuchParameter" },
        { "@product dunmoor\na.png | 9 | 80 x 40 | segment-display | texts=param:LfoShapes\n", "5 texts for 9 frames" },
        { "@product dunmoor\na.png | x | 8 x 8 | knob\n", "frames" },
        { "a.png | 1 | 8 x 8 | knob\n", "no known product" },
        { "@product nobody\na.png | 1 | 8 x 8 | knob\n", "no known product" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.manifest);
        // Every case targets the folder that already holds the sample's images, so there is
        // something to lose.
        const auto text = run (c.manifest, output, code);
        EXPECT_NE (code, 0);
        EXPECT_TRUE (text.contains (c.message)) << text;
        EXPECT_TRUE (knob.existsAsFile());
        EXPECT_EQ (knob.getLastModificationTime(), before);
        EXPECT_FALSE (output.getChildFile ("a.png").exists());
    }
}

TEST_F (ArtToolTest, ImagesReadAsPlainFilesGoToTheirOwnFolder)
{
    const auto images = folder.getChildFile ("images"), plain = folder.getChildFile ("plain");
    int code = -1;
    const auto text = run ("@product tarnex\n"
                           "Knobs/knob.png | 3 | 40 x 40 | tarnex-knob\n"
                           "Waveforms/wave-on.png | 1 | 30 x 30 | icon-switch | wave=sine; state=on; place=folder\n",
                           images, code, { "--folder-images", plain.getFullPathName() });
    ASSERT_EQ (code, 0) << text;
    // Both images are looked for in both folders, so a copy written to the wrong place fails as
    // well as a missing one.
    EXPECT_TRUE (images.getChildFile ("Knobs/knob.png").existsAsFile());
    EXPECT_FALSE (images.getChildFile ("Waveforms/wave-on.png").exists());
    EXPECT_TRUE (plain.getChildFile ("Waveforms/wave-on.png").existsAsFile());
    EXPECT_FALSE (plain.getChildFile ("Knobs/knob.png").exists());
}

TEST_F (ArtToolTest, RefusesToReplaceAFolderThatHoldsOtherFiles)
{
    const auto output = folder.getChildFile ("precious");
    ASSERT_TRUE (output.createDirectory());
    ASSERT_TRUE (output.getChildFile ("notes.txt").replaceWithText ("keep me"));
    int code = -1;
    const auto text = run (sample, output, code);
    EXPECT_NE (code, 0);
    EXPECT_TRUE (text.contains ("holds more than rendered images")) << text;
    EXPECT_EQ (output.getChildFile ("notes.txt").loadFileAsString(), "keep me");
}

} // namespace
