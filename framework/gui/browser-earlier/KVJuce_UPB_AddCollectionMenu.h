#pragma once

#include "gui/browser-earlier/AddCollectionListBox.h"
#include "gui/browser-earlier/KVJuce_UPB_ImpExp_Collection.h"
#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"
#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_MDL_Manager;

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;
class KVJuce_UPB_BottomBar;
class KVJuce_UPB_Saving;

/** The browser's panel of patch folders: replaces the factory or user folder, adds and
    removes extra folders, resets the first two, reveals and counts a folder, and leads to the
    save folder's choice; its right 30% is the collection panel.

    It edits the patch manager's folder list in place. A folder that a listed one holds (or
    that is listed) is refused; one that holds a listed folder may be added. The browser takes
    a snapshot when it opens the menu and rescans the folders after closeMenu only when the
    list changed. Message thread. */
class KVJuce_UPB_AddCollectionMenu : public juce::Component
{
public:
    KVJuce_UPB_AddCollectionMenu (KVJuce_UniversalPatchManager& patchManager, juce::Array<juce::File>& directories,
                                  const juce::Array<juce::File>& defaultDirectories, std::shared_ptr<juce::ValueTree>& guiState,
                                  KVJuce_UPB_MDL_Manager* library, juce::String libraryFilePath,
                                  KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_AddCollectionMenu() override;

    /** Appends an extra folder; a listed one (letter case aside) is ignored, one inside a
        listed folder refused with a warning. */
    void addDirectory (juce::File folder);

    /** Puts the folder in place of the selected row (appends it with none selected), unless a
        listed folder is or holds it. */
    void insertDirectory (juce::File folder);

    /** Asks for a folder to add (handleChosenDirectory gets the answer). */
    void chooseDirectory();

    /** The folder dialog's answer: with an extra folder selected it is added, otherwise it
        replaces the selected row. An answer without a last path part does nothing. */
    void handleChosenDirectory (const juce::String& path);

    /** Asks whether to reset the factory and user folders to their defaults. */
    void confirmReset();

    /** The factory and user folders become their defaults; extra folders stay. */
    void resetDirectories();

    void setSaveLocationText (const juce::String& path);

    /** Hides the menu, clears "addCollectionVisible" and puts the bottom bar into save or
        browse mode, as "saveMenuVisible" says. */
    void closeMenu();

    void storeDirectorySnapshot();
    bool directoriesUnchanged() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    /** A white line along the right edge of the folder pane; clicks pass through. */
    struct WhiteBorder : juce::Component
    {
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    std::shared_ptr<juce::ValueTree>& guiState;
    KVJuce_UniversalPatchManager& patchManager;
    juce::Array<juce::File>& directories;
    const juce::Array<juce::File>& defaultDirectories;
    juce::Array<juce::File> directoriesAtOpen;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UPB_MDL_Manager* library;

    AddCollectionListBox directoryList;
    juce::Label saveLocationLabel;
    juce::ImageButton folderButton, exitButton, addButton, removeButton;
    juce::TextButton resetButton { "RESET" };
    KVJuce_UPB_ListHeader header { "DIRECTORIES TO USE" };
    KVJuce_UPB_ListHeader footer { {} };
    std::unique_ptr<juce::FileChooser> directoryChooser;
    juce::File lastAddedDirectory;
    WhiteBorder border;
    KVJuce_UPB_ImpExp_Collection impExp;

    KVJuce_UPB_BottomBar* bottomBar = nullptr;
    KVJuce_UPB_Saving* savePanel = nullptr;

private:
    bool isCovered (const juce::File& folder) const;
    void refuseCoveredFolder();
    void setButtonImages();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_AddCollectionMenu)
};

} // namespace tarnex_forms
} // namespace korvane::gui
