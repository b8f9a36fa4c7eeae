/*
 * Checks how a MidiCCManager keeps its CC map as layout files: where the files live, how saving
 * names them, which of them are listed, and how loading and importing behave. The tests write
 * small MIDICC trees or damaged files into a data root made for the test, call the manager, then
 * look at its map, its layout list or the files on disk. Saving returns an error text, empty on
 * success, while importing returns a juce::Result. Files written without going through the manager
 * show up only after refreshLayouts().
 */
#include "core/midi/MidiCCManager.h"

#include "core/files/ValueTreeFile.h"
#include "TestParameters.h"
#include "support/JucePrinters.h"
#include "support/ScopedDataRoot.h"

#include <gtest/gtest.h>

namespace
{
using korvane::MidiCCManager;
using korvane::test::ParameterHolder;

// Builds a tree in the shape the manager expects of a layout: a MIDICC root with one MAPPING child
// per id and cc pair. The nullptr undo manager keeps test setup out of any undo history.
juce::ValueTree layoutTree (const juce::String& instrument, const juce::String& name,
                            std::initializer_list<std::pair<const char*, int>> bindings)
{
    juce::ValueTree tree ("MIDICC");
    tree.setProperty ("instrument", instrument, nullptr);
    tree.setProperty ("name", name, nullptr);
    for (const auto& [id, cc] : bindings)
    {
        juce::ValueTree mapping ("MAPPING");
        mapping.setProperty ("id", id, nullptr);
        mapping.setProperty ("cc", cc, nullptr);
        tree.appendChild (mapping, nullptr);
    }
    return tree;
}

// Keeps the order of getLayouts(), so comparing the result with a list checks the sorting as well
// as the content.
juce::StringArray layoutNames (const MidiCCManager& manager)
{
    juce::StringArray names;
    for (const auto& layout : manager.getLayouts())
        names.add (layout["name"].toString());
    return names;
}

class MidiCCLayoutTest : public ::testing::Test
{
protected:
    // The folder has to exist first because some tests write into it before the manager has saved
    // anything. Members are initialised before this body runs, so folder is already set.
    MidiCCLayoutTest() { folder.createDirectory(); }

    // Adds one binding straight to the live map, not as an undoable step. The copy has no parent,
    // which a ValueTree child needs before it is appended to another tree.
    void bind (const char* id, int cc)
    {
        manager.getMap().appendChild (layoutTree ("", "", { { id, cc } }).getChild (0).createCopy(), nullptr);
    }

    korvane::test::ScopedDataRoot dataRoot; // before the manager, which reads the folders
    ParameterHolder processor;
    // Refers to the processor's state, so it stays declared after processor and is destroyed
    // before it. The folder below is asked from the manager and therefore comes later still.
    MidiCCManager manager { processor.state, "Testproduct", "FilterFrequency" };
    juce::File folder = manager.getLayoutFolder();
    // Stands for a place outside the layout folder from which a user imports. It is not created
    // here, only named.
    juce::File elsewhere = dataRoot.root().getChildFile ("elsewhere");
};

TEST_F (MidiCCLayoutTest, TheLayoutFolderIsTheProductsCommonDataFolder)
{
    const auto expected = dataRoot.root().getChildFile ("common/Korvane/Testproduct/CC");
    EXPECT_EQ (folder, expected);
}

TEST_F (MidiCCLayoutTest, SaveListsLoadsAndUndoesALayout)
{
    bind ("FilterFrequency", 74);
    bind ("Resonance", 71);

    EXPECT_EQ (manager.saveLayout (folder.getChildFile ("My Map.kvcc").getFullPathName()), juce::String());
    // Saving also renames the live map, and the list gains the new file without a call to
    // refreshLayouts().
    EXPECT_EQ (manager.getMap()["name"].toString(), juce::String ("My Map"));
    EXPECT_EQ (layoutNames (manager), juce::StringArray ("My Map"));

    const auto saved = korvane::loadValueTreeFromFile (folder.getChildFile ("My Map.kvcc"));
    EXPECT_EQ (saved["instrument"].toString(), juce::String ("Testproduct"));
    // Read back from disk and not from the manager, so this proves that both bindings reached the
    // file.
    EXPECT_EQ (saved.getNumChildren(), 2);

    // Leaves the map with Pan alone, so the load must replace what is there: merging would give
    // three bindings instead of two.
    manager.clearAllMappings();
    bind ("Pan", 10);
    // Clearing the mappings is itself undoable. Emptying the history leaves the load as the one
    // step that undo() can take back below.
    processor.undoManager.clearUndoHistory();

    manager.loadLayout (0);
    EXPECT_EQ (manager.getMap().getNumChildren(), 2);
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 74);
    EXPECT_EQ (manager.getMappedController ("Pan"), -1);

    // The loaded bindings apply.
    manager.handleControllerMessage (1, 71, 127);
    EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 1.0f);

    // One undo brings the previous bindings back.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (manager.getMappedController ("Pan"), 10);
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), -1);

    manager.loadLayout (1);  // out of range: nothing
    manager.loadLayout (-1);
    EXPECT_EQ (manager.getMappedController ("Pan"), 10);
}

TEST_F (MidiCCLayoutTest, TheLayoutIsNamedAfterTheFileName)
{
    struct Case
    {
        const char* fileName;
        const char* expectedName;
    };

    // Only the last extension is cut off: "v1.2 keys.kvcc" keeps its first dot and becomes "v1.2
    // keys", not "v1".
    const Case cases[] = {
        { "My Map.kvcc", "My Map" },
        { "Studio\\My Map.kvcc", "My Map" }, // a name written with the other separator
        { "v1.2 keys.kvcc", "v1.2 keys" },
        { "NoExtension", "NoExtension" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        EXPECT_EQ (manager.saveLayout (folder.getChildFile (c.fileName).getFullPathName()), juce::String());
        EXPECT_EQ (manager.getMap()["name"].toString(), juce::String (c.expectedName));
    }
}

// A save that fails must return a text and leave the map's name alone, since the name is otherwise
// taken from the file just written.
TEST_F (MidiCCLayoutTest, FailedSavesReportAndKeepTheMap)
{
    // A plain file used as if it were a folder, which makes any path below it impossible to
    // create.
    const auto blocker = dataRoot.root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    const auto existingFolder = folder.getChildFile ("Taken.kvcc");
    ASSERT_TRUE (existingFolder.createDirectory());
    // A marker value: a save that renamed the map before it had written the file would replace it.
    manager.getMap().setProperty ("name", "Before", nullptr);

    const juce::String paths[] = {
        blocker.getChildFile ("Map.kvcc").getFullPathName(),  // its folder cannot be created
        existingFolder.getFullPathName(),                      // a folder cannot be written as a file
        "relative/Map.kvcc",
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        EXPECT_NE (manager.saveLayout (path), juce::String());
        EXPECT_EQ (manager.getMap()["name"].toString(), juce::String ("Before"));
    }

    // The failed saves must not have removed what stood in their way to make room.
    EXPECT_EQ (blocker.loadFileAsString(), juce::String ("not a folder"));
    EXPECT_TRUE (existingFolder.isDirectory());
}

// Files that should be left out break one rule each: another instrument, another extension,
// another root type, unreadable content, or a place in a subfolder. The accepted names show that
// case is ignored, both in the extension (C.KVCC) and in the order: comparing character codes
// would give A, C, b.
TEST_F (MidiCCLayoutTest, OnlyThisProductsLayoutFilesAreListedInPathOrder)
{
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "b", {}), folder.getChildFile ("b.kvcc")));
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "A", {}), folder.getChildFile ("A.kvcc")));
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "C", {}), folder.getChildFile ("C.KVCC")));
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Otherproduct", "other", {}), folder.getChildFile ("other.kvcc")));
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "wrong extension", {}), folder.getChildFile ("x.kvc")));
    ASSERT_TRUE (korvane::saveValueTreeToFile (juce::ValueTree ("props").setProperty ("instrument", "Testproduct", nullptr),
                                               folder.getChildFile ("props.kvcc")));
    ASSERT_TRUE (folder.getChildFile ("corrupt.kvcc").replaceWithText ("definitely not zlib"));
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "nested", {}), folder.getChildFile ("sub/n.kvcc")));

    // The files were written behind the manager's back, so it has to scan the folder again.
    manager.refreshLayouts();
    EXPECT_EQ (layoutNames (manager), juce::StringArray ("A", "b", "C"));

    // A refresh mirrors the folder, not what was listed before.
    ASSERT_TRUE (folder.getChildFile ("A.kvcc").deleteFile());
    manager.refreshLayouts();
    EXPECT_EQ (layoutNames (manager), juce::StringArray ("b", "C"));
}

TEST_F (MidiCCLayoutTest, ImportCopiesAValidLayoutIntoTheFolder)
{
    const auto source = elsewhere.getChildFile ("Shared.kvcc");
    // The folder "elsewhere" does not exist yet, so saving the tree has to create it too.
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "Shared", { { "Pan", 12 } }), source));

    const auto result = manager.importLayoutFile (source);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE (folder.getChildFile ("Shared.kvcc").existsAsFile());
    // An import copies and does not move, so the user's own file stays where it was.
    EXPECT_TRUE (source.existsAsFile());
    EXPECT_EQ (layoutNames (manager), juce::StringArray ("Shared"));

    manager.loadLayout (0);
    EXPECT_EQ (manager.getMappedController ("Pan"), 12);

    // Importing a file that already is in the folder changes nothing and succeeds.
    EXPECT_TRUE (manager.importLayoutFile (folder.getChildFile ("Shared.kvcc")).wasOk());
}

// Whatever is wrong with the source, the user gets the same message and the layout folder stays as
// it was.
TEST_F (MidiCCLayoutTest, InvalidImportsAreRefusedAndCopyNothing)
{
    struct Case
    {
        const char* fileName;
        // Puts the bad file in place and returns whether that worked, so a broken setup stops the
        // test and is not taken for a refused import.
        std::function<bool (const juce::File&)> write;
    };

    const Case cases[] = {
        { "text.kvcc", [] (const juce::File& f) { return f.replaceWithText ("hello"); } },
        { "other.kvcc", [] (const juce::File& f) { return korvane::saveValueTreeToFile (layoutTree ("Otherproduct", "x", {}), f); } },
        { "layout.xml", [] (const juce::File& f) { return korvane::saveValueTreeToFile (layoutTree ("Testproduct", "x", {}), f); } },
        { "missing.kvcc", [] (const juce::File&) { return true; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        const auto source = elsewhere.getChildFile (c.fileName);
        // Succeeds as well when the folder is already there, so it can be repeated for every case.
        ASSERT_TRUE (elsewhere.createDirectory().wasOk());
        ASSERT_TRUE (c.write (source));

        const auto result = manager.importLayoutFile (source);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), juce::String ("Invalid mapping file."));
        EXPECT_FALSE (folder.getChildFile (c.fileName).exists());
    }
}

// Both files are valid layouts, which leaves the equal file name as the only reason to refuse. The
// message has to contain that name so the user knows which file is in the way.
TEST_F (MidiCCLayoutTest, ImportNeverReplacesAnExistingLayout)
{
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "Mine", { { "Pan", 1 } }), folder.getChildFile ("Map.kvcc")));
    const auto source = elsewhere.getChildFile ("Map.kvcc");
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "Theirs", { { "Pan", 2 } }), source));

    const auto result = manager.importLayoutFile (source);
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("Map.kvcc")) << result.getErrorMessage();

    // Loaded from disk, because a list that was not refreshed could still show "Mine" after the
    // file had been overwritten.
    const auto kept = korvane::loadValueTreeFromFile (folder.getChildFile ("Map.kvcc"));
    EXPECT_EQ (kept["name"].toString(), juce::String ("Mine"));
}

TEST_F (MidiCCLayoutTest, AnImportThatCannotCopyFails)
{
    // The product folder is a file, so the layout folder cannot be made.
    ASSERT_TRUE (folder.deleteRecursively());
    // The fixture has already made the folders, so the product folder must go before a file can
    // take its path.
    ASSERT_TRUE (folder.getParentDirectory().deleteRecursively());
    ASSERT_TRUE (folder.getParentDirectory().replaceWithText ("in the way"));

    const auto source = elsewhere.getChildFile ("Good.kvcc");
    // A valid layout, so the import passes the content check and fails at the copy, which has a
    // message of its own.
    ASSERT_TRUE (korvane::saveValueTreeToFile (layoutTree ("Testproduct", "Good", {}), source));

    const auto result = manager.importLayoutFile (source);
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), juce::String ("Failed to import file."));
    EXPECT_EQ (folder.getParentDirectory().loadFileAsString(), juce::String ("in the way"));
}

} // namespace
