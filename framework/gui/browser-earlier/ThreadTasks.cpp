/*
 * Runs library work on a background thread and reports back through threadComplete. A collection
 * rename goes in three steps: launchRename copies the library tree and starts the thread,
 * renamePatchFiles rewrites files against that copy, and applyToLibrary carries the results over
 * to the live tree. A refresh instead rebuilds the library and applies the pending result before
 * completion is reported.
 */
#include "gui/browser-earlier/ThreadTasks.h"

#include "core/files/FileNames.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <unordered_set>

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace ThreadTasks
{
namespace
{
namespace ids = KVJuce_UPB_IDs;
} // namespace

Task::Task (const juce::String& taskTitle, KVJuce_UPB_AlertManager& alerts) : KVJuce_AlertWithThread (taskTitle, alerts)
{
}

Task::~Task()
{
    stopAndWait();
}

void Task::run()
{
    if (task)
        task();
}

// Runs onComplete after a cancel too, since the flag is ignored.
void Task::threadComplete (bool)
{
    if (onComplete)
        onComplete();
}

void RefreshPatchesClass::rebuildLibrary (KVJuce_UniversalPatchManager& manager)
{
    auto& library = manager.getLibrary();
    // Recorded before the rebuild starts, so the completion finds the library even if the rebuild
    // stops early.
    rebuiltLibrary = &library;
    library.rebuildFromFolders (this, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter);
}

void RefreshPatchesClass::threadComplete (bool wasCancelled)
{
    // The rebuild swaps its result in through a message of its own; the completion must not
    // run on the old entries.
    if (auto* library = rebuiltLibrary.exchange (nullptr))
        library->applyPendingRebuild();

    Task::threadComplete (wasCancelled);
}

bool RenameCollectionTask::launchRename (const juce::String& newCollection, const juce::String& oldCollection,
                                         KVJuce_UniversalPatchManager& manager)
{
    // A running thread still uses the lists cleared below, so a second launch is refused. Trimming
    // serves the blank test alone; the name is stored as given.
    if (newCollection.trim().isEmpty() || newCollection == oldCollection || isThreadRunning() || isTimerRunning())
        return false;

    newName = newCollection;
    oldName = oldCollection;
    renamedPaths.clear();
    rewrittenPaths.clear();

    const auto& guiState = manager.getGuiState();
    guiStateSnapshot = guiState != nullptr ? guiState->createCopy() : juce::ValueTree();
    entries = manager.getLibrary().libraryTree.createCopy();

    launchThread();
    return true;
}

void RenameCollectionTask::renamePatchFiles (KVJuce_UniversalPatchManager& manager)
{
    const auto total = entries.getNumChildren();

    for (int i = 0; i < total; ++i)
    {
        if (auto entry = entries.getChild (i); entry[ids::collection].toString() == oldName)
        {
            const auto path = entry[ids::path].toString();
            entry.setProperty (ids::collection, newName, nullptr);
            renamedPaths.add (path);

            if (manager.rewritePatchCollection (entry, korvane::fileFromStoredPath (path).getParentDirectory().getFullPathName()))
                rewrittenPaths.add (path);
        }

        // Checked after the entry is dealt with, so a cancel leaves it finished and recorded.
        if (shouldExit())
            break;

        setProgress ((double) (i + 1) / (double) total);
    }
}

bool RenameCollectionTask::applyToLibrary (KVJuce_UPB_MDL_Manager& library)
{
    // An entry whose file could not be rewritten keeps the name its file still carries.
    const std::unordered_set<juce::String> renamed (rewrittenPaths.begin(), rewrittenPaths.end());

    // Entries are matched by path, not position, as the live tree may have changed since the copy.
    // After a cancel with two of five files rewritten, those two alone are renamed.
    for (auto entry : library.libraryTree)
        if (entry[ids::collection].toString() == oldName && renamed.count (entry[ids::path].toString()) > 0)
            entry.setProperty (ids::collection, newName, nullptr);

    return library.saveLibrary();
}

} // namespace ThreadTasks
} // namespace tarnex_forms
} // namespace korvane::gui
