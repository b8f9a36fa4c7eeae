#pragma once

#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithThread.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/GUI_Base.h"
#include "gui/browser/GuiProperties.h"
#include "gui/browser/MacroSection.h"
#include "upb/Identifiers.h"
#include "upb/PatchFile.h"
#include "upb/PatchFolders.h"
#include "upb/PatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace korvane::upb
{

/** The window-sized patch browser over an editor: macro section and metadata at the top,
    the patch library in the middle, the bottom bar below; save and folder menus lie over the
    library band. It owns its panels, its look-and-feel and its alert manager but no patch
    data: everything comes from the processor's patch manager, and its window state
    "GUIProperties" stays with the manager, so a reopened editor shows what was left.
    Message thread. */
template <typename PatchLibrary, typename BottomBar, typename MetadataDisplay, typename DirectoryMenu, typename SaveMenu>
class PatchBrowser : public GUI_Base,
                     public juce::Component,
                     public juce::DragAndDropContainer,
                     public PatchManager::Listener
{
public:
    explicit PatchBrowser (PatchManager& manager)
        : browserProperties (manager.getBrowserProperties()),
          patchManager (manager),
          library (&manager.getLibrary()),
          patchFolders (manager.getDirectoryList()),
          guiProperties (sharedGuiProperties (manager)),
          macroSection (*library),
          metadataDisplay (*library),
          patchLibrary (manager, guiProperties, alertManager),
          saveMenu (patchFolders, guiProperties, manager, alertManager),
          bottomBar (manager.getAudition()),
          directoryMenu (manager, alertManager)
    {
        setOpaque (true);
        addAndMakeVisible (metadataDisplay);
        metadataDisplay.setOpaque (true);
        patchManager.addListener (this);

        addAndMakeVisible (patchLibrary);
        addAndMakeVisible (bottomBar);
        bottomBar.setOpaque (true);
        showBottomBarMode();
        bottomBar.setGuiProperties (guiProperties);
        wireBottomBar();
        wirePatchLibrary();
        wireSaveMenu();
        wireDirectoryMenu();

        addChildComponent (saveMenu);
        saveMenu.setOpaque (true);
        saveMenu.setVisible ((bool) guiProperties->getProperty (ids::saveMenuVisible));
        addAndMakeVisible (macroSection);
        addChildComponent (directoryMenu);
        directoryMenu.setVisible ((bool) guiProperties->getProperty (ids::addCollectionVisible)
                                  && ! (bool) guiProperties->getProperty (ids::saveMenuVisible));

        logo.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (logo);
        border.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (border);

        macroSection.attachToParameters (manager.getParameters());
        showCurrentPatch();
        saveMenu.initialised = true;
        useLookAndFeel (lookAndFeel);
    }

    ~PatchBrowser() override
    {
        patchManager.getAudition().setAuditionActive (false);
        patchManager.removeListener (this);
        setLookAndFeel (nullptr);
    }

    /** Installs a look-and-feel (a product's, derived from the browser's) on the whole
        browser; it must outlive the browser or be replaced before it dies. */
    void useLookAndFeel (LookAndFeel& newLookAndFeel)
    {
        component = this;
        GUI_Base::lookAndFeel = &newLookAndFeel;

        if (&getLookAndFeel() != &newLookAndFeel)
            setLookAndFeel (&newLookAndFeel);

        propagateToChildren (*this);
        repaint();
    }

    /** The picture at the top left; drawn within its place, proportions kept. */
    void setLogo (std::unique_ptr<juce::Drawable> drawable)
    {
        logo.drawable = std::move (drawable);
        logo.repaint();
    }

    /** Keeps the editor's scaling; the menus' item height is 50 units of it, times the font scale. */
    void setEditorTransform (const juce::AffineTransform& transform)
    {
        editorTransform = transform;
        auto x = 50.0f, y = 50.0f;
        transform.transformPoint (x, y);
        const auto itemHeight = y * getFontScale();
        patchLibrary.setMenuItemHeight (itemHeight);
        saveMenu.setMenuItemHeight (itemHeight);
        directoryMenu.list.popup.itemHeight = itemHeight;
    }

    /** Scales every font and the row heights; the header passes 1 + 0.1 x its font-size setting. */
    void setFontScale (float scale)
    {
        if (GUI_Base::lookAndFeel == nullptr)
            return;

        GUI_Base::lookAndFeel->fontScale = scale;
        propagateToChildren (*this);
        setEditorTransform (editorTransform);
        repaint();
    }

    float getFontScale() const noexcept { return GUI_Base::lookAndFeel != nullptr ? GUI_Base::lookAndFeel->fontScale : 1.0f; }

    bool isSaveMenuVisible() const { return (bool) guiProperties->getProperty (ids::saveMenuVisible); }

    void showSaveMenu()
    {
        saveMenu.setVisible (true);
        guiProperties->setProperty (ids::saveMenuVisible, true, nullptr);
        bottomBar.showSaveControls();
        directoryMenu.setVisible (false);
    }

    void hideSaveMenu()
    {
        saveMenu.setVisible (false);
        guiProperties->setProperty (ids::saveMenuVisible, false, nullptr);
        bottomBar.showBrowseControls();
        directoryMenu.setVisible (false);
        guiProperties->setProperty (ids::addCollectionVisible, false, nullptr);
    }

    /** The folder menu over the library band; it remembers the folders to compare on closing. */
    void showDirectoryMenu()
    {
        directoryMenu.setVisible (true);
        directoryMenu.foldersAtOpening = patchFolders;
        guiProperties->setProperty (ids::addCollectionVisible, true, nullptr);
        bottomBar.showCloseOnly();
        directoryMenu.collections.refreshCollectionList();
    }

    /** The summary after a collection import; closing it rebuilds the library. */
    void showImportAlert (int imported, int invalid, int duplicates)
    {
        auto message = imported <= 0 ? juce::String ("No valid patches found.\n") : "Imported " + juce::String (imported) + " patches.\n";

        if (invalid > 0 || duplicates > 0)
            message << invalid << " invalid patches found.\n" << duplicates
                    << " duplicate patches found.\nInvalid and Duplicate patches have not been imported.";

        alertManager.showAlertWithButtons (imported <= 0 ? "WARNING" : "SUCCESS", message,
                                           [this] (auto&, juce::TextButton*) { patchLibrary.refreshFromPatchFiles(); }, { "Close" });
    }

    /** Closes the folder menu; changed folders rebuild the library. */
    void hideDirectoryMenu()
    {
        directoryMenu.setVisible (false);
        guiProperties->setProperty (ids::addCollectionVisible, false, nullptr);
        showBottomBarMode();

        if (patchFolders != directoryMenu.foldersAtOpening)
        {
            directoryMenu.foldersAtOpening = patchFolders;
            patchLibrary.refreshFromPatchFiles();
        }
    }

    /** Saves over the current patch file with the save menu's fields, after the checks (and,
        unless the user turned it off, the question); without a current file, save-as. */
    void doQuickSave()
    {
        const auto file = patchManager.getCurrentPatchFile();

        if (file == juce::File() || ! file.existsAsFile())
        {
            doSaveAs();
            return;
        }

        auto& fields = saveMenu.saveFields;
        const auto newName = fields[ids::name].toString();

        if (const auto duplicate = library->findDuplicate (fields.createCopy());
            duplicate.isValid() && duplicate[ids::path].toString() != file.getFullPathName())
        {
            showDuplicateNameWarning (newName, fields[ids::collection].toString());
            return;
        }

        if (const auto currentName = patchManager.getCurrentPatchName(); currentName != newName)
        {
            showWarning ("Could not overwrite file.\nThe current patch '" + currentName + "' does not match '"
                         + (newName.isEmpty() ? juce::String (" ") : newName) + "'"
                         + "\nIf you want to create a new patch, press Save without the " + quickSaveModifierName + " key.");
            return;
        }

        auto confirmation = browserProperties->getChildWithName (ids::qsConfirmationState);
        const auto folder = file.getParentDirectory().getFullPathName();

        if (! (bool) confirmation.getProperty (stateId, true))
        {
            savePatchToFolder (folder, true);
            return;
        }

        alertManager.showAlertWithButtons ("WARNING",
            "This action will overwrite the currently selected patch. Do you want to continue?\n"
            "Select OK & Hide to not show this message again when this plugin is reopened.",
            [this, confirmation, folder] (korvane::gui::AlertWithButtons&, juce::TextButton* button) mutable
            {
                const auto answer = button != nullptr ? button->getButtonText() : juce::String();

                if (answer == "OK & Hide")
                    confirmation.setProperty (stateId, false, nullptr);

                if (answer == "OK" || answer == "OK & Hide")
                    savePatchToFolder (folder, true);
            },
            { "OK", "OK & Hide", "Cancel" });
    }

    /** Checks the save folder and the fields, then asks for the file to save as. */
    void doSaveAs()
    {
        const auto folder = saveMenu.saveFolder;

        if (folder == juce::File() || ! folder.isDirectory())
        {
            showWarning ("Invalid save location!");
            return;
        }

        const auto name = saveMenu.saveFields[ids::name].toString();

        if (name.isNotEmpty() && ! isValidPatchName (name))
        {
            showInvalidNameWarning();
            return;
        }

        if (refuseDuplicate (name))
            return;

        auto onChosen = [safe = juce::Component::SafePointer<PatchBrowser> (this)] (const juce::File& result)
        {
            if (safe != nullptr)
                safe->finishSaveAs (result);
        };

        const auto start = PatchFile::getTargetFile (folder, name);

        if (launchSaveChooser != nullptr)
        {
            launchSaveChooser (start != juce::File() ? start : folder, std::move (onChosen));
            return;
        }

        fileChooser = std::make_unique<juce::FileChooser> ("Save Patch", start != juce::File() ? start : folder, "*.xml", true);
        fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::warnAboutOverwriting,
                                  [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    }

    /** The answer of the save-as chooser: saved as "<name>.xml" in the chosen file's folder,
        whatever its extension, once the name the chooser gave has passed the checks again. */
    void finishSaveAs (const juce::File& result)
    {
        if (result == juce::File())
            return;

        const auto folder = result.getParentDirectory();
        const auto name = result.getFileNameWithoutExtension();

        if (name.isEmpty())
            return;

        if (! isValidPatchName (name) || PatchFile::getTargetFile (folder, name) == juce::File())
        {
            showInvalidNameWarning();
            return;
        }

        if (refuseDuplicate (name))
            return;

        if (folder != saveMenu.saveFolder)
            saveMenu.folderChosen (folder);

        // The user picked this folder: the model may write there even outside the patch folders.
        patchManager.allowSaveFolder (folder);

        auto& fields = saveMenu.saveFields;

        if (fields[ids::name].toString() != name)
            fields.setProperty (ids::name, name, nullptr);

        if (! savePatchToFolder (folder.getFullPathName(), false))
            return;

        hideSaveMenu();

        if (isWithinDirectories (folder))
            return;

        alertManager.showAlertWithButtons ("WARNING",
            "Could not find the directory for your newly saved patch. Would you like to add this directory now?\n"
            " This process will rescan all patches.",
            [this, folder] (korvane::gui::AlertWithButtons&, juce::TextButton* button)
            {
                if (button != nullptr && button->getButtonText() == "Yes")
                {
                    addPatchFolder (folder);
                    hideSaveMenu();
                }
            },
            { "Yes", "No" });
    }

    /** Saves the save menu's fields as a patch in the folder and brings the library and its
        lists up to date. Returns false, with nothing run as if saved, when the model refused
        or failed (it has said why). */
    bool savePatchToFolder (const juce::String& folder, bool overwrite)
    {
        const auto snapshot = guiProperties->createCopy();

        if (! patchManager.savePatch (saveMenu.saveFields, PatchFolders::fileFromStoredPath (folder), overwrite))
            return false;

        if (onPatchSaved != nullptr)
            onPatchSaved();

        library->saveLibrary();
        library->loadLibrary();
        patchLibrary.resetFilters();
        patchLibrary.restoreListSelections (snapshot);
        return true;
    }

    /** True when the folder is one of the patch folders or lies inside one. */
    bool isWithinDirectories (const juce::File& folder) const
    {
        return DirectoryMenu::isWithinDirectories (folder, patchFolders);
    }

    /** Selects (and so loads) the init patch with empty save fields; false, with a warning,
        when the factory folder lacks it. */
    virtual bool loadInitPatch()
    {
        const auto file = patchManager.getInitPatchFile();

        if (file == juce::File() || ! file.existsAsFile())
        {
            showWarning ("Could not find Init patch in the factory directory. Please make sure your chosen factory directory "
                         "includes the Init patch. If you are unsure, please contact support.");
            return false;
        }

        saveMenu.clearTextFields();

        for (auto* list : { &saveMenu.collectionList, &saveMenu.categoryList, &saveMenu.typeList, &saveMenu.timbreList })
            list->selectItem (0, true);

        saveMenu.saveFields.removeProperty (ids::alpha, nullptr);
        saveMenu.saveFields.setProperty (ids::favourite, "0", nullptr);

        for (auto* list : { &patchLibrary.getCollectionList(), &patchLibrary.getCategoryList(), &patchLibrary.getTypesList(),
                            &patchLibrary.getTimbresList() })
            list->selectRow (0);

        library->setSelectedPatch (file.getFullPathName(), true);
        return true;
    }

    /** Rewrites the entry's patch file with the edit applied to its "metadata", then applies
        the edit to every copy in memory and writes the library. A file that is missing or does
        not parse is left alone; when the new text cannot be written nothing in memory changes
        and the user is told. Returns true when the file was rewritten. */
    virtual bool rewritePatchFile (juce::ValueTree entry, std::function<void (juce::ValueTree)> edit)
    {
        const auto path = entry[ids::path].toString();
        const auto file = PatchFolders::fileFromStoredPath (path);

        switch (rewriteMetadata (file, edit))
        {
            case Rewrite::missing:
                return false;
            case Rewrite::unreadable:
                showWarning ("The patch file \"" + file.getFileName() + "\" could not be read. It was left as it is.");
                return false;
            case Rewrite::unwritable:
                showWarning ("The patch file \"" + file.getFileName() + "\" could not be written. Nothing was changed.");
                return false;
            case Rewrite::written:
                break;
        }

        // The lists share the library's entries, so one edit reaches every list.
        if (auto libraryEntry = library->getLibrary().getChildWithProperty (ids::path, path); libraryEntry.isValid())
            edit (libraryEntry);
        else
            edit (entry);

        if (saveMenu.saveFields[ids::path].toString() == path)
            edit (saveMenu.saveFields);

        if (file == patchManager.getCurrentPatchFile())
            if (auto metadata = patchManager.getCurrentPatch().getChildWithName (ids::metadata); metadata.isValid())
                edit (metadata);

        library->saveLibrary();
        patchLibrary.getPatchList().refreshRows();
        return true;
    }

    void setPatchFavState (bool state, juce::ValueTree entry)
    {
        rewritePatchFile (entry, [state] (juce::ValueTree metadata) { metadata.setProperty (ids::favourite, state, nullptr); });
    }

    void setPatchAlphaState (int order, juce::ValueTree entry)
    {
        rewritePatchFile (entry, [order] (juce::ValueTree metadata)
        {
            if (order >= 0)
                metadata.setProperty (ids::alpha, order, nullptr);
            else
                metadata.removeProperty (ids::alpha, nullptr);
        });
    }

    /** Renames the patch file at oldPath to newPath, which must name a file of a valid patch
        name in the same folder that no other file or patch of its collection uses yet. */
    void renamePatchFromList (const juce::String& oldPath, const juce::String& newPath)
    {
        const auto snapshot = guiProperties->createCopy();
        auto entry = library->getLibrary().getChildWithProperty (ids::path, oldPath);

        if (! entry.isValid())
            return;

        const auto oldFile = PatchFolders::fileFromStoredPath (oldPath);
        const auto newFile = juce::File::isAbsolutePath (newPath) ? juce::File (newPath) : juce::File();
        const auto newName = newFile.getFileNameWithoutExtension();

        if (! MDL_Manager::isValidName (newName) || newFile.getParentDirectory() != oldFile.getParentDirectory()
            || newFile != PatchFile::getTargetFile (oldFile.getParentDirectory(), newName))
        {
            showWarning ("Use of invalid character detected in patch name. Please edit your patch name.");
            return;
        }

        auto renamed = entry.createCopy();
        renamed.setProperty (ids::name, newName, nullptr);
        const auto collection = entry[ids::collection].toString();

        if (library->findDuplicate (renamed).isValid())
        {
            showWarning ("A patch with name '" + newName + "' already exists in the Collection '" + collection
                         + "'.\nPlease choose another name");
            return;
        }

        // Another patch's file under that name would be replaced by the renamed one.
        if (newFile.exists() && newFile != oldFile)
        {
            showWarning ("A patch file named '" + newFile.getFileName() + "' already exists in this folder.\nPlease choose another name");
            return;
        }

        if (! PatchManager::renamePatch (renamed, newFile.getParentDirectory().getFullPathName(), oldPath))
        {
            showWarning ("The patch '" + entry[ids::name].toString() + "' could not be renamed. Nothing was changed.");
            return;
        }

        entry.setProperty (ids::path, newFile.getFullPathName(), nullptr);
        entry.setProperty (ids::name, newName, nullptr);
        library->saveLibrary();
        patchLibrary.restoreListSelections (snapshot);
        library->setSelectedPatch (newFile.getFullPathName(), true);
    }

    /** Renames a collection: every patch file of it is rewritten with the new name on the
        alert's worker, and the library's entries follow on the message thread once it is over,
        for the files that were written. An empty name renames nothing. */
    void startCollectionRename (const juce::String& newName, const juce::String& oldName)
    {
        if (newName.trim().isEmpty())
        {
            showWarning ("Please enter a name for the collection.");
            return;
        }

        // A comma would split the name wherever tags are read as lists.
        if (newName.containsChar (','))
        {
            showWarning ("Invalid collection name. Please do not use commas.");
            return;
        }

        if (newName == oldName)
            return;

        struct Job
        {
            std::vector<juce::ValueTree> renamed; // copies: the worker touches no live tree
            std::vector<char> written;
        };

        auto job = std::make_shared<Job>();

        for (const auto& entry : library->getLibrary())
        {
            if (entry[ids::collection].toString() != oldName)
                continue;

            auto copy = entry.createCopy();
            copy.setProperty (ids::collection, newName, nullptr);
            job->renamed.push_back (copy);
        }

        job->written.assign (job->renamed.size(), 0);
        guiSnapshot = guiProperties->createCopy();

        korvane::gui::showAlertWithThread (alertManager, "RENAMING...",
            [job] (korvane::gui::AlertWithThread& alert)
            {
                for (size_t i = 0; i < job->renamed.size() && ! alert.threadShouldExit(); ++i)
                {
                    // In place: the file keeps its name, whatever the patch is called.
                    const auto& entry = job->renamed[i];
                    const auto collection = entry[ids::collection];
                    const auto result = rewriteMetadata (PatchFolders::fileFromStoredPath (entry[ids::path].toString()),
                                                         [&collection] (juce::ValueTree metadata) { metadata.setProperty (ids::collection, collection, nullptr); });
                    job->written[i] = result == Rewrite::written ? 1 : 0;
                    alert.setProgress ((double) (i + 1) / (double) job->renamed.size());
                }
            },
            [this, job, newName, oldName]
            {
                auto failed = 0;

                for (size_t i = 0; i < job->renamed.size(); ++i)
                {
                    const auto path = job->renamed[i][ids::path].toString();
                    auto entry = library->getLibrary().getChildWithProperty (ids::path, path);

                    if (job->written[i] == 0)
                        ++failed;
                    else if (entry.isValid())
                        entry.setProperty (ids::collection, newName, nullptr);
                }

                library->saveLibrary();
                patchLibrary.resetFilters();
                const auto row = patchLibrary.getCollectionList().items.indexOf (
                    patchLibrary.getCollectionList().findItemByName (newName));
                guiSnapshot.setProperty (ids::colLBState, juce::Array<juce::var> { row }, nullptr);
                patchLibrary.restoreListSelections (guiSnapshot);

                if (failed > 0)
                    showWarning (juce::String (failed) + " patch files of the collection could not be rewritten. They keep the collection '"
                                 + oldName + "'.");
            });
    }

    void selectPrevious() { patchLibrary.getPatchList().selectPrevious(); }
    void selectNext()     { patchLibrary.getPatchList().selectNext(); }

    void showWarning (juce::String message) override
    {
        alertManager.showAlertWithButtons ("WARNING", message, {}, { "Close" });
    }

    /** Called by the bottom bar's Close and Init Patch buttons; the header sets them. */
    std::function<void()> onClose, onInitPatch;

    /** Called after every save made through the browser. */
    std::function<void()> onPatchSaved;

    /** Runs the save-as chooser from the start file and hands its answer (an empty File when
        cancelled) to the callback; replaced by tests so that no native dialog opens. */
    std::function<void (const juce::File& start, std::function<void (const juce::File&)>)> launchSaveChooser;

    const juce::String quickSaveModifierName { "Ctrl" };

    PatchLibrary& getPatchLibrary() noexcept             { return patchLibrary; }
    BottomBar& getBottomBar() noexcept                   { return bottomBar; }
    MetadataDisplay& getMetadataDisplay() noexcept       { return metadataDisplay; }
    DirectoryMenu& getDirectoryMenu() noexcept           { return directoryMenu; }
    MacroSection& getMacroSection() noexcept             { return macroSection; }
    SaveMenu& getSaveMenu() noexcept                     { return saveMenu; }
    juce::Component& getLogo() noexcept                  { return logo; }
    korvane::gui::AlertManager& getAlertManager() noexcept { return alertManager; }
    juce::ValueTree& getGuiProperties() noexcept         { return *guiProperties; }

    void paint (juce::Graphics& g) override
    {
        g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
        g.fillRect (getLocalBounds().expanded (1));
    }

    void resized() override
    {
        const auto w = getWidth();
        const auto h = getHeight();
        const auto part = [] (int length, float fraction) { return static_cast<int> (static_cast<float> (length) * fraction); };

        const auto leftW = juce::jmin (w, part (w, 0.15f));
        const auto macroW = juce::jmin (w - leftW, part (w, 0.35f));
        const auto topH = juce::jmin (h, part (h, 0.2f));
        macroSection.setBounds (leftW, 0, macroW, topH);
        metadataDisplay.setBounds (leftW + macroW, 0, w - leftW - macroW, topH);

        const auto libH = juce::jmin (h - topH, part (h, 0.7f));
        patchLibrary.setBounds (0, topH, w, libH);
        bottomBar.setBounds (0, topH + libH, w, h - topH - libH);
        saveMenu.setBounds (patchLibrary.getBounds());
        directoryMenu.setBounds (patchLibrary.getBounds());

        const auto logoX = juce::jmin (w, part (w, 0.025f));
        logo.setBounds (logoX, 0, juce::jmin (w - logoX, part (w, 0.1f)), juce::jmin (h, part (h, 0.1f)));
        border.setBounds (getLocalBounds());
    }

    void parentHierarchyChanged() override
    {
        if (auto* parent = getParentComponent())
            alertManager.setParentComponent (parent);
    }

protected:
    enum class Rewrite { missing, unreadable, unwritable, written };

    /** Rewrites a patch file in place with the edit applied to its "metadata"; the old text
        stays until the new one is complete. Touches nothing else, so any thread may call it. */
    static Rewrite rewriteMetadata (const juce::File& file, const std::function<void (juce::ValueTree)>& edit)
    {
        if (file == juce::File() || ! file.existsAsFile())
            return Rewrite::missing;

        const auto xml = PatchFile::read (file);
        auto patch = xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
        auto metadata = patch.getChildWithName (ids::metadata);

        if (! metadata.isValid())
            return Rewrite::unreadable;

        edit (metadata);
        return PatchFile::write (patch, file) ? Rewrite::written : Rewrite::unwritable;
    }

    static std::shared_ptr<juce::ValueTree> sharedGuiProperties (PatchManager& manager)
    {
        if (manager.guiProperties == nullptr || ! manager.guiProperties->isValid())
            manager.guiProperties = std::make_shared<juce::ValueTree> (createDefaultGuiProperties());

        return manager.guiProperties;
    }

    /** Every panel shows the current patch at once, without the library being touched. */
    void showCurrentPatch()
    {
        auto entry = library->createEntry (patchManager.getCurrentPatch(), patchManager.getCurrentPatchFile().getFullPathName());
        entry.setProperty (ids::selected, true, nullptr);
        patchLibrary.getPatchList().patchSelected (entry);
        patchLibrary.getCollectionList().setCurrentEntry (entry);
        // Without a current patch the fields keep what the last menu left.
        if (patchManager.getCurrentPatch().getChildWithName (ids::metadata).isValid())
            saveMenu.patchSelected (entry);

        macroSection.patchSelected (entry);
        metadataDisplay.patchSelected (entry);
    }

    /** The folder menu alone shows only Close; the save menu its own buttons; else browsing. */
    void showBottomBarMode()
    {
        const auto saving = (bool) guiProperties->getProperty (ids::saveMenuVisible);

        if ((bool) guiProperties->getProperty (ids::addCollectionVisible) && ! saving)
            bottomBar.showCloseOnly();
        else if (saving)
            bottomBar.showSaveControls();
        else
            bottomBar.showBrowseControls();
    }

    void wirePatchLibrary()
    {
        patchLibrary.onFavouriteChanged = [this] (bool state, juce::ValueTree entry) { setPatchFavState (state, entry); };
        patchLibrary.getCollectionList().onRenameCollection = [this] (const juce::String& newName, const juce::String& oldName)
        {
            startCollectionRename (newName, oldName);
        };

        auto& list = patchLibrary.getPatchList();
        list.onRenamePatch = [this] (const juce::String& newPath, const juce::String& oldPath) { renamePatchFromList (oldPath, newPath); };
        list.onDoubleClick = [this] { bottomBar.closeButton.triggerClick(); };
    }

    void wireDirectoryMenu()
    {
        patchLibrary.collectionMenuButton.onClick = [this] { showDirectoryMenu(); };
        directoryMenu.closeButton.onClick = [this] { hideDirectoryMenu(); };
        directoryMenu.foldersAtOpening = patchFolders;
        directoryMenu.collections.onImportFinished = [this] (int imported, int invalid, int duplicates)
        {
            showImportAlert (imported, invalid, duplicates);
        };
        patchLibrary.onLibraryRefreshed = [this]
        {
            directoryMenu.collections.refreshCollectionList();
            saveMenu.rebuildTagLists();
        };
        directoryMenu.onChangeSaveFolder = [this] { saveMenu.chooseDirectory(); };
        saveMenu.onSaveFolderChanged = [this] (const juce::String& path) { directoryMenu.setSaveLocationText (path); };
    }

    static bool isValidPatchName (const juce::String& name)
    {
        return MDL_Manager::isValidName (name) && PatchFile::isValidFileName (name);
    }

    void showInvalidNameWarning()
    {
        showWarning ("Use of invalid character detected in patch name. Please edit your patch name.");
    }

    void showDuplicateNameWarning (const juce::String& name, const juce::String& collection)
    {
        showWarning ("A patch with name '" + name + "' already exists in the Collection '" + collection
                     + "'.\nPlease choose another name");
    }

    /** Save-as refuses a name its collection already has, with the matching warning. */
    bool refuseDuplicate (const juce::String& name)
    {
        auto probe = saveMenu.saveFields.createCopy();
        probe.setProperty (ids::name, name, nullptr);
        const auto duplicate = library->findDuplicate (probe);

        if (! duplicate.isValid())
            return false;

        if (duplicate[ids::path].toString() != patchManager.getCurrentPatchFile().getFullPathName())
            showDuplicateNameWarning (name, probe[ids::collection].toString());
        else
            showWarning ("This patch already exists. To overwrite a patch, please " + quickSaveModifierName
                         + "-click on the save button/icon to Quick Save");

        return true;
    }

    /** Adds a folder to the patch folders (the folder menu refuses one inside a listed folder)
        and rebuilds the library on the worker. */
    void addPatchFolder (const juce::File& folder)
    {
        directoryMenu.addExtraDirectory (folder);
        directoryMenu.foldersAtOpening = patchFolders;
        patchLibrary.refreshFromPatchFiles();
    }

    void wireSaveMenu()
    {
        bottomBar.saveButton.onClick = [this]
        {
            if (bottomBar.saveButton.quickSaveMode)
                doQuickSave();
            else
                doSaveAs();
        };
        bottomBar.clearBoxesButton.onClick = [this] { saveMenu.clearTextFields(); };
        saveMenu.refreshButton.onClick = [this] { patchLibrary.refreshFromPatchFiles(); };
        saveMenu.directoryButton.onClick = [this] { showDirectoryMenu(); };
    }

    void wireBottomBar()
    {
        bottomBar.prevButton.onClick = [this] { selectPrevious(); };
        bottomBar.nextButton.onClick = [this] { selectNext(); };
        bottomBar.randomButton.onClick = [this] { patchLibrary.getPatchList().selectRandom(); };
        bottomBar.initPatchButton.onClick = [this]
        {
            if (onInitPatch != nullptr)
                onInitPatch();
            else
                loadInitPatch();
        };
        bottomBar.progChangeButton.onClick = [this]
        {
            guiProperties->setProperty (ids::showProgChange, ! (bool) guiProperties->getProperty (ids::showProgChange), nullptr);
        };
        bottomBar.closeButton.onClick = [this]
        {
            if (onClose != nullptr)
                onClose();
            else
                setVisible (false);
        };
    }

    struct Logo : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            if (drawable != nullptr)
                drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }

        std::unique_ptr<juce::Drawable> drawable;
    };

    /** The frame lines over every panel. */
    struct BrowserBorder : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.setColour (findColour (juce::ListBox::outlineColourId));
            const auto w = (float) getWidth();
            g.drawLine (0.0f, 0.2f * (float) getHeight(), w, 0.2f * (float) getHeight(), 2.0f);
            g.drawLine (0.0f, 0.9f * (float) getHeight(), w, 0.9f * (float) getHeight(), 2.0f);
        }
    };

    juce::AffineTransform editorTransform;
    std::shared_ptr<juce::ValueTree> browserProperties;
    LookAndFeel lookAndFeel;
    korvane::gui::AlertManager alertManager;
    PatchManager& patchManager;
    MDL_Manager* library;
    juce::Array<juce::File>& patchFolders;
    std::shared_ptr<juce::ValueTree> guiProperties;
    MacroSection macroSection;
    MetadataDisplay metadataDisplay;
    PatchLibrary patchLibrary;
    SaveMenu saveMenu;
    BottomBar bottomBar;
    DirectoryMenu directoryMenu;
    Logo logo;
    juce::ValueTree guiSnapshot; // "GUIProperties" when a collection rename began
    std::unique_ptr<juce::FileChooser> fileChooser;
    const juce::Identifier stateId { "state" };
    BrowserBorder border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchBrowser)
};

} // namespace korvane::upb
