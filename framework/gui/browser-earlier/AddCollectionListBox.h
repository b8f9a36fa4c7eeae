#pragma once

#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;

/** The rows of the directory menu, one per patch folder: "Factory Directory", "User
    Directory", then "Extra Directory 1", 2, ... each with its path. A popup click offers
    "Remove" (extra folders only), "Show Folder" and "No. of Files". The list edits the shared
    folder list in place; changes show through the asynchronous update. Message thread. */
class AddCollectionListBox : public juce::ListBox,
                             public juce::ListBoxModel,
                             public juce::AsyncUpdater
{
public:
    AddCollectionListBox (juce::Array<juce::File>& directories, KVJuce_UPB_AlertManager& alertManager);
    ~AddCollectionListBox() override;

    /** "<label>|  <path>", and "   [EDIT]" after it when the row is selected. */
    juce::String getRowText (int row, bool rowIsSelected) const;

    /** Rebuilds the popup menu for the selected row. */
    void initPopup();

    /** An extra folder leaves the list; the factory or user folder becomes an empty path. */
    void removeSelectedDirectory();

    /** Shows the selected folder in the system's file browser, when it exists. */
    void showSelectedFolder();

    /** Tells how many patch files ("*.xml") the selected folder holds, sub-folders included. */
    void showNumFiles();

    static int countPatchFiles (const juce::File& folder);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;
    void resized() override;

    KVJuce_UPB_AlertManager& alertManager;
    juce::Array<juce::File>& directories;
    juce::PopupMenu popupMenu;
    const juce::StringArray rowLabels { "Factory Directory", "User Directory" };

    /** How "Show Folder" reveals a folder; the system's file browser unless replaced. */
    std::function<void (const juce::File&)> revealFolder;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddCollectionListBox)
};

} // namespace tarnex_forms
} // namespace korvane::gui
