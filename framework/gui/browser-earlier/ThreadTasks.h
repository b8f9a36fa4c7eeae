#pragma once

#include "gui/browser-earlier/KVJuce_AlertWithThread.h"
#include "gui/family/TarnexForms.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_MDL_Manager;

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The browser's background jobs: each runs `task` on its worker thread behind a modal
    progress alert, then `onComplete` on the message thread, also after a run the alert
    stopped. The owner assigns both once and launches with launchThread. Destroying a task
    stops a running worker (waited for, never killed) without running the completion. */
namespace ThreadTasks
{

/** What the three tasks share. */
class Task : public KVJuce_AlertWithThread
{
public:
    Task (const juce::String& taskTitle, KVJuce_UPB_AlertManager& alerts);

    /** The worker reads `task`: it is stopped before the actions go. */
    ~Task() override;

    void run() override;
    void threadComplete (bool wasCancelled) override;

    std::function<void()> task;
    std::function<void()> onComplete;
};

/** "REFRESHING...": the library rebuilt from the patch folders. */
class RefreshPatchesClass : public Task
{
public:
    static constexpr const char* defaultTitle = "REFRESHING...";

    using Task::Task;
    explicit RefreshPatchesClass (KVJuce_UPB_AlertManager& alerts) : Task (defaultTitle, alerts) {}

    /** The worker body: the rebuild the manager runs at start-up, with this task for progress
        and stop requests. The rebuilt entries and result lists reach the live library on the
        message thread, before onComplete runs. */
    void rebuildLibrary (KVJuce_UniversalPatchManager& manager);

    void threadComplete (bool wasCancelled) override;

private:
    std::atomic<KVJuce_UPB_MDL_Manager*> rebuiltLibrary { nullptr };
};

/** "CONVERTING...": the legacy patches converted into a save folder. */
class ScanLegacyPatchesClass : public Task
{
public:
    static constexpr const char* defaultTitle = "CONVERTING...";

    using Task::Task;
    explicit ScanLegacyPatchesClass (KVJuce_UPB_AlertManager& alerts) : Task (defaultTitle, alerts) {}
};

/** "RENAMING...": one collection renamed in every patch file that carries it.

    The worker never touches the live library: launchRename copies the entries and the GUI
    state on the message thread, the worker (renamePatchFiles) rewrites each matching file in
    place, and the completion (applyToLibrary) renames the live entries and writes the
    library file, also after a stopped run. */
class RenameCollectionTask : public Task
{
public:
    static constexpr const char* defaultTitle = "RENAMING...";

    using Task::Task;
    explicit RenameCollectionTask (KVJuce_UPB_AlertManager& alerts) : Task (defaultTitle, alerts) {}

    /** Refuses (false) an empty, blank or unchanged new name, or a run already going; else
        stores the names, takes the copies and launches. Message thread. */
    bool launchRename (const juce::String& newCollection, const juce::String& oldCollection, KVJuce_UniversalPatchManager& manager);

    /** The worker body: for each copied entry of the old collection, its file gets the new
        one; the progress counts every entry; a stop request ends the walk between entries. */
    void renamePatchFiles (KVJuce_UniversalPatchManager& manager);

    /** The completion's library part (message thread): the entries the walk reached get the
        new collection, then the library file is written. Returns what saveLibrary returned. */
    bool applyToLibrary (KVJuce_UPB_MDL_Manager& library);

    juce::String newName;
    juce::String oldName;
    juce::ValueTree guiStateSnapshot;

    /** Paths of the entries the last walk renamed, and of those whose file it rewrote. */
    juce::StringArray renamedPaths, rewrittenPaths;

private:
    juce::ValueTree entries;
};

} // namespace ThreadTasks

} // namespace tarnex_forms
} // namespace korvane::gui
