/*
 * Checks a collection rename in three steps: prepare() takes the library tree, the new name and
 * the old name, rewriteFiles() changes the patch files on a worker, and applyTo() then carries the
 * result into the library entries and returns the names of patches whose file failed. The tests
 * compare two places, the file on disk and the library entry, because they must agree after
 * success, failure or an early stop. Fixture files are written before makeManager(), so that the
 * library already holds them when prepare() runs.
 */
#include "EarlierPatchTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_CollectionRename.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_CollectionRename;

// Parses the file anew on each call, so it sees the disk state and not the library's. A missing
// metadata child or property gives "".
juce::String collectionInFile (const juce::File& file)
{
    return KVJuce_UPB_PatchFile::read (file).getChildWithName (ids::metadata)[ids::collection].toString();
}

juce::String collectionInLibrary (KVJuce_UPB_MDL_Manager& library, const juce::String& name)
{
    return library.findEntry (name)[ids::collection].toString();
}

TEST (EarlierCollectionRename, EmptyBlankOrUnchangedNamesAreRefused)
{
    struct Case
    {
        juce::String newName;
        bool refused;
    };

    // The old name is "A". Only the exact same text counts as unchanged, so "a" is accepted as a
    // change of letter case.
    const Case cases[] = { { "", true }, { "   ", true }, { "\t\n", true }, { "A", true }, { "a", false }, { "B", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.newName);
        EXPECT_EQ (KVJuce_UPB_CollectionRename::refusal (c.newName, "A").isNotEmpty(), c.refused);
    }
}

TEST (EarlierCollectionRename, RenamingAToAnExistingBMergesThemFileByFileInPlace)
{
    EarlierPatchEnvironment<> env;
    const auto a1 = writeFixturePatch (env.user, { "One", {}, { { "collection", "A" } } });
    // The patch name "Two" and the file name "Stored As Two" differ on purpose: a rewrite that
    // built its path from the patch name would leave a new Two.xml, which is checked for below.
    const auto a2 = writeFixturePatch (env.user, { "Two", {}, { { "collection", "A" } }, "patch", "Stored As Two" });
    const auto b = writeFixturePatch (env.user, { "Three", {}, { { "collection", "B" } } });
    auto& manager = env.makeManager();
    const auto bBefore = fileBytes (b);

    KVJuce_UPB_CollectionRename rename;
    rename.prepare (env.library().libraryTree, "B", "A");

    TestWorker worker ([&] (KVJuce_UPB_Worker& w) { rename.rewriteFiles (manager, w); });
    ASSERT_TRUE (worker.runToEnd());

    EXPECT_EQ (collectionInFile (a1), "B");
    EXPECT_EQ (collectionInFile (a2), "B") << "the file keeps its own name";
    EXPECT_FALSE (env.user.getChildFile ("Two.xml").exists());
    EXPECT_EQ (fileBytes (b), bBefore) << "a patch of another collection is not rewritten";
    EXPECT_EQ (collectionInLibrary (env.library(), "One"), "A") << "the library changes on the message thread only";
    // Three entries give steps of one third. "Three" belongs to B and is skipped, yet it still
    // counts as a step.
    EXPECT_EQ (worker.progress, (std::vector<double> { 1.0 / 3.0, 2.0 / 3.0, 1.0 })) << "progress over every entry";

    EXPECT_TRUE (rename.applyTo (env.library().libraryTree).isEmpty());

    for (const auto* name : { "One", "Two", "Three" })
        EXPECT_EQ (collectionInLibrary (env.library(), name), "B") << name;
}

TEST (EarlierCollectionRename, AFileThatCannotBeRewrittenKeepsItsCollectionEverywhere)
{
    EarlierPatchEnvironment<> env;
    const auto good = writeFixturePatch (env.user, { "Good", {}, { { "collection", "A" } } });
    const auto bad = writeFixturePatch (env.user, { "Bad", {}, { { "collection", "A" } } });
    auto& manager = env.makeManager();

    // The file is spoilt after the library took it in.
    writeTextFile (bad, "<patch><metadata name=\"Bad\"");
    // Taken after the spoiling, so the later comparison shows that the failed rewrite left even
    // the broken text alone.
    const auto badBefore = fileBytes (bad);

    KVJuce_UPB_CollectionRename rename;
    rename.prepare (env.library().libraryTree, "Renamed", "A");
    TestWorker worker ([&] (KVJuce_UPB_Worker& w) { rename.rewriteFiles (manager, w); });
    ASSERT_TRUE (worker.runToEnd());

    // Only the failed patch is named. Its entry keeps "A" because its file could not follow, while
    // "Good" is renamed in both places.
    EXPECT_EQ (rename.applyTo (env.library().libraryTree), juce::StringArray ({ "Bad" }));
    EXPECT_EQ (fileBytes (bad), badBefore);
    EXPECT_EQ (collectionInLibrary (env.library(), "Bad"), "A");
    EXPECT_EQ (collectionInLibrary (env.library(), "Good"), "Renamed");
    EXPECT_EQ (collectionInFile (good), "Renamed");
}

TEST (EarlierCollectionRename, AStopLeavesTheRemainingFilesAndEntriesAsTheyWere)
{
    EarlierPatchEnvironment<> env;
    std::vector<juce::File> files;

    for (const auto* name : { "P1", "P2", "P3", "P4" })
        files.push_back (writeFixturePatch (env.user, { name, {}, { { "collection", "A" } } }));

    auto& manager = env.makeManager();
    KVJuce_UPB_CollectionRename rename;
    rename.prepare (env.library().libraryTree, "B", "A");

    // With the extra argument 2 the run ends after two of the four files, as the counts below
    // confirm.
    TestWorker worker ([&] (KVJuce_UPB_Worker& w) { rename.rewriteFiles (manager, w); }, 2);
    ASSERT_TRUE (worker.runToEnd());

    EXPECT_TRUE (rename.applyTo (env.library().libraryTree).isEmpty()) << "untouched files are no failures";

    int renamedFiles = 0, renamedEntries = 0;

    for (const auto& file : files)
    {
        // Works as the library key because these fixtures have no file name of their own that
        // differs from the patch name.
        const auto name = file.getFileNameWithoutExtension();
        const auto inFile = collectionInFile (file);
        renamedFiles += inFile == "B" ? 1 : 0;
        renamedEntries += collectionInLibrary (env.library(), name) == "B" ? 1 : 0;
        EXPECT_EQ (collectionInLibrary (env.library(), name), inFile) << name << ": library and file agree";
    }

    // Agreement alone would also hold if no file or all four had been renamed, so the counts pin
    // the stop halfway. Which two were renamed is left open.
    EXPECT_EQ (renamedFiles, 2);
    EXPECT_EQ (renamedEntries, 2);
}

} // namespace
} // namespace korvane::test
