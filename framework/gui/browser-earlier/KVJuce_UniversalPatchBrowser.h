/*
 * Joins a set of browser parts, supplied as template arguments, into one component and carries the
 * work that touches several of them. User actions arrive through callbacks set once in
 * connectParts and connectBottomBar. A save takes the metadata from savePanel.ivt through the
 * patch manager to disk, after which the library and the lists are rebuilt; a change to an
 * existing patch goes through rewriteEntry, file first and trees afterwards. The parts share the
 * GUI state tree, the folder list and the alert manager, so these are members declared ahead of
 * the parts that receive them. Long operations run in tasks, and answers from dialogues come back
 * later through callbacks that first check that the browser still exists.
 */
#pragma once

#include "core/files/FileNames.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_GuiState.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/KVJuce_UPB_MacroSection.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchFileEdits.h"
#include "gui/browser-earlier/ThreadTasks.h"
#include "gui/family/TarnexForms.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The earlier patch browser: owns its five parts (and the macro section), wires them to each
    other and to the patch manager once, lays them out, and carries the operations that span
    parts: the three panel states, saving, favourite and factory-order edits of patch files,
    the collection rename, the init patch, the import summary, font scale and editor
    transform.

    Its GUI state lives in the patch manager ("GUIProperties"), so a browser built again for
    the same manager opens where the last one was left. Patch files are replaced only after a
    complete write; a refused or failed write is reported and changes nothing in memory.

    Message thread only, except the file rewrites of a collection rename, which run on the
    rename task's worker behind its modal alert. */
template <class PatchLibrary, class BottomBar, class PatchInfo, class AddCollectionMenu, class Saving>
class KVJuce_UniversalPatchBrowser : public juce::Component,
                                     public KVJuce_UniversalPatchManager::Listener
{
public:
    /** resources: where the parts and the logo find the product's embedded images. */
    explicit KVJuce_UniversalPatchBrowser (KVJuce_UniversalPatchManager& manager, ResourceLookup resources = {})
        : browserProperties (manager.getBrowserProperties()),
          lookAndFeel (std::move (resources)),
          alertManager (this),
          patchManager (manager),
          library (&manager.getLibrary()),
          directories (manager.getPatchFolders()),
          guiState (KVJuce_UPB_GuiState::takeOrCreate (manager)),
          macroSection (*library),
          patchInfo (*library),
          patchLibrary (directories, manager, guiState, alertManager, lookAndFeel.resources),
          savePanel (directories, guiState, manager, alertManager, lookAndFeel.resources),
          addCollectionMenu (manager, directories, manager.getDefaultFolders(), guiState, library,
                             library->libraryFile.getFullPathName(), alertManager),
          renameTask (alertManager)
    {
        // Wiring waits for the constructor body because the callbacks and cross pointers refer to
        // members that are built late, such as bottomBar and addCollectionMenu.
        initialise();
    }

    ~KVJuce_UniversalPatchBrowser() override
    {
        // The rename worker uses the patch manager and this task, so it has to end before anything
        // is taken down. The look-and-feel is a member and dies before the Component base does,
        // hence the reset to null before the members go.
        renameTask.stopAndWait();
        setLookAndFeel (nullptr);
        patchManager.removeListener (this);
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
        // An opaque component must cover its whole area itself, as JUCE draws nothing behind it.
        // The rectangle reaches one pixel past each edge.
        g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
    }

    void resized() override
    {
        // Places the parts by fractions of the size, cut down to whole pixels. At 1000 x 600 the
        // macro section takes x 150 to 500 and the patch info x 500 to 1000, both 120 high; the
        // middle area starts at y 120 and is 420 high, and the bottom bar takes the last 60.
        const auto w = (float) getWidth(), h = (float) getHeight();
        const auto place = [] (juce::Component& part, float x, float y, float width, float height)
        {
            part.setBounds ((int) x, (int) y, (int) width, (int) height);
        };

        place (macroSection, 0.15f * w, 0.0f, 0.35f * w, 0.2f * h);
        place (patchInfo, 0.5f * w, 0.0f, 0.5f * w, 0.2f * h);

        // These three share one rectangle, and their visibility decides which one is seen. The
        // casts are required: a braced list of different pointer types has no common type for the
        // loop to deduce.
        for (juce::Component* middle : { (juce::Component*) &patchLibrary, (juce::Component*) &savePanel,
                                         (juce::Component*) &addCollectionMenu })
            place (*middle, 0.0f, 0.2f * h, w, 0.7f * h);

        place (bottomBar, 0.0f, 0.9f * h, w, 0.1f * h);
        place (logo, 0.025f * w, 0.05f * h, 0.1f * w, 0.1f * h);
        border.setBounds (getLocalBounds());
    }

    /** The init patch: empty save inputs, the first row of every list, the entry "Init". */
    virtual void loadInitPatch()
    {
        namespace ids = KVJuce_UPB_IDs;

        // The save inputs are emptied before the entry "Init" is selected at the end, so nothing
        // typed for an earlier patch is carried over by this method.
        savePanel.clearTextFields();

        for (auto* list : { &savePanel.collectionList, &savePanel.categoryList, &savePanel.typeList, &savePanel.timbreList })
            list->selectNoTag();

        // The order number is removed rather than set to zero, because 0 is a number that
        // setPatchAlphaState would store.
        savePanel.ivt.removeProperty (ids::alpha, nullptr);
        savePanel.ivt.setProperty (ids::favourite, "0", nullptr);

        for (auto* list : { &patchLibrary.collectionList, &patchLibrary.categoryList, &patchLibrary.typesList, &patchLibrary.timbresList })
            list->selectRow (0, true);

        // Passes true, where showCurrentPatch passes false to mark an entry without loading it.
        library->setSelectedPatch (ids::Init.toString(), true);
    }

    // KVJuce_UniversalPatchManager::Listener
    void showWarning (juce::String message) override { showMessage ("WARNING", message, "Hide"); }

    void setEditorTransform (const juce::AffineTransform& transform)
    {
        // Stored here as well as in the program change list, so that setFontScale can hand the
        // same transform out again.
        editorTransform = transform;
        patchLibrary.programChangeList.editorTransform = transform;
    }

    void setFontScale (float scale)
    {
        // The scale is taken over only when the look-and-feel in force is the browser's kind and
        // has a style sheet. Otherwise the old scale stays, yet the refresh below still runs.
        if (auto* own = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()); own != nullptr && own->styleSheet != nullptr)
            fontScale = scale;

        repaint();
        bottomBar.resized(); // its labels' shared height follows the scale
        addCollectionMenu.directoryList.triggerAsyncUpdate();
        addCollectionMenu.impExp.exportList.triggerAsyncUpdate();
        savePanel.refreshTagLists();
        savePanel.refreshTextBars();

        // The refreshes are asynchronous, and several triggers before the message loop comes round
        // end in one update for each list.
        for (juce::AsyncUpdater* list : { (juce::AsyncUpdater*) &patchLibrary.collectionList, (juce::AsyncUpdater*) &patchLibrary.categoryList,
                                          (juce::AsyncUpdater*) &patchLibrary.typesList, (juce::AsyncUpdater*) &patchLibrary.timbresList,
                                          (juce::AsyncUpdater*) &patchLibrary.patchList, (juce::AsyncUpdater*) &patchLibrary.programChangeList })
            list->triggerAsyncUpdate();

        patchLibrary.patchHeader.searchBar.triggerAsyncUpdate();
        patchInfo.triggerAsyncUpdate();
        setEditorTransform (editorTransform);
        macroSection.triggerAsyncUpdate();
    }

    // A property that was never set reads as false, so a fresh GUI state starts with the save
    // panel closed.
    bool isSaveMenuVisible() const { return (bool) guiState->getProperty (KVJuce_UPB_GuiState::saveMenuVisible); }

    void showSaveMenu()
    {
        // The visible part, the stored flag and the bottom bar's mode change together; a browser
        // built later reads the flag to restore the same view. The add-collection flag is left as
        // it is, and initialise lets the save flag win over it.
        savePanel.setVisible (true);
        guiState->setProperty (KVJuce_UPB_GuiState::saveMenuVisible, true, nullptr);
        bottomBar.setSaveMode();
        addCollectionMenu.setVisible (false);
        savePanel.refreshTagLists();
    }

    void hideSaveMenu()
    {
        // Clears both stored flags, so the next browser opens in browse mode with the patch
        // library uncovered.
        savePanel.setVisible (false);
        guiState->setProperty (KVJuce_UPB_GuiState::saveMenuVisible, false, nullptr);
        bottomBar.setBrowseMode();
        addCollectionMenu.setVisible (false);
        guiState->setProperty (KVJuce_UPB_GuiState::addCollectionVisible, false, nullptr);
    }

    void showAddCollectionMenu()
    {
        addCollectionMenu.setVisible (true);
        // The snapshot is taken as the menu opens, before the user can change any folder.
        // closeAddCollectionMenu compares against it, so a later snapshot would hide changes from
        // that check.
        addCollectionMenu.storeDirectorySnapshot();
        guiState->setProperty (KVJuce_UPB_GuiState::addCollectionVisible, true, nullptr);
        bottomBar.setAddCollectionMode();
        addCollectionMenu.impExp.rebuildCollectionTree();
    }

    void closeAddCollectionMenu()
    {
        addCollectionMenu.closeMenu();

        // A rescan is started only if the folder list differs from the snapshot taken on opening;
        // closing an untouched menu costs nothing.
        if (! addCollectionMenu.directoriesUnchanged())
            patchLibrary.refreshTask.launchThread();
    }

    void toggleProgramChangeList()
    {
        // The new state is the opposite of what the patch library shows now. It then goes to the
        // list, the patch list's highlight and the stored state, which have to agree when the
        // browser is built again.
        const auto show = ! patchLibrary.showProgramChange;
        patchLibrary.setProgramChangeVisible (show);
        patchLibrary.patchList.setHighlightHidden (show);
        guiState->setProperty (KVJuce_UPB_GuiState::showProgChange, show, nullptr);
    }

    void showImportAlert (int imported, int invalid, int duplicates)
    {
        // With 3 imported, 1 invalid and 0 duplicates the text reads "Imported 3 patches.", then
        // "1 invalid patches found." and "0 duplicate patches found.": both counts appear as soon
        // as either is above zero.
        auto message = imported > 0 ? "Imported " + juce::String (imported) + " patches.\n" : juce::String ("No valid patches found.\n");

        if (invalid > 0 || duplicates > 0)
            message << invalid << " invalid patches found.\n" << duplicates
                    << " duplicate patches found.\nInvalid and Duplicate patches have not been imported.";

        // The alert is answered later, when the browser may already be gone; the safe pointer then
        // reads null. The library refresh starts on dismissal, also when nothing was imported.
        juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
        alertManager.createAndShowAlert ([safe] (int)
                                         {
                                             if (safe != nullptr)
                                                 safe->patchLibrary.refreshTask.launchThread();
                                         },
                                         imported > 0 ? "SUCCESS" : "WARNING", message, "OK", {}, {}, false, false);
    }

    /** Overwrites the current patch file with the current sound, after the confirmation
        unless it was turned off; refuses, with a warning, anything but that very file. */
    void doQuickSave()
    {
        // Does nothing while an alert is open, so repeated clicks cannot stack up confirmations.
        if (alertManager.getNumAlerts() > 0)
            return;

        const auto current = patchManager.getCurrentPatchFile();
        // Compares the current file, its patch name and the name typed in the save panel. An empty
        // answer means the save may go ahead; otherwise the text is the reason shown to the user.
        const auto refusal = KVJuce_UPB_PatchFileEdits::quickSaveRefusal (current, patchManager.getCurrentPatchName(),
                                                                          savePanel.ivt[KVJuce_UPB_IDs::name].toString());
        if (refusal.isNotEmpty())
        {
            showMessage ("WARNING", refusal, "OK");
            return;
        }

        const auto folder = juce::File (current).getParentDirectory().getFullPathName();
        // A ValueTree is a handle to shared data, so the copy captured by the callback below still
        // changes the browser properties themselves. The state is true while the question should
        // be asked.
        auto confirmation = browserProperties->getChildWithName (KVJuce_UPB_IDs::QsConfimationState);

        if (! (bool) confirmation[KVJuce_UPB_IDs::state])
        {
            savePatchAndRefresh (folder, true);
            return;
        }

        juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
        // Results follow the order of the buttons: 0 is OK, 1 is OK & Hide, 2 is Cancel. Both 0
        // and 1 save, and 1 also turns the question off. The lambda is mutable because setting a
        // property changes its captured handle.
        alertManager.createAndShowAlert ([safe, folder, confirmation] (int result) mutable
                                         {
                                             if (safe == nullptr || result == 2)
                                                 return;

                                             if (result == 1)
                                                 confirmation.setProperty (KVJuce_UPB_IDs::state, false, nullptr);

                                             safe->savePatchAndRefresh (folder, true);
                                         },
                                         "WARNING",
                                         "This action will overwrite the currently selected patch. Do you want to continue?\n"
                                         "Select OK & Hide to not show this message again when this plugin is reopened.",
                                         "OK", "OK & Hide", "Cancel", false, false);
    }

    /** Saves through a file dialogue into the save panel's folder or another one. */
    void doSaveAs()
    {
        const auto folder = savePanel.saveDirectory;

        if (folder == juce::File() || ! folder.exists())
        {
            showMessage ("WARNING", "Invalid save location!", "OK");
            return;
        }

        // The patch name is turned into a file name before it is offered. If nothing is left of
        // it, the dialogue opens on the folder without a suggestion.
        const auto name = korvane::toFileNameComponent (savePanel.ivt[KVJuce_UPB_IDs::name].toString());
        // The chooser is a member because it has to stay alive while its asynchronous dialogue is
        // open; as a local it would be destroyed on return.
        saveAsChooser = std::make_unique<juce::FileChooser> ("Save Patch", name.isEmpty() ? folder : folder.getChildFile (name), "*.xml", true);

        juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
        saveAsChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                        | juce::FileBrowserComponent::warnAboutOverwriting,
                                    [safe] (const juce::FileChooser& chooser)
                                    {
                                        if (safe != nullptr)
                                            safe->saveAsChosen (chooser.getResult());
                                    });
    }

    /** The result of the Save As dialogue: the chosen file's folder becomes the save folder and
        its name the patch name. A folder outside the patch folders is saved into only once the
        user has agreed to add it to them. */
    void saveAsChosen (const juce::File& chosen)
    {
        namespace ids = KVJuce_UPB_IDs;

        // A cancelled dialogue returns an empty file, and nothing is changed.
        if (chosen == juce::File())
            return;

        const auto folder = chosen.getParentDirectory();

        if (folder != savePanel.saveDirectory)
        {
            savePanel.saveDirectory = folder;
            addCollectionMenu.setSaveLocationText (folder.getFullPathName());
        }

        // The name goes into ivt before the save, because savePatch takes its metadata from there.
        // Choosing "Warm Pad.xml" makes the patch name "Warm Pad".
        const auto name = chosen.getFileNameWithoutExtension();

        if (name != savePanel.ivt[ids::name].toString())
            savePanel.ivt.setProperty (ids::name, name, nullptr);

        if (name.isEmpty())
            return;

        if (isInPatchFolders (folder))
        {
            // The save panel closes only after a successful write, so a refused save leaves the
            // inputs open for another try.
            if (savePatchAndRefresh (folder.getFullPathName(), false))
                hideSaveMenu();

            return;
        }

        juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
        // Result 0 is Yes; with any other answer no patch is written, though the save folder and
        // name set above remain. The folder is added before the save, and the rescan runs even if
        // the save fails, because the folder list has changed by then.
        alertManager.createAndShowAlert ([safe, folder] (int result)
                                         {
                                             if (safe == nullptr || result != 0)
                                                 return;

                                             safe->addCollectionMenu.addDirectory (folder);

                                             if (safe->savePatchAndRefresh (folder.getFullPathName(), false))
                                                 safe->hideSaveMenu();

                                             safe->patchLibrary.refreshTask.launchThread();
                                         },
                                         "WARNING",
                                         "Could not find the directory for your newly saved patch. Would you like to add this directory now?\n"
                                         " This process will rescan all patches.",
                                         "Yes", "No", {}, false, false);
    }

    /** Saves the save panel's metadata with the current sound as a patch in the folder and
        brings the lists up to date. A refused or failed save (the manager warns) changes
        nothing; returns whether the patch was written. */
    bool savePatchAndRefresh (const juce::String& folder, bool overwrite)
    {
        // A deep copy taken before the save and reload, as guiState is shared with the parts. It
        // gives updateListboxesAfterSave the selections as they stood when the user saved.
        const auto selections = guiState->createCopy();

        // Returning here leaves the library and lists untouched, and callers use the false to keep
        // the save panel open.
        if (! patchManager.savePatch (savePanel.ivt, korvane::fileFromStoredPath (folder), overwrite))
            return false;

        if (onPatchSaved)
            onPatchSaved();

        library->saveLibrary();
        patchLibrary.reloadLibrary();
        patchLibrary.updateListboxesAfterSave (selections);
        return true;
    }

    void setPatchFavState (bool favourite, juce::ValueTree& entry)
    {
        // The file's metadata receives a bool and the in-memory trees the number 1 or 0, which is
        // why two separate edits are passed.
        rewriteEntry (entry,
                      [favourite] (juce::ValueTree& metadata) { metadata.setProperty (KVJuce_UPB_IDs::favourite, favourite, nullptr); },
                      [favourite] (juce::ValueTree& tree) { tree.setProperty (KVJuce_UPB_IDs::favourite, favourite ? 1 : 0, nullptr); });
    }

    /** alpha < 0 removes the factory-order number. */
    void setPatchAlphaState (int alpha, juce::ValueTree& entry)
    {
        // One edit serves both the file and the trees. An alpha of 0 is stored like any other
        // number; -1 takes the property away.
        const auto apply = [alpha] (juce::ValueTree& tree)
        {
            if (alpha < 0)
                tree.removeProperty (KVJuce_UPB_IDs::alpha, nullptr);
            else
                tree.setProperty (KVJuce_UPB_IDs::alpha, alpha, nullptr);
        };

        rewriteEntry (entry, apply, apply);
    }

    juce::AffineTransform editorTransform;
    std::shared_ptr<juce::ValueTree> browserProperties;

    /** The browser's own look, carrying the product's image lookup. */
    struct OwnLookAndFeel : KVJuce_UPB_LookAndFeel
    {
        // The field belongs to the base class, so it is assigned in the body; a constructor's
        // initialiser list can name only its own members and bases.
        explicit OwnLookAndFeel (ResourceLookup lookup) { resources = std::move (lookup); }
    };

    // Declared ahead of the alert manager and the parts: the library and save panel receive its
    // image lookup in their constructors, and members are destroyed in reverse order, so it
    // outlives the components that draw with it.
    OwnLookAndFeel lookAndFeel;
    KVJuce_UPB_AlertManager alertManager;
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_MDL_Manager* library;
    juce::Array<juce::File>& directories;
    // KVJuce_UPB_Saving keeps a reference to this pointer, not a copy of it, so it has to be
    // declared before the panel and stay in place.
    std::shared_ptr<juce::ValueTree> guiState;
    KVJuce_UPB_MacroSection macroSection;
    PatchInfo patchInfo;
    PatchLibrary patchLibrary;
    Saving savePanel;
    BottomBar bottomBar;
    AddCollectionMenu addCollectionMenu;
    juce::ImageComponent logo { "kvLogo" };
    std::unique_ptr<juce::FileChooser> saveAsChooser;
    // Runs after a patch has been written but before the library is saved and the lists are
    // reloaded. initialise sets it to an empty function.
    std::function<void()> onPatchSaved;
    // Declared after the parts and the alert manager it works with, so it is destroyed before
    // them.
    ThreadTasks::RenameCollectionTask renameTask;

    /** Two lines across the browser, under the top strip and over the bottom bar. */
    struct BrowserBorder : juce::Component
    {
        // The border covers the whole browser and lies on top, so it must let clicks through or
        // the parts beneath would get none.
        BrowserBorder() { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics& g) override
        {
            g.setColour (findColour (juce::ListBox::outlineColourId));
            const auto w = (float) getWidth(), h = (float) getHeight();
            // The heights 0.2 and 0.9 match the splits in resized and have to change with them.
            g.drawLine (0.0f, 0.2f * h, w, 0.2f * h, 2.0f);
            g.drawLine (0.0f, 0.9f * h, w, 0.9f * h, 2.0f);
        }
    };

    BrowserBorder border;

protected:
    void showMessage (const juce::String& title, const juce::String& message, const juce::String& button)
    {
        // One button and no callback: the message informs, and nothing waits for an answer.
        alertManager.createAndShowAlert (nullptr, title, message, button, {}, {}, false, false);
    }

private:
    void initialise()
    {
        namespace ids = KVJuce_UPB_IDs;
        using State = KVJuce_UPB_GuiState;

        setLookAndFeel (&lookAndFeel);
        alertManager.setLookAndFeel (&lookAndFeel);

        setOpaque (true);
        onPatchSaved = [] {};

        macroSection.setOpaque (true);
        addAndMakeVisible (macroSection);
        patchInfo.setOpaque (true);
        addAndMakeVisible (patchInfo);
        // Removed first so that the browser ends up registered once.
        patchManager.removeListener (this);
        patchManager.addListener (this);
        addAndMakeVisible (patchLibrary);
        // The patch library is constructed before the save panel and the add-collection menu, so
        // it gets their addresses here instead of in its constructor.
        patchLibrary.savePanel = &savePanel;
        patchLibrary.addCollectionMenu = &addCollectionMenu;

        connectParts();

        patchLibrary.patchList.showEntry (library->selectedEntry[ids::name].toString());

        bottomBar.setOpaque (true);
        addAndMakeVisible (bottomBar);
        // Both flags can be set at once, because the save panel's folder button opens the
        // add-collection menu without clearing the save flag. Saving then takes precedence, here
        // and in the visibility of the panels below.
        const auto saving = (bool) guiState->getProperty (State::saveMenuVisible);
        const auto adding = (bool) guiState->getProperty (State::addCollectionVisible);

        if (adding && ! saving)
            bottomBar.setAddCollectionMode();
        else if (saving)
            bottomBar.setSaveMode();
        else
            bottomBar.setBrowseMode();

        // The note slider's handler is already connected, so a changed value comes back to
        // auditionNote one message later, including any limit the slider applied.
        bottomBar.noteSlider.setValue (patchManager.auditionNote, juce::sendNotificationAsync);

        savePanel.setOpaque (true);
        // Added without being shown; the stored flag decides on the next line.
        addChildComponent (savePanel);
        savePanel.setVisible (saving);
        addCollectionMenu.setOpaque (true);
        addChildComponent (addCollectionMenu);
        addCollectionMenu.setVisible (adding && ! saving);
        addCollectionMenu.bottomBar = &bottomBar;
        addCollectionMenu.savePanel = &savePanel;

        addAndMakeVisible (logo);
        logo.setImage (loadImage (lookAndFeel.resources, KVJuce_UPB_LookAndFeel::logoResource), juce::RectanglePlacement::centred);
        // Added last, which puts the lines in front of the other children.
        addAndMakeVisible (border);

        // The parts find their icons through the look-and-feel once they sit in the browser.
        sendLookAndFeelChange();
        // Comes last because it pushes the current patch into the parts, which by now have their
        // callbacks, icons and pointers to each other.
        showCurrentPatch();
    }

    void connectParts()
    {
        juce::Component::SafePointer<KVJuce_UniversalPatchBrowser> safe (this);
        // These callbacks may capture the browser directly, since the parts that hold them are its
        // members. Alerts and file dialogues can outlast it and use a safe pointer instead.
        auto launchRefresh = [this] { patchLibrary.refreshTask.launchThread(); };

        patchLibrary.refreshButton.onClick = launchRefresh;
        patchLibrary.addCollectionButton.onClick = [this] { showAddCollectionMenu(); };
        // The entry is a handle passed by value: the edit still reaches the shared data, and the
        // local name gives setPatchFavState the non-const reference it asks for.
        patchLibrary.onPatchFavouriteChanged = [this] (bool favourite, juce::ValueTree entry) { setPatchFavState (favourite, entry); };
        patchLibrary.onPatchAlphaChanged = [this] (int alpha, juce::ValueTree entry) { setPatchAlphaState (alpha, entry); };
        patchLibrary.collectionList.onRename = [this] (const juce::Identifier& newName, const juce::Identifier& oldName)
        {
            renameCollection (newName.toString(), oldName.toString());
        };
        patchLibrary.collectionList.onExport = [this] (const juce::String& name)
        {
            // The collection has to be set before the export call that follows, so that the export
            // concerns the row the user picked.
            addCollectionMenu.impExp.selectedCollection = name;
            addCollectionMenu.impExp.exportCollection (true);
        };
        // A double click acts as a click on the close button, so hiding the browser stays defined
        // in one place.
        patchLibrary.patchList.onDoubleClick = [this] { bottomBar.closeButton.triggerClick(); };
        addCollectionMenu.impExp.onImportFinished = [this] (int imported, int invalid, int duplicates)
        {
            showImportAlert (imported, invalid, duplicates);
        };
        addCollectionMenu.exitButton.onClick = [this] { closeAddCollectionMenu(); };
        savePanel.onDirectoryChosen = [this] (const juce::String& path) { addCollectionMenu.setSaveLocationText (path); };
        savePanel.refreshButton.onClick = launchRefresh;
        savePanel.folderButton.onClick = [this] { showAddCollectionMenu(); };

        connectBottomBar();

        // The file rewriting runs on the task's worker. The completion step updates components and
        // library trees, which belong to the message thread.
        renameTask.task = [this] { renameTask.renamePatchFiles (patchManager); };
        renameTask.onComplete = [this] { renameFinished(); };
    }

    void connectBottomBar()
    {
        // Capturing this reference is sound after the method returns, because it refers to the
        // member list and not to a local.
        auto& patchList = patchLibrary.patchList;
        bottomBar.prevButton.onClick = [&patchList] { patchList.selectPrevious (false); };
        bottomBar.nextButton.onClick = [&patchList] { patchList.selectNext (false); };
        bottomBar.randomButton.onClick = [&patchList] { patchList.loadRandomPatch(); };
        bottomBar.progChangeButton.onClick = [this] { toggleProgramChangeList(); };
        // Closing only hides the browser, so its parts and their contents stay as they are.
        bottomBar.closeButton.onClick = [this] { setVisible (false); };
        bottomBar.saveButton.onClick = [this]
        {
            // The mode is read at the moment of the click, so one handler serves both kinds of
            // save.
            if (bottomBar.saveButton.quickSave)
                doQuickSave();
            else
                doSaveAs();
        };
        bottomBar.clearBoxesButton.onClick = [this] { savePanel.clearTextFields(); };
        bottomBar.noteSlider.onValueChange = [this] { patchManager.auditionNote = (int) bottomBar.noteSlider.getValue(); };
        // State changes also fire when the mouse merely enters or leaves the button; audition
        // ignores those that neither start nor end a note.
        bottomBar.auditionButton.onStateChange = [this] { audition (bottomBar.auditionButton.getState() == juce::Button::buttonDown); };
    }

    /** A note-on while the button is held down, its note-off once it is not. */
    void audition (bool down)
    {
        auto& keyboard = patchManager.getAuditionKeyboard();

        if (down && soundingNote < 0)
        {
            // The started note is remembered because the slider may move while the button is held.
            // Pressed at 60 and moved to 64, the release still sends the note-off for 60, and no
            // note is left hanging.
            soundingNote = patchManager.auditionNote;
            keyboard.noteOn (1, soundingNote, 0.5f);
        }
        else if (! down && soundingNote >= 0)
        {
            keyboard.noteOff (1, soundingNote, 0.5f);
            soundingNote = -1;
        }
    }

    /** Marks the current patch in the library without loading it and shows it in every part. */
    void showCurrentPatch()
    {
        // The entry is marked first and then looked up by that mark. If none carries it, the
        // lookup gives an invalid tree, and that is what the parts receive.
        library->setSelectedPatch (patchManager.getCurrentPatchName(), false);
        library->selectedEntry = library->libraryTree.getChildWithProperty (KVJuce_UPB_IDs::selected, true);

        auto entry = library->selectedEntry;
        patchLibrary.patchList.patchSelected (entry);
        savePanel.patchSelected (entry);
        macroSection.patchSelected (entry);
        patchInfo.patchSelected (entry);
    }

    bool isInPatchFolders (const juce::File& folder) const
    {
        // The folder itself and anything below it count. With "/Patches" in the list,
        // "/Patches/User/Bass" is inside and "/Patches2" is not; empty list entries are skipped.
        for (const auto& patchFolder : directories)
            if (patchFolder != juce::File() && (folder == patchFolder || folder.isAChildOf (patchFolder)))
                return true;

        return false;
    }

    void renameCollection (const juce::String& newName, const juce::String& oldName)
    {
        // Blanks are trimmed for this test alone, and the name goes on as typed. The comparison is
        // exact, so changing "pads" to "Pads" counts as a rename.
        if (newName.trim().isEmpty())
            showMessage ("WARNING", "Please give the collection a name.", "OK");
        else if (newName == oldName)
            showMessage ("WARNING", "The collection is already called '" + oldName + "'.", "OK");
        else
            renameTask.launchRename (newName, oldName, patchManager);
    }

    void renameFinished()
    {
        // The library is changed first, so that the reloaded lists and rebuilt tag columns already
        // show the new name.
        renameTask.applyToLibrary (*library);
        patchLibrary.reloadLibrary();
        savePanel.rebuildTagLists();

        auto& collections = patchLibrary.collectionList;

        // The snapshot's row number may belong to the old order, so the row is searched again by
        // name in the rebuilt list. If the new name stands in row 4, the stored selection becomes
        // the single value 4.
        for (int row = 0; row < collections.items.getNumChildren(); ++row)
            if (collections.items.getChild (row).getType().toString() == renameTask.newName)
                renameTask.guiStateSnapshot.setProperty (KVJuce_UPB_GuiState::colLBState, juce::Array<juce::var> { row }, nullptr);

        patchLibrary.updateListboxesAfterSave (renameTask.guiStateSnapshot.createCopy());
        patchLibrary.patchList.showEntry ({});

        // Such an entry keeps the old name, as its file does.
        juce::StringArray kept;

        // With five affected paths and four rewritten ones, the remaining one is listed by file
        // name in the warning.
        for (const auto& path : renameTask.renamedPaths)
            if (! renameTask.rewrittenPaths.contains (path))
                kept.add (juce::File (path).getFileName());

        if (! kept.isEmpty())
            showWarning (juce::String (kept.size()) + " patch file(s) could not be rewritten and still name the collection '"
                         + renameTask.oldName + "' in the file:\n" + kept.joinIntoString (", "));
    }

    /** Writes the change into the entry's patch file, then, only once the file is written,
        into the library, the filtered lists, and the current patch's trees when it is the
        current patch. An entry without a file changes nothing; a file that does not parse is
        left alone and, like a failed write, reported. */
    void rewriteEntry (juce::ValueTree& entry, const std::function<void (juce::ValueTree&)>& editFile,
                       const std::function<void (juce::ValueTree&)>& editTree)
    {
        namespace ids = KVJuce_UPB_IDs;
        using Outcome = KVJuce_UPB_PatchFileEdits::Outcome;

        // The entry stores its path as text; an empty path or a file that has disappeared ends the
        // edit without a message.
        const auto file = korvane::fileFromStoredPath (entry[ids::path].toString());

        if (file == juce::File() || ! file.existsAsFile())
            return;

        // A file outside the patch folders is treated as not being a patch and is not opened for
        // writing, so it takes the same failure path as a file that cannot be rewritten.
        const auto result = library->isInsidePatchFolders (file) ? KVJuce_UPB_PatchFileEdits::rewriteMetadata (file, editFile)
                                                                 : KVJuce_UPB_PatchFileEdits::Rewrite { Outcome::notAPatch, {} };

        if (result.outcome != Outcome::written)
        {
            // The row may already show the change it asked for: show the unchanged trees again.
            patchLibrary.refreshPatchList (true);
            showWarning ("The patch file '" + file.getFullPathName() + "' could not be changed. It is as it was.");
            return;
        }

        // The filtered trees hold their own deep copies of entries, so editing the library tree
        // alone would leave the visible lists out of date. An entry missing from one of them has
        // simply been filtered out.
        for (auto* tree : { &library->libraryTree, &patchLibrary.collectionFiltered, &patchLibrary.categoryFiltered,
                            &patchLibrary.typeFiltered, &patchLibrary.timbreFiltered })
            if (auto child = tree->getChildWithProperty (ids::name, result.name); child.isValid())
                editTree (child);

        // The save panel and the current patch's metadata carry the same property; left alone, the
        // next save could write the old value back. Invalid trees, such as an empty selection, are
        // skipped because a property cannot be set on them.
        if (result.name == patchManager.getCurrentPatchName())
        {
            auto currentMetadata = patchManager.getCurrentMetadata();

            for (auto* tree : { &savePanel.ivt, &currentMetadata, &library->selectedEntry })
                if (tree->isValid())
                    editTree (*tree);
        }

        patchLibrary.patchList.triggerAsyncUpdate();
        // The library is stored after the edits, so that the saved copy agrees with the rewritten
        // patch file.
        library->saveLibrary();
    }

    // The note now held by the audition button, or -1 when none sounds; 0 is a valid note, so it
    // cannot mark silence.
    int soundingNote = -1;

    // A copy would be wrong: the callbacks and the references held by the parts would still point
    // into the first browser.
    JUCE_DECLARE_NON_COPYABLE (KVJuce_UniversalPatchBrowser)
};

} // namespace tarnex_forms
} // namespace korvane::gui
