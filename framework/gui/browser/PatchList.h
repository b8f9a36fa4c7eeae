#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/TransformablePopup.h"
#include "upb/MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace korvane::gui
{
class AlertManager;
}

namespace korvane::upb
{

/** The patches the tag lists leave (the entries handed to setEntries) that match the search
    text, in the chosen order. Rows are virtual: only visible rows are painted, each from the
    library entry it shows, and filling or sorting reads no file and writes nothing. A click
    selects (and so loads) the row's patch; the selected row offers a menu (delete, show the
    file, rename). Message thread. */
class PatchList : public GUI_Base,
                  public juce::Component,
                  private juce::ListBoxModel,
                  private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    PatchList (MDL_Manager& library, gui::AlertManager& alerts);
    ~PatchList() override;

    /** The entries the list draws its rows from (library entries, not copies). */
    void setEntries (std::vector<juce::ValueTree> entries);

    /** Shows the entries whose search field contains the text (any case). */
    void setFilterText (const juce::String& text);

    /** The entry property the filter text is looked for in: "name" unless changed. */
    void setSearchField (const juce::Identifier& field);

    /** The order of the rows, one of listSorting's types; another value keeps the order. */
    void setSortType (int type);
    int getSortType() const noexcept { return sortType; }

    /** Refills the rows from the entries, keeping the filter and the order. */
    void refresh();

    /** Restyles the rows after an entry's properties changed (a heart, a factory order). */
    void refreshRows();

    /** What a click on the row does: selects, and so loads, its patch. */
    void loadRow (int row);

    void selectPrevious();
    void selectNext();
    void selectRandom();

    int getNumRows() override { return static_cast<int> (rows.size()); }
    juce::ValueTree getRow (int row) const;
    int getSelectedRow() const noexcept { return selectedRow; }

    /** In program-change mode clicks mark rows for a drag to the slots instead of loading. */
    void setProgramChangeMode (bool on);
    bool isProgramChangeMode() const noexcept { return programChangeMode; }

    /** Ctrl toggles the row's mark; Shift marks from the last clicked row (or the top) to
        it; a plain click marks the row alone, unless it is marked already. */
    void markForDrag (int row, juce::ModifierKeys mods);
    bool isMarkedForDrag (int row) const;
    int countMarkedForDrag() const;
    void clearDragMarks();

    /** The heart: asks for the entry's "favourite" flag to change, without loading the patch. */
    void setFavourite (int row, bool favourite);

    /** The selected row's menu: "Delete Patch", "Show Patch File", "Rename Patch". */
    void showPopup();
    void deleteSelected();
    void revealSelected();
    void renameSelected();

    /** The heart of a row was clicked: the new flag and the row's entry. */
    std::function<void (bool favourite, juce::ValueTree entry)> onFavouriteChanged;
    /** A rename was confirmed: the new path (the old file's folder, the name, ".xml") and the old. */
    std::function<void (const juce::String& newPath, const juce::String& oldPath)> onRenamePatch;
    std::function<void()> onDoubleClick;

    TransformablePopup popup;
    int edge = 1; // the last column: the right arrow moves the focus no further

    /** The entries a drag from the list carries: the marked rows, else the selected one. */
    std::vector<juce::ValueTree> getDraggedEntries() const;
    juce::ListBox& getListBox() noexcept { return listBox; }

    void applyLookAndFeel() override;
    void resized() override;

    // MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;

private:
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    bool handleKey (const juce::KeyPress&);
    juce::String getTooltipForRow (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void selectedRowsChanged (int) override { listBox.updateContent(); } // rows restyle their buttons

    void showSelection();

    /** The list box with the arrow keys of the browser's lists. */
    struct Box : juce::ListBox
    {
        bool keyPressed (const juce::KeyPress& key) override { return (onKey != nullptr && onKey (key)) || juce::ListBox::keyPressed (key); }
        std::function<bool (const juce::KeyPress&)> onKey;
    };

    MDL_Manager& library;
    gui::AlertManager& alertManager;
    Box listBox;
    std::vector<juce::ValueTree> entries;
    std::vector<juce::ValueTree> rows;
    int sortType = 1;
    juce::String filterText;
    juce::Identifier searchField { "name" };
    juce::String selectedPath;
    int selectedRow = -1;
    juce::Random random;
    std::vector<bool> marks;
    int dragAnchorRow = -1;
    bool programChangeMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchList)
};

} // namespace korvane::upb
