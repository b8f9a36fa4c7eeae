/*
 * Tests the patch library against real files in a fresh folder tree: how it is built from folders,
 * stored as a compressed file, loaded back, selected from, added to and cleared into the trash.
 * Fixtures are written before makeManager when the first build should find them; files written or
 * deleted later stand for changes the library hasn't seen yet. The checks compare views that can
 * differ: the live tree, the stored file and the recorded notifications. Folder scans have no
 * fixed order, so lists with several names are sorted before they are compared.
 */
#include "EarlierPatchTestSupport.h"

#include "core/files/ValueTreeFile.h"
#include "support/ScopedFileSizeLimit.h"

#include <zlib.h>

#include <cstring>

#include <thread>

namespace korvane::test
{
namespace
{

juce::StringArray sorted (juce::StringArray list)
{
    list.sort (false);
    return list;
}

juce::StringArray paths (std::initializer_list<juce::File> files)
{
    juce::StringArray list;

    for (const auto& f : files)
        list.add (f.getFullPathName());

    return list;
}

juce::StringArray namesIn (const juce::ValueTree& library)
{
    juce::StringArray names;

    for (const auto& entry : library)
        names.add (entry[ids::name].toString());

    return names;
}

TEST (EarlierMetadataLibrary, ARebuildListsValidPatchesAndSortsOutTheRest)
{
    EarlierPatchEnvironment<> env;
    // Present but blank timbres are accepted, unlike the missing timbres and the blank collection
    // further down.
    const auto alpha = writeFixturePatch (env.factory, { "Alpha", {}, { { "types", "Poly, ,Wide" }, { "timbres", "" } } });
    writeFixturePatch (env.factory, { "Beta" });
    writeFixturePatch (env.factory.getChildFile ("Deeper"), { "Gamma" });
    const auto broken = writeTextFile (env.factory.getChildFile ("Broken.xml"), "<patch><metadata name=\"Broken\"");
    const auto wrongRoot = writeFixturePatch (env.factory, { "Wrong Root", {}, {}, "Patch" });
    const auto noCollection = writeFixturePatch (env.factory, { "No Collection", {}, { { "collection", "" } } });
    const auto missingKey = writeFixturePatch (env.factory, { "Missing Key", {}, { { "timbres", "-" } } });
    // This file and the next three land in no list at all: without metadata, for another
    // instrument, hidden, or without the .xml ending, a file is passed over and not counted as
    // invalid.
    writeTextFile (env.factory.getChildFile ("No Metadata.xml"), "<patch><parameter_data/></patch>");
    writeFixturePatch (env.factory, { "Other Instrument", {}, { { "instrument", "Dunmoor" } } });
    writeFixturePatch (env.factory, { "Hidden", {}, {}, "patch", ".Hidden" });
    writeTextFile (env.factory.getChildFile ("notes.txt"), "not a patch");
    const auto duplicate = writeFixturePatch (env.user, { "Alpha", {}, {}, "patch", "Alpha Copy" });
    writeFixturePatch (env.user, { "Delta" });
    const auto legacy = writeFixturePatch (env.user, { "Legacy" });

    // An empty File and a missing folder sit between the real ones to show that the scan goes on
    // past them to the user folder.
    auto& manager = env.makeManager ({ env.factory, juce::File(), env.root.root().getChildFile ("Missing Folder"), env.user });
    auto& library = env.library();

    juce::Array<juce::File> found;
    // makeManager has already built the library once. Running it again with a filter for legacy
    // files shows that the lists are replaced and not added to: the duplicate appears once.
    // Without a worker the tree is updated before the call returns.
    library.rebuildFromFolders (nullptr, manager.getPatchFolders(), found,
                                [&] (juce::String path) { return path == legacy.getFullPathName(); });

    EXPECT_EQ (sorted (env.entryNames()), juce::StringArray ({ "Alpha", "Beta", "Delta", "Gamma" }));
    EXPECT_EQ (library.findEntry ("Alpha")[ids::path].toString(), alpha.getFullPathName()) << "the first folder's file wins";
    EXPECT_EQ (library.duplicateFiles, paths ({ duplicate }));
    EXPECT_EQ (sorted (library.invalidFiles), sorted (paths ({ broken, wrongRoot, noCollection, missingKey })));
    EXPECT_EQ (library.legacyFiles, paths ({ legacy }));
    // Alpha Copy, Delta and Legacy: files count as found even when they give no entry.
    EXPECT_EQ (found.size(), 3) << "the files of the folder scanned last";

    const auto entry = library.findEntry ("Alpha");
    EXPECT_TRUE (entry.hasType (ids::Patch));
    EXPECT_EQ (entry[ids::author].toString(), "Fixture");
    EXPECT_EQ (entry[ids::instrument].toString(), "Tarnex");
    EXPECT_FALSE (entry.hasProperty (ids::types));
    EXPECT_FALSE (entry.hasProperty (ids::timbres));
    EXPECT_FALSE (entry.hasProperty (ids::selected));
}

TEST (EarlierMetadataLibrary, TagListsBecomeNumberedProperties)
{
    struct Case
    {
        const char* text;
        std::map<int, juce::String> tags;
    };

    // A piece that holds just a space uses up a number, an empty one doesn't: "Poly, ,Wide" gives
    // 0 and 2, "Poly,,Wide" gives 0 and 1. In " , ,Pad," one of the two blank pieces counts, so
    // Pad gets 1. A trailing comma adds nothing.
    const std::vector<Case> cases {
        { "Poly, ,Wide", { { 0, "Poly" }, { 2, "Wide" } } },
        { "Poly,,Wide", { { 0, "Poly" }, { 1, "Wide" } } },
        { "Dynamic,Mono,", { { 0, "Dynamic" }, { 1, "Mono" } } },
        { "  Solo  ", { { 0, "Solo" } } },
        { ",Lead", { { 0, "Lead" } } },
        { " , ,Pad,", { { 1, "Pad" } } },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.text + "\"");
        juce::ValueTree entry (ids::Patch);
        entry.setProperty (ids::types, c.text, nullptr);

        KVJuce_UPB_MDL_Manager::splitTagList (entry, ids::types);

        EXPECT_FALSE (entry.hasProperty (ids::types));
        EXPECT_EQ (entry.getNumProperties(), static_cast<int> (c.tags.size()));

        for (const auto& [index, tag] : c.tags)
            EXPECT_EQ (entry[ids::numbered (ids::types, index)].toString(), tag);
    }

    EXPECT_EQ (ids::numbered ("macro_label", 3), ids::macro_label3);
}

TEST (EarlierMetadataLibrary, OnlyTheSelectionMarkSelectsAndLoads)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "Target", { { "Cutoff", "321" } } });
    env.makeManager();
    RecordingLibraryListener events;
    env.library().addListener (&events);

    struct Case
    {
        const char* property;
        juce::var value;
        bool selects;
    };

    // Values that could read as true, put in properties other than selected, must do nothing, and
    // neither must selected set to false. Only the last case may select, so the Cutoff value
    // checked after the loop comes from its load.
    const std::vector<Case> cases {
        { "favourite", "1", false },
        { "alpha", 1, false },
        { "collection", "1", false },
        { "name", "true", false },
        { "selected", false, false },
        { "selected", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " = " + c.value.toString());
        auto entry = env.library().findEntry ("Target");
        // ValueTree sends no notification when a value is unchanged, so the mark is removed first
        // to make the next set a real change. The recorders are cleared after it, which leaves out
        // anything the removal itself caused.
        entry.removeProperty (ids::selected, nullptr);
        events.selected.clear();
        env.listener.events.clear();

        entry.setProperty (c.property, c.value, nullptr);

        EXPECT_EQ (events.selected.size(), c.selects ? 1 : 0);
        EXPECT_EQ (env.listener.events.size(), c.selects ? 2u : 0u) << "a selection loads the file";

        // The name case renames the entry; without this the next findEntry would miss it.
        entry.setProperty (ids::name, "Target", nullptr);
    }

    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 321.0f);
    env.library().removeListener (&events);
}

TEST (EarlierMetadataLibrary, SelectingByNameMovesTheMarkAndLoadsOnlyWhenAsked)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "One", { { "Cutoff", "100" } } });
    writeFixturePatch (env.factory, { "Two", { { "Cutoff", "200" } } });
    env.makeManager();
    auto& library = env.library();

    auto isSelected = [&] (const char* name) { return static_cast<bool> (library.findEntry (name)[ids::selected]); };

    library.setSelectedPatch ("One", true);
    EXPECT_TRUE (isSelected ("One"));
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 100.0f);
    // Comparing ValueTrees compares the nodes they refer to, so selectedEntry must be the entry in
    // the tree and not a copy.
    EXPECT_TRUE (library.selectedEntry == library.findEntry ("One"));

    library.setSelectedPatch ("Two", false);
    EXPECT_FALSE (isSelected ("One"));
    EXPECT_TRUE (isSelected ("Two"));
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 100.0f) << "marked without loading";

    env.listener.events.clear();
    // An unknown name clears the mark from Two and loads nothing, although a load is asked for.
    library.setSelectedPatch ("Nobody", true);
    EXPECT_FALSE (isSelected ("One"));
    EXPECT_FALSE (isSelected ("Two"));
    EXPECT_TRUE (env.listener.events.empty());
}

// An independent reading of the file: RFC 1950 header and Adler-32 trailer through zlib itself.
TEST (EarlierMetadataLibrary, TheFileIsOneZlibStreamOfTheTreeWithoutSelection)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "Stored", {}, { { "types", "Mono,Wide," } } });
    env.makeManager();
    auto& library = env.library();
    library.setSelectedPatch ("Stored", true);
    ASSERT_TRUE (library.saveLibrary());

    const auto bytes = fileBytes (env.libraryFile);
    // Two header bytes and four checksum bytes surround the data of a zlib stream, so a valid file
    // is longer than six. The check also makes the two reads below valid.
    ASSERT_GT (bytes.getSize(), 6u);
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    EXPECT_EQ (data[0], 0x78) << "deflate with a 32 KB window";
    EXPECT_EQ (data[1], 0x9c) << "zlib's default level";

    // uncompress needs the room up front: 1 MiB is ample for one entry, and a buffer too small
    // would give Z_BUF_ERROR. inflatedSize goes in as the capacity and comes back as the size
    // written.
    std::vector<unsigned char> inflated (1 << 20);
    auto inflatedSize = static_cast<uLongf> (inflated.size());
    ASSERT_EQ (uncompress (inflated.data(), &inflatedSize, data, static_cast<uLong> (bytes.getSize())), Z_OK);

    // A deep copy, since taking selected off the live tree would lose the mark that the last check
    // needs. In the loop, entry is a handle, so removing the property changes expectedTree itself.
    auto expectedTree = library.libraryTree.createCopy();
    for (auto entry : expectedTree)
        entry.removeProperty (ids::selected, nullptr);

    juce::MemoryOutputStream expected;
    expectedTree.writeToStream (expected);

    ASSERT_EQ (inflatedSize, expected.getDataSize());
    EXPECT_EQ (std::memcmp (inflated.data(), expected.getData(), inflatedSize), 0);
    EXPECT_TRUE (static_cast<bool> (library.findEntry ("Stored")[ids::selected])) << "the live mark stays";
}

TEST (EarlierMetadataLibrary, LoadingDropsEntriesWhoseFilesAreGoneOrOutsideAndRewritesAtOnce)
{
    EarlierPatchEnvironment<> env;
    const auto kept = writeFixturePatch (env.factory, { "Kept" });
    const auto deleted = writeFixturePatch (env.factory, { "Deleted" });
    const auto outside = writeFixturePatch (env.root.root().getChildFile ("Elsewhere"), { "Outside" });
    env.makeManager();
    ASSERT_EQ (sorted (env.entryNames()), juce::StringArray ({ "Deleted", "Kept" }));

    // Forged entries: a file outside the patch folders, a relative path, a stored selection.
    auto stored = korvane::loadValueTreeFromFile (env.libraryFile);
    // Outside names a file that exists, so its place alone rules it out. Relative shares the file
    // name of a real patch, so a path that isn't absolute has to be refused even so.
    for (const auto& [name, path] : std::vector<std::pair<const char*, juce::String>> {
             { "Outside", outside.getFullPathName() }, { "Relative", "Kept.xml" } })
        stored.appendChild (juce::ValueTree (ids::Patch).setProperty (ids::name, name, nullptr).setProperty (ids::path, path, nullptr), nullptr);
    stored.getChildWithProperty (ids::name, "Kept").setProperty (ids::selected, true, nullptr);
    ASSERT_TRUE (korvane::saveValueTreeToFile (stored, env.libraryFile));
    // Deleted after the stored library was written, which therefore still lists it.
    ASSERT_TRUE (deleted.deleteFile());

    env.makeManager();

    EXPECT_EQ (env.entryNames(), juce::StringArray ({ "Kept" }));
    EXPECT_FALSE (env.library().findEntry ("Kept").hasProperty (ids::selected));
    EXPECT_EQ (namesIn (korvane::loadValueTreeFromFile (env.libraryFile)), juce::StringArray ({ "Kept" })) << "rewritten at once";
    EXPECT_TRUE (outside.existsAsFile());
}

TEST (EarlierMetadataLibrary, AFileThatHoldsNoLibraryIsRebuilt)
{
    struct Case
    {
        const char* label;
        std::function<void (const juce::File&)> write;
    };

    // Three ways to fail: bytes that don't decompress, nothing to read, and a proper file whose
    // tree has another type, which only a check of the type can catch.
    const std::vector<Case> cases {
        { "corrupt bytes", [] (const juce::File& f) { writeTextFile (f, "definitely not zlib"); } },
        { "empty file", [] (const juce::File& f) { writeTextFile (f, ""); } },
        { "another tree", [] (const juce::File& f) { korvane::saveValueTreeToFile (juce::ValueTree ("props").setProperty ("a", 1, nullptr), f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EarlierPatchEnvironment<> env;
        writeFixturePatch (env.factory, { "Found" });
        c.write (env.libraryFile);

        env.makeManager();

        EXPECT_EQ (env.entryNames(), juce::StringArray ({ "Found" }));
        EXPECT_TRUE (korvane::loadValueTreeFromFile (env.libraryFile).hasType (ids::MD_LIB));
    }
}

TEST (EarlierMetadataLibrary, NoFoldersAndNoFileGiveAnEmptyLibrary)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "Unseen" });
    // The factory folder is still in the manager's third argument, but only the first list is
    // scanned, so Unseen stays out. The empty library is written to the file all the same.
    env.makeManager ({});

    EXPECT_EQ (env.library().libraryTree.getNumChildren(), 0);
    EXPECT_TRUE (korvane::loadValueTreeFromFile (env.libraryFile).hasType (ids::MD_LIB));
}

TEST (EarlierMetadataLibrary, AWorkerRebuildBuildsApartAndSwapsInOnTheMessageThread)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "Old One" });
    const auto removed = writeFixturePatch (env.factory, { "Old Two" });
    auto& manager = env.makeManager();
    auto& library = env.library();

    // These changes come after the first build, so the live tree lists Old One and Old Two until
    // the rebuild is swapped in.
    ASSERT_TRUE (removed.deleteFile());
    for (const auto* name : { "New A", "New B", "New C" })
        writeFixturePatch (env.user, { name });
    writeTextFile (env.user.getChildFile ("Bad.xml"), "<<<");

    // Notes for each added entry whether the message thread added it. It hears this because the
    // swap adds children to the live tree it is attached to.
    struct ThreadRecorder : juce::ValueTree::Listener
    {
        void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread()); }
        std::vector<bool> onMessageThread;
    } recorder;
    library.libraryTree.addListener (&recorder);

    TestWorker worker ([&] (KVJuce_UPB_Worker& w)
                       { library.rebuildFromFolders (&w, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter); });
    // Waiting here blocks the message thread, so the swap can't run yet: the live tree is still
    // old while the file is already new.
    ASSERT_TRUE (worker.runToEnd());

    EXPECT_EQ (sorted (env.entryNames()), juce::StringArray ({ "Old One", "Old Two" })) << "the live tree waits for the message thread";
    EXPECT_EQ (sorted (namesIn (korvane::loadValueTreeFromFile (env.libraryFile))), juce::StringArray ({ "New A", "New B", "New C", "Old One" }));
    // Five files, four patches and Bad.xml, so each adds a fifth. The comparison is exact: the
    // fractions must come from a division such as 3 / 5, as adding 0.2 three times gives slightly
    // more than 0.6.
    EXPECT_EQ (worker.progress, (std::vector<double> { 0.2, 0.4, 0.6, 0.8, 1.0 }));

    EXPECT_TRUE (pumpMessagesUntil ([&] { return env.entryNames().size() == 4; }));
    EXPECT_EQ (sorted (env.entryNames()), juce::StringArray ({ "New A", "New B", "New C", "Old One" }));
    EXPECT_EQ (library.invalidFiles, juce::StringArray ({ env.user.getChildFile ("Bad.xml").getFullPathName() }));
    EXPECT_EQ (recorder.onMessageThread, std::vector<bool> (4, true));
    EXPECT_FALSE (library.applyPendingRebuild()) << "swapped in once";

    library.libraryTree.removeListener (&recorder);
}

TEST (EarlierMetadataLibrary, AStoppedRebuildWritesACompleteFileOfWhatItFound)
{
    EarlierPatchEnvironment<> env;
    for (const auto* name : { "P1", "P2", "P3" })
        writeFixturePatch (env.factory, { name });
    for (const auto* name : { "P4", "P5" })
        writeFixturePatch (env.user, { name });
    auto& manager = env.makeManager();
    auto& library = env.library();

    TestWorker worker ([&] (KVJuce_UPB_Worker& w)
                       { library.rebuildFromFolders (&w, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter); },
                       2);
    ASSERT_TRUE (worker.runToEnd());
    ASSERT_TRUE (library.applyPendingRebuild()) << "a completion can swap it in at once";

    EXPECT_EQ (worker.progress, (std::vector<double> { 0.2, 0.4 }));
    // Which two were found depends on the scan order, so the count is checked and the file
    // compared with the live tree.
    EXPECT_EQ (env.entryNames().size(), 2);
    EXPECT_EQ (sorted (namesIn (korvane::loadValueTreeFromFile (env.libraryFile))), sorted (env.entryNames()));
    // P4 and P5, the files of the last folder, are listed although the job stopped after two
    // files.
    EXPECT_EQ (manager.getFoundFiles().size(), 2) << "the later folder is still listed";
}

TEST (EarlierMetadataLibrary, ARebuildWhoseWriteFailsLeavesTheOldFile)
{
    EarlierPatchEnvironment<> env;
    writeFixturePatch (env.factory, { "Before" });
    auto& manager = env.makeManager();
    const auto oldBytes = fileBytes (env.libraryFile);

    for (int i = 0; i < 20; ++i)
        writeFixturePatch (env.user, { "Added " + juce::String (i) });

    bool written = true;
    {
        // Files may grow to just 8 bytes over the old library, so writing one with twenty more
        // entries fails. The inner scope lifts the limit before the checks.
        ScopedFileSizeLimit limit (static_cast<rlim_t> (oldBytes.getSize() + 8));
        written = env.library().rebuildFromFolders (nullptr, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter);
    }

    EXPECT_FALSE (written);
    // Holds only if the new library is written to another file first and put in place when
    // complete.
    EXPECT_EQ (fileBytes (env.libraryFile), oldBytes);
    EXPECT_EQ (env.libraryFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1)
        << "no temporary file is left behind";
}

TEST (EarlierMetadataLibrary, RemovingTrashesOnlyExistingFilesInsideThePatchFolders)
{
    EarlierPatchEnvironment<> env;
    ScopedTrash trash (env.root.root().getChildFile ("home"));
    const auto first = writeFixturePatch (env.factory, { "First" });
    const auto gone = writeFixturePatch (env.factory, { "Gone" });
    const auto outside = writeFixturePatch (env.root.root().getChildFile ("Elsewhere"), { "Outside" });
    writeFixturePatch (env.user, { "Single" });
    env.makeManager();
    auto& library = env.library();
    RecordingLibraryListener events;
    library.addListener (&events);

    library.libraryTree.appendChild (juce::ValueTree (ids::Patch).setProperty (ids::name, "Outside", nullptr)
                                         .setProperty (ids::path, outside.getFullPathName(), nullptr), nullptr);
    ASSERT_TRUE (gone.deleteFile());
    const auto libraryBytes = fileBytes (env.libraryFile);
    // copyState writes pending parameter changes into the state tree, which is what puts the
    // change of Drive on the undo list. Without it canUndo could still be false.
    env.processor.undo.beginNewTransaction();
    env.processor.state.getParameter ("Drive")->setValueNotifyingHost (0.7f);
    env.processor.state.copyState();
    ASSERT_TRUE (env.processor.undo.canUndo());

    // Only First qualifies: Nobody has no entry, Outside lies outside the folders, and Gone has no
    // file. Gone is named last because libraryChanged is sent once for the whole call and carries
    // the entry named last.
    library.removePatchFiles ({ "First", "Nobody", "Outside", "Gone" }, true);

    EXPECT_FALSE (first.existsAsFile());
    EXPECT_TRUE (trash.holds ("First.xml"));
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (sorted (env.entryNames()), juce::StringArray ({ "Gone", "Outside", "Single" }));
    ASSERT_EQ (events.changed.size(), 1u);
    EXPECT_EQ (events.changed[0][ids::name].toString(), "Gone") << "the entry named last, still there";
    EXPECT_FALSE (env.processor.undo.canUndo());
    EXPECT_EQ (fileBytes (env.libraryFile), libraryBytes) << "the caller writes the library";

    library.removePatchFiles ({ "Single" }, true);
    ASSERT_EQ (events.changed.size(), 2u);
    EXPECT_FALSE (events.changed[1].isValid()) << "the entry named last was removed";

    writeFixturePatch (env.factory, { "Later" });
    library.addPatchFile (env.factory.getChildFile ("Later.xml").getFullPathName());
    // Adding and removing Later leads to one more libraryChanged, whose entry is valid, where
    // removePatchFiles passed an invalid one for Single.
    library.removePatch ("Later");
    ASSERT_EQ (events.changed.size(), 3u);
    EXPECT_EQ (events.changed[2][ids::name].toString(), "Later");
    EXPECT_TRUE (trash.holds ("Later.xml"));

    library.removeListener (&events);
}

TEST (EarlierMetadataLibrary, InvalidFilesGoToTheTrashOnlyOnAnExplicitYes)
{
    EarlierPatchEnvironment<> env;
    ScopedTrash trash (env.root.root().getChildFile ("home"));
    const auto broken = writeTextFile (env.factory.getChildFile ("Broken.xml"), "<patch><metadata");
    const auto outside = writeTextFile (env.root.root().getChildFile ("Elsewhere/Loose.xml"), "<patch><metadata");
    env.makeManager();
    auto& library = env.library();
    // Put in the list by hand to show that a listed path isn't enough: the file must also be
    // inside the patch folders.
    library.invalidFiles.add (outside.getFullPathName());
    const auto listed = library.invalidFiles;

    EXPECT_EQ (library.trashInvalidPatches (KVJuce_UPB_MDL_Manager::InvalidPatchAnswer::keep), 0);
    EXPECT_TRUE (broken.existsAsFile());

    // One of the two listed files is moved, and the return value counts just that one.
    EXPECT_EQ (library.trashInvalidPatches (KVJuce_UPB_MDL_Manager::InvalidPatchAnswer::moveToTrash), 1);
    EXPECT_FALSE (broken.existsAsFile());
    EXPECT_TRUE (trash.holds ("Broken.xml"));
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_EQ (library.invalidFiles, listed);
}

TEST (EarlierMetadataLibrary, AddingAFileTakesOnlyPatchesInsideThePatchFolders)
{
    EarlierPatchEnvironment<> env;
    // Made before the files are written, so its first build can't list them and addPatchFile has
    // to.
    env.makeManager();
    auto& library = env.library();

    // A proper patch in the wrong place; the next file is in the right place but isn't a patch.
    const auto outside = writeFixturePatch (env.root.root().getChildFile ("Elsewhere"), { "Outside" });
    const auto notAPatch = writeTextFile (env.user.getChildFile ("Text.xml"), "<notes/>");
    const auto inside = writeFixturePatch (env.user, { "Inside", { { "Cutoff", "640" } } });

    EXPECT_FALSE (library.addPatchFile (outside.getFullPathName()));
    EXPECT_FALSE (library.addPatchFile (notAPatch.getFullPathName()));
    EXPECT_TRUE (env.entryNames().isEmpty());

    EXPECT_TRUE (library.addPatchFile (inside.getFullPathName()));
    EXPECT_EQ (env.entryNames(), juce::StringArray ({ "Inside" }));
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 640.0f) << "added, selected and loaded";
}

} // namespace
} // namespace korvane::test
