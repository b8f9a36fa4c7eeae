/*
 * Exports, imports and trashes whole collections of patches. An export runs from exportCollection
 * through the dialog to handleExportResult, where prepareCollectionExport fills exportFiles before
 * writeCollection reads them. An import hands the file to the library and turns the returned code
 * and counts into alerts or a call of onImportFinished. Export and delete act on
 * selectedCollection, and both take their entries from the library file on disk, keeping those the
 * library in memory can still find by name.
 */
#include "gui/browser-earlier/KVJuce_UPB_ImpExp_Collection.h"

#include "core/files/FileNames.h"
#include "core/files/ValueTreeFile.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "upb-earlier/KVJuce_UPB_CollectionFile.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UPB_PatchFile.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

namespace ids = KVJuce_UPB_IDs;

namespace
{

juce::File desktopFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
}

/** The part after the last path separator, the whole text when there is none. */
juce::String lastPathPart (const juce::String& path)
{
    // For "a/b.x" the last separator is at 1, so the text from 2 on, "b.x", is returned. Without a
    // separator both searches give -1 and the text starts at 0.
    return path.substring (juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\')) + 1);
}

} // namespace

KVJuce_UPB_ImpExp_Collection::KVJuce_UPB_ImpExp_Collection (KVJuce_UPB_MDL_Manager* lib, juce::String libraryPath,
                                                            juce::Array<juce::File>& folders, KVJuce_UPB_AlertManager& alerts)
    : alertManager (alerts), library (lib), libraryFilePath (std::move (libraryPath)),
      collectionSuffix (KVJuce_UPB_CollectionFile::buildSuffix (KVJuce_UPB_CollectionFile::pluginCode)),
      directories (folders)
{
    // Keeps the name, not the row, so selectedCollection can outlast the row's selection;
    // exportCollection therefore checks the list's selected rows as well.
    exportList.onCollectionClicked = [this] (juce::String name) { selectedCollection = std::move (name); };
    exportButton.onClick = [this] { exportCollection (false); };
    importButton.onClick = [this] { importCollection(); };
    deleteButton.onClick = [this] { confirmDelete(); };

    // The order is also the stacking order: the buttons lie within the footer's area, so they must
    // be added after it to be drawn on top and get the clicks.
    for (auto* child : std::initializer_list<juce::Component*> { &header, &footer, &exportList, &exportButton, &importButton, &deleteButton })
        addAndMakeVisible (child);
}

KVJuce_UPB_ImpExp_Collection::~KVJuce_UPB_ImpExp_Collection() = default;

void KVJuce_UPB_ImpExp_Collection::showWarning (const juce::String& title, const juce::String& message)
{
    alertManager.createAndShowAlert ([] (int) {}, title, message, "OK", {}, {}, false, false);
}

// The instrument appears in the otherInstrument text alone and the collection name in the
// collectionExists text alone, so callers pass empty strings with the other codes.
void KVJuce_UPB_ImpExp_Collection::showErrorMessage (ErrorFlag code, const juce::String& instrument, const juce::String& collectionName)
{
    switch (code)
    {
        case ErrorFlag::otherInstrument:
            showWarning ("WARNING", "The imported file belongs to a different instrument: " + instrument);
            break;
        case ErrorFlag::unreadable:
            showWarning ("WARNING", "The imported file is corrupted and cannot be read.");
            break;
        case ErrorFlag::noUserFolder:
            showWarning ("WARNING", "Could not place the imported patches in User Directory.\n"
                                    "Please add a valid User Directory location and re-attempt the import.");
            break;
        case ErrorFlag::collectionExists:
            showWarning ("WARNING", "A collection already exists with the name: " + collectionName
                                        + "\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again.");
            break;
        case ErrorFlag::noCollectionSelected:
            showWarning ("WARNING", "Please select a collection from the list.");
            break;
        case ErrorFlag::otherFailure:
            showWarning ("ERROR", "There was a problem importing the file.\nPlease try again and contact support if the problem persists.");
            break;
        case ErrorFlag::success:
            break;
    }
}

//==============================================================================
void KVJuce_UPB_ImpExp_Collection::exportCollection (bool fromCollectionList)
{
    // A name left from an earlier click is not enough when the export starts from this panel: a
    // row must still be selected. From the patch library's list the name alone counts.
    if (selectedCollection.isEmpty() || (! fromCollectionList && exportList.getNumSelectedRows() == 0))
    {
        showErrorMessage (ErrorFlag::noCollectionSelected, {}, {});
        return;
    }

    // Held as a member because launchAsync returns at once, and the chooser has to live until the
    // dialog has answered.
    exportChooser = std::make_unique<juce::FileChooser> ("Export your collection: " + selectedCollection,
                                                         korvane::childFileNamed (desktopFolder(), korvane::toFileNameComponent (selectedCollection)));

    // The panel can be deleted while the dialog is open; the pointer is then null and the answer
    // is dropped.
    juce::Component::SafePointer<KVJuce_UPB_ImpExp_Collection> safe (this);
    exportChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectDirectories
                                    | juce::FileBrowserComponent::warnAboutOverwriting,
                                [safe] (const juce::FileChooser& chooser)
                                {
                                    // A cancelled dialog has no results and passes an empty path
                                    // on, which ends the export without an alert.
                                    if (safe != nullptr)
                                        safe->handleExportResult (chooser.getResults().isEmpty() ? juce::String()
                                                                                                 : chooser.getResults()[0].getFullPathName());
                                });
}

bool KVJuce_UPB_ImpExp_Collection::handleExportResult (const juce::String& chosenPath)
{
    const auto chosen = korvane::fileFromStoredPath (chosenPath);
    const auto folder = chosen.getParentDirectory();

    if (chosen == juce::File() || folder == juce::File())
        return false;

    // The typed name becomes one file name in the chosen folder, never a path of its own.
    exportName = korvane::toFileNameComponent (KVJuce_UPB_CollectionFile::nameWithoutExtension (chosenPath));

    // Making the typed text a file name can leave nothing of it, and the suffix alone would then
    // be the whole file name.
    if (exportName.isEmpty())
    {
        showWarning ("WARNING", "The collection cannot be exported under that name.\nPlease choose another file name.");
        return false;
    }

    const auto target = korvane::childFileNamed (folder, exportName + collectionSuffix);
    // Must come before writeCollection, which packs whatever exportFiles holds at that moment.
    prepareCollectionExport();

    if (writeCollection (target.getFullPathName()))
        return true;

    showWarning ("ERROR", "The collection could not be written to:\n" + target.getFullPathName());
    return false;
}

void KVJuce_UPB_ImpExp_Collection::prepareCollectionExport()
{
    // Cleared first, so that files of an earlier export do not end up in this one.
    exportFiles.clear();

    if (library == nullptr)
        return;

    for (const auto& stored : korvane::loadValueTreeFromFile (korvane::fileFromStoredPath (libraryFilePath)))
    {
        // The file on disk supplies the collection and path, the library in memory the proof that
        // the entry still exists: a patch removed since the file was saved is passed over.
        if (stored[ids::collection].toString() != selectedCollection || ! library->findEntry (stored[ids::name].toString()).isValid())
            continue;

        const auto path = stored[ids::path].toString();

        // An entry can outlive its patch file, so paths without a file are skipped here.
        if (korvane::fileFromStoredPath (path).existsAsFile())
            exportFiles.add (path);
    }
}

bool KVJuce_UPB_ImpExp_Collection::writeCollection (const juce::String& path)
{
    juce::ValueTree collection (ids::KORVANE_COLLECTION);
    // The name comes from the target file, not from selectedCollection: exporting "Pads" to a file
    // named "Mine" writes a collection called "Mine".
    collection.setProperty (ids::name, KVJuce_UPB_CollectionFile::nameWithoutExtension (path), nullptr);
    collection.setProperty (ids::instrument, KVJuce_UPB_PatchFile::instrumentName, nullptr);

    for (const auto& file : exportFiles)
        if (const auto patch = KVJuce_UPB_PatchFile::read (korvane::fileFromStoredPath (file)); patch.isValid())
            collection.appendChild (patch, nullptr);

    const auto target = korvane::fileFromStoredPath (path);
    // The comparison comes first, so a path that gives no file returns false without a write being
    // tried.
    return target != juce::File() && KVJuce_UPB_CollectionFile::write (collection, target);
}

//==============================================================================
void KVJuce_UPB_ImpExp_Collection::importCollection()
{
    // The dialog offers files with the panel's own suffix and, as the second pattern, those ending
    // in .cpt2.
    importChooser = std::make_unique<juce::FileChooser> ("Import a collection", desktopFolder(), "*" + collectionSuffix + ";*.cpt2");

    juce::Component::SafePointer<KVJuce_UPB_ImpExp_Collection> safe (this);
    importChooser->launchAsync (juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting,
                                [safe] (const juce::FileChooser& chooser)
                                {
                                    const auto path = chooser.getResults().isEmpty() ? juce::String()
                                                                                     : chooser.getResults()[0].getFullPathName();

                                    // A cancelled dialog leaves the path empty, so nothing is
                                    // imported and no alert is shown.
                                    if (safe != nullptr && lastPathPart (path).isNotEmpty())
                                        safe->handleImportResult (path);
                                });
}

void KVJuce_UPB_ImpExp_Collection::handleImportResult (const juce::String& path)
{
    if (library == nullptr)
        return;

    const auto file = korvane::fileFromStoredPath (path);
    // Reset for each import, since the member still holds the count of the one before. The library
    // gets all three counters to fill in.
    importedCount = 0;
    int invalid = 0, duplicates = 0;
    const auto code = library->importCollection (file, importedCount, invalid, duplicates);

    // These two alerts name the instrument or the collection, which the code alone does not carry,
    // so the file is read again for them.
    if (code == ErrorFlag::otherInstrument || code == ErrorFlag::collectionExists)
    {
        // Shown even when the file cannot be read a second time: a refused import is never
        // reported as a summary of nothing.
        const auto collection = KVJuce_UPB_CollectionFile::read (file);
        // If the second read fails, the name is taken from the path and the instrument text stays
        // empty.
        const auto name = collection.isValid() ? collection[ids::name].toString() : KVJuce_UPB_CollectionFile::nameWithoutExtension (path);
        showErrorMessage (code, collection[ids::instrument].toString(), name);
        return;
    }

    if (code != ErrorFlag::success)
    {
        showErrorMessage (code, {}, {});
        return;
    }

    // A successful code can still come with failed writes. If nothing was imported, the user
    // folder alert replaces the summary. With 12 imported and 1 failed, the warning says "1 patch"
    // and onImportFinished still gets its 12.
    if (const auto failed = library->failedImportWrites; failed > 0)
    {
        if (importedCount == 0)
        {
            showErrorMessage (ErrorFlag::noUserFolder, {}, {});
            return;
        }

        showWarning ("WARNING", juce::String (failed) + (failed == 1 ? " patch" : " patches")
                                    + " could not be written to the User Directory.");
    }

    if (onImportFinished != nullptr)
        onImportFinished (importedCount, invalid, duplicates);
}

//==============================================================================
void KVJuce_UPB_ImpExp_Collection::confirmDelete()
{
    juce::Component::SafePointer<KVJuce_UPB_ImpExp_Collection> safe (this);
    alertManager.createAndShowAlert ([safe] (int answer)
                                     {
                                         // Deletes on answer 0 alone; with another answer, or once
                                         // the panel is gone, nothing happens.
                                         if (safe != nullptr && answer == 0)
                                             safe->deleteCollection();
                                     },
                                     "WARNING", "Move the selected collection to the trash?\nThis action cannot be undone.",
                                     "Delete", "Cancel", {}, false, false);
}

void KVJuce_UPB_ImpExp_Collection::deleteCollection()
{
    if (library == nullptr)
        return;

    // The names are gathered before anything is removed, so the library does not change while it
    // is being searched.
    juce::StringArray names;

    for (const auto& stored : korvane::loadValueTreeFromFile (korvane::fileFromStoredPath (libraryFilePath)))
        if (stored[ids::collection].toString() == selectedCollection)
            if (const auto entry = library->findEntry (stored[ids::name].toString()); entry.isValid())
                names.add (entry[ids::name].toString());

    library->removePatchFiles (names, true);
    // Has to follow the removal, because the rows are built from the entries the library still
    // holds.
    rebuildCollectionTree();
}

void KVJuce_UPB_ImpExp_Collection::rebuildCollectionTree()
{
    // Also done without a library, which leaves the list empty instead of showing old rows.
    exportTree.removeAllChildren (nullptr);

    if (library != nullptr)
    {
        for (const auto& entry : library->libraryTree)
        {
            // A row's type is its name, and an empty name is no identifier.
            const auto name = entry[ids::collection].toString();

            // Entries with the collections A, B, A give the rows A and B: the third finds its row
            // already there.
            if (name.isNotEmpty() && ! exportTree.getChildWithName (name).isValid())
                exportTree.appendChild (juce::ValueTree (name), nullptr);
        }
    }

    // exportList holds a pointer to exportTree, so it needs no new data, just the update that
    // makes it read the rows again.
    exportList.triggerAsyncUpdate();
}

//==============================================================================
void KVJuce_UPB_ImpExp_Collection::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UPB_ImpExp_Collection::resized()
{
    const auto place = [this] (juce::Component& c, float x, float y, float w, float h)
    {
        c.setBounds (getLocalBounds().getProportion (juce::Rectangle<float> (x, y, w, h)));
    };

    // The list's 0.8 is what headerHeight and footerTop leave between them (0.9 - 0.1); change
    // either constant and this number must follow.
    place (exportList, 0.0f, headerHeight, 1.0f, 0.8f);
    place (footer, 0.0f, footerTop, 1.0f, footerHeight);
    place (header, 0.0f, 0.0f, 1.0f, headerHeight);
    // The buttons span 0.915 to 0.985 of the height, inside the footer's 0.9 to 1.0. Each is 0.2
    // wide, with gaps of 0.1 between them and at both sides.
    place (exportButton, 0.1f, buttonTop, 0.2f, buttonHeight);
    place (importButton, 0.4f, buttonTop, 0.2f, buttonHeight);
    place (deleteButton, 0.7f, buttonTop, 0.2f, buttonHeight);
}

} // namespace tarnex_forms
} // namespace korvane::gui
