#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

class KVJuce_UPB_Worker;

/** The metadata library: one "Patch" entry per patch file of the patch folders, in the tree
    "MD_LIB", kept whole in the library file (a zlib stream of JUCE's binary value tree).

    Marking an entry "selected" is how every load starts: the library tells its listeners
    patchSelected and the patch manager loads the entry's file. Only the "selected" property of
    an entry selects; any other property, whatever its value, selects nothing. Entry names are
    unique (exact text); every look-up by name takes the first match.

    Paths are trusted only inside the patch folders: entries read from the library file that
    lie elsewhere are dropped, and files are added or trashed only there.

    Threads: everything runs on the message thread except rebuildFromFolders, which may run on
    a worker. A rebuild never edits the live tree: it builds its entries and lists apart, writes
    them to the library file, and swaps them in on the message thread (at once when it runs
    there, otherwise through an asynchronous update or an earlier applyPendingRebuild). The
    library must not be destroyed while a worker rebuild runs.
*/
class KVJuce_UPB_MDL_Manager : public juce::ValueTree::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** An entry was selected; its file should be loaded. */
        virtual void patchSelected (juce::ValueTree& entry)  { juce::ignoreUnused (entry); }

        /** An entry was added or replaced after a save. */
        virtual void patchFileAdded (juce::ValueTree& entry) { juce::ignoreUnused (entry); }

        /** Entries were removed; the argument is described with each operation. */
        virtual void libraryChanged (juce::ValueTree& entry) { juce::ignoreUnused (entry); }
    };

    /** True for a file path that a legacy conversion should take instead of the library. */
    using LegacyFilter = std::function<bool (juce::String path)>;

    enum class LoadResult
    {
        loaded,      ///< the file held a library; entries of missing or untrusted files were dropped
        notALibrary  ///< missing, unreadable, or not an "MD_LIB" tree: the library is empty
    };

    /** The result of a collection import, and the messages the import/export panel knows. */
    enum class ErrorFlag
    {
        success = 0,
        otherInstrument = 1,       ///< the file's "instrument" is not this product's
        unreadable = 2,            ///< not a collection file, or not readable
        noUserFolder = 3,          ///< folder 1 is empty, missing or not a folder
        collectionExists = 4,      ///< the library already has a collection of the file's name
        noCollectionSelected = 5,  ///< a message only; an import never returns it
        otherFailure = 6           ///< a message only; an import never returns it
    };

    /** Writes one imported patch file; true when the file is complete. */
    using PatchWriter = std::function<bool (const juce::ValueTree& patch, const juce::File& target)>;

    /** The answer to "move the invalid files to the trash?". */
    enum class InvalidPatchAnswer
    {
        keep,
        moveToTrash
    };

    /** An empty library; touches no file. Selections are recorded in the undo manager. */
    KVJuce_UPB_MDL_Manager (juce::File libraryFile, juce::UndoManager* undoManager);
    ~KVJuce_UPB_MDL_Manager() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Refills the library from the folders and writes the library file.

        Lists every folder's files matching the wildcard (sub-folders included, hidden files
        skipped) twice, to count and to scan; the found files of the folder scanned last stay in
        foundFiles. With a worker it polls the exit request before each file and writes the
        progress after it; a stopped rebuild keeps the entries found so far. Files the legacy
        filter claims, files that are not valid patches, and valid patches whose name an
        earlier one had go to the three lists; a patch of another instrument is skipped. A
        file that two listed folders hold (one inside the other) is taken once, from the
        first of them. Returns false when the library file could not be written (the old one then stays).
    */
    virtual bool rebuildFromFolders (KVJuce_UPB_Worker* worker, const juce::Array<juce::File>& folders,
                                     juce::Array<juce::File>& foundFiles, const LegacyFilter& legacyFilter);

    /** Swaps in the result of a rebuild that ran on a worker, if one is waiting. Message
        thread; a job's completion calls it so that it sees the new entries. */
    bool applyPendingRebuild();

    /** Trashes the files of the entries with these names whose files exist inside the patch
        folders, and removes those entries; clears the undo history. With notify, libraryChanged
        follows once with the entry named like the last name (invalid once removed). */
    virtual void removePatchFiles (const juce::StringArray& names, bool notify);

    /** The same for one name; libraryChanged gets the removed entry. */
    void removePatch (const juce::String& name);

    /** Writes the patches of a collection file into the user folder (folder 1) as new files.

        Refuses the whole file, writing nothing, when it is not a collection (unreadable), names
        another instrument, shares its name with a collection of the library, or there is no
        user folder, tested in that order. Then, for each patch in order: one the library would
        not admit, or whose name cannot be a file name, counts as invalid; one whose name the
        library or this import already has counts as a duplicate; any other is written to
        "<name>.xml" in the user folder, or to the first free "<name> 2.xml", "<name> 3.xml" ...,
        so no existing file is ever replaced. A write that fails counts in
        failedImportWrites, not as imported. The counters are added to, never reset. The
        library tree is not changed: the files join it at the next rebuild. Message thread.
    */
    virtual ErrorFlag importCollection (juce::File file, int& imported, int& invalid, int& duplicates);

    /** Moves the entry's "selected" mark to the entry with the name, as one undoable step.
        With load false the library does not announce it, so nothing loads. A name without an
        entry only clears the old mark. */
    void setSelectedPatch (const juce::String& name, bool load);

    /** Replaces the library with the file's content, dropping entries whose "path" is empty,
        names no file, or lies outside the patch folders, and rewriting the file when any were
        dropped. No listener is told. */
    LoadResult loadLibrary();

    /** Writes the library without "selected" marks. Returns false when nothing was written. */
    bool saveLibrary();

    /** Adds or replaces the entry of a patch file inside the patch folders, announces it and
        selects it with loading. Returns false, changing nothing, for a file outside the
        folders or one that is not a "patch" with "metadata". */
    bool addPatchFile (const juce::String& path);

    /** With moveToTrash, trashes every file of invalidFiles that lies inside the patch folders;
        the entries and the list stay as they are. Returns the number of files trashed. */
    int trashInvalidPatches (InvalidPatchAnswer answer);

    /** True when the tree is a patch the library admits: "metadata" with all nine keys and a
        non-empty "collection", "parameter_data", and, when the path has a file name, an
        existing file there. */
    static bool isValidPatch (const juce::ValueTree& patch, const juce::String& path);

    /** A new entry: the metadata's properties, "path", and the tag lists split into
        numbered properties. */
    static juce::ValueTree createEntry (const juce::ValueTree& patch, const juce::String& path);

    /** Stores a comma-separated tag text as "<key>0", "<key>1", ... and removes "<key>". A
        trailing comma ends the list; an empty piece is dropped; a piece of only spaces keeps
        its index but sets nothing. */
    static void splitTagList (juce::ValueTree& entry, const juce::Identifier& key);

    juce::ValueTree findEntry (const juce::String& name) const;
    bool isInsidePatchFolders (const juce::File& file) const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setFileWildcard (const juce::String& wildcard) { fileWildcard = wildcard; }
    const juce::String& getFileWildcard() const noexcept { return fileWildcard; }

    // Members the browser uses directly (message thread).
    juce::UndoManager* const undoManager;
    juce::Array<juce::File>* patchFolders = nullptr;  ///< the patch manager's live list; not owned
    juce::ValueTree libraryTree;
    juce::ValueTree selectedEntry;
    const juce::File libraryFile;
    juce::StringArray invalidFiles;
    juce::StringArray legacyFiles;
    juce::StringArray duplicateFiles;

    /** Patches the last import could not write. */
    int failedImportWrites = 0;

    /** How imports write patch files; an atomic patch-file write unless replaced. */
    PatchWriter importWriter;

private:
    struct RebuildResult;

    std::unique_ptr<RebuildResult> scanFolders (KVJuce_UPB_Worker* worker, const juce::Array<juce::File>& folders,
                                                juce::Array<juce::File>& foundFiles, const LegacyFilter& legacyFilter) const;
    void applyRebuild (RebuildResult& result);
    bool trashAndRemove (juce::ValueTree entry);

    juce::String fileWildcard;
    juce::ListenerList<Listener> listeners;

    struct RebuildSwap final : juce::AsyncUpdater
    {
        explicit RebuildSwap (KVJuce_UPB_MDL_Manager& l) : library (l) {}
        void handleAsyncUpdate() override { library.applyPendingRebuild(); }
        KVJuce_UPB_MDL_Manager& library;
    };

    juce::CriticalSection pendingLock;
    std::unique_ptr<RebuildResult> pendingRebuild;  // guarded by pendingLock
    RebuildSwap rebuildSwap { *this };

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_MDL_Manager)
};
