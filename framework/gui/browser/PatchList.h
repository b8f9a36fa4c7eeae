#pragma once

#include "gui/browser/GUI_Base.h"
#include "upb/MDL_Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace korvane::upb
{

/** The list of the library's patches that match the search text, in natural name order.
    Rows are virtual: only visible rows are painted, each from the library entry it shows, and
    filling or sorting reads no file and writes nothing. A click selects (and so loads) the
    row's patch. Message thread. */
class PatchList : public GUI_Base,
                  public juce::Component,
                  private juce::ListBoxModel,
                  private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    explicit PatchList (MDL_Manager& library);
    ~PatchList() override;

    /** Shows the entries whose name, author or collection contain the text (any case). */
    void setFilterText (const juce::String& text);

    /** Refills the rows from the library, keeping the filter. */
    void refresh();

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

    /** The heart: the entry's "favourite" flag, without loading the patch. */
    void setFavourite (int row, bool favourite);

    /** What the selected row's menu button asks for. */
    std::function<void (int row)> onRowMenu;

    /** The entries a drag from the list carries: the marked rows, else the selected one. */
    std::vector<juce::ValueTree> getDraggedEntries() const;
    juce::ListBox& getListBox() noexcept { return listBox; }

    void applyLookAndFeel() override;
    void resized() override;

    // MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;
    void patchFileAdded (juce::ValueTree&) override { refresh(); }
    void libraryChanged (juce::ValueTree&) override  { refresh(); }

private:
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    juce::String getTooltipForRow (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void selectedRowsChanged (int) override { listBox.updateContent(); } // rows restyle their buttons

    void showSelection();

    MDL_Manager& library;
    juce::ListBox listBox;
    std::vector<juce::ValueTree> rows;
    juce::String filterText;
    juce::String selectedPath;
    int selectedRow = -1;
    juce::Random random;
    std::vector<bool> marks;
    int dragAnchorRow = -1;
    bool programChangeMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchList)
};

} // namespace korvane::upb
