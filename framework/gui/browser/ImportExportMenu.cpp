/*
 * Lists the library's collections and exports, imports or deletes one of them. A row click stores
 * the collection's name, and export and delete work from that name, not from the row number.
 * Export and import each open a chooser whose answer goes to exportTo or startImport; the import
 * then runs on a worker and returns to handleImportResult. The list and the menu share one tree,
 * which refreshCollectionList refills from the library and which must be followed by a list
 * refresh.
 */
#include "gui/browser/ImportExportMenu.h"

#include "core/files/ValueTreeFile.h"
#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithThread.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/CollectionFile.h"
#include "upb/Identifiers.h"
#include "upb/PatchFile.h"

namespace korvane::upb
{

// Copying a ValueTree copies a reference, so rows the menu adds to its own tree show up here.
ImportExportMenu_List::ImportExportMenu_List (const juce::ValueTree& tree)
    : collections (tree)
{
    setModel (this);
}

// The object is its own model, and the model base is destroyed before the ListBox base, so the
// pointer is cleared while both still exist.
ImportExportMenu_List::~ImportExportMenu_List()
{
    setModel (nullptr);
}

void ImportExportMenu_List::refresh()
{
    // Rows are twice the look's row height and at least 1 pixel; without a look the present height
    // stays.
    if (lookAndFeel != nullptr)
        setRowHeight (juce::jmax (1, 2 * lookAndFeel->getRowHeight()));

    updateContent();
    repaint();
}

void ImportExportMenu_List::applyLookAndFeel()
{
    // The refresh comes first because the scroll step below uses the row height it sets.
    refresh();
    getViewport()->setSingleStepSizes (20, getRowHeight());
}

void ImportExportMenu_List::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (lookAndFeel != nullptr && row < collections.getNumChildren())
        lookAndFeel->drawListRow (row % 2 == 1, g, width, height, collections.getChild (row)[ids::listData].toString(), isSelected, false);
}

void ImportExportMenu_List::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (onRowClicked != nullptr && row < collections.getNumChildren())
        onRowClicked (collections.getChild (row)[ids::listData].toString());
}

//==============================================================================
ImportExportMenu::ImportExportMenu (MDL_Manager& mdl, juce::Array<juce::File>& folders, gui::AlertManager& alerts)
    : library (mdl), directories (folders), alertManager (alerts)
{
    // The casts give the initializer list a single element type, which it could not deduce from
    // the mixed widget classes.
    for (juce::Component* child : { static_cast<juce::Component*> (&title), static_cast<juce::Component*> (&footer),
                                    static_cast<juce::Component*> (&list), static_cast<juce::Component*> (&exportButton),
                                    static_cast<juce::Component*> (&importButton), static_cast<juce::Component*> (&deleteButton) })
        addAndMakeVisible (child);

    list.onRowClicked = [this] (juce::String name) { selectedCollection = std::move (name); };
    exportButton.onClick = [this] { exportCollection (false); };
    importButton.onClick = [this] { importCollection(); };
    deleteButton.onClick = [this] { askToDelete(); };
}

void ImportExportMenu::setPluginCode (juce::uint32 code)
{
    suffix = CollectionFile::buildSuffix (code);
}

void ImportExportMenu::refreshCollectionList()
{
    // Emptied in place: assigning a new tree would leave the list reading the old one.
    collections.removeAllChildren (nullptr);

    for (const auto& entry : library.getLibrary())
    {
        const auto name = entry[ids::collection].toString();

        // Only the first patch of a collection adds a row: patches from Bass, Pads, Bass give the
        // two rows Bass and Pads.
        if (! collections.getChildWithProperty (ids::listData, name).isValid())
        {
            juce::ValueTree item ("ExportListItem");
            item.setProperty (ids::listData, name, nullptr);
            collections.appendChild (item, nullptr);
        }
    }

    list.refresh();
    // Rows may have moved, so an old row number could mark another collection; selection and
    // stored name are dropped together.
    list.deselectAllRows();
    selectedCollection.clear();
}

void ImportExportMenu::showError (const juce::String& message)
{
    alertManager.showAlertWithButtons ("ERROR", message, {}, { "Close" });
}

void ImportExportMenu::showErrorMessage (int code, const juce::String& instrument, const juce::String& name)
{
    // Only code 1 uses the instrument and only code 4 the name; a code outside 1 to 6 shows
    // nothing.
    switch (code)
    {
        case 1: showError ("The imported file belongs to a different instrument: " + instrument); break;
        case 2: showError ("The imported file is corrupted and cannot be read."); break;
        case 3: showError ("Could not place the imported patches in User Directory.\nPlease add a valid User Directory location and re-attempt the import."); break;
        case 4: showError ("A collection already exists with the name: " + name
                           + "\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again."); break;
        case 5: showError ("Please select a collection from the list."); break;
        case 6: showError ("There was a problem importing the file.\nPlease try again and contact support if the problem persists."); break;
        default: break;
    }
}

void ImportExportMenu::exportCollection (bool fromOutside)
{
    // A name is needed in both cases, but a call from another panel has no selected row here, so
    // the row test is skipped for it.
    if (selectedCollection.isEmpty() || (! fromOutside && list.getNumSelectedRows() == 0))
    {
        showErrorMessage (5, {}, {});
        return;
    }

    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    // A collection name that cannot be a file name is not suggested; the dialog then opens on the
    // desktop folder itself.
    const auto start = PatchFile::isValidFileName (selectedCollection) ? desktop.getChildFile (selectedCollection) : desktop;
    // Kept in a member because the chooser must outlive this call while its dialog is open.
    exportChooser = std::make_unique<juce::FileChooser> ("Export your collection: " + selectedCollection, start, juce::String());
    // The answer may come after the menu is gone; the safe pointer is null by then.
    juce::Component::SafePointer<ImportExportMenu> safe (this);
    exportChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting,
                                [safe] (const juce::FileChooser& chooser)
                                {
                                    // A cancelled dialog gives an empty file.
                                    if (safe != nullptr && chooser.getResult() != juce::File())
                                        safe->exportTo (chooser.getResult());
                                });
}

// Any typed extension is replaced by the suffix: "Pads.zip" with the suffix ".Col" is written as
// "Pads.Col". False means that an error has already been shown.
bool ImportExportMenu::exportTo (const juce::File& chosen)
{
    // One file-name component in the chosen folder, whatever was typed.
    const auto name = chosen.getFileNameWithoutExtension();
    const auto folder = chosen.getParentDirectory();

    if (! PatchFile::isValidFileName (name) || folder == juce::File())
    {
        showError ("The collection could not be exported under that name.");
        return false;
    }

    // The export call below receives only the target file, so the collection's name has to reach
    // the library here first.
    library.prepareCollectionExport (selectedCollection);

    if (! library.exportCollection (folder.getChildFile (name + suffix)))
    {
        showError ("The collection could not be written to " + folder.getFullPathName() + ".");
        return false;
    }

    return true;
}

void ImportExportMenu::importCollection()
{
    importChooser = std::make_unique<juce::FileChooser> ("Import a collection", juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                         "*" + suffix);
    juce::Component::SafePointer<ImportExportMenu> safe (this);
    importChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [safe] (const juce::FileChooser& chooser)
                                {
                                    if (safe != nullptr && chooser.getResult().getFileName().isNotEmpty())
                                        safe->startImport (chooser.getResult());
                                });
}

void ImportExportMenu::startImport (const juce::File& file)
{
    // Shared by the worker and the finishing callback. The worker fills in code and report, the
    // callback reads them afterwards, and the shared pointer keeps all of it alive until both
    // lambdas are gone.
    struct Job
    {
        MDL_Manager::ImportSnapshot snapshot;
        MDL_Manager::ImportReport report;
        int code = 0;
    };

    // The worker reads copies: the library may change on this thread while it runs.
    auto job = std::make_shared<Job>();
    job->snapshot = library.makeImportSnapshot();
    const auto* mdl = &library;

    gui::showAlertWithThread (alertManager, "IMPORTING...",
        [job, mdl, file] (gui::AlertWithThread& alert) { job->code = mdl->importCollection (&alert.getWorker(), file, job->snapshot, job->report); },
        [this, job]
        {
            importResult = job->code;
            importReport = job->report;
            handleImportResult();
        });
}

void ImportExportMenu::handleImportResult()
{
    // The texts come from the read the import made: the file may be gone by now.
    if (importResult >= 1 && importResult <= 6)
    {
        showErrorMessage (importResult, importReport.instrument, importReport.name);
        return;
    }

    importResult = 0;

    if (importReport.failedWrites > 0)
        showError (juce::String (importReport.failedWrites) + " patch(es) could not be written to the User Directory and were not imported.");

    if (onImportFinished != nullptr)
        onImportFinished (importReport.imported, importReport.invalid, importReport.duplicates);
}

void ImportExportMenu::askToDelete()
{
    if (selectedCollection.isEmpty())
        return;

    alertManager.showAlertWithButtons ("WARNING", "Move the selected collection to the trash?\nThis action cannot be undone.",
        [this] (auto&, juce::TextButton* button)
        {
            // Buttons are told apart by their text, so this string must match the label in the
            // button list below. No button counts as Cancel.
            if (button == nullptr || button->getButtonText() != "Delete")
                return;

            juce::Array<juce::File> files;

            // Paths come from the library file on disk, but a patch is taken only if the library
            // in memory also has its path. Relative paths are left out, since juce::File expects
            // absolute ones.
            for (const auto& stored : loadValueTreeFromFile (juce::File (library.getLibraryFile())))
            {
                const auto path = stored[ids::path].toString();

                if (stored[ids::collection].toString() == selectedCollection
                    && library.getLibrary().getChildWithProperty (ids::path, path).isValid() && juce::File::isAbsolutePath (path))
                    files.add (juce::File (path));
            }

            library.removePatchFiles (files, true, true);
            // Runs after the removal because it rebuilds the rows from the library; it also clears
            // the stored name.
            refreshCollectionList();
        },
        { "Delete", "Cancel" });
}

void ImportExportMenu::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void ImportExportMenu::resized()
{
    // Taken at the first layout that yields a height and then kept, so bands and buttons hold
    // their size when the panel is resized later; the list takes up the difference.
    if (referenceHeight == 0)
    {
        referenceHeight = getParentComponent() != nullptr ? getParentHeight() : getHeight();
        referenceWidth = getWidth();
    }

    const auto w = getWidth(), h = getHeight();
    const auto band = static_cast<int> (0.1f * (float) referenceHeight);
    // The title takes its band first and the footer what is left, so no height goes negative: with
    // a band of 60 and a height of 80 they get 60 and 20, and the list 0.
    const auto titleHeight = juce::jmin (h, band);
    const auto footerHeight = juce::jmin (h - titleHeight, band);
    title.setBounds (0, 0, w, titleHeight);
    footer.setBounds (0, h - footerHeight, w, footerHeight);
    list.setBounds (0, titleHeight, w, h - titleHeight - footerHeight);

    // With a reference height of 600 the footer is 60 high and the inset 9, which leaves buttons
    // 42 high.
    const auto inset = static_cast<int> (0.015f * (float) referenceHeight);
    const auto buttonWidth = static_cast<int> (0.2f * (float) referenceWidth);
    const auto place = [&] (juce::Component& button, float x)
    {
        const auto left = static_cast<int> (x * (float) referenceWidth);
        // Cut off at the panel's right edge: with a reference width of 500, Delete starts at 350
        // and is 100 wide, but only 50 once the panel has shrunk to 400.
        button.setBounds (left, footer.getY() + inset, juce::jmax (0, juce::jmin (buttonWidth, w - left)), juce::jmax (0, footerHeight - 2 * inset));
    };

    place (exportButton, 0.1f);
    place (importButton, 0.4f);
    place (deleteButton, 0.7f);
}

} // namespace korvane::upb
