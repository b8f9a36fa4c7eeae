/*
 * Checks MDL_Manager against real files under a ScopedDataRoot. The fixture gives the manager a
 * factory and a user folder, tests fill these with patches, and the manager turns them into a tree
 * of entries by scanning the folders, reading its saved library file or adding a single patch.
 * Setting the selected property on an entry leads to a listener callback, which Recorder logs by
 * path. Later tests run the rebuild on a JobRunner worker and stop it, select during it or destroy
 * the manager under it, then cover failed writes and the rules for names.
 */
#include "support/ScopedFileSizeLimit.h"
#include "LibraryTestFixtures.h"

#include "core/files/ValueTreeFile.h"
#include "upb/JobRunner.h"
#include "upb/MDL_Manager.h"
#include "upb/PatchFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>

namespace korvane::upb
{
namespace
{

using korvane::test::pumpMessagesUntil;
using korvane::test::ScopedDataRoot;
using test::makePatch;
using test::PatchSpec;
using test::writePatch;
using test::writeText;

// Logs paths rather than trees, so the record stays as it was when an entry changes later. A patch
// announced twice appears twice, which the undo test relies on.
struct Recorder : MDL_Manager::Listener
{
    juce::StringArray selected, added;
    int changed = 0;

    void patchSelected (juce::ValueTree& entry) override  { selected.add (entry[ids::path].toString()); }
    void patchFileAdded (juce::ValueTree& entry) override { added.add (entry[ids::path].toString()); }
    void libraryChanged (juce::ValueTree&) override       { ++changed; }
};

// Drops the order, which a folder scan does not promise, but also drops repeats; tests that care
// about repeats look at the vector or its size.
std::set<juce::String> toSet (const std::vector<juce::String>& paths) { return { paths.begin(), paths.end() }; }

class MDL_ManagerTest : public ::testing::Test
{
protected:
    // Comes first because members are built in declaration order and destroyed in reverse: the
    // data root is in place before the paths below are worked out, and it outlasts the manager.
    ScopedDataRoot root;
    juce::File factory = PatchFolders::getFactoryDirectory (korvane::test::testProduct);
    juce::File user = PatchFolders::getUserDirectory (korvane::test::testProduct);
    juce::File libraryFile = PatchFolders::getLibraryFile (korvane::test::testProduct);
    juce::Array<juce::File> folders { factory, user };
    juce::UndoManager undo;
    MDL_Manager library { libraryFile.getFullPathName(), korvane::test::testProduct, &undo };
    juce::Array<juce::File> scratch;
    Recorder recorder;

    void SetUp() override
    {
        factory.createDirectory();
        user.createDirectory();
        library.setFileWildcard ("*.xml");
        // Passes a pointer, so a test that assigns new contents to folders changes what the next
        // rebuild scans without calling this again.
        library.setDirectories (&folders);
        library.addListener (&recorder);
    }

    std::set<juce::String> libraryPaths() const
    {
        std::set<juce::String> paths;
        for (const auto& entry : library.getLibrary())
            paths.insert (entry[ids::path].toString());
        return paths;
    }

    static juce::String pathOf (const juce::File& f) { return f.getFullPathName(); }

    // Uses the name for both the file and its metadata. Adding "Alpha" with the same collection to
    // both folders therefore gives two files of equal content, which a rebuild reports as
    // duplicates.
    juce::File add (const juce::File& folder, const juce::String& name, const juce::String& collection = "User")
    {
        return writePatch (folder, name + ".xml", PatchSpec { name, collection });
    }
};

TEST_F (MDL_ManagerTest, FoldersInsideOtherListedFoldersAreScannedOnce)
{
    const auto alpha = add (factory, "Alpha", "Dunmoor");
    const auto deep = writePatch (factory, "sub/Deep.xml", PatchSpec { "Deep" });
    const auto userAlpha = add (user, "Alpha", "Dunmoor");

    // The sub-folder listed before its parent, the user folder after its own parent.
    folders = { factory.getChildFile ("sub"), factory, user.getParentDirectory(), user };
    EXPECT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));

    EXPECT_EQ (libraryPaths(), (std::set<juce::String> { pathOf (alpha), pathOf (deep) }));
    // The Alpha listed first stays in the library and the later one is the duplicate. Comparing
    // the vector itself would reveal a second scan of the user folder as a repeated path.
    EXPECT_EQ (library.duplicateFiles, std::vector<juce::String> { pathOf (userAlpha) });
    EXPECT_TRUE (library.invalidFiles.empty());
    // Alpha, Deep and the user's Alpha; a folder scanned twice would raise the number.
    EXPECT_EQ (scratch.size(), 3);
}

TEST_F (MDL_ManagerTest, RebuildSortsPatchFolderFilesIntoLibraryAndLists)
{
    const auto alpha = add (factory, "Alpha", "Dunmoor");
    const auto deep = writePatch (factory, "sub/Deep.xml", PatchSpec { "Deep" });
    // This file and the next two do not yield a patch with metadata, and Foreign names another
    // instrument. These four end up in no list of the manager, yet they are still counted in the
    // scratch array.
    writeText (factory.getChildFile ("Broken.xml"), "<patch><metadata name=\"x\"");
    writeText (factory.getChildFile ("Other.xml"), "<preset><metadata name=\"x\"/></preset>");
    writeText (factory.getChildFile ("NoMeta.xml"), "<patch><parameter_data/></patch>");
    writePatch (factory, "Foreign.xml", PatchSpec { "Foreign", "User", "Tarnex" });
    // Lacks nothing but a collection, and this is what puts a file in invalidFiles instead of
    // dropping it without a trace.
    const auto noCollection = writePatch (factory, "NoCollection.xml", PatchSpec { "NoCollection", "" });
    // The hidden file and the .txt file, which the wildcard excludes, are not listed at all and so
    // are missing from the scratch count.
    writePatch (factory, ".Hidden.xml", PatchSpec { "Hidden" });
    writePatch (factory, "Notes.txt", PatchSpec { "Notes" });
    const auto userAlpha = add (user, "Alpha", "Dunmoor");
    const auto beta = add (user, "Beta");

    // Nine files are listed: Alpha, Deep, Broken, Other, NoMeta, Foreign, NoCollection, the user's
    // Alpha and Beta.
    EXPECT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));

    EXPECT_EQ (libraryPaths(), (std::set<juce::String> { pathOf (alpha), pathOf (deep), pathOf (beta) }));
    EXPECT_EQ (toSet (library.invalidFiles), std::set<juce::String> { pathOf (noCollection) });
    EXPECT_EQ (toSet (library.duplicateFiles), std::set<juce::String> { pathOf (userAlpha) });
    EXPECT_TRUE (library.legacyFiles.empty());
    // A rebuild calls none of the listener methods, even though it replaces the contents of the
    // library.
    EXPECT_TRUE (recorder.selected.isEmpty() && recorder.added.isEmpty() && recorder.changed == 0);

    // The scratch array holds every file listed, once; the library file holds the library.
    EXPECT_EQ (scratch.size(), 9);
    const auto written = loadValueTreeFromFile (libraryFile);
    EXPECT_EQ (written.getType(), ids::mdLib);
    EXPECT_TRUE (written.isEquivalentTo (library.copyForSaving()));

    // A second rebuild starts afresh rather than adding to the first.
    beta.deleteFile();
    EXPECT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));
    EXPECT_EQ (libraryPaths(), (std::set<juce::String> { pathOf (alpha), pathOf (deep) }));
    // Would be 2 if the list were carried over from the first rebuild.
    EXPECT_EQ (library.duplicateFiles.size(), 1u);
}

TEST_F (MDL_ManagerTest, RebuildSkipsUnusableFoldersAndHonoursLegacyTest)
{
    const auto keep = add (user, "Keep");
    const auto old = add (user, "OldStyle");
    // An empty File, a missing folder and a plain file are passed over without failing the
    // rebuild; Keep enters the library through the user folder that follows.
    folders = { juce::File(), root.root().getChildFile ("missing"), keep, user };

    // The callback gets the full path of a file, and returning true moves that file to legacyFiles
    // and keeps it out of the library.
    EXPECT_TRUE (library.rebuildFromFolders (nullptr, scratch, [] (juce::String path) { return path.contains ("OldStyle"); }));

    EXPECT_EQ (libraryPaths(), std::set<juce::String> { pathOf (keep) });
    EXPECT_EQ (toSet (library.legacyFiles), std::set<juce::String> { pathOf (old) });
}

TEST_F (MDL_ManagerTest, EntryCopiesMetadataThenPathTagsAndMacroLabels)
{
    auto patch = makePatch (PatchSpec { "Lead One", "User", "Dunmoor", "Lead,Pluck,", "Bright," });
    patch.getChildWithName (ids::metadata).setProperty (ids::alpha, "3", nullptr);
    // A selected mark stored inside a patch must not reach the entry, so it is absent from the
    // expected order below, while alpha is copied.
    patch.getChildWithName (ids::metadata).setProperty (ids::selected, true, nullptr);

    const auto entry = library.createEntry (patch, "/p/Lead One.xml");

    // The types and timbres lists are replaced by numbered tags placed after the path:
    // "Lead,Pluck," becomes types0 and types1. All four macro labels are present although the
    // patch names two macros.
    const char* expectedOrder[] { "name", "author", "collection", "notes", "category", "favourite", "instrument",
                                  "alpha", "path", "timbres0", "types0", "types1",
                                  "macro_label1", "macro_label2", "macro_label3", "macro_label4" };
    // Has to be an ASSERT: a longer entry would make the loop read past the end of expectedOrder.
    ASSERT_EQ (entry.getNumProperties(), (int) std::size (expectedOrder));
    for (int i = 0; i < entry.getNumProperties(); ++i)
        EXPECT_EQ (entry.getPropertyName (i).toString(), expectedOrder[i]) << i;

    EXPECT_EQ (entry.getType(), ids::patchEntry);
    EXPECT_EQ (entry[ids::path].toString(), "/p/Lead One.xml");
    EXPECT_EQ (entry["types1"].toString(), "Pluck");
    EXPECT_EQ (entry["timbres0"].toString(), "Bright");
    EXPECT_EQ (entry[ids::macroLabel1].toString(), "Cutoff");
    EXPECT_EQ (entry[ids::macroLabel2].toString(), "Drive");
    // The property exists, as the count above shows, but holds a void value.
    EXPECT_TRUE (entry[ids::macroLabel3].isVoid());
    // The entry is handed out detached, which leaves the caller free to append it to a tree.
    EXPECT_FALSE (entry.getParent().isValid());
}

TEST (MDL_ManagerTags, SplitTagListNumbersKeptPieces)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<const char*, const char*>> expected;
    };

    // A blank piece is dropped but still uses up a number, whereas an empty piece does not: "Lead,
    // ,Pad" gives types0 and types2, "Lead,,Pad" gives types0 and types1. The kept pieces are
    // trimmed.
    const Case cases[] {
        { "Lead, ,Pad", { { "types0", "Lead" }, { "types2", "Pad" } } },
        { "Lead,,Pad", { { "types0", "Lead" }, { "types1", "Pad" } } },
        { "  Lead , Pad , ", { { "types0", "Lead" }, { "types1", "Pad" } } },
        { "Bass,", { { "types0", "Bass" } } },
        { "", {} },
        { " , ", {} },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree entry (ids::patchEntry);
        entry.setProperty (ids::types, c.text, nullptr);

        MDL_Manager::splitTagList (entry, c.text, ids::types);

        // The split also removes the source property, so the entry is left with nothing but the
        // numbered tags.
        EXPECT_FALSE (entry.hasProperty (ids::types)) << c.text;
        ASSERT_EQ (entry.getNumProperties(), (int) c.expected.size()) << c.text;
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ (entry[key].toString(), value) << c.text << " " << key;
    }
}

TEST_F (MDL_ManagerTest, LoadDropsEntriesOfMissingOrUntrustedFilesAndRewrites)
{
    const auto kept = add (factory, "Kept");
    // A valid patch that exists, so its entry can be dropped for its location alone.
    const auto outside = writePatch (root.root(), "Outside.xml", PatchSpec { "Outside" });

    juce::ValueTree stored (ids::mdLib);
    const auto addEntry = [&stored] (const juce::String& path, bool selected = false)
    {
        juce::ValueTree entry (ids::patchEntry);
        entry.setProperty (ids::name, path.fromLastOccurrenceOf ("/", false, false), nullptr);
        entry.setProperty (ids::path, path, nullptr);
        if (selected)
            entry.setProperty (ids::selected, true, nullptr);
        stored.appendChild (entry, nullptr);
    };

    // The one entry to survive, and the load must strip its stored mark without announcing a
    // selection.
    addEntry (pathOf (kept), true);
    addEntry (pathOf (factory.getChildFile ("Gone.xml")));
    addEntry (pathOf (outside));
    // Begins with the factory path as text but climbs out of it, so comparing the start of the
    // string is not enough.
    addEntry (factory.getFullPathName() + "/../../../Outside.xml");
    // A relative path, which is dropped even though a file called Kept.xml exists in the factory
    // folder.
    addEntry ("Patches/Kept.xml");
    addEntry ("");
    addEntry (pathOf (factory.getChildFile ("sub")));
    // The folder has to exist, so that the entry is dropped for not being a file rather than for
    // being missing.
    factory.getChildFile ("sub").createDirectory();
    ASSERT_TRUE (saveValueTreeToFile (stored, libraryFile));

    EXPECT_EQ (library.loadLibrary(), MDL_Manager::LoadResult::loaded);

    ASSERT_EQ (library.getLibrary().getNumChildren(), 1);
    const auto entry = library.getLibrary().getChild (0);
    EXPECT_EQ (entry[ids::path].toString(), pathOf (kept));
    EXPECT_FALSE (entry.hasProperty (ids::selected));
    EXPECT_TRUE (recorder.selected.isEmpty());

    // The load also writes the reduced library back, so the dropped entries do not return the next
    // time.
    EXPECT_TRUE (loadValueTreeFromFile (libraryFile).isEquivalentTo (library.copyForSaving()));
}

TEST_F (MDL_ManagerTest, LoadOfLibraryWithOnlyVanishedFilesLeavesEmptyFile)
{
    juce::ValueTree stored (ids::mdLib);
    juce::ValueTree entry (ids::patchEntry);
    entry.setProperty (ids::path, pathOf (factory.getChildFile ("Gone.xml")), nullptr);
    stored.appendChild (entry, nullptr);
    ASSERT_TRUE (saveValueTreeToFile (stored, libraryFile));

    EXPECT_EQ (library.loadLibrary(), MDL_Manager::LoadResult::loaded);

    EXPECT_EQ (library.getLibrary().getNumChildren(), 0);
    // An empty library is written as a root without children, so it still reads as a library.
    const auto written = loadValueTreeFromFile (libraryFile);
    EXPECT_EQ (written.getType(), ids::mdLib);
    EXPECT_EQ (written.getNumChildren(), 0);
}

TEST_F (MDL_ManagerTest, UnreadableLibraryLoadsEmptyAndIsLeftUntouched)
{
    add (factory, "A");
    // Fills the library with one entry first, so the count of 0 below proves that a failed load
    // empties it.
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));

    writeText (libraryFile, "garbage that is no zlib stream");
    const auto before = test::bytesOf (libraryFile);

    EXPECT_EQ (library.loadLibrary(), MDL_Manager::LoadResult::unreadable);
    EXPECT_EQ (library.getLibrary().getNumChildren(), 0);
    EXPECT_EQ (test::bytesOf (libraryFile), before);

    libraryFile.deleteFile();
    // A missing file gives the same result as a damaged one, and the load does not create it.
    EXPECT_EQ (library.loadLibrary(), MDL_Manager::LoadResult::unreadable);
    EXPECT_FALSE (libraryFile.exists());
}

TEST_F (MDL_ManagerTest, SavedLibraryRoundTripsWithoutSelection)
{
    const auto a = add (factory, "A");
    add (user, "B");
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));
    // Marks an entry in the live tree, so the check of the written file shows that saving leaves
    // the mark out.
    library.setSelectedPatch (pathOf (a), true);
    ASSERT_TRUE (library.saveLibrary());

    const auto written = loadValueTreeFromFile (libraryFile);
    ASSERT_EQ (written.getNumChildren(), 2);
    for (const auto& entry : written)
        EXPECT_FALSE (entry.hasProperty (ids::selected));

    MDL_Manager reloaded (libraryFile.getFullPathName(), korvane::test::testProduct, &undo);
    reloaded.setDirectories (&folders);
    EXPECT_EQ (reloaded.loadLibrary(), MDL_Manager::LoadResult::loaded);
    // Compared with the copy for saving, because the live tree still carries the mark on A.
    EXPECT_TRUE (reloaded.getLibrary().isEquivalentTo (library.copyForSaving()));
}

TEST_F (MDL_ManagerTest, OnlyTheSelectedPropertyLoadsAnEntry)
{
    add (factory, "A");
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));
    auto entry = library.getLibrary().getChild (0);

    struct Case
    {
        const char* property;
        juce::var value;
        int loads;
    };

    // Most of these values would count as true, which shows that the property name decides and not
    // just the value. For selected itself, setting false loads nothing.
    const Case cases[] {
        { "favourite", "1", 0 },
        { "alpha", 1, 0 },
        { "name", "1", 0 },
        { "types0", true, 0 },
        { "selected", false, 0 },
        { "selected", true, 1 },
    };

    for (const auto& c : cases)
    {
        recorder.selected.clear();
        // A ValueTree sends no change message when a property is set to the value it already has,
        // so a leftover mark would hide the next set.
        entry.removeProperty (ids::selected, nullptr);
        entry.setProperty (c.property, c.value, nullptr);
        EXPECT_EQ (recorder.selected.size(), c.loads) << c.property;
    }

    // Neither the library's own properties nor a child of an entry select anything.
    recorder.selected.clear();
    library.getLibrary().setProperty (ids::selected, true, nullptr);
    juce::ValueTree nested ("Extra");
    entry.appendChild (nested, nullptr);
    // Gives the nested tree a path as well, so it lacks nothing an entry needs to load except its
    // place directly under the library.
    nested.setProperty (ids::path, entry[ids::path], nullptr);
    nested.setProperty (ids::selected, true, nullptr);
    EXPECT_TRUE (recorder.selected.isEmpty());
}

TEST_F (MDL_ManagerTest, SelectionMovesAsOneUndoableStep)
{
    const auto a = add (factory, "A");
    const auto b = add (user, "B");
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));

    // Reads the marks from the tree, since the recorder shows what was loaded and the two can
    // differ.
    const auto selectedPaths = [this]
    {
        juce::StringArray paths;
        for (const auto& entry : library.getLibrary())
            if (static_cast<bool> (entry[ids::selected]))
                paths.add (entry[ids::path].toString());
        return paths;
    };

    library.setSelectedPatch (pathOf (a), true);
    EXPECT_EQ (recorder.selected, juce::StringArray (pathOf (a)));

    // Marked without loading, as when a host state is restored.
    library.setSelectedPatch (pathOf (b), false);
    EXPECT_EQ (recorder.selected, juce::StringArray (pathOf (a)));
    EXPECT_EQ (selectedPaths(), juce::StringArray (pathOf (b)));

    // Undo moves the mark back, and that reselection loads the previous patch.
    ASSERT_TRUE (undo.undo());
    // A single undo has to revert both the clearing of A and the marking of B; as two steps it
    // would leave both marked or neither.
    EXPECT_EQ (selectedPaths(), juce::StringArray (pathOf (a)));
    EXPECT_EQ (recorder.selected, juce::StringArray (pathOf (a), pathOf (a)));

    // A path no entry has only clears the mark.
    library.setSelectedPatch ("/nowhere/X.xml", true);
    EXPECT_TRUE (selectedPaths().isEmpty());
    // Still the two loads of A, since there is no entry to hand out for the unknown path.
    EXPECT_EQ (recorder.selected.size(), 2);
}

TEST_F (MDL_ManagerTest, EntryOutsidePatchFoldersIsNeverHandedOutForLoading)
{
    const auto outside = writePatch (root.root(), "Outside.xml", PatchSpec { "Outside" });
    // Puts the entry straight into the tree, past the folder scan, so the location has to be
    // checked again at the moment of loading.
    library.getLibrary().appendChild (library.createEntry (makePatch (PatchSpec { "Outside" }), pathOf (outside)), nullptr);

    library.setSelectedPatch (pathOf (outside), true);
    EXPECT_TRUE (recorder.selected.isEmpty());

    // Adding by file is refused on the same ground, although the patch itself is valid.
    EXPECT_FALSE (library.addPatchFile (outside));
    EXPECT_TRUE (recorder.added.isEmpty());
}

TEST_F (MDL_ManagerTest, AddPatchFileAnnouncesAndSelectsOnlyRealPatches)
{
    const auto fresh = add (user, "Fresh");
    const auto broken = writeText (user.getChildFile ("Broken.xml"), "<patch>");
    undo.beginNewTransaction();
    library.getLibrary().setProperty ("x", 1, &undo);

    EXPECT_FALSE (library.addPatchFile (broken));
    // A refused file leaves no half-made entry behind.
    EXPECT_EQ (library.getLibrary().getNumChildren(), 0);

    EXPECT_TRUE (library.addPatchFile (fresh));
    EXPECT_EQ (libraryPaths(), std::set<juce::String> { pathOf (fresh) });
    EXPECT_EQ (recorder.added, juce::StringArray (pathOf (fresh)));
    // Adding selects the new patch too, so the listener gets both callbacks for the same path.
    EXPECT_EQ (recorder.selected, juce::StringArray (pathOf (fresh)));
    EXPECT_FALSE (libraryFile.exists()) << "adding does not write the library";
}

TEST_F (MDL_ManagerTest, RemovingKeepsEntriesOfVanishedFiles)
{
    const auto a = add (factory, "A");
    const auto b = add (factory, "B");
    const auto c = add (factory, "C");
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));
    c.deleteFile();

    // The file of C is already gone, so its entry stays and no change is announced.
    library.removePatchFile (pathOf (c), true, false);
    EXPECT_EQ (recorder.changed, 0);
    EXPECT_EQ (library.getLibrary().getNumChildren(), 3);

    library.removePatchFile (pathOf (a), true, false);
    EXPECT_EQ (recorder.changed, 1);
    EXPECT_TRUE (a.existsAsFile()) << "not trashed unless asked";

    library.removePatchFiles ({ b, c }, true, false);
    // One call for the whole batch. B is removed while C is kept, so only C remains after A went
    // earlier.
    EXPECT_EQ (recorder.changed, 2);
    EXPECT_EQ (libraryPaths(), std::set<juce::String> { pathOf (c) });
}

TEST_F (MDL_ManagerTest, StopRequestKeepsAndWritesEntriesSoFar)
{
    for (int i = 0; i < 3; ++i)
    {
        add (factory, "F" + juce::String (i));
        add (user, "U" + juce::String (i));
    }

    JobRunner runner;
    // Counts calls of the legacy test, which runs once for a file and so marks the progress of the
    // scan.
    std::atomic<int> seen { 0 };
    bool written = false, done = false;

    ASSERT_TRUE (runner.start (
        [&] (JobRunner& worker)
        {
            written = library.rebuildFromFolders (&worker, scratch, [&] (juce::String)
            {
                // Asks for the stop while the second of six files is being handled; that file is
                // still finished, which makes two entries and not one.
                if (++seen == 2)
                    worker.requestStop();
                return false;
            });
        },
        [&] { done = true; }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return done; }));

    EXPECT_EQ (seen.load(), 2);
    EXPECT_EQ (library.getLibrary().getNumChildren(), 2);
    // Progress stays at the share of files handled, 2 of 6, and does not jump to the end when the
    // job stops early.
    EXPECT_DOUBLE_EQ (runner.getProgress(), 2.0 / 6.0);
    // Stopping is not a failure: the result is true because the shortened library was written.
    EXPECT_TRUE (written);
    EXPECT_TRUE (loadValueTreeFromFile (libraryFile).isEquivalentTo (library.copyForSaving()));
}

TEST_F (MDL_ManagerTest, SelectionDuringWorkerRebuildWaitsForItsEnd)
{
    const auto a = add (factory, "A");
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));

    JobRunner runner;
    // The two events fix the order: the worker signals that it is in the middle of the rebuild,
    // then holds there until the selection has been made.
    juce::WaitableEvent inside, proceed;
    bool done = false;

    ASSERT_TRUE (runner.start (
        [&] (JobRunner& worker)
        {
            library.rebuildFromFolders (&worker, scratch, [&] (juce::String)
            {
                inside.signal();
                proceed.wait (2000);
                return false;
            });
        },
        [&] { done = true; }));

    // Blocks without pumping, so no messages are handled before the selection call.
    ASSERT_TRUE (inside.wait (2000));
    library.setSelectedPatch (pathOf (a), true);
    EXPECT_TRUE (recorder.selected.isEmpty()) << "the tree is the worker's while it rebuilds";
    proceed.signal();

    // Waits for both, as the postponed selection and the job's completion are separate events
    // whose order is left open.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return done && ! recorder.selected.isEmpty(); }));
    EXPECT_EQ (recorder.selected, juce::StringArray (pathOf (a)));
    // The mark sits on the entry in the rebuilt tree, whose single child is A.
    EXPECT_TRUE (static_cast<bool> (library.getLibrary().getChild (0)[ids::selected]));
}

TEST_F (MDL_ManagerTest, DestroyingLibraryStopsWorkerRebuildFirst)
{
    add (factory, "A");
    add (user, "B");

    // Held by pointer so that the test can destroy the manager at a chosen moment while the
    // fixture's own stays alive. Both use the same library file.
    auto doomed = std::make_unique<MDL_Manager> (libraryFile.getFullPathName(), korvane::test::testProduct, &undo);
    doomed->setFileWildcard ("*.xml");
    doomed->setDirectories (&folders);

    JobRunner runner;
    std::atomic<bool> inside { false };
    std::atomic<int> filesSeen { 0 };
    bool done = false;

    ASSERT_TRUE (runner.start (
        [&] (JobRunner& worker)
        {
            doomed->rebuildFromFolders (&worker, scratch, [&] (juce::String)
            {
                ++filesSeen;
                inside = true;
                // The test does not request a stop itself, so this loop can end only through the
                // manager's destruction.
                while (! worker.shouldStop())
                    juce::Thread::sleep (1);
                return false;
            });
        },
        [&] { done = true; }));

    ASSERT_TRUE (pumpMessagesUntil ([&] { return inside.load(); }));
    // Has to return after the worker has left the rebuild, because the worker is still using this
    // object until then.
    doomed.reset();

    // Two files were there, but the stop came during the first, so the second was not started.
    EXPECT_EQ (filesSeen.load(), 1);
    // The interrupted rebuild still wrote the entry it had before the manager went away.
    EXPECT_EQ (loadValueTreeFromFile (libraryFile).getNumChildren(), 1);
    // The runner is not destroyed with the manager, so its completion arrives as usual.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return done; }));
}

TEST_F (MDL_ManagerTest, WriteThatFailsHalfwayKeepsOldLibraryFile)
{
    add (factory, "A");
    ASSERT_TRUE (library.rebuildFromFolders (nullptr, scratch, {}));
    const auto before = test::bytesOf (libraryFile);

    // Forty long names make the new library much larger than the old file, so it cannot fit under
    // the limit set below.
    for (int i = 0; i < 40; ++i)
        add (user, "Patch number " + juce::String (i) + " with a long name");

    bool result = true;
    {
        // The 16 bytes above the old size let the write begin and then fail part way. The inner
        // block lifts the limit again before the checks.
        korvane::test::ScopedFileSizeLimit limit (static_cast<rlim_t> (before.getSize() + 16));
        result = library.rebuildFromFolders (nullptr, scratch, {});
    }

    EXPECT_FALSE (result);
    // The tree in memory keeps the new state, 1 + 40 entries, although the file on disk keeps the
    // old one.
    EXPECT_EQ (library.getLibrary().getNumChildren(), 41);
    EXPECT_EQ (test::bytesOf (libraryFile), before);

    int leftovers = 0;
    // Looks for files and does not descend, so the patch folders do not count as leftovers.
    for (const auto& f : libraryFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*"))
        leftovers += f != libraryFile ? 1 : 0;
    EXPECT_EQ (leftovers, 0) << "no temporary files left behind";

    EXPECT_TRUE (library.saveLibrary()) << "a later write succeeds";
}

TEST_F (MDL_ManagerTest, UnwritableTargetsAreReportedNotCounted)
{
    add (factory, "A");
    const auto blocker = writeText (root.root().getChildFile ("plain-file"), "x");
    // Four ways to fail: no path, a relative path, a path that is a folder, and a path whose
    // parent is a plain file.
    const juce::String targets[] {
        "",
        "relative/UPB_md_lib.korvane",
        factory.getFullPathName(),
        blocker.getFullPathName() + "/UPB_md_lib.korvane",
    };

    for (const auto& target : targets)
    {
        MDL_Manager other (target, korvane::test::testProduct, &undo);
        other.setFileWildcard ("*.xml");
        other.setDirectories (&folders);
        EXPECT_FALSE (other.rebuildFromFolders (nullptr, scratch, {})) << target;
        // The scan still fills the library, so false tells of the failed write alone.
        EXPECT_EQ (other.getLibrary().getNumChildren(), 1) << target;
    }

    // The existing folder and file must survive, and must not be deleted or replaced to make room
    // for the library.
    EXPECT_TRUE (factory.isDirectory());
    EXPECT_TRUE (blocker.existsAsFile());
}

TEST (MDL_ManagerNames, IsValidNameAcceptsOnlyOneFileNameComponent)
{
    struct Case
    {
        juce::String name;
        bool valid;
    };

    // Dots are fine at the end of a longer name but not as the whole name, where "." and ".." mean
    // folders. Blank names, path separators, other reserved characters and the control characters
    // 9 and 7 are refused.
    const Case cases[] {
        { "Deep Bass 2", true },
        { "Wow...", true },
        { "a:b", false },
        { "a/b", false },
        { "a\\b", false },
        { "what?", false },
        { "\"q\"", false },
        { "<x>", false },
        { "a|b", false },
        { "a*", false },
        { "", false },
        { "   ", false },
        { "..", false },
        { ".", false },
        { juce::String ("tab") + juce::String::charToString (9), false },
        { juce::String ("bell") + juce::String::charToString (7), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MDL_Manager::isValidName (c.name), c.valid) << c.name;
}

} // namespace
} // namespace korvane::upb
