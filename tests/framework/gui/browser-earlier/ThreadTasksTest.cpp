/*
 * Runs the patch library's background jobs: renaming a collection, rebuilding the library and a
 * legacy conversion. A launch shows a progress alert and runs the task callback on a worker, while
 * the test pumps messages until onComplete arrives. In a rename the worker rewrites the patch
 * files and the completion then carries the result into the library, so files, library tree and
 * library file are checked separately. Stopping and destroying differ: a stopped rename still
 * completes with what it has done, whereas a destroyed task ends its worker and reports nothing.
 */
#include "LibraryTaskFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_LibraryDialogues.h"
#include "gui/browser-earlier/ThreadTasks.h"

#include <atomic>
#include <vector>

namespace korvane::test
{
namespace
{

namespace tasks = gui::ThreadTasks;

/** A rename whose worker reports every progress step, and can hold the walk after a given
    step until the alert has gone and then stay a while in its next write. */
struct ObservedRename final : tasks::RenameCollectionTask
{
    using tasks::RenameCollectionTask::RenameCollectionTask;

    // Runs on the worker. The base is called first so that getProgress() still works, then the
    // step is recorded.
    void setProgress (double fraction) override
    {
        tasks::RenameCollectionTask::setProgress (fraction);
        progress.push_back (fraction);

        // The size is at least 1 here, so the default of -1 never holds; a value of 3 holds in the
        // third call.
        if ((int) progress.size() == holdAfterStep)
        {
            // Set before the wait, so the test knows the worker is in the middle of its walk. The
            // loop has no time limit and ends when the thread is told to exit.
            held = true;
            while (! threadShouldExit())
                juce::Thread::sleep (1);

            juce::Thread::sleep (slowWriteMs); // longer than the alert's stop time-out
        }
    }

    // A plain vector filled by the worker, so it is read after the completion; held is atomic
    // because the test polls it while the worker runs.
    std::vector<double> progress;
    int holdAfterStep = -1;
    int slowWriteMs = 0;
    std::atomic<bool> held { false };
};

// Joins the two halves of a rename: rewriting files in the task, then updating the library in
// onComplete. Both callbacks dereference environment.manager when they run, so a test must call
// makeManager() before launching.
struct RenameFixture : LibraryTaskFixture
{
    RenameFixture()
    {
        renameTask.task = [this] { renameTask.renamePatchFiles (*environment.manager); };
        renameTask.onComplete = [this]
        {
            // Raising the count first is harmless to run(): the message loop finishes this
            // callback before the count is looked at again, so the library is already updated when
            // run() returns.
            ++completions;
            completedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            renameTask.applyToLibrary (environment.library());
        };
    }

    // The new name comes first: run ("B", "A") turns A into B. A failed ASSERT leaves this helper
    // but not the test that called it.
    void run (const juce::String& newName, const juce::String& oldName)
    {
        ASSERT_TRUE (renameTask.launchRename (newName, oldName, *environment.manager));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return completions > 0; }, 20000));
    }

    // Looks in the library held in memory; collectionsInLibraryFile() gives the view from disk.
    juce::String collectionOf (const juce::String& name) { return environment.library().findEntry (name)[ids::collection].toString(); }

    /** The library as its file holds it now. */
    juce::StringArray collectionsInLibraryFile()
    {
        // A second manager reads the file afresh, so a change that was made in memory but not
        // written would be missed here. It borrows the first manager's folders, which must
        // therefore outlive it.
        KVJuce_UPB_MDL_Manager reread (environment.libraryFile, nullptr);
        reread.patchFolders = &environment.manager->getPatchFolders();
        reread.loadLibrary();
        juce::StringArray result;
        for (const auto& entry : reread.libraryTree)
            result.add (entry[ids::name].toString() + "=" + entry[ids::collection].toString());
        // Sorting makes the result independent of the order of entries in the file.
        result.sort (false);
        return result;
    }

    ObservedRename renameTask { alerts };
    int completions = 0;
    bool completedOnMessageThread = false;
};

TEST_F (RenameFixture, RenamingOntoAnExistingCollectionMergesThemFileByFileInPlace)
{
    // Collection A is spread over the factory and user folders, so the rename has to reach both.
    const auto a1 = writePatch ("A1", "A", environment.factory);
    const auto a2 = writePatch ("A2", "A", environment.user);
    const auto b1 = writePatch ("B1", "B", environment.user);
    const auto aBroken = writePatch ("A3", "A", environment.user);
    environment.makeManager();
    writeTextFile (aBroken, "<patch><metadata"); // spoilt after the library was built

    // Puts a known value into the GUI state before the launch, to be looked for in
    // guiStateSnapshot afterwards.
    environment.manager->getGuiState() = std::make_shared<juce::ValueTree> (
        ids::GUIProperties, std::initializer_list<juce::NamedValueSet::NamedValue> { { "colLBState", juce::Array<juce::var> { 2 } } });
    // Counted beforehand so that a leftover or duplicate file in the user folder would show.
    const auto filesBefore = environment.user.findChildFiles (juce::File::findFiles, true).size();
    const auto brokenBytes = fileBytes (aBroken);

    run ("B", "A");

    EXPECT_TRUE (completedOnMessageThread);
    EXPECT_EQ (renameTask.getProgress(), 1.0);
    for (const auto& file : { a1, a2, b1 })
        EXPECT_EQ (collectionInFile (file), "B") << file.getFileName();
    EXPECT_EQ (fileBytes (aBroken), brokenBytes) << "an unreadable file is left alone";
    EXPECT_EQ (environment.user.findChildFiles (juce::File::findFiles, true).size(), filesBefore) << "rewritten in place, no new files";

    for (const auto* name : { "A1", "A2", "B1" })
        EXPECT_EQ (collectionOf (name), "B") << name;
    EXPECT_EQ (collectionOf ("A3"), "A") << "the library keeps what the unwritten file says";
    EXPECT_EQ (collectionsInLibraryFile(), (juce::StringArray { "A1=B", "A2=B", "A3=A", "B1=B" }));
    EXPECT_EQ (renameTask.guiStateSnapshot["colLBState"], juce::var (juce::Array<juce::var> { 2 }));
    // B1 already carried the new name and A3 could not be read, so neither is listed.
    EXPECT_EQ (renameTask.rewrittenPaths, (juce::StringArray { a1.getFullPathName(), a2.getFullPathName() }));
}

TEST_F (RenameFixture, ACollectionNoPatchCarriesChangesNoFileButStillWritesTheLibrary)
{
    const auto keys = writePatch ("Keys 1", "Keys", environment.user);
    const auto pads = writePatch ("Pad 1", "Pads", environment.user);
    environment.makeManager();
    const auto keysBytes = fileBytes (keys), padsBytes = fileBytes (pads);
    // With the old file gone, finding one afterwards proves that this run wrote it.
    ASSERT_TRUE (environment.libraryFile.deleteFile());

    run ("Strings", "Brass");

    EXPECT_EQ (fileBytes (keys), keysBytes);
    EXPECT_EQ (fileBytes (pads), padsBytes);
    EXPECT_TRUE (environment.libraryFile.existsAsFile());
    EXPECT_EQ (collectionsInLibraryFile(), (juce::StringArray { "Keys 1=Keys", "Pad 1=Pads" }));
    // Two entries give 1 / 2 = 0.5 and 2 / 2 = 1.0, although neither belongs to "Brass".
    EXPECT_EQ (renameTask.progress, (std::vector<double> { 0.5, 1.0 })) << "the bar walks every entry, matching or not";
}

TEST_F (RenameFixture, ABlankOrUnchangedNameLaunchesNothing)
{
    writePatch ("Keys 1", "Keys", environment.user);
    environment.makeManager();

    // Empty, blank and equal to the old name: launchRename() must return false before a thread or
    // an alert exists.
    for (const auto* name : { "", "   ", "Keys" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (renameTask.launchRename (name, "Keys", *environment.manager));
        EXPECT_FALSE (renameTask.isThreadRunning());
        EXPECT_EQ (alerts.getNumAlerts(), 0);
    }

    // Gives a stray completion time to arrive before its absence is checked.
    pumpMessagesFor (150);
    EXPECT_EQ (completions, 0);
    EXPECT_EQ (collectionOf ("Keys 1"), "Keys");
}

TEST_F (RenameFixture, ARenameStoppedMidWayFinishesItsWriteKeepsWhatItDidAndCompletes)
{
    std::vector<juce::File> files;
    for (int i = 0; i < 8; ++i)
        files.push_back (writePatch ("Lead " + juce::String (i), "Leads", environment.user));
    environment.makeManager();
    // Both settings are plain ints that the worker reads, so they are set before the launch.
    renameTask.holdAfterStep = 3;
    renameTask.slowWriteMs = 3500;

    ASSERT_TRUE (renameTask.launchRename ("Solo", "Leads", *environment.manager));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return renameTask.held.load(); }, 5000));
    EXPECT_EQ (completions, 0);
    EXPECT_EQ (renameTask.getAlert()->getTitle(), "RENAMING...");

    renameTask.getAlert()->hide(); // the user closes the progress alert
    ASSERT_TRUE (pumpMessagesUntil ([&] { return completions > 0; }, 20000));
    EXPECT_TRUE (renameTask.cancelled);

    // Three entries before the stop, then the one in hand: never cut off in its write.
    int renamed = 0;
    // A file cut off in mid-write would give neither of the two names.
    for (const auto& file : files)
    {
        const auto collection = collectionInFile (file);
        EXPECT_TRUE (collection == "Solo" || collection == "Leads") << file.getFileName() << ": " << collection;
        renamed += collection == "Solo" ? 1 : 0;
    }

    // 3 + 1 = 4 of the 8 files; the other four keep "Leads".
    EXPECT_EQ (renamed, 4);
    EXPECT_EQ (renameTask.renamedPaths.size(), 4);
    const auto inLibrary = collectionsInLibraryFile();
    // A partial rename must not lose entries, so all eight are still listed.
    EXPECT_EQ (inLibrary.size(), 8);

    int renamedInLibrary = 0;
    for (const auto& entry : inLibrary)
        renamedInLibrary += entry.endsWith ("=Solo") ? 1 : 0;
    EXPECT_EQ (renamedInLibrary, 4) << "the partial result is kept and written";
    // Being stopped and running out must not each deliver a completion of their own.
    EXPECT_EQ (completions, 1);
}

TEST_F (LibraryTaskFixture, ARefreshRebuildsOnItsWorkerAndReportsOnTheMessageThread)
{
    writePatch ("Keys 1", "Keys", environment.user);
    environment.makeManager();
    // Written after makeManager(), so the first library build could not have seen it.
    writePatch ("Pad 1", "Pads", environment.factory); // found only by the refresh
    writeBrokenPatch ("Broken");

    tasks::RefreshPatchesClass refresh (alerts);
    bool reported = false;
    juce::StringArray namesAtCompletion;
    refresh.task = [&] { refresh.rebuildLibrary (*environment.manager); };
    refresh.onComplete = [&]
    {
        auto& library = environment.library();
        for (const auto& entry : library.libraryTree)
            namesAtCompletion.add (entry[ids::name].toString());
        // The returned flag is what the wait below looks for, so a run that opens no dialogue
        // times out and fails.
        reported = gui::KVJuce_UPB_LibraryDialogues::launchInvalidPatchesDialogue (alerts, library, [] (auto) {});
    };

    refresh.launchThread();
    ASSERT_NE (refresh.getAlert(), nullptr);
    EXPECT_EQ (refresh.getAlert()->getTitle(), "REFRESHING...");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reported; }, 10000));

    namesAtCompletion.sort (false);
    // The broken patch gets no entry, while the patch added late does.
    EXPECT_EQ (namesAtCompletion, (juce::StringArray { "Keys 1", "Pad 1" }));
    EXPECT_FALSE (refresh.cancelled);
    EXPECT_TRUE (alertTitles().contains ("WARNING"));
    // The progress alert may still be up when the completion runs, so its closing is awaited.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! alertTitles().contains ("REFRESHING..."); }));
}

TEST_F (LibraryTaskFixture, DestroyingARunningTaskStopsItsWorkerWithoutTheCompletion)
{
    // Declared outside the inner block so that they outlive the task, whose worker writes to them
    // until it has stopped.
    std::atomic<bool> started { false }, returned { false };
    int completions = 0;

    {
        tasks::ScanLegacyPatchesClass legacy (alerts);
        legacy.task = [&]
        {
            started = true;
            // The job has to cooperate: it ends because it keeps asking shouldExit().
            while (! legacy.shouldExit())
                juce::Thread::sleep (1);
            returned = true;
        };
        legacy.onComplete = [&] { ++completions; };
        legacy.launchThread();
        EXPECT_EQ (legacy.getAlert()->getTitle(), "CONVERTING...");
        // Without this wait the task could be destroyed before its job began, and returned would
        // stay false.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return started.load(); }));
    } // the panel goes while the job runs

    // Read with no pumping in between, so the destructor itself must have waited for the worker.
    EXPECT_TRUE (returned.load());
    // A completion that had been posted before the destruction would be delivered here.
    pumpMessagesFor (150);
    EXPECT_EQ (completions, 0);
}

TEST_F (LibraryTaskFixture, ATaskWithoutAJobStillCompletesAndCanRunAgain)
{
    // No task callback is assigned, just the completion.
    tasks::RefreshPatchesClass refresh ("Rescan", alerts);
    int completions = 0;
    refresh.onComplete = [&] { ++completions; };

    // The same object is launched again once the first completion has arrived, and the count must
    // rise by one per run.
    for (int run = 1; run <= 2; ++run)
    {
        refresh.launchThread();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return completions == run; }, 5000));
    }
}

} // namespace
} // namespace korvane::test
