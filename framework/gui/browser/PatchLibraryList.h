#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/TransformablePopup.h"
#include "upb/Identifiers.h"
#include "upb/MDL_Manager.h"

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

/** One tag column of the patch library (Collection, Category, Types or Timbres). Its rows
    are the children of `items`, "ALL" first; each row's "selected" mirrors the list box, and
    the selected row numbers are kept in "GUIProperties" under the list's state key, so a
    reopened browser selects them again. Plain clicks select one row, Ctrl toggles, Shift
    selects a range; choosing a tag deselects "ALL", and a list never stays without a
    selection after a click. The Collection list puts the default collections first and
    offers a menu (export, rename) on its selected row. Message thread. */
class PatchLibrary_List : public GUI_Base,
                          public juce::ListBox,
                          public juce::ListBoxModel,
                          private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    PatchLibrary_List (const juce::Identifier& treeType, std::shared_ptr<juce::ValueTree> guiProperties,
                       const juce::Identifier& stateId, PatchManager& patchManager, gui::AlertManager& alerts);
    ~PatchLibrary_List() override;

    /** "ALL" and one row per text, in that order before sorting; selects "ALL" alone. */
    void setItems (const juce::StringArray& texts);

    /** Appends a row unless one has the text already. */
    void addItem (const juce::String& text);

    juce::ValueTree findItemByName (const juce::String& text) const;
    static juce::String getItemText (const juce::ValueTree& row) { return row[ids::listData].toString(); }

    /** The selected row numbers, ascending. */
    juce::Array<juce::var> getSelectedRowIndices() const;

    /** The texts of the selected rows in row order, "ALL" included when it is selected. */
    juce::StringArray getSelectedTexts() const;

    void refresh();
    void sortList (int type);
    void selectPrevious();
    void selectNext();
    void setCurrentEntry (const juce::ValueTree& entry) { currentEntry = entry; }
    bool isCollectionList() const noexcept { return stateId == ids::colLBState; }

    /** The menu of the first selected row, unless that row is "ALL". */
    void showPopup();

    /** The Collection menu's items, acting on the first selected row. */
    void exportSelected();
    void renameSelected();

    juce::ValueTree items;
    const juce::Identifier stateId;
    int sortType = 1;
    int edge = 0; // -1 first column, +1 last: the arrow keys move the focus no further
    TransformablePopup popup;
    bool hasPopup = false;
    bool suppressStateSave = false;
    juce::ValueTree currentEntry;

    std::function<void (const juce::String&)> onExport;
    /** The typed text (new name) and the row's text (old name), both as typed. */
    std::function<void (const juce::String& newName, const juce::String& oldName)> onRenameCollection;
    /** After the rows' "selected" flags changed; the panel filters from them. */
    std::function<void()> onSelectionChanged;

    void applyLookAndFeel() override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // juce::ListBoxModel
    int getNumRows() override { return items.isValid() ? items.getNumChildren() : 0; }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

private:
    // MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;

    void initListPopup();
    void saveListState();
    void mirrorSelection();
    void applyDefaultCollectionOrder();
    juce::ValueTree firstSelectedRow() const { return items.getChild (getSelectedRow (0)); }

    std::shared_ptr<juce::ValueTree> guiProperties;
    PatchManager& patchManager;
    gui::AlertManager& alertManager;
    MDL_Manager& library;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchLibrary_List)
};

} // namespace korvane::upb
