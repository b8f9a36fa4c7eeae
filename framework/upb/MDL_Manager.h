#pragma once

#include "core/listeners/Timer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>
#include <vector>

namespace korvane::upb
{

class JobRunner;

/** The metadata library: one "Patch" entry per patch file of the patch folders, held as the
    tree "MD_LIB" and persisted whole in the library file.

    Panels list, filter and select patches through this tree. Marking an entry "selected" is
    how a patch gets loaded: the library calls patchSelected on its listeners, and the patch
    manager loads the file the entry's "path" names. Only paths inside the patch folders are
    ever handed out for loading.

    Everything runs on the message thread except rebuildFromFolders with a worker, which runs
    on a JobRunner's thread. A selection asked for while such a job runs is held back and made
    once the job is over, so the message thread never edits the tree the worker is rebuilding.
*/
class MDL_Manager : public juce::ValueTree::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void patchSelected (juce::ValueTree& entry)   { juce::ignoreUnused (entry); }
        virtual void patchFileAdded (juce::ValueTree& entry)  { juce::ignoreUnused (entry); }
        virtual void libraryChanged (juce::ValueTree& entry)  { juce::ignoreUnused (entry); }
    };

    using LegacyTest = std::function<bool (juce::String)>;

    enum class LoadResult
    {
        loaded,        ///< the file was read; entries of missing or untrusted files were dropped and written back
        unreadable,    ///< missing, corrupt or not a tree: the library is empty and nothing was written
        rewriteFailed  ///< the file was read and entries were dropped, but writing it back failed
    };

    /** Files larger than this are not patches; they are skipped unread. */
    static constexpr juce::int64 maxPatchFileBytes = 16 * 1024 * 1024;

    /** An empty library for the given file, which lists the patches made by the named product;
        touches no file. The undo manager is the one of
        the processor's parameter state; selections are recorded in it. */
    MDL_Manager (const juce::String& libraryFilePath, const juce::String& productName, juce::UndoManager* undoManager);

    /** Asks a running worker rebuild to stop and waits until it has left the library. */
    ~MDL_Manager() override;

    /** Calls patchSelected when an entry's "selected" becomes true, and for nothing else. */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Refills the library from the patch folders and writes the library file.

        With a worker it runs on the worker's thread, polls its stop request once per file and
        writes its progress; a stopped rebuild keeps and writes the entries added so far. No
        library listener is called. Invalid, legacy and duplicate files are listed in the
        public lists. Returns false when the library file could not be written.
    */
    virtual bool rebuildFromFolders (JobRunner* worker, juce::Array<juce::File>& scratch, const LegacyTest& legacyTest);

    /** Adds an entry for a patch file inside the patch folders, announces it and selects it
        with loading. Returns false, changing nothing, for a file outside the folders, one that
        is not a patch, or while a worker job is rebuilding the library. */
    virtual bool addPatchFile (const juce::File& file);

    /** Removes the entries of the files (moving the files to the trash when asked); when
        notify is set, libraryChanged is called once with the entry of the last file. */
    virtual void removePatchFiles (juce::Array<juce::File> files, bool notify, bool moveToTrash);

    /** Replaces the library by the library file's content, dropping entries whose file is gone
        or lies outside the patch folders and rewriting the file when any were dropped. */
    LoadResult loadLibrary();

    /** Writes the library, without "selected" marks, through a temporary file that replaces
        the old one only after a complete write. Returns false when nothing was written. */
    bool saveLibrary();

    /** Moves the "selected" mark to the entry with the path, as one undoable step. With load
        set the entry is announced through patchSelected; without it, only marked. A path no
        entry has only clears the old mark, unless it names a patch file inside the folders
        that a rebuild would list: with load set that file is added (addPatchFile) and loaded. */
    void setSelectedPatch (const juce::String& path, bool load);

    /** Removes the entry of an existing file (optionally trashing the file); clears the undo
        history. An entry whose file is already gone is kept. */
    void removePatchFile (const juce::String& path, bool notify, bool moveToTrash);

    /** True when the patch is rejected: it lacks a required child or metadata key, or its
        path has a file name but names no existing file. */
    bool validatePatch (const juce::ValueTree& patch, const juce::String& path) const;

    /** The first entry with the same "name" and "collection", or an invalid tree. */
    juce::ValueTree findDuplicate (const juce::ValueTree& metadata) const;

    /** A new, unattached entry for the patch read from the path. */
    juce::ValueTree createEntry (const juce::ValueTree& patch, const juce::String& path) const;

    /** Stores a comma-separated tag text as numbered properties (types0, types1, ...) and
        removes the unnumbered property. */
    static void splitTagList (juce::ValueTree& entry, const juce::String& text, const juce::Identifier& identifier);

    /** A deep copy of the library without any "selected" mark. */
    juce::ValueTree copyForSaving() const;

    /** True when the text can be a patch name: not empty or only dots and spaces, and free
        of path separators, the characters : * ? " < > | and control characters. */
    static bool isValidName (const juce::String& text);

    /** True when the path names a place inside one of the patch folders. */
    bool isTrustedPath (const juce::String& path) const;

    /** True when the file is one a rebuild would enter: inside the folders, a valid patch of
        this product, no duplicate of an entry. */
    bool isAddablePatchFile (const juce::String& path) const;

    void addListener (Listener* listener)    { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    void setFileWildcard (const juce::String& wildcard) { fileWildcard = wildcard; }
    const juce::String& getFileWildcard() const noexcept { return fileWildcard; }

    /** The patch manager's folder list: factory, user, then extra folders. Not owned. */
    void setDirectories (juce::Array<juce::File>* folders) noexcept { directories = folders; }
    juce::Array<juce::File>* getDirectories() const noexcept { return directories; }

    juce::ValueTree& getLibrary() noexcept { return library; }
    const juce::ValueTree& getLibrary() const noexcept { return library; }
    const juce::String& getLibraryFile() const noexcept { return libraryFile; }

    /** What an import did, beside its code: the counters, the writes that failed, and the
        collection's "name" and "instrument" as the import read them. */
    struct ImportReport
    {
        int imported = 0, invalid = 0, duplicates = 0, failedWrites = 0;
        juce::String name, instrument;
    };

    /** What an import compares against, copied on the message thread before a worker starts. */
    struct ImportSnapshot
    {
        juce::ValueTree library;
        juce::File userFolder;
    };

    ImportSnapshot makeImportSnapshot() const;

    /** Fills the export list with the existing files of the collection's entries, as the
        library file on disk lists them and the library in memory still has them. */
    void prepareCollectionExport (const juce::String& collection);

    /** Writes the export list's patches as one collection file named after the target. A
        patch file that does not parse is left out. False when the file could not be written;
        an old file of that name then stays as it was. */
    virtual bool exportCollection (const juce::File& target);

    /** Writes the collection's patches into the user folder as new files: 0 done (stopped
        too), 1 another product's, 2 not a collection, 3 no user folder, 4 the collection
        exists. An existing file is never replaced: a taken file name gets the first free
        "Name 2", "Name 3" ...; a patch whose name cannot be a file name counts as invalid, a
        failed write as not imported. Touches no live tree, so a worker may run it. */
    int importCollection (JobRunner* worker, const juce::File& file, const ImportSnapshot& snapshot, ImportReport& report) const;

    /** The same against copies made now; message thread. */
    virtual int importCollection (JobRunner* worker, const juce::File& file, int& imported, int& invalid, int& duplicates);

    juce::Array<juce::File> exportList;

    /** Results of the last rebuild, read by the patch library panel afterwards. */
    std::vector<juce::String> invalidFiles;
    std::vector<juce::String> legacyFiles;
    std::vector<juce::String> duplicateFiles;

protected:
    /** Writes one imported patch; a seam for tests that make writes fail. */
    virtual bool writeImportedPatch (const juce::ValueTree& patch, const juce::File& target) const;

private:
    void applySelection (const juce::String& path, bool load);
    bool applyDeferredSelection();
    juce::ValueTree findEntryWithPath (const juce::String& path) const;
    bool removeEntryOfFile (const juce::String& path, bool moveToTrash, juce::ValueTree& removed);

    juce::UndoManager* undoManager;
    juce::Array<juce::File>* directories = nullptr;
    juce::String fileWildcard;
    juce::ValueTree library;
    juce::ListenerList<Listener> listeners;
    juce::String libraryFile;
    const juce::String productName;   // only patches whose "instrument" names it join the library

    // Held by a rebuild for its whole run; the message thread only ever tries it, except on
    // destruction, which stops a running worker and waits for it to let go.
    juce::CriticalSection rebuildLock;
    std::atomic<JobRunner*> activeWorker { nullptr };
    korvane::Timer deferredSelectionTimer;
    juce::String deferredPath;
    bool deferredLoad = false;
    bool hasDeferredSelection = false;

    JUCE_DECLARE_NON_COPYABLE (MDL_Manager)
};

} // namespace korvane::upb
