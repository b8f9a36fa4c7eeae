/*
 * Drives the browser's save, edit and rename paths and compares the bytes on disk, the in-memory
 * trees and the open alerts before and after each action. A test may seed patch files through the
 * callback given to the rig, then opens the browser, loads a patch and acts on it. Alerts are
 * counted with numAlerts and answered with press, so an alert left open by one step would spoil
 * the count in the next. File counts hold because the user folder contains just what the test put
 * there. Renames and rescans run on background threads, so those tests pump messages until the
 * thread stops before they read any result.
 */
#include "BrowserRig.h"

#include "support/ScopedFileSizeLimit.h"

namespace tarnex::test
{
namespace
{

// Parses the file from disk on each call, so a check through it sees what was written and not a
// tree held in memory.
juce::ValueTree metadataOf (const juce::File& file)
{
    return KVJuce_UPB_PatchFile::read (file).getChildWithName (ids::metadata);
}

// Searches subfolders and matches any file name, so a leftover temporary file raises the count
// just as a second patch would.
int patchFilesIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no).size();
}

TEST (TarnexBrowserSave, QuickSaveAsksThenOverwritesTheCurrentFileItself)
{
    BrowserRig rig ([] (BrowserRig& r) { writePatch (r.user, "Mine", "User"); });
    auto& browser = rig.open();
    rig.load ("Mine");
    const auto file = rig.user.getChildFile ("Mine.xml");
    const auto before = bytesOf (file);
    auto* cutoff = rig.processor->getValueTreeState().getParameter ("VCFFreq");
    // Changes the live state after the load, so an overwrite has different content to write.
    // Otherwise a save could produce the same bytes and the comparison below would not notice it.
    cutoff->setValueNotifyingHost (0.25f);

    struct Step
    {
        const char* answer;
        // Index passed to press: 0 is OK, 1 is OK & Hide and 2 is Cancel.
        int button;
        bool written;
    };

    // The order matters. Cancel runs first because the bytes in `before` are taken once, ahead of
    // the loop, and no longer match after OK has written. OK & Hide runs last because it turns the
    // question off for later saves, and each row needs the question to appear.
    const Step steps[] = { { "Cancel", 2, false }, { "OK", 0, true }, { "OK & Hide", 1, true } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.answer);
        browser.doQuickSave();
        ASSERT_EQ (rig.numAlerts(), 1);
        EXPECT_EQ (rig.newestAlert().getMessage(),
                   "This action will overwrite the currently selected patch. Do you want to continue?\n"
                   "Select OK & Hide to not show this message again when this plugin is reopened.");

        browser.doQuickSave();
        EXPECT_EQ (rig.numAlerts(), 1) << "no second confirmation over the first";

        rig.press (step.button);
        EXPECT_EQ (bytesOf (file) != before, step.written);
        EXPECT_EQ (patchFilesIn (rig.user), 1) << "never a second file";
    }

    // Turned off: the next quick save writes at once.
    cutoff->setValueNotifyingHost (0.75f);
    // Taken afresh because the loop has rewritten the file. The move from 0.25 to 0.75 gives the
    // next save something new to write, so unchanged bytes would mean that it did not save.
    const auto hidden = bytesOf (file);
    browser.doQuickSave();
    EXPECT_EQ (rig.numAlerts(), 0);
    EXPECT_NE (bytesOf (file), hidden);
    EXPECT_EQ (rig.manager().getCurrentPatchFile(), file.getFullPathName());
}

TEST (TarnexBrowserSave, QuickSaveRefusesWithItsMessagesAndWritesNothing)
{
    BrowserRig rig ([] (BrowserRig& r)
    {
        writePatch (r.user, "Mine", "User");
        // Sets up the third case below: the patch is called Pad while its file is expected to be
        // Old Pad Name.xml.
        writePatch (r.user, "Pad", "User", "Old Pad Name");
    });
    auto& browser = rig.open();

    struct Case
    {
        const char* label;
        const char* patch;
        juce::String typed;
        juce::String message;
    };

    // The first two rows fail on the typed name, and an empty box shows up in the message as one
    // space between the quotes. The third row types the name of the loaded patch, so the names
    // agree and the refusal comes from the file being named differently.
    const std::vector<Case> cases {
        { "another typed name", "Mine", "Mine 2",
          "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\n"
          "The current patch 'Mine.xml' does not match 'Mine 2'" },
        { "an empty name box", "Mine", "",
          "Could not find file to overwrite.\nIf you want to create a new patch, press Save without the Ctrl key.\n"
          "The current patch 'Mine.xml' does not match ' '" },
        { "a file not named after the patch", "Pad", "Pad",
          "The current patch file 'Old Pad Name.xml' is not named after the patch 'Pad', so Quick Save cannot overwrite it.\n"
          "To keep this sound, press Save without the Ctrl key." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        rig.load (c.patch);
        // Comes after the load, so that loading cannot replace the typed name.
        browser.savePanel.ivt.setProperty (ids::name, c.typed, nullptr);
        // Goes through the manager's current path and not the patch name, because Pad's file has
        // another name.
        const auto before = bytesOf (juce::File (rig.manager().getCurrentPatchFile()));

        browser.doQuickSave();

        ASSERT_EQ (rig.numAlerts(), 1);
        EXPECT_EQ (rig.newestAlert().getTitle(), "WARNING");
        EXPECT_EQ (rig.newestAlert().getMessage(), c.message);
        EXPECT_EQ (rig.newestAlert().button1.getButtonText(), "OK");
        rig.press (0);
        EXPECT_EQ (bytesOf (juce::File (rig.manager().getCurrentPatchFile())), before);
        EXPECT_EQ (patchFilesIn (rig.user), 2);
    }

    // A current file that has gone.
    rig.load ("Mine");
    // Deleted after the load, so the manager still points at the missing path. The last check of
    // the test shows that quick save does not create the file again.
    rig.user.getChildFile ("Mine.xml").deleteFile();
    browser.doQuickSave();
    ASSERT_EQ (rig.numAlerts(), 1);
    EXPECT_EQ (rig.newestAlert().getMessage(), "'" + rig.user.getChildFile ("Mine.xml").getFullPathName() + "'\nFile not found");
    rig.press (0);
    EXPECT_FALSE (rig.user.getChildFile ("Mine.xml").exists());
}

TEST (TarnexBrowserSave, AFavouriteOrOrderEditReachesFileAndEveryTree)
{
    BrowserRig rig ([] (BrowserRig& r) { writePatch (r.user, "Mine", "User"); });
    auto& browser = rig.open();
    rig.load ("Mine");
    const auto file = rig.user.getChildFile ("Mine.xml");

    struct Case
    {
        const char* label;
        std::function<void (juce::ValueTree&)> edit;
        const char* key;
        juce::var stored;  // void: removed
    };

    // The rows build on each other. Alpha 5 leaves a property for the -1 row to remove, and the
    // last row leaves favourite at 0, which the check after the loop expects. Alpha 0 is a stored
    // value; -1 is what removes the property.
    const std::vector<Case> cases {
        { "favourite", [&] (juce::ValueTree& e) { browser.setPatchFavState (true, e); }, "favourite", 1 },
        { "alpha 0", [&] (juce::ValueTree& e) { browser.setPatchAlphaState (0, e); }, "alpha", 0 },
        { "alpha 5", [&] (juce::ValueTree& e) { browser.setPatchAlphaState (5, e); }, "alpha", 5 },
        { "alpha -1", [&] (juce::ValueTree& e) { browser.setPatchAlphaState (-1, e); }, "alpha", {} },
        { "favourite off", [&] (juce::ValueTree& e) { browser.setPatchFavState (false, e); }, "favourite", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The edit takes a non-const reference, so the entry needs a named variable to bind to.
        auto entry = rig.library().findEntry ("Mine");
        c.edit (entry);

        // A removal is checked by absence. A missing property converts to 0, so comparing values
        // alone could not tell alpha -1 from alpha 0.
        const auto removed = c.stored.isVoid();
        // The four places an edit must reach: the file read back from disk, the library entry, the
        // manager's metadata for the current patch and the save panel's inputs.
        const juce::ValueTree trees[] = { metadataOf (file), rig.library().findEntry ("Mine"), rig.manager().getCurrentMetadata(),
                                          browser.savePanel.ivt };

        for (const auto& tree : trees)
        {
            SCOPED_TRACE (tree.getType().toString());
            EXPECT_EQ (tree.hasProperty (c.key), ! removed);

            if (! removed)
            {
                EXPECT_EQ ((int) tree[c.key], (int) c.stored);
            }
        }

        EXPECT_EQ (rig.numAlerts(), 0);
    }

    // The library file holds the edit too.
    EXPECT_TRUE (rig.library().loadLibrary() == KVJuce_UPB_MDL_Manager::LoadResult::loaded);
    EXPECT_EQ ((int) rig.library().findEntry ("Mine")[ids::favourite], 0);
}

TEST (TarnexBrowserSave, ARewriteFailingHalfwayKeepsTheOldFileAndEveryTree)
{
    BrowserRig rig ([] (BrowserRig& r)
    {
        writePatch (r.user, "Mine", "User");
        writePatch (r.user, "Spoilt", "User");
    });
    auto& browser = rig.open();
    rig.load ("Mine");
    const auto spoilt = rig.user.getChildFile ("Spoilt.xml");
    // Broken after the browser has opened, so the library still has an entry for Spoilt while its
    // file ends inside an unclosed tag.
    spoilt.replaceWithText ("<patch><metadata name=\"Spoilt\"");

    struct Case
    {
        const char* label;
        const char* name;
        bool limitFileSize;
    };

    const Case cases[] = { { "the disk fills halfway", "Mine", true }, { "a file that no longer parses", "Spoilt", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto file = juce::File (rig.library().findEntry (c.name)[ids::path].toString());
        const auto before = bytesOf (file);
        // A ValueTree is a handle to shared data. Without createCopy this would change together
        // with the entry and the comparison below could not fail.
        const auto entryBefore = rig.library().findEntry (c.name).createCopy();
        // Mine stays the current patch in both rows, so the Spoilt row also checks that a failed
        // edit of another patch leaves the current metadata alone.
        const auto currentBefore = rig.manager().getCurrentMetadata().createCopy();

        {
            // The pointer makes the limit optional for each row, and the end of the scope lifts it
            // before the checks run.
            std::unique_ptr<korvane::test::ScopedFileSizeLimit> limit;

            if (c.limitFileSize)
                limit = std::make_unique<korvane::test::ScopedFileSizeLimit> (40);

            auto entry = rig.library().findEntry (c.name);
            browser.setPatchFavState (true, entry);
        }

        EXPECT_EQ (bytesOf (file), before);
        EXPECT_TRUE (rig.library().findEntry (c.name).isEquivalentTo (entryBefore));
        EXPECT_TRUE (rig.manager().getCurrentMetadata().isEquivalentTo (currentBefore));
        ASSERT_EQ (rig.numAlerts(), 1) << "the failure is reported";
        EXPECT_EQ (rig.newestAlert().getTitle(), "WARNING");
        rig.press (0);
        EXPECT_EQ (patchFilesIn (rig.user), 2) << "no temporary file is left behind";
    }

    // An entry whose file has gone changes nothing and says nothing.
    rig.user.getChildFile ("Mine.xml").deleteFile();
    auto entry = rig.library().findEntry ("Mine");
    browser.setPatchFavState (true, entry);
    EXPECT_EQ ((int) rig.library().findEntry ("Mine")[ids::favourite], 0);
    EXPECT_EQ (rig.numAlerts(), 0);
}

TEST (TarnexBrowserSave, SaveAsIntoAFolderOutsideThePatchFoldersAsksFirst)
{
    BrowserRig rig;
    auto& browser = rig.open();
    // A sibling of the user folder and not one of the patch folders, whereas Sub below lies inside
    // the user folder and is covered by it.
    const auto elsewhere = rig.root.root().getChildFile ("Elsewhere");
    elsewhere.createDirectory();
    const auto inside = rig.user.getChildFile ("Sub");
    inside.createDirectory();

    browser.saveAsChosen (inside.getChildFile ("Inside Sub.xml"));
    EXPECT_EQ (rig.numAlerts(), 0) << "a folder inside the user folder needs no question";
    EXPECT_TRUE (inside.getChildFile ("Inside Sub.xml").existsAsFile());
    EXPECT_EQ (browser.savePanel.ivt[ids::name].toString(), "Inside Sub");
    EXPECT_EQ (browser.savePanel.saveDirectory, inside);
    EXPECT_TRUE (rig.library().findEntry ("Inside Sub").isValid());

    browser.saveAsChosen (elsewhere.getChildFile ("Outside.xml"));
    ASSERT_EQ (rig.numAlerts(), 1);
    EXPECT_EQ (rig.newestAlert().getMessage(), "Could not find the directory for your newly saved patch. Would you like to add this directory now?\n"
                                               " This process will rescan all patches.");
    // Button 1 declines and button 0, used further down, agrees. The same path is chosen both
    // times, so declining must leave nothing behind that blocks the second attempt.
    rig.press (1);
    EXPECT_FALSE (elsewhere.getChildFile ("Outside.xml").exists()) << "\"No\" saves nothing outside the patch folders";
    EXPECT_FALSE (rig.manager().getPatchFolders().contains (elsewhere));

    browser.saveAsChosen (elsewhere.getChildFile ("Outside.xml"));
    rig.press (0);
    EXPECT_TRUE (rig.manager().getPatchFolders().contains (elsewhere));
    EXPECT_TRUE (elsewhere.getChildFile ("Outside.xml").existsAsFile());
    // Agreeing starts a rescan on the refreshTask thread. The entry is looked up only after that
    // thread has stopped and its alerts are gone, since an earlier lookup could miss it.
    korvane::test::pumpMessagesUntil ([&] { return ! browser.patchLibrary.refreshTask.isThreadRunning() && rig.numAlerts() == 0; }, 5000);
    rig.closeAlerts();
    EXPECT_TRUE (rig.library().findEntry ("Outside").isValid());
}

TEST (TarnexBrowserSave, ASaveThatFailsHalfwayIsReportedAndChangesNothing)
{
    BrowserRig rig;
    auto& browser = rig.open();
    rig.load ("Warm Pad");
    browser.showSaveMenu();
    // A deep copy, so that a change to the live library tree shows up as a difference.
    const auto libraryBefore = rig.library().libraryTree.createCopy();
    const auto current = rig.manager().getCurrentPatchFile();

    {
        // The limit covers the save alone and is lifted at the end of the scope, before the state
        // is examined.
        korvane::test::ScopedFileSizeLimit limit (40);
        browser.saveAsChosen (rig.user.getChildFile ("Cut Short.xml"));
    }

    EXPECT_FALSE (rig.user.getChildFile ("Cut Short.xml").exists());
    EXPECT_EQ (patchFilesIn (rig.user), 0) << "no temporary file is left behind";
    EXPECT_TRUE (rig.library().libraryTree.isEquivalentTo (libraryBefore));
    EXPECT_EQ (rig.manager().getCurrentPatchFile(), current);
    EXPECT_TRUE (browser.isSaveMenuVisible()) << "the save panel stays open to try again";
    ASSERT_EQ (rig.numAlerts(), 1);
    EXPECT_EQ (rig.newestAlert().getTitle(), "WARNING");
}

TEST (TarnexBrowserSave, RenamingACollectionRewritesItsFilesAndSelectsTheNewName)
{
    BrowserRig rig ([] (BrowserRig& r)
    {
        writePatch (r.user, "One", "Alpha");
        writePatch (r.user, "Two", "Alpha");
        writePatch (r.user, "Three", "Beta");
    });
    auto& browser = rig.open();

    // onRename takes the new name first and the old one second. A blank name and an unchanged name
    // are both refused before renameTask starts. The blank one is a single space because an
    // Identifier must not be built from an empty string.
    for (const auto* refused : { " ", "Alpha" })
    {
        SCOPED_TRACE (refused);
        browser.patchLibrary.collectionList.onRename (juce::Identifier (refused), juce::Identifier ("Alpha"));
        ASSERT_EQ (rig.numAlerts(), 1);
        EXPECT_EQ (rig.newestAlert().getTitle(), "WARNING");
        EXPECT_FALSE (browser.renameTask.isThreadRunning());
        rig.press (0);
    }

    // Beta already holds Three, so this rename merges two collections: One and Two move from Alpha
    // to Beta, and Three keeps its value.
    browser.patchLibrary.collectionList.onRename (juce::Identifier ("Beta"), juce::Identifier ("Alpha"));
    // The files are rewritten on the renameTask thread, so nothing below may be read until it has
    // stopped. The test ends here if it does not.
    ASSERT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! browser.renameTask.isThreadRunning() && rig.numAlerts() == 0; }, 5000));

    for (const auto* name : { "One", "Two", "Three" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (metadataOf (rig.user.getChildFile (juce::String (name) + ".xml"))[ids::collection].toString(), "Beta");
        EXPECT_EQ (rig.library().findEntry (name)[ids::collection].toString(), "Beta");
    }

    EXPECT_EQ (patchFilesIn (rig.user), 3);
    auto& collections = browser.patchLibrary.collectionList;
    // The selected row is -1 when nothing is selected, so it is checked before it is used as a
    // child index. The type of the child at that row is the collection's name.
    const auto selected = collections.getSelectedRow();
    ASSERT_GE (selected, 0);
    EXPECT_EQ (collections.items.getChild (selected).getType().toString(), "Beta");
}

} // namespace
} // namespace tarnex::test
