/*
 * Takes the collection panel through export, import and deletion on real files in a test folder.
 * The result handlers are called with a path, as if a file dialog had just returned it, so no
 * dialog opens. Outcomes arrive in three ways: files on disk, alerts that a test reads and then
 * dismisses, and a summary recorded from the panel's import callback. Library and disk are
 * separate states here, and tests that change files behind the library's back rebuild it before
 * relying on its entries.
 */
#include "CollectionsFixture.h"

#include "core/files/ValueTreeFile.h"
#include "gui/browser-earlier/KVJuce_UPB_ImpExp_Collection.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

#include <optional>

namespace korvane::test
{
namespace
{

using ErrorFlag = KVJuce_UPB_MDL_Manager::ErrorFlag;

// The three counts of a finished import, comparable as one value so that a single check covers
// them all.
struct Summary
{
    int imported, invalid, duplicates;
    bool operator== (const Summary& o) const { return imported == o.imported && invalid == o.invalid && duplicates == o.duplicates; }
};

// Lets a failed check print the three counts. It stands in the same namespace as Summary, where
// the test library finds it by argument lookup.
std::ostream& operator<< (std::ostream& os, const Summary& s)
{
    return os << "{ " << s.imported << ", " << s.invalid << ", " << s.duplicates << " }";
}

struct CollectionPanelFixture : CollectionsFixture
{
    CollectionPanelFixture()
    {
        // Records what the panel announces. An empty optional means that no summary was announced,
        // which differs from a summary of three zeros.
        panel.onImportFinished = [this] (int imported, int invalid, int duplicates) { summary = Summary { imported, invalid, duplicates }; };
        owner.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 300, 600);
    }

    juce::File downloads() const { return env.root.root().getChildFile ("Downloads"); }

    // The panel's tree holds one child per collection and uses the collection's name as the
    // child's type, so the types in order are the rows of the list.
    juce::StringArray collectionRows() const
    {
        juce::StringArray rows;

        for (const auto& child : panel.exportTree)
            rows.add (child.getType().toString());

        return rows;
    }

    // The initialiser dereferences the manager, so the base fixture must have made it before this
    // member is built.
    gui::KVJuce_UPB_ImpExp_Collection panel { &library(), env.libraryFile.getFullPathName(), env.manager->getPatchFolders(), alerts };
    std::optional<Summary> summary;
};

juce::ValueTree readCollection (const juce::File& file)
{
    return loadValueTreeFromFile (file);
}

TEST_F (CollectionPanelFixture, AnExportTakesTheTypedNameCutAtItsLastDotAndTheProductSuffix)
{
    EXPECT_EQ (panel.collectionSuffix, ".TxKvCol");
    panel.selectedCollection = "Keys";

    // Typed names and the names they must give. The cut is at the last dot, so the product suffix
    // is not doubled when it was typed. A leading tilde stays an ordinary character, and the colon
    // becomes an underscore: "a:b.c" gives "a_b".
    const std::pair<const char*, const char*> names[] {
        { "My.Set", "My" }, { "My.TxKvCol", "My" }, { "My", "My" }, { "~My.Set", "~My" }, { "a:b.c", "a_b" },
    };

    for (const auto& [typed, name] : names)
    {
        SCOPED_TRACE (typed);
        // The folder itself goes too, so each export has to create it again, and the count at the
        // end sees this case's file alone.
        downloads().deleteRecursively();
        const juce::File target (downloads().getFullPathName() + "/" + name + ".TxKvCol");

        ASSERT_TRUE (panel.handleExportResult (downloads().getFullPathName() + "/" + typed));
        EXPECT_EQ (panel.exportName, name);

        const auto collection = readCollection (target);
        ASSERT_TRUE (collection.hasType (ids::KORVANE_COLLECTION));
        EXPECT_EQ (collection[ids::name].toString(), name);
        EXPECT_EQ (collection[ids::instrument].toString(), "Tarnex");
        // Name and instrument are the only properties; nothing else about the export is stored on
        // the root.
        EXPECT_EQ (collection.getNumProperties(), 2);
        ASSERT_EQ (collection.getNumChildren(), 2);

        // In the library's order, each child the patch file's tree.
        for (int i = 0; i < 2; ++i)
        {
            // Finds the first library entry of the collection and steps on by i, which relies on
            // the two Keys entries being neighbours in the library tree.
            const auto entry = library().libraryTree.getChildWithProperty (ids::collection, "Keys");
            const auto path = library().libraryTree.getChild (library().libraryTree.indexOf (entry) + i)[ids::path].toString();
            // Compares type, properties and children in depth, so the exported patch must carry
            // everything the patch file holds.
            EXPECT_TRUE (collection.getChild (i).isEquivalentTo (KVJuce_UPB_PatchFile::read (juce::File (path)))) << path;
        }
        EXPECT_EQ (downloads().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "one file, nothing beside it";
    }

    EXPECT_EQ (alerts.getNumAlerts(), 0);
}

TEST_F (CollectionPanelFixture, AnExportLeavesOutMissingFilesAndEntriesTheLibraryDropped)
{
    writeFixturePatch (env.user, { "Key Three", {}, { { "collection", "Keys" } } });
    // The rebuild brings Key Three into the library. The two removals must come after it, because
    // a rebuild would bring the entries back in line with the disk.
    rebuild();
    ASSERT_TRUE (env.user.getChildFile ("Key One.xml").deleteFile());        // listed on disk and in memory, file gone
    library().libraryTree.removeChild (library().findEntry ("Key Two"), nullptr);  // on disk only

    panel.selectedCollection = "Keys";
    panel.prepareCollectionExport();
    // Export needs both an entry in memory and a file on disk. Key One has lost its file and Key
    // Two its entry, which leaves Key Three.
    EXPECT_EQ (panel.exportFiles, juce::StringArray (env.user.getChildFile ("Key Three.xml").getFullPathName()));

    // A file that stopped being XML since the rebuild is left out of the written collection.
    writeFixturePatch (env.user, { "Key Four", {}, { { "collection", "Keys" } } });
    rebuild();
    panel.prepareCollectionExport();
    ASSERT_EQ (panel.exportFiles.size(), 3) << "Two, Three and Four, listed again";
    // The file breaks after the list was prepared, so its path is still among the three export
    // files. Writing reads each file again, drops this one and stores two patches.
    writeTextFile (env.user.getChildFile ("Key Four.xml"), "not XML at all");
    ASSERT_TRUE (panel.writeCollection (downloads().getChildFile ("Some.TxKvCol").getFullPathName()));
    EXPECT_EQ (readCollection (downloads().getChildFile ("Some.TxKvCol")).getNumChildren(), 2);
}

TEST_F (CollectionPanelFixture, AFailedOrRefusedExportIsReportedAndKeepsTheOldFile)
{
    panel.selectedCollection = "Keys";

    {
        SCOPED_TRACE ("a folder where the file goes");
        // A directory that already bears the final name, suffix included, makes the write fail. It
        // must survive the attempt.
        ASSERT_TRUE (downloads().getChildFile ("Taken.TxKvCol").createDirectory());
        EXPECT_FALSE (panel.handleExportResult (downloads().getChildFile ("Taken").getFullPathName()));
        EXPECT_TRUE (lastAlert().startsWith ("ERROR: The collection could not be written to:")) << lastAlert();
        EXPECT_TRUE (downloads().getChildFile ("Taken.TxKvCol").isDirectory());
        dismissAlerts();
    }
    {
        SCOPED_TRACE ("a name of dots only");
        const auto before = downloads().getNumberOfChildFiles (juce::File::findFilesAndDirectories);
        // Cutting "..." at its last dot leaves "..", which is no usable file name. The entry count
        // shows that the refusal created nothing.
        EXPECT_FALSE (panel.handleExportResult (downloads().getFullPathName() + "/..."));
        EXPECT_TRUE (lastAlert().startsWith ("WARNING: The collection cannot be exported under that name.")) << lastAlert();
        EXPECT_EQ (downloads().getNumberOfChildFiles (juce::File::findFilesAndDirectories), before);
        dismissAlerts();
    }
    {
        SCOPED_TRACE ("a cancelled dialog");
        // An empty path stands for a cancelled dialog. The handler returns false here as it does
        // for a failure, and the missing alert is what tells the two apart.
        EXPECT_FALSE (panel.handleExportResult ({}));
        EXPECT_EQ (alerts.getNumAlerts(), 0);
    }
}

TEST_F (CollectionPanelFixture, AnExportNeedsASelectedCollection)
{
    struct Case
    {
        const char* what;
        juce::String selected;
        bool fromCollectionList;
    };

    // Both conditions must hold. In the second case a name is selected, but the flag says it does
    // not come from this panel's list, and that alone is enough to refuse.
    for (const auto& c : { Case { "nothing chosen", {}, true }, Case { "no row of this panel's list", "Keys", false } })
    {
        SCOPED_TRACE (c.what);
        panel.selectedCollection = c.selected;
        panel.exportCollection (c.fromCollectionList);
        EXPECT_EQ (lastAlert(), "WARNING: Please select a collection from the list.");
        EXPECT_EQ (panel.exportChooser, nullptr) << "no dialog";
        dismissAlerts();
    }
}

TEST_F (CollectionPanelFixture, AnExportedCollectionImportsIntoALibraryThatLacksIt)
{
    panel.selectedCollection = "Keys";
    const auto file = downloads().getChildFile ("Keys.TxKvCol");
    ASSERT_TRUE (panel.handleExportResult (file.getFullPathName()));

    // The content is kept before the deletion, since the imported file is compared with it later.
    const auto keyOne = fileBytes (env.user.getChildFile ("Key One.xml"));
    ASSERT_TRUE (env.user.getChildFile ("Key One.xml").deleteFile());
    ASSERT_TRUE (env.user.getChildFile ("Key Two.xml").deleteFile());
    // An import is refused while the library lists a collection of that name, so the files are
    // deleted and the library rebuilt to forget Keys.
    rebuild();

    panel.handleImportResult (file.getFullPathName());
    EXPECT_EQ (summary, (Summary { 2, 0, 0 }));
    EXPECT_EQ (alerts.getNumAlerts(), 0);
    // The comparison is between parsed trees rather than bytes, so differences in how the XML is
    // laid out do not matter.
    EXPECT_TRUE (KVJuce_UPB_PatchFile::read (env.user.getChildFile ("Key One.xml"))
                     .isEquivalentTo (juce::ValueTree::fromXml (*juce::parseXML (juce::String::createStringFromData (keyOne.getData(), (int) keyOne.getSize())))));
    EXPECT_EQ (panel.importedCount, 2);
}

/** A library whose import answers with a given code, whatever the file. */
struct ScriptedLibrary : KVJuce_UPB_MDL_Manager
{
    using KVJuce_UPB_MDL_Manager::KVJuce_UPB_MDL_Manager;

    // Neither the file nor the three counts are touched, so the panel's choice of message depends
    // on the code alone.
    ErrorFlag importCollection (juce::File, int&, int&, int&) override { return code; }

    ErrorFlag code = ErrorFlag::success;
};

TEST_F (CollectionPanelFixture, EveryRefusedImportShowsItsMessageAndNoSummary)
{
    const auto foreign = writeTextFile (downloads().getChildFile ("x"), "");
    juce::ValueTree tree (ids::KORVANE_COLLECTION);
    tree.setProperty (ids::name, "Keys", nullptr);
    // Lower case on purpose: the message must quote the instrument as the file spells it, not as
    // the product does.
    tree.setProperty (ids::instrument, "tarnex", nullptr);
    const auto readable = downloads().getChildFile ("Keys.TxKvCol");
    ASSERT_TRUE (saveValueTreeToFile (tree, readable));
    // Has content but no collection to read, which forces the panel to build its message without
    // the file's name and instrument.
    const auto unreadable = writeTextFile (downloads().getChildFile ("Old Set.cpt2"), "<not a collection/>");

    struct Case
    {
        const char* what;
        ErrorFlag code;
        juce::File file;
        juce::String message;
    };

    // The panel reads the file itself to fill in a message. When that fails, the instrument is
    // left blank, while the collection's name falls back to the file name without its extension,
    // so "Old Set.cpt2" gives "Old Set".
    const Case cases[] {
        { "another instrument, quoted as written", ErrorFlag::otherInstrument, readable,
          "WARNING: The imported file belongs to a different instrument: tarnex" },
        { "another instrument, file unreadable the second time", ErrorFlag::otherInstrument, unreadable,
          "WARNING: The imported file belongs to a different instrument: " },
        { "an existing collection", ErrorFlag::collectionExists, readable,
          "WARNING: A collection already exists with the name: Keys\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again." },
        { "an existing collection, file unreadable the second time", ErrorFlag::collectionExists, unreadable,
          "WARNING: A collection already exists with the name: Old Set\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again." },
        { "a corrupt file", ErrorFlag::unreadable, foreign, "WARNING: The imported file is corrupted and cannot be read." },
        { "no user folder", ErrorFlag::noUserFolder, readable,
          "WARNING: Could not place the imported patches in User Directory.\nPlease add a valid User Directory location and re-attempt the import." },
        { "another failure", ErrorFlag::otherFailure, readable,
          "ERROR: There was a problem importing the file.\nPlease try again and contact support if the problem persists." },
    };

    ScriptedLibrary scripted (env.libraryFile, nullptr);
    // The panel reaches the library through this pointer, so replacing it is enough to script each
    // answer.
    panel.library = &scripted;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        scripted.code = c.code;
        summary.reset();
        panel.handleImportResult (c.file.getFullPathName());
        EXPECT_EQ (lastAlert(), c.message);
        // Exactly one alert per refusal. Dismissing it at the end of each round keeps the count
        // and the last text from carrying over.
        EXPECT_EQ (alerts.getNumAlerts(), 1);
        EXPECT_FALSE (summary.has_value());
        dismissAlerts();
    }
}

TEST_F (CollectionPanelFixture, RealImportsReachTheirCodes)
{
    // Writes a collection without patches, as the name and instrument on the root are enough to
    // reach the refusals below.
    const auto write = [&] (const juce::String& fileName, const juce::String& name, const juce::String& instrument)
    {
        juce::ValueTree tree (ids::KORVANE_COLLECTION);
        tree.setProperty (ids::name, name, nullptr);
        tree.setProperty (ids::instrument, instrument, nullptr);
        const auto file = downloads().getChildFile (fileName);
        EXPECT_TRUE (saveValueTreeToFile (tree, file));
        return file;
    };

    // Each file fails a different check: a foreign instrument, XML that parses but is no
    // collection, and a name that the library already holds.
    const std::pair<juce::File, juce::String> cases[] {
        { write ("a.TxKvCol", "New", "Dunmoor"), "WARNING: The imported file belongs to a different instrument: Dunmoor" },
        { writeTextFile (downloads().getChildFile ("b.cpt2"), "<x/>"), "WARNING: The imported file is corrupted and cannot be read." },
        { write ("c.TxKvCol", "Keys", "Tarnex"), "WARNING: A collection already exists with the name: Keys\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again." },
    };

    for (const auto& [file, message] : cases)
    {
        SCOPED_TRACE (file.getFileName());
        panel.handleImportResult (file.getFullPathName());
        EXPECT_EQ (lastAlert(), message);
        dismissAlerts();
    }

    // Entry 1 of the patch folders is the user folder, and the reference changes the manager's own
    // list. The file imported next has a new name and the right instrument, so the missing folder
    // is the one thing left to refuse.
    env.manager->getPatchFolders().getReference (1) = env.root.root().getChildFile ("Gone");
    panel.handleImportResult (write ("d.TxKvCol", "New", "Tarnex").getFullPathName());
    EXPECT_TRUE (lastAlert().startsWith ("WARNING: Could not place the imported patches in User Directory.")) << lastAlert();
    EXPECT_FALSE (summary.has_value());
}

TEST_F (CollectionPanelFixture, AUserFolderThatTakesNoFilesImportsNothingAndSaysSo)
{
    juce::ValueTree tree (ids::KORVANE_COLLECTION);
    tree.setProperty (ids::name, "Fresh", nullptr);
    tree.setProperty (ids::instrument, "Tarnex", nullptr);

    for (const auto* name : { "Fresh One", "Fresh Two", "Fresh Three" })
    {
        // The patches are written to a scratch folder first, just to obtain their trees for the
        // collection.
        writeFixturePatch (env.root.root().getChildFile ("scratch"), { name, {}, { { "collection", "Fresh" } } });
        tree.appendChild (juce::ValueTree::fromXml (*juce::parseXML (env.root.root().getChildFile ("scratch").getChildFile (juce::String (name) + ".xml"))), nullptr);
    }

    const auto file = downloads().getChildFile ("Fresh.TxKvCol");
    ASSERT_TRUE (saveValueTreeToFile (tree, file));
    // Baseline for both imports: the first must add no file, the second exactly two.
    const auto before = env.user.getNumberOfChildFiles (juce::File::findFiles);

    // A read-only folder, simulated: every write fails.
    library().importWriter = [] (const juce::ValueTree&, const juce::File&) { return false; };
    panel.handleImportResult (file.getFullPathName());
    EXPECT_TRUE (lastAlert().startsWith ("WARNING: Could not place the imported patches in User Directory.")) << lastAlert();
    EXPECT_FALSE (summary.has_value()) << "no summary of an import that wrote nothing";
    EXPECT_EQ (env.user.getNumberOfChildFiles (juce::File::findFiles), before);
    dismissAlerts();

    // Only the second write fails: the summary counts what was written, a warning the rest.
    int writes = 0;
    library().importWriter = [&] (const juce::ValueTree& patch, const juce::File& target)
    {
        // Counts every call and fails the second without writing, while the others go through the
        // normal patch writer. Of three patches, two reach the disk.
        return ++writes != 2 && KVJuce_UPB_PatchFile::write (patch, target);
    };
    // The same file can be imported again because the first attempt wrote nothing, so no
    // collection named Fresh stands in the way.
    panel.handleImportResult (file.getFullPathName());
    EXPECT_EQ (lastAlert(), "WARNING: 1 patch could not be written to the User Directory.");
    // The patch that failed to write is counted neither as invalid nor as a duplicate; the warning
    // alone reports it.
    EXPECT_EQ (summary, (Summary { 2, 0, 0 }));
    EXPECT_EQ (env.user.getNumberOfChildFiles (juce::File::findFiles), before + 2);
}

TEST_F (CollectionPanelFixture, TheListShowsEachCollectionOnceAndADeletionTrashesItsPatches)
{
    // Puts a Keys patch in the factory folder as well, so the collection spans two folders. It
    // must still fill a single row, and its deletion must reach both folders.
    writeFixturePatch (env.factory, { "Late Key", {}, { { "collection", "Keys" } } });
    rebuild();
    panel.rebuildCollectionTree();
    EXPECT_EQ (collectionRows(), juce::StringArray ({ "Factory", "Keys" }));

    // The list takes over its rows and their height of 70 through the message loop, so the click
    // has to wait for both.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.exportList.getNumRows() == 2 && panel.exportList.getRowHeight() == 70; }));
    // Row 1 is Keys, below Factory. The handler is called directly, with an event that says little
    // more than one click on the list.
    panel.exportList.listBoxItemClicked (1, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                              &panel.exportList, &panel.exportList, juce::Time(), {}, juce::Time(), 1, false));
    EXPECT_EQ (panel.selectedCollection, "Keys");

    // triggerClick is asynchronous, so the alert appears only once messages are pumped.
    panel.deleteButton.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 1; }));
    EXPECT_EQ (lastAlert(), "WARNING: Move the selected collection to the trash?\nThis action cannot be undone.");
    // Answer 1 cancels and answer 0 confirms, as the files left after each of them show.
    answer (1);
    EXPECT_TRUE (env.user.getChildFile ("Key One.xml").existsAsFile()) << "cancelled";

    panel.deleteButton.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 1; }));
    answer (0);
    EXPECT_FALSE (env.user.getChildFile ("Key One.xml").exists());
    EXPECT_FALSE (env.factory.getChildFile ("Late Key.xml").exists());
    EXPECT_TRUE (trash.holds ("Key Two.xml"));
    EXPECT_TRUE (env.factory.getChildFile ("Old Lead.xml").existsAsFile());
    EXPECT_EQ (collectionRows(), juce::StringArray ({ "Factory" }));
    // Deleting the collection does not clear the selection: the name stays although its row is
    // gone.
    EXPECT_EQ (panel.selectedCollection, "Keys");
}

TEST_F (CollectionPanelFixture, ThePanelIsLaidOutInProportions)
{
    // In a panel of 300 x 600 the header and footer take a tenth of the height each and the list
    // the 480 between them. Each button is a fifth of the width with gaps of 30, and 0.7 of the
    // footer's height: 60 * 0.7 = 42, centred at 540 + 9 = 549.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] {
        { &panel.header, { 0, 0, 300, 60 } },         { &panel.exportList, { 0, 60, 300, 480 } },
        { &panel.footer, { 0, 540, 300, 60 } },       { &panel.exportButton, { 30, 549, 60, 42 } },
        { &panel.importButton, { 120, 549, 60, 42 } }, { &panel.deleteButton, { 210, 549, 60, 42 } },
    };

    for (const auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();

    EXPECT_EQ (panel.exportButton.getButtonText(), "Export");
    // JUCE paints children with a higher index later and offers them the mouse first, so buttons
    // that come after the footer are not covered by it.
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.deleteButton), 5) << "the buttons on top";
}

} // namespace
} // namespace korvane::test
