/*
 * Keeps the patch library as a tree with one entry per patch file and tells listeners about
 * selections, additions and removals. Entries come from a folder scan, the stored library file or
 * a single added file. Selecting a patch means setting its selected property; the property
 * callback then asks the listeners to load it. A rebuild holds rebuildLock throughout, while
 * adding and selecting only try the lock: adding gives up, and selecting is postponed to a timer.
 */
#include "upb/MDL_Manager.h"

#include "core/files/ValueTreeFile.h"
#include "upb/Identifiers.h"
#include "upb/JobRunner.h"
#include "upb/PatchFolders.h"

#include <set>

namespace korvane::upb
{

namespace
{
constexpr int deferredSelectionPollMs = 20;

/** The patch tree of a file, or an invalid tree when it is not an XML "patch". */
juce::ValueTree readPatchFile (const juce::File& file)
{
    // The size is checked before parsing, so an oversized file is never read into memory here.
    if (! file.existsAsFile() || file.getSize() > MDL_Manager::maxPatchFileBytes)
        return {};

    const auto xml = juce::XmlDocument::parse (file);

    if (xml == nullptr || ! xml->hasTagName (ids::patchRoot.toString()))
        return {};

    return juce::ValueTree::fromXml (*xml);
}

juce::Array<juce::File> listPatchFiles (const juce::File& folder, const juce::String& wildcard)
{
    // Searches subfolders too. An empty wildcard lists all files that are not hidden, and noCycles
    // keeps linked folders from leading the search in circles.
    return folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true,
                                  wildcard.isNotEmpty() ? wildcard : juce::String ("*"),
                                  juce::File::FollowSymlinks::noCycles);
}

bool isScannable (const juce::File& folder)
{
    return folder != juce::File() && folder.isDirectory();
}
} // namespace

MDL_Manager::MDL_Manager (const juce::String& libraryFilePath, const juce::String& product, juce::UndoManager* undo)
    : undoManager (undo), library (ids::mdLib), libraryFile (libraryFilePath), productName (product)
{
    jassert (undoManager != nullptr);
    library.addListener (this);
    deferredSelectionTimer.callback = [this] { return applyDeferredSelection(); };
}

MDL_Manager::~MDL_Manager()
{
    deferredSelectionTimer.stopTimer();

    // Waits for a running rebuild, which uses this object's members. The stop request is repeated
    // on each pass because a rebuild takes the lock just before it sets activeWorker, so the
    // pointer can still be null at first.
    while (! rebuildLock.tryEnter())
    {
        if (auto* worker = activeWorker.load())
            worker->requestStop();

        juce::Thread::sleep (1);
    }

    rebuildLock.exit();
    library.removeListener (this);
}

// Undo and redo arrive here as well: undoing a change from patch A to patch B marks A again and so
// loads it.
void MDL_Manager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Entries carry other flags that read as true ("favourite" = "1"); only the selection loads.
    if (property != ids::selected || tree.getParent() != library || ! static_cast<bool> (tree[ids::selected]))
        return;

    if (! isTrustedPath (tree[ids::path].toString()))
        return;

    listeners.call ([&tree] (Listener& l) { l.patchSelected (tree); });
}

bool MDL_Manager::rebuildFromFolders (JobRunner* worker, juce::Array<juce::File>& scratch, const LegacyTest& legacyTest)
{
    // Held until the library is saved. Meanwhile addPatchFile on another thread returns false and
    // setSelectedPatch postpones its request.
    const juce::ScopedLock lock (rebuildLock);
    activeWorker = worker;

    library.removeAllChildren (nullptr);
    invalidFiles.clear();
    legacyFiles.clear();
    duplicateFiles.clear();

    const juce::Array<juce::File> folders = directories != nullptr ? *directories : juce::Array<juce::File>();

    // A folder may hold another listed folder: each file is scanned once, or it would
    // count as a duplicate of itself.
    scratch.clearQuick();
    std::set<juce::String> listed;

    for (const auto& folder : folders)
        if (isScannable (folder))
            for (const auto& file : listPatchFiles (folder, fileWildcard))
                if (listed.insert (file.getFullPathName()).second)
                    scratch.add (file);

    const auto total = (double) scratch.size();
    double processed = 0.0;

    for (const auto& file : scratch)
    {
        if (worker != nullptr)
        {
            // Stopping ends only the scan: the entries collected so far are still saved below.
            if (worker->shouldStop())
                break;

            processed += 1.0;
            // The division is safe from zero, as the loop body runs only when scratch holds a
            // file. Of 200 files, the first sets 0.005.
            worker->setProgress (processed / total);
        }

        const auto path = file.getFullPathName();

        // Tested before parsing, so a legacy file is listed without being read as XML here.
        if (legacyTest && legacyTest (path))
        {
            legacyFiles.push_back (path);
            continue;
        }

        const auto patch = readPatchFile (file);
        const auto metadata = patch.getChildWithName (ids::metadata);

        // A file that is no patch or has no metadata appears in none of the three lists.
        if (! metadata.isValid())
            continue;

        // The order decides the list: an invalid patch is never reported as a duplicate, and of
        // two patches with the same name and collection the first one scanned keeps the entry. The
        // instrument comes last, so another product's patch can still count as a duplicate.
        if (validatePatch (patch, path))
            invalidFiles.push_back (path);
        else if (findDuplicate (metadata).isValid())
            duplicateFiles.push_back (path);
        else if (metadata[ids::instrument].toString() == productName)
            library.appendChild (createEntry (patch, path), nullptr);
    }

    const auto saved = saveLibrary();
    activeWorker = nullptr;
    return saved;
}

bool MDL_Manager::addPatchFile (const juce::File& file)
{
    const juce::ScopedTryLock lock (rebuildLock);

    if (! lock.isLocked())
        return false;

    const auto path = file.getFullPathName();

    if (! isTrustedPath (path))
        return false;

    const auto patch = readPatchFile (file);

    if (! patch.getChildWithName (ids::metadata).isValid())
        return false;

    auto entry = createEntry (patch, path);

    // The entry is added outside the undo manager, so older undo steps would no longer fit the
    // list.
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    library.appendChild (entry, nullptr);
    listeners.call ([&entry] (Listener& l) { l.patchFileAdded (entry); });
    // Listeners know the entry before it is selected. If this thread already holds rebuildLock,
    // trying it again succeeds, because the lock is re-entrant.
    setSelectedPatch (path, true);
    return true;
}

void MDL_Manager::removePatchFiles (juce::Array<juce::File> files, bool notify, bool moveToTrash)
{
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    for (const auto& file : files)
    {
        juce::ValueTree removed;
        removeEntryOfFile (file.getFullPathName(), moveToTrash, removed);
    }

    if (notify && ! files.isEmpty())
    {
        // Looked up after the removals, so listeners get an invalid tree if no entry with the last
        // file's path is left.
        auto entry = findEntryWithPath (files.getLast().getFullPathName());
        listeners.call ([&entry] (Listener& l) { l.libraryChanged (entry); });
    }
}

MDL_Manager::LoadResult MDL_Manager::loadLibrary()
{
    // Emptied before reading, so an unreadable file leaves an empty library.
    library.removeAllChildren (nullptr);

    const auto stored = loadValueTreeFromFile (PatchFolders::fileFromStoredPath (libraryFile));

    if (! stored.isValid())
        return LoadResult::unreadable;

    // Copies into the existing tree, so other references to it see the loaded entries.
    library.copyPropertiesAndChildrenFrom (stored, nullptr);

    int dropped = 0;

    // Runs backwards because removing a child shifts the ones after it, which have been handled by
    // then.
    for (int i = library.getNumChildren(); --i >= 0;)
    {
        auto entry = library.getChild (i);
        const auto path = entry[ids::path].toString();

        // Selection is transient; a mark read from a file would load nothing but confuse the lists.
        entry.removeProperty (ids::selected, nullptr);

        if (path.isEmpty() || ! isTrustedPath (path) || ! juce::File (path).existsAsFile())
        {
            library.removeChild (i, nullptr);
            ++dropped;
        }
    }

    // The file is rewritten only when entries were dropped. If that fails, the library in memory
    // is still usable.
    if (dropped > 0 && ! saveLibrary())
        return LoadResult::rewriteFailed;

    return LoadResult::loaded;
}

bool MDL_Manager::saveLibrary()
{
    const auto file = PatchFolders::fileFromStoredPath (libraryFile);

    if (file == juce::File())
        return false;

    return saveValueTreeToFile (copyForSaving(), file);
}

void MDL_Manager::setSelectedPatch (const juce::String& path, bool load)
{
    const juce::ScopedTryLock lock (rebuildLock);

    if (! lock.isLocked())
    {
        // Only the latest request matters; it is made once the rebuild has let go.
        deferredPath = path;
        deferredLoad = load;
        hasDeferredSelection = true;
        deferredSelectionTimer.startTimer (deferredSelectionPollMs);
        return;
    }

    // A direct selection cancels a postponed one, so an older request cannot override it later.
    hasDeferredSelection = false;
    applySelection (path, load);
}

void MDL_Manager::applySelection (const juce::String& path, bool load)
{
    // Unmarking the old entry and marking the new one form one undo step.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    for (auto entry : library)
    {
        // At most one entry is meant to be marked, so the search ends at the first. Clearing it
        // first also makes choosing the same patch again a real change, which loads it again.
        if (static_cast<bool> (entry[ids::selected]))
        {
            entry.setProperty (ids::selected, false, undoManager);
            break;
        }
    }

    auto target = findEntryWithPath (path);

    // A library written before the file arrived (factory patches installed later) lacks its
    // entry: a patch inside the folders is added and then selected like any other.
    if (! target.isValid() && load && isAddablePatchFile (path))
    {
        // addPatchFile selects the new entry itself by calling setSelectedPatch. That call finds
        // the entry and does not come back to this branch.
        if (addPatchFile (juce::File (path)))
            saveLibrary();

        return;
    }

    if (! target.isValid())
        return;

    if (load)
        target.setProperty (ids::selected, true, undoManager);
    else
        target.setPropertyExcludingListener (this, ids::selected, true, undoManager);
}

// Returns true when nothing is left to do and false while a rebuild still holds the lock.
bool MDL_Manager::applyDeferredSelection()
{
    if (! hasDeferredSelection)
        return true;

    const juce::ScopedTryLock lock (rebuildLock);

    if (! lock.isLocked())
        return false;

    hasDeferredSelection = false;
    applySelection (deferredPath, deferredLoad);
    return true;
}

void MDL_Manager::removePatchFile (const juce::String& path, bool notify, bool moveToTrash)
{
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    juce::ValueTree removed;

    if (removeEntryOfFile (path, moveToTrash, removed) && notify)
        listeners.call ([&removed] (Listener& l) { l.libraryChanged (removed); });
}

bool MDL_Manager::removeEntryOfFile (const juce::String& path, bool moveToTrash, juce::ValueTree& removed)
{
    auto entry = findEntryWithPath (path);

    // An entry whose file no longer exists is left in place; loadLibrary drops such entries.
    if (! entry.isValid() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return false;

    if (moveToTrash)
    {
        // Only patch files are ever trashed, and a file that could not be trashed keeps its entry.
        if (! isTrustedPath (path) || ! juce::File (path).moveToTrash())
            return false;
    }

    // Without moveToTrash only the entry goes and the file stays on disk. The local reference
    // keeps the removed entry alive for the listeners.
    library.removeChild (entry, nullptr);
    removed = entry;
    return true;
}

// Returns true when the patch is invalid. The name and author must be present but may be empty,
// while the collection needs text.
bool MDL_Manager::validatePatch (const juce::ValueTree& patch, const juce::String& path) const
{
    if (! patch.isValid())
        return true;

    const auto metadata = patch.getChildWithName (ids::metadata);

    if (! metadata.isValid() || ! patch.getChildWithName (ids::parameterData).isValid()
        || ! patch.getChildWithName (ids::macroData).isValid())
        return true;

    for (const auto& key : { ids::name, ids::author, ids::collection })
        if (! metadata.hasProperty (key))
            return true;

    if (metadata[ids::collection].toString().isEmpty())
        return true;

    for (const auto& key : { ids::notes, ids::category, ids::favourite, ids::instrument, ids::types, ids::timbres })
        if (! metadata.hasProperty (key))
            return true;

    // Accepts either separator, whatever the platform. With neither, -1 + 1 makes the whole text
    // the file name.
    const auto lastSeparator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const auto fileName = path.substring (lastSeparator + 1);

    // A path without a file name skips the test on disk, so only the patch's content counts.
    if (fileName.isEmpty())
        return false;

    return ! (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile());
}

juce::ValueTree MDL_Manager::findDuplicate (const juce::ValueTree& metadata) const
{
    const auto& name = metadata[ids::name];
    const auto& collection = metadata[ids::collection];

    for (const auto& entry : library)
        if (entry[ids::name] == name && entry[ids::collection] == collection)
            return entry;

    return {};
}

juce::ValueTree MDL_Manager::createEntry (const juce::ValueTree& patch, const juce::String& path) const
{
    const auto metadata = patch.getChildWithName (ids::metadata);

    juce::ValueTree entry (ids::patchEntry);
    // Copying leaves the type as "Patch". A selected mark or path from the patch file is removed
    // or overwritten below.
    entry.copyPropertiesAndChildrenFrom (metadata, nullptr);
    entry.removeProperty (ids::selected, nullptr);
    entry.setProperty (ids::path, path, nullptr);

    splitTagList (entry, metadata[ids::timbres].toString(), ids::timbres);
    splitTagList (entry, metadata[ids::types].toString(), ids::types);

    const auto macros = patch.getChildWithName (ids::macroData);

    // The children are named from macro1 while the labels count from 0; a missing macro sets an
    // empty value.
    for (int i = 1; i <= 4; ++i)
        entry.setProperty (ids::macroLabels[static_cast<size_t> (i - 1)],
                           macros.getChildWithName ("macro" + juce::String (i))[ids::name], nullptr);

    return entry;
}

// Turns one comma-separated text into numbered properties. "Bass,, ,Lead" gives types0 = "Bass"
// and types2 = "Lead": the empty piece takes no number, the space uses up 1.
void MDL_Manager::splitTagList (juce::ValueTree& entry, const juce::String& text, const juce::Identifier& identifier)
{
    const auto list = text.trim();
    int position = 0;
    int start = 0;

    for (;;)
    {
        const auto comma = list.indexOfChar (start, ',');
        const auto piece = comma < 0 ? list.substring (start) : list.substring (start, comma);

        // An empty piece is dropped; a piece of spaces keeps its position but sets nothing.
        if (piece.isNotEmpty())
        {
            const auto tag = piece.trim();

            if (tag.isNotEmpty())
                entry.setProperty (identifier.toString() + juce::String (position), tag, nullptr);

            ++position;
        }

        if (comma < 0)
            break;

        start = comma + 1;
    }

    // The numbered keys replace the joined text, which createEntry copied in with the metadata.
    entry.removeProperty (identifier, nullptr);
}

juce::ValueTree MDL_Manager::copyForSaving() const
{
    // Works on a copy, so the current selection stays and no listener is called.
    auto copy = library.createCopy();

    for (auto entry : copy)
        entry.removeProperty (ids::selected, nullptr);

    return copy;
}

bool MDL_Manager::isValidName (const juce::String& text)
{
    // Refuses names made only of dots and spaces, such as ". .", while "v1.2" passes.
    if (text.trim().isEmpty() || text.removeCharacters (". ").isEmpty())
        return false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // Control characters and those reserved in Windows file names are refused on every
        // platform.
        if (c < 0x20 || c == 0x7f || juce::String ("\\/:*?\"<>|").containsChar (c))
            return false;
    }

    return true;
}

bool MDL_Manager::isAddablePatchFile (const juce::String& path) const
{
    if (! juce::File::isAbsolutePath (path) || ! isTrustedPath (path))
        return false;

    // The rules of a rebuild: a valid patch of this product that duplicates no entry.
    const auto patch = readPatchFile (juce::File (path));
    const auto metadata = patch.getChildWithName (ids::metadata);

    return metadata.isValid() && ! validatePatch (patch, path) && ! findDuplicate (metadata).isValid()
        && metadata[ids::instrument].toString() == productName;
}

bool MDL_Manager::isTrustedPath (const juce::String& path) const
{
    // Without a folder list no path passes. directories must therefore be set before loadLibrary,
    // which would otherwise drop every entry and write the emptied library back.
    return directories != nullptr
        && PatchFolders::isInsideAnyFolder (PatchFolders::fileFromStoredPath (path), *directories);
}

juce::ValueTree MDL_Manager::findEntryWithPath (const juce::String& path) const
{
    // Compares the exact text, including case, and returns the first match.
    for (const auto& entry : library)
        if (entry[ids::path].toString() == path)
            return entry;

    return {};
}

} // namespace korvane::upb
