#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/IconButton.h"
#include "gui/browser/ImportExportMenu.h"
#include "gui/browser/TextWidgets.h"
#include "gui/browser/TransformablePopup.h"
#include "gui/shared/DrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvane::gui
{
class AlertManager;
}

namespace korvane::upb
{

class PatchManager;

/** The folder rows of the directory menu: factory, user, then the extra folders, each with
    its path; a folder that is not there is drawn dimmed. The selected row offers "Show
    Folder" and "No. of Files". Message thread. */
class DirectoryMenu_List : public GUI_Base,
                           public juce::ListBox,
                           private juce::ListBoxModel
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    DirectoryMenu_List (gui::AlertManager& alerts, juce::Array<juce::File>& folders);
    ~DirectoryMenu_List() override;

    /** "Factory Directory|  /path", "User Directory|  ...", "Extra Directory 1|  ..." */
    juce::String getRowText (int row) const;
    static bool isMissing (const juce::File& folder);

    /** Row height from the look-and-feel, new content, then the selection callback. */
    void refresh();

    void showFolder();
    void showFileCount();
    static int countPatchFiles (const juce::File& folder);

    void applyLookAndFeel() override;

    std::function<void()> onSelectionChanged;
    TransformablePopup popup;

    int getNumRows() override { return juce::jmax (0, folders.size()); }

private:
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override { deselectAllRows(); }
    void selectedRowsChanged (int) override;

    /** The three-dot button of the selected row. */
    struct Row : juce::Component
    {
        explicit Row (DirectoryMenu_List& owner);
        void updateForRow (int row);
        void resized() override;

        DirectoryMenu_List& owner;
        korvane::gui::DrawableButton menuButton;
    };

    gui::AlertManager& alertManager;
    juce::Array<juce::File>& folders;
};

/** The panel that chooses the folders the library scans: factory, user and extra folders,
    and shows where patches are saved. It changes only the folder list in memory; the
    browser compares it with its copy on closing and rebuilds the library when it changed.
    The collection panel takes its right side. Message thread. */
class DirectoryMenu : public GUI_Base,
                      public juce::Component
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    DirectoryMenu (PatchManager& manager, gui::AlertManager& alerts);
    ~DirectoryMenu() override;

    /** Appends the folder unless it is listed (silently) or lies inside a listed folder. */
    void addExtraDirectory (const juce::File& folder);

    /** Puts the folder in place of the selected row (appends it with no selection), unless
        it is listed or lies inside a listed folder. */
    void replaceSelectedDirectory (const juce::File& folder);

    /** True when the folder is one of the list or lies inside one, at any depth. */
    static bool isWithinDirectories (const juce::File& folder, const juce::Array<juce::File>& folders);

    void setSaveLocationText (const juce::String& folderPath);

    /** What the "add" and "edit" choosers do with their answer (an empty file: cancelled). */
    void addChosenFolder (const juce::File& folder);
    void editChosenFolder (const juce::File& folder);
    void removeSelectedDirectory();
    void askToReset();

    /** The folder list as it was when the menu opened; the browser sets and compares it. */
    juce::Array<juce::File> foldersAtOpening;

    /** "Change Saving Directory": the save menu's chooser opens. */
    std::function<void()> onChangeSaveFolder;

    DirectoryMenu_List list;
    juce::Label saveLocation;
    IconButton saveFolderButton, addButton, removeButton;
    juce::TextButton closeButton { "CLOSE" }, resetButton { "RESET" }, editButton { "EDIT" };
    ListHeader title { "DIRECTORIES TO USE" }, footer { {} };
    ImportExportMenu collections;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void chooseFolder (const juce::String& prompt, std::function<void (const juce::File&)> chosen);
    void refuseNestedFolder();

    /** A white line 2 pixels inside the folder pane's right edge. */
    struct WhiteBorder : juce::Component
    {
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics& g) override { g.setColour (juce::Colours::white); g.fillRect (getWidth() - 4, 0, 2, getHeight()); }
    };

    PatchManager& patchManager;
    gui::AlertManager& alertManager;
    juce::Array<juce::File>& folders;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::File lastChosenFolder;
    WhiteBorder border;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryMenu)
};

} // namespace korvane::upb
