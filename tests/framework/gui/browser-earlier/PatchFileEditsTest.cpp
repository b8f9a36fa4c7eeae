/*
 * Checks the edits made to patch files on disk: rewriting the metadata of one file, and deciding
 * whether a quick save may overwrite the current one. Each test works in its own temporary data
 * root with patches written there first. The rewrite tests compare the file before and after and
 * look for leftovers in the folder, so a failed edit must leave the same bytes behind. The quick
 * save test writes nothing through the code it checks; it only reads the refusal text.
 */
#include "EarlierPatchTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_PatchFileEdits.h"
#include "support/ScopedFileSizeLimit.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

namespace korvane::test
{
namespace
{

using Edits = gui::KVJuce_UPB_PatchFileEdits;
using Outcome = Edits::Outcome;

TEST (EarlierPatchFileEdits, AnEditRewritesOnlyTheMetadataInPlace)
{
    ScopedDataRoot root;
    const auto folder = root.root().getChildFile ("Patches");

    struct Case
    {
        const char* label;
        std::map<juce::String, juce::String> metadata;
        std::function<void (juce::ValueTree&)> edit;
        const char* key;
        const char* expected;  // nullptr: the key is gone
    };

    const std::vector<Case> cases {
        { "favourite on", {}, [] (juce::ValueTree& m) { m.setProperty (ids::favourite, true, nullptr); }, "favourite", "1" },
        { "favourite off", { { "favourite", "1" } }, [] (juce::ValueTree& m) { m.setProperty (ids::favourite, false, nullptr); }, "favourite", "0" },
        { "alpha 0", {}, [] (juce::ValueTree& m) { m.setProperty (ids::alpha, 0, nullptr); }, "alpha", "0" },
        { "alpha removed", { { "alpha", "7" } }, [] (juce::ValueTree& m) { m.removeProperty (ids::alpha, nullptr); }, "alpha", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Every case writes its patch under the same name, so the folder count at the end of a
        // pass stays at one.
        const auto file = writeFixturePatch (folder, { "Edited", { { "Cutoff", "321" } }, c.metadata });

        const auto result = Edits::rewriteMetadata (file, c.edit);

        EXPECT_EQ (result.outcome, Outcome::written);
        EXPECT_EQ (result.name, "Edited");
        const auto patch = KVJuce_UPB_PatchFile::read (file);
        const auto metadata = patch.getChildWithName (ids::metadata);
        // Checked apart from the value, because a missing property also reads as an empty string.
        EXPECT_EQ (metadata.hasProperty (c.key), c.expected != nullptr);

        if (c.expected != nullptr)
        {
            EXPECT_EQ (metadata[c.key].toString(), c.expected);
        }

        // The author and the Cutoff value are not touched by any edit in the table, so they show
        // that the rest of the file came through the rewrite.
        EXPECT_EQ (metadata[ids::author].toString(), "Fixture");
        EXPECT_EQ (patch.getChildWithName (ids::parameter_data).getChildWithProperty (ids::id, "Cutoff")[ids::value].toString(), "321");
        EXPECT_TRUE (fileBytes (file).toString().contains ("\r\n")) << "CR LF line ends";
        // Directories are counted too; a visible temporary file or folder left by the rewrite
        // would make this 2.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    }
}

TEST (EarlierPatchFileEdits, AFileThatIsNoPatchOrAFailedWriteKeepsTheOldFile)
{
    ScopedDataRoot root;
    const auto folder = root.root().getChildFile ("Patches");
    const auto favourite = [] (juce::ValueTree& m) { m.setProperty (ids::favourite, true, nullptr); };

    struct Case
    {
        const char* label;
        juce::File file;
        Outcome outcome;
        bool limitFileSize = false;
    };

    // The files are written while this table is built. Sub.xml is only named here and becomes a
    // directory below, before the loop runs.
    const std::vector<Case> cases {
        { "not XML", writeTextFile (folder.getChildFile ("Broken.xml"), "<patch><metadata name=\"Broken\""), Outcome::notAPatch },
        { "no metadata", writeTextFile (folder.getChildFile ("Bare.xml"), "<patch><parameter_data/></patch>"), Outcome::notAPatch },
        { "the disk fills halfway", writeFixturePatch (folder, { "Whole", { { "Cutoff", "99" } } }), Outcome::writeFailed, true },
        { "a folder", folder.getChildFile ("Sub.xml"), Outcome::noFile },
        { "nothing there", folder.getChildFile ("Missing.xml"), Outcome::noFile },
        { "no path", juce::File(), Outcome::noFile },
    };
    folder.getChildFile ("Sub.xml").createDirectory();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto before = fileBytes (c.file).toString(); // as text: JUCE compares empty blocks through a null pointer
        // No case expects written, so the outcome check cannot pass on this starting value.
        Edits::Rewrite result { Outcome::written, {} };

        {
            // The inner scope lifts the limit again before the file is read back. Only the rewrite
            // runs under it.
            std::unique_ptr<ScopedFileSizeLimit> limit;

            if (c.limitFileSize)
                limit = std::make_unique<ScopedFileSizeLimit> (40);

            result = Edits::rewriteMetadata (c.file, favourite);
        }

        EXPECT_EQ (result.outcome, c.outcome);
        EXPECT_EQ (fileBytes (c.file).toString(), before);
        // A directory is not a file either, so Sub.xml gives false here just like the missing
        // path.
        EXPECT_EQ (c.file.existsAsFile(), c.outcome != Outcome::noFile);
    }

    // The three are Broken.xml, Bare.xml and Whole.xml. The search is recursive, so it also covers
    // the inside of the Sub.xml directory, which is itself not counted.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size(), 3)
        << "no temporary file is left behind";
}

TEST (EarlierPatchFileEdits, QuickSaveOverwritesOnlyTheFileNamedAfterTheCurrentPatch)
{
    ScopedDataRoot root;
    const auto folder = root.root().getChildFile ("Patches");
    const auto lead = writeFixturePatch (folder, { "Lead" });
    // The last field is the file name, so the patch "Pad" lives in "Old Pad Name.xml". The next
    // one, "Bass/Lead", cannot use its slash in a file name and is stored as Bass_Lead.
    const auto renamed = writeFixturePatch (folder, { "Pad", {}, {}, "patch", "Old Pad Name" });
    const auto slashed = writeFixturePatch (folder, { "Bass/Lead", {}, {}, "patch", "Bass_Lead" });

    struct Case
    {
        const char* label;
        juce::String file, current, typed;
        juce::String refusal;  // empty: allowed; otherwise a part of the message
    };

    const std::vector<Case> cases {
        { "the current file", lead.getFullPathName(), "Lead", "Lead", {} },
        { "a name made safe", slashed.getFullPathName(), "Bass/Lead", "Bass/Lead", {} },
        { "a missing file", folder.getChildFile ("Gone.xml").getFullPathName(), "Gone", "Gone",
          "'" + folder.getChildFile ("Gone.xml").getFullPathName() + "'\nFile not found" },
        { "no current file", {}, "", "", "''\nFile not found" },
        { "another typed name", lead.getFullPathName(), "Lead", "Lead 2",
          "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\n"
          "The current patch 'Lead.xml' does not match 'Lead 2'" },
        { "an empty typed name", lead.getFullPathName(), "Lead", "", "does not match ' '" },
        { "a file not named after the patch", renamed.getFullPathName(), "Pad", "Pad", "'Old Pad Name.xml' is not named after the patch 'Pad'" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto refusal = Edits::quickSaveRefusal (c.file, c.current, c.typed);

        // An allowed save needs its own check: every string contains the empty string, so the test
        // below would accept any refusal.
        if (c.refusal.isEmpty())
        {
            EXPECT_TRUE (refusal.isEmpty()) << refusal;
        }
        else
        {
            EXPECT_TRUE (refusal.contains (c.refusal)) << refusal;
        }
    }
}

} // namespace
} // namespace korvane::test
