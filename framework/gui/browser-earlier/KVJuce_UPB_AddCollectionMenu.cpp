/*
 * Edits the browser's shared folder list, where entry 0 is the factory folder, entry 1 the user
 * folder and later entries are extras. A folder picked in the chooser goes to
 * handleChosenDirectory, which has it appended or put in place of the selected row, unless the
 * list already covers it. Changes go straight into the shared array, and the list box catches up
 * through its asynchronous update. Closing the menu records that in the GUI state and puts the
 * bottom bar back into save or browse mode.
 */
#include "gui/browser-earlier/KVJuce_UPB_AddCollectionMenu.h"

#include "core/files/FileNames.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_BottomBar.h"
#include "gui/browser-earlier/KVJuce_UPB_GuiState.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/KVJuce_UPB_Saving.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

namespace ids = KVJuce_UPB_IDs;

namespace
{

/** The last save folder, when it still is one: a stale or forged path counts for nothing. */
juce::String savedFolderPath (const std::shared_ptr<juce::ValueTree>& properties)
{
    if (properties == nullptr)
        return {};

    const auto folder = korvane::fileFromStoredPath (properties->getChildWithName (ids::LastDirectorySaved)[ids::state].toString());
    return folder.isDirectory() ? folder.getFullPathName() : juce::String();
}

} // namespace

void KVJuce_UPB_AddCollectionMenu::WhiteBorder::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    // The line is centred 2 pixels from the right edge and is 2 thick, so at width 100 it covers x
    // from 97 to 99.
    g.drawLine ((float) getWidth() - 2.0f, 0.0f, (float) getWidth() - 2.0f, (float) getHeight(), 2.0f);
}

KVJuce_UPB_AddCollectionMenu::KVJuce_UPB_AddCollectionMenu (KVJuce_UniversalPatchManager& manager, juce::Array<juce::File>& folders,
                                                            const juce::Array<juce::File>& defaults, std::shared_ptr<juce::ValueTree>& state,
                                                            KVJuce_UPB_MDL_Manager* lib, juce::String libraryFilePath,
                                                            KVJuce_UPB_AlertManager& alerts)
    : guiState (state), patchManager (manager), directories (folders), defaultDirectories (defaults), alertManager (alerts),
      library (lib), directoryList (folders, alerts), impExp (lib, std::move (libraryFilePath), folders, alerts)
{
    addButton.onClick = [this] { chooseDirectory(); };
    removeButton.onClick = [this] { directoryList.removeSelectedDirectory(); };
    resetButton.onClick = [this] { confirmReset(); };
    folderButton.onClick = [this]
    {
        // The panel is looked up at click time, so it may be set after construction.
        if (savePanel != nullptr)
            savePanel->chooseDirectory();
    };

    // Later children lie in front of earlier ones: header and footer come first so that the
    // buttons and the label placed over them stay visible, and the border comes last so that its
    // line is drawn over the list.
    for (auto* child : std::initializer_list<juce::Component*> { &header, &footer, &directoryList, &exitButton, &addButton, &removeButton,
                                                                 &resetButton, &folderButton, &saveLocationLabel, &impExp, &border })
        addAndMakeVisible (child);

    // Set without notification, whereas later changes through setSaveLocationText do notify the
    // label's listeners.
    saveLocationLabel.setText ("Save Location: " + savedFolderPath (patchManager.getBrowserProperties()), juce::dontSendNotification);
    setButtonImages();
    directoryList.triggerAsyncUpdate();
}

KVJuce_UPB_AddCollectionMenu::~KVJuce_UPB_AddCollectionMenu() = default;

void KVJuce_UPB_AddCollectionMenu::setButtonImages()
{
    auto* lf = findBrowserLookAndFeel (*this);

    // Without a browser look-and-feel there is nowhere to load icons from; lookAndFeelChanged and
    // parentHierarchyChanged try again later.
    if (lf == nullptr)
        return;

    const std::pair<juce::ImageButton*, const char*> icons[] {
        { &folderButton, "folder_icon_png" }, { &exitButton, "exit_icon_png" },
        { &addButton, "plus_icon_PNG" }, { &removeButton, "minus_icon_png" },
    };

    for (const auto& [button, resource] : icons)
    {
        const auto image = loadImage (lf->resources, resource);
        // One image serves all three states. The opaque overlay colours recolour its shape: red at
        // rest, green under the mouse, blue while pressed. The final 0 makes the whole button area
        // clickable, transparent pixels included.
        button->setImages (false, true, true,
                           image, 1.0f, juce::Colour (0xFFFF0000),
                           image, 1.0f, juce::Colour (0xFF008000),
                           image, 1.0f, juce::Colour (0xFF0000FF), 0.0f);
    }
}

void KVJuce_UPB_AddCollectionMenu::lookAndFeelChanged()
{
    setButtonImages();
}

// The icons come from the look-and-feel in effect, which a new parent may bring.
void KVJuce_UPB_AddCollectionMenu::parentHierarchyChanged()
{
    setButtonImages();
}

//==============================================================================
bool KVJuce_UPB_AddCollectionMenu::isCovered (const juce::File& folder) const
{
    // Empty entries are cleared slots and are skipped. The test runs one way: with /Patches
    // listed, /Patches/Bass/Old is covered at any depth, but a parent of a listed folder is not.
    for (const auto& entry : directories)
        if (entry != juce::File() && (folder == entry || folder.isAChildOf (entry)))
            return true;

    return false;
}

void KVJuce_UPB_AddCollectionMenu::refuseCoveredFolder()
{
    alertManager.createAndShowAlert ([] (int) {}, "WARNING",
                                     "This directory already exists in the list or as a subfolder in a existing directory\n"
                                     "Cannot add it to the Directory list again.",
                                     "OK", {}, {}, false, false);
}

void KVJuce_UPB_AddCollectionMenu::addDirectory (juce::File folder)
{
    // A folder whose path is already listed, ignoring case, is dropped silently; this comes before
    // isCovered, which would raise the warning for it.
    for (const auto& entry : directories)
        if (entry.getFullPathName().equalsIgnoreCase (folder.getFullPathName()))
            return;

    if (isCovered (folder))
    {
        refuseCoveredFolder();
        return;
    }

    lastAddedDirectory = folder;
    directories.add (folder);
    directoryList.triggerAsyncUpdate();
}

void KVJuce_UPB_AddCollectionMenu::insertDirectory (juce::File folder)
{
    if (isCovered (folder))
    {
        refuseCoveredFolder();
        return;
    }

    lastAddedDirectory = folder;
    const auto row = directoryList.getSelectedRow();

    if (row >= 0 && row < directories.size())
    {
        // Removing and inserting at the same index leaves the other rows where they are, which
        // matters because the factory and user folders are known by their positions 0 and 1.
        // Without a selection the row is -1 and the folder is appended instead.
        directories.remove (row);
        directories.insert (row, folder);
    }
    else
    {
        directories.add (folder);
    }

    directoryList.triggerAsyncUpdate();
}

void KVJuce_UPB_AddCollectionMenu::chooseDirectory()
{
    // The chooser is a member because it must outlive this method: launchAsync returns before the
    // user has picked anything.
    directoryChooser = std::make_unique<juce::FileChooser> ("Select a directory to add to the browser",
                                                            juce::File::getSpecialLocation (juce::File::userDesktopDirectory));

    // The menu may be gone when the answer arrives, hence the safe pointer. A cancelled dialog has
    // no results and passes on an empty path, which handleChosenDirectory ignores.
    juce::Component::SafePointer<KVJuce_UPB_AddCollectionMenu> safe (this);
    directoryChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories | juce::FileBrowserComponent::warnAboutOverwriting,
                                   [safe] (const juce::FileChooser& chooser)
                                   {
                                       if (safe != nullptr)
                                           safe->handleChosenDirectory (chooser.getResults().isEmpty() ? juce::String()
                                                                                                       : chooser.getResults()[0].getFullPathName());
                                   });
}

void KVJuce_UPB_AddCollectionMenu::handleChosenDirectory (const juce::String& path)
{
    // Takes the text after the last separator of either kind: "/home/Bass" gives "Bass", while a
    // root such as "/" or "C:\" gives nothing and is rejected below. With no separator both
    // searches return -1, and the whole path is kept.
    const auto lastPart = path.substring (juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\')) + 1);
    const auto folder = korvane::fileFromStoredPath (path);

    if (lastPart.isEmpty() || folder == juce::File())
        return;

    // A selected extra folder (row 2 or above) is never replaced; the new one is appended. Rows 0
    // and 1 are overwritten by insertDirectory, which also handles having no selection.
    if (directoryList.getSelectedRow() > 1)
        addDirectory (folder);
    else
        insertDirectory (folder);
}

void KVJuce_UPB_AddCollectionMenu::confirmReset()
{
    juce::Component::SafePointer<KVJuce_UPB_AddCollectionMenu> safe (this);
    alertManager.createAndShowAlert ([safe] (int answer)
                                     {
                                         // Only answer 0 resets; any other answer leaves the list
                                         // alone. The safe pointer covers a menu deleted while the
                                         // alert is still up.
                                         if (safe != nullptr && answer == 0)
                                             safe->resetDirectories();
                                     },
                                     "WARNING",
                                     "This will reset the Factory and User Directory back to their default locations.\nDo you want to continue?",
                                     "Yes", "No", {}, false, false);
}

void KVJuce_UPB_AddCollectionMenu::resetDirectories()
{
    // Pads a short list so that both fixed positions exist before they are set. Extra folders from
    // index 2 on are kept, and no entry is removed.
    while (directories.size() < 2)
        directories.add (juce::File());

    directories.set (0, defaultDirectories[0]);
    directories.set (1, defaultDirectories[1]);
    directoryList.triggerAsyncUpdate();
}

void KVJuce_UPB_AddCollectionMenu::setSaveLocationText (const juce::String& path)
{
    saveLocationLabel.setText ("Save Location: " + path, juce::sendNotificationAsync);
}

void KVJuce_UPB_AddCollectionMenu::closeMenu()
{
    setVisible (false);

    if (guiState == nullptr)
        return;

    // The flag is cleared before the bottom bar changes mode, so whatever reads the state from
    // then on finds this menu closed. The null undo manager keeps the change out of any undo
    // history.
    guiState->setProperty (KVJuce_UPB_GuiState::addCollectionVisible, false, nullptr);

    if (bottomBar == nullptr)
        return;

    // The bar returns to the mode that matches the save menu's stored visibility; a missing
    // property reads as false and gives browse mode.
    if (static_cast<bool> (guiState->getProperty (KVJuce_UPB_GuiState::saveMenuVisible)))
        bottomBar->setSaveMode();
    else
        bottomBar->setBrowseMode();
}

void KVJuce_UPB_AddCollectionMenu::storeDirectorySnapshot()
{
    // This is a copy, so later edits to the shared list do not alter it. It must be taken before
    // editing starts for directoriesUnchanged to mean anything.
    directoriesAtOpen = directories;
}

bool KVJuce_UPB_AddCollectionMenu::directoriesUnchanged() const
{
    // Compares entry by entry in order: adding a folder and removing it again counts as unchanged,
    // while the same folders in another order count as changed.
    return directories == directoriesAtOpen;
}

//==============================================================================
void KVJuce_UPB_AddCollectionMenu::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UPB_AddCollectionMenu::resized()
{
    // Positions are fractions of the menu's size, with the left 70 % for the folder list and the
    // right 30 % for the import/export panel. At 1000 by 500 the header is 700 by 50, the list
    // fills y 50 to 450 and the footer takes the last 50.
    const auto place = [this] (juce::Component& c, float x, float y, float w, float h)
    {
        c.setBounds (getLocalBounds().getProportion (juce::Rectangle<float> (x, y, w, h)));
    };

    place (header, 0.0f, 0.0f, 0.7f, 0.1f);
    place (exitButton, 0.01f, 0.025f, 0.05f, 0.05f);
    place (addButton, 0.15f, 0.025f, 0.05f, 0.05f);
    place (removeButton, 0.2f, 0.025f, 0.05f, 0.05f);
    place (resetButton, 0.45f, 0.025f, 0.05f, 0.05f);
    directoryList.setBounds (0, static_cast<int> (0.1f * (float) getHeight()),
                             static_cast<int> (0.7f * (float) getWidth()), static_cast<int> (0.8f * (float) getHeight()));
    place (impExp, 0.7f, 0.0f, 0.3f, 1.0f);
    place (border, 0.0f, 0.0f, 0.7f, 1.0f);
    place (footer, 0.0f, 0.9f, 0.7f, 0.1f);
    place (folderButton, 0.01f, 0.92f, 0.05f, 0.06f);
    place (saveLocationLabel, 0.065f, 0.91f, 0.625f, 0.08f);
}

} // namespace tarnex_forms
} // namespace korvane::gui
