/*
 * Keeps a tree of patch entries in step with the patch files on disk and turns a mark on an entry
 * into a load request. Entries come from the stored library, a folder scan or one added file; the
 * last two share createEntry and so have one shape. A scan fills a separate RebuildResult, which
 * is written to disk and then moved into the live tree. Selecting sets a property, the tree calls
 * back, and listeners are told from there. Adding and trashing refuse every file while
 * patchFolders is null, so it must be set first.
 */
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include "core/files/FileNames.h"
#include "core/files/ValueTreeFile.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"
#include "upb-earlier/KVJuce_UPB_Worker.h"

#include <unordered_set>

namespace ids = KVJuce_UPB_IDs;

// What one scan produces, held apart from the live members so that a worker can fill it without
// touching them.
struct KVJuce_UPB_MDL_Manager::RebuildResult
{
    juce::ValueTree entries { ids::MD_LIB };
    juce::StringArray invalidFiles, legacyFiles, duplicateFiles;
};

namespace
{

bool isScannable (const juce::File& folder)
{
    return folder != juce::File() && folder.isDirectory();
}

juce::Array<juce::File> listPatchFiles (const juce::File& folder, const juce::String& wildcard)
{
    // The search is recursive, and noCycles keeps a symbolic link to a parent folder from making
    // it endless. An empty wildcard lists every file.
    return folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true,
                                  wildcard.isNotEmpty() ? wildcard : juce::String ("*"),
                                  juce::File::FollowSymlinks::noCycles);
}

juce::ValueTree withoutSelection (const juce::ValueTree& library)
{
    // A plain ValueTree copy would share its nodes with the library, and removing the marks would
    // then deselect the live entry.
    auto copy = library.createCopy();

    for (auto entry : copy)
        entry.removeProperty (ids::selected, nullptr);

    return copy;
}

} // namespace

KVJuce_UPB_MDL_Manager::KVJuce_UPB_MDL_Manager (juce::File file, juce::UndoManager* undo)
    : undoManager (undo), libraryTree (ids::MD_LIB), libraryFile (std::move (file)),
      importWriter (&KVJuce_UPB_PatchFile::write)
{
    libraryTree.addListener (this);
}

KVJuce_UPB_MDL_Manager::~KVJuce_UPB_MDL_Manager()
{
    // A swap still queued would call back into a library that is being destroyed.
    rebuildSwap.cancelPendingUpdate();
    libraryTree.removeListener (this);
}

void KVJuce_UPB_MDL_Manager::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void KVJuce_UPB_MDL_Manager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void KVJuce_UPB_MDL_Manager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // "favourite" = "1", "alpha" = 1 or a collection named "1" read as true too: only the
    // selection mark of an entry selects.
    if (property != ids::selected || tree.getParent() != libraryTree || ! static_cast<bool> (tree[ids::selected]))
        return;

    // Set before the listeners run, so that they already find the new selection here.
    selectedEntry = tree;
    listeners.call ([&tree] (Listener& l) { l.patchSelected (tree); });
}

bool KVJuce_UPB_MDL_Manager::rebuildFromFolders (KVJuce_UPB_Worker* worker, const juce::Array<juce::File>& folders,
                                                 juce::Array<juce::File>& foundFiles, const LegacyFilter& legacyFilter)
{
    // The file must be written before applyRebuild runs, because the swap moves the entries out of
    // the result. The swap happens even when the write fails, so the browser still shows what was
    // scanned.
    auto result = scanFolders (worker, folders, foundFiles, legacyFilter);

    // A complete new file or the old one: the write replaces the file only when it succeeds.
    const auto written = ! libraryFile.getFullPathName().isEmpty()
                      && korvane::saveValueTreeToFile (result->entries, libraryFile);

    if (worker == nullptr || juce::MessageManager::existsAndIsCurrentThread())
    {
        applyRebuild (*result);
    }
    else
    {
        {
            const juce::ScopedLock lock (pendingLock);
            // A result still waiting from an earlier rebuild is replaced, so the newest one wins.
            pendingRebuild = std::move (result);
        }

        rebuildSwap.triggerAsyncUpdate();
    }

    return written;
}

// Works in two passes: the first counts distinct paths for the progress, the second reads and
// sorts the files. It is const and fills only the result and foundFiles, which lets it run beside
// the message thread.
std::unique_ptr<KVJuce_UPB_MDL_Manager::RebuildResult>
KVJuce_UPB_MDL_Manager::scanFolders (KVJuce_UPB_Worker* worker, const juce::Array<juce::File>& folders,
                                     juce::Array<juce::File>& foundFiles, const LegacyFilter& legacyFilter) const
{
    auto result = std::make_unique<RebuildResult>();
    std::unordered_set<juce::String> names;

    // A listed folder may lie inside another: each file is taken once, from the first folder
    // that holds it, so it is never its own duplicate.
    std::unordered_set<juce::String> counted, scanned;
    int total = 0;

    for (const auto& folder : folders)
        if (isScannable (folder))
            for (const auto& file : listPatchFiles (folder, fileWildcard))
                total += counted.insert (file.getFullPathName()).second ? 1 : 0;

    int done = 0;

    for (const auto& folder : folders)
    {
        if (! isScannable (folder))
            continue;

        // Overwritten for each folder, not appended to.
        foundFiles = listPatchFiles (folder, fileWildcard);

        for (const auto& file : foundFiles)
        {
            // Tested before the progress step, so that done counts distinct files just as total
            // does: 3 of 12 reports 0.25.
            if (! scanned.insert (file.getFullPathName()).second)
                continue;

            if (worker != nullptr)
            {
                // The break leaves only this folder's loop. A later folder is still listed into
                // foundFiles, and its first new file meets the same test.
                if (worker->shouldExit())
                    break;

                worker->setProgress (static_cast<double> (++done) / static_cast<double> (total));
            }

            const auto path = file.getFullPathName();

            // Asked before the file is read, so a claimed file is never parsed here nor listed as
            // invalid.
            if (legacyFilter && legacyFilter (path))
            {
                result->legacyFiles.add (path);
                continue;
            }

            const auto patch = KVJuce_UPB_PatchFile::read (file);

            if (! patch.hasType (ids::patch))
            {
                result->invalidFiles.add (path);
                continue;
            }

            const auto metadata = patch.getChildWithName (ids::metadata);

            // A patch without metadata is passed over silently and appears in none of the lists,
            // unlike a file of another type above.
            if (! metadata.isValid())
                continue;

            // Another instrument's patch is not ours to list, nor to offer for the trash.
            const auto instrument = metadata[ids::instrument].toString();

            if (instrument.isNotEmpty() && instrument != KVJuce_UPB_PatchFile::instrumentName)
                continue;

            // Validity comes first, so that an invalid file does not reserve its name. Of two
            // valid patches named "Bass", the first scanned becomes the entry and the second goes
            // to duplicateFiles.
            if (! isValidPatch (patch, path))
                result->invalidFiles.add (path);
            else if (! names.insert (metadata[ids::name].toString()).second)
                result->duplicateFiles.add (path);
            else
                result->entries.appendChild (createEntry (patch, path), nullptr);
        }
    }

    return result;
}

bool KVJuce_UPB_MDL_Manager::applyPendingRebuild()
{
    JUCE_ASSERT_MESSAGE_THREAD

    std::unique_ptr<RebuildResult> result;

    {
        const juce::ScopedLock lock (pendingLock);
        // Moving the pointer out under the lock leaves null behind, so one result is applied once
        // even when both a direct call and the queued update arrive here.
        result = std::move (pendingRebuild);
    }

    if (result == nullptr)
        return false;

    rebuildSwap.cancelPendingUpdate();
    applyRebuild (*result);
    return true;
}

void KVJuce_UPB_MDL_Manager::applyRebuild (RebuildResult& result)
{
    libraryTree.removeAllChildren (nullptr);

    // A tree node can have only one parent, so each entry is detached from the result before it
    // joins the library. Taking index 0 each time keeps the scan order.
    while (result.entries.getNumChildren() > 0)
    {
        auto entry = result.entries.getChild (0);
        result.entries.removeChild (0, nullptr);
        libraryTree.appendChild (entry, nullptr);
    }

    invalidFiles = std::move (result.invalidFiles);
    legacyFiles = std::move (result.legacyFiles);
    duplicateFiles = std::move (result.duplicateFiles);
}

bool KVJuce_UPB_MDL_Manager::isValidPatch (const juce::ValueTree& patch, const juce::String& path)
{
    const auto metadata = patch.getChildWithName (ids::metadata);

    if (! metadata.isValid() || ! patch.getChildWithName (ids::parameter_data).isValid())
        return false;

    // Presence is enough here: an empty author or notes text passes. Only the collection must also
    // hold text.
    for (const auto* key : { &ids::name, &ids::author, &ids::collection, &ids::notes, &ids::category,
                             &ids::favourite, &ids::instrument, &ids::types, &ids::timbres })
        if (! metadata.hasProperty (*key))
            return false;

    if (metadata[ids::collection].toString().isEmpty())
        return false;

    const auto file = korvane::fileFromStoredPath (path);

    // An empty path is accepted, so a patch can be checked before it has a file, as the collection
    // import does. A non-empty path that yields no file is refused.
    if (file == juce::File())
        return path.isEmpty();

    return file.getFileName().isEmpty() || file.existsAsFile();
}

juce::ValueTree KVJuce_UPB_MDL_Manager::createEntry (const juce::ValueTree& patch, const juce::String& path)
{
    juce::ValueTree entry (ids::Patch);
    // This replaces all properties of the entry, so the path has to be set after it.
    entry.copyPropertiesAndChildrenFrom (patch.getChildWithName (ids::metadata), nullptr);

    // A mark copied from a file would show as a selection that never loaded.
    entry.removeProperty (ids::selected, nullptr);
    entry.setProperty (ids::path, path, nullptr);

    splitTagList (entry, ids::timbres);
    splitTagList (entry, ids::types);
    return entry;
}

// Walks the text from comma to comma. For the key "types", "Pad, ,Warm,,Soft" gives types0 "Pad",
// types2 "Warm" and types3 "Soft": the blank piece uses up index 1, while the empty one uses none.
void KVJuce_UPB_MDL_Manager::splitTagList (juce::ValueTree& entry, const juce::Identifier& key)
{
    const auto text = entry[key].toString().trim();
    int index = 0;

    for (int start = 0; start < text.length();)
    {
        const auto comma = text.indexOfChar (start, ',');
        const auto end = comma < 0 ? text.length() : comma;
        const auto piece = text.substring (start, end);
        // Without a further comma this goes past the length and ends the loop; after a trailing
        // comma it equals the length and ends it too.
        start = end + 1;

        if (piece.isEmpty())
            continue;

        if (const auto tag = piece.trim(); tag.isNotEmpty())
            entry.setProperty (ids::numbered (key, index), tag, nullptr);

        ++index;
    }

    entry.removeProperty (key, nullptr);
}

// The returned tree shares its node with the library, so changing it changes the entry. An unknown
// name gives an invalid tree.
juce::ValueTree KVJuce_UPB_MDL_Manager::findEntry (const juce::String& name) const
{
    for (const auto& entry : libraryTree)
        if (entry[ids::name].toString() == name)
            return entry;

    return {};
}

bool KVJuce_UPB_MDL_Manager::isInsidePatchFolders (const juce::File& file) const
{
    if (patchFolders == nullptr)
        return false;

    for (const auto& folder : *patchFolders)
        if (korvane::isInsideFolder (file, folder))
            return true;

    return false;
}

void KVJuce_UPB_MDL_Manager::setSelectedPatch (const juce::String& name, bool load)
{
    // Clearing the old mark and setting the new one fall into one transaction, so a single undo
    // reverts both. Restoring the old mark then goes through the listener and loads that patch
    // again.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    for (auto entry : libraryTree)
    {
        if (static_cast<bool> (entry[ids::selected]))
        {
            // Clearing first matters when the same patch is chosen again: setting true over true
            // would notify nobody, while false then true is a change and reloads it.
            entry.setProperty (ids::selected, false, undoManager);
            break;
        }
    }

    auto target = findEntry (name);

    if (! target.isValid())
        return;

    if (load)
        target.setProperty (ids::selected, true, undoManager);
    else
        target.setPropertyExcludingListener (this, ids::selected, true, undoManager);
}

KVJuce_UPB_MDL_Manager::LoadResult KVJuce_UPB_MDL_Manager::loadLibrary()
{
    // Emptied before the read, so a failed load leaves no old entries behind.
    libraryTree.removeAllChildren (nullptr);

    const auto stored = korvane::loadValueTreeFromFile (libraryFile);

    if (! stored.hasType (ids::MD_LIB))
        return LoadResult::notALibrary;

    libraryTree.copyPropertiesAndChildrenFrom (stored, nullptr);

    int removedCount = 0;

    // Runs backwards, so that removing a child does not shift the ones still to be checked.
    for (int i = libraryTree.getNumChildren(); --i >= 0;)
    {
        auto entry = libraryTree.getChild (i);
        // A mark stored in the file goes without a load: the callback finds no true value and
        // returns.
        entry.removeProperty (ids::selected, nullptr);

        const auto file = korvane::fileFromStoredPath (entry[ids::path].toString());

        if (! file.existsAsFile() || ! isInsidePatchFolders (file))
        {
            libraryTree.removeChild (i, nullptr);
            ++removedCount;
        }
    }

    if (removedCount > 0)
        saveLibrary();

    return LoadResult::loaded;
}

bool KVJuce_UPB_MDL_Manager::saveLibrary()
{
    // Marks are stripped from a copy, so saving leaves the current selection alone.
    return libraryFile.getFullPathName().isNotEmpty()
        && korvane::saveValueTreeToFile (withoutSelection (libraryTree), libraryFile);
}

// Asks less than a rebuild does: a "patch" with metadata is enough, and isValidPatch is not
// consulted.
bool KVJuce_UPB_MDL_Manager::addPatchFile (const juce::String& path)
{
    const auto file = korvane::fileFromStoredPath (path);

    if (! isInsidePatchFolders (file))
        return false;

    const auto patch = KVJuce_UPB_PatchFile::read (file);

    if (! patch.hasType (ids::patch) || ! patch.getChildWithName (ids::metadata).isValid())
        return false;

    auto entry = createEntry (patch, file.getFullPathName());

    // Recorded steps may refer to the entry about to be replaced, and the replacement itself is
    // not recorded.
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    if (auto existing = findEntry (entry[ids::name].toString()); existing.isValid())
        libraryTree.removeChild (existing, nullptr);

    libraryTree.appendChild (entry, nullptr);
    // Listeners learn of the entry before its selection asks them to load it.
    listeners.call ([&entry] (Listener& l) { l.patchFileAdded (entry); });
    setSelectedPatch (entry[ids::name].toString(), true);
    return true;
}

bool KVJuce_UPB_MDL_Manager::trashAndRemove (juce::ValueTree entry)
{
    const auto file = korvane::fileFromStoredPath (entry[ids::path].toString());

    if (! entry.isValid() || ! file.existsAsFile() || ! isInsidePatchFolders (file))
        return false;

    // A failed move leaves the file where the next rebuild finds it again.
    file.moveToTrash();
    // The entry goes even if the move to the trash failed.
    libraryTree.removeChild (entry, nullptr);
    return true;
}

void KVJuce_UPB_MDL_Manager::removePatchFiles (const juce::StringArray& names, bool notify)
{
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    for (const auto& name : names)
        trashAndRemove (findEntry (name));

    if (notify)
    {
        // Looked up after the removal, so listeners must expect an invalid tree. It is still valid
        // when that entry was refused, for example because its file no longer exists.
        auto last = names.isEmpty() ? juce::ValueTree() : findEntry (names[names.size() - 1]);
        listeners.call ([&last] (Listener& l) { l.libraryChanged (last); });
    }
}

void KVJuce_UPB_MDL_Manager::removePatch (const juce::String& name)
{
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    // This handle keeps the node alive after its removal, so listeners can still read the name and
    // path of the detached entry.
    auto entry = findEntry (name);

    if (trashAndRemove (entry))
        listeners.call ([&entry] (Listener& l) { l.libraryChanged (entry); });
}

int KVJuce_UPB_MDL_Manager::trashInvalidPatches (InvalidPatchAnswer answer)
{
    if (answer != InvalidPatchAnswer::moveToTrash)
        return 0;

    int trashed = 0;

    for (const auto& path : invalidFiles)
    {
        const auto file = korvane::fileFromStoredPath (path);

        // The list dates from the last applied rebuild, so existence and location are checked
        // again. A failed move is not counted.
        if (file.existsAsFile() && isInsidePatchFolders (file) && file.moveToTrash())
            ++trashed;
    }

    return trashed;
}
