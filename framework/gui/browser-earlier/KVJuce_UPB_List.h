#pragma once

#include "gui/browser-earlier/KVJuce_UPB_ListComparators.h"
#include "gui/browser-earlier/TickedPopupMenu.h"
#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_MDL_Manager;

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;

/** One column of the browser: a single-column list of the children of `items`, the row text
    being the child's type. Row 0 of a tag list is "ALL". The output is each child's
    "selected" property, which the library panel listens to; the row selection is also kept
    in the browser's GUI-state tree under `stateProperty`, so the owner can restore it.

    The collection list has a context menu ("Export", "Rename"); the other lists have none.
    Message thread only; refreshes are coalesced through the asynchronous update. */
class KVJuce_UPB_List : public juce::ListBox,
                        public juce::ListBoxModel,
                        public juce::AsyncUpdater
{
public:
    KVJuce_UPB_List (const juce::Identifier& listType, std::shared_ptr<juce::ValueTree> guiState, const juce::Identifier& stateProperty,
                     KVJuce_UniversalPatchManager& manager, KVJuce_UPB_MDL_Manager& library, KVJuce_UPB_AlertManager& alertManager);
    ~KVJuce_UPB_List() override;

    /** Writes the list box's selection into the rows' "selected" properties; row is the last
        selected row (0: "ALL" alone). Also greys "Rename" out for the "Init" collection. */
    virtual void applySelection (int row);

    /** 1 A to Z, 2 Z to A ("ALL" first in both); the collection list always puts "ALL", then
        the default collections, then the others A to Z, and keeps its mode. */
    virtual void sortItems (int newSortMode);

    /** Up and Down: the row before or after the last selected one, alone or (extend) added as
        a range. */
    virtual void selectPrevious (bool extend);
    virtual void selectNext (bool extend);

    /** Fills the context menu with "Export" and "Rename"; the owner calls it once. */
    virtual void initListPopup();

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void handleAsyncUpdate() override;

    /** Selects the row as a program would (scrolled into view), marks its child "selected"
        and refreshes. Hides juce::ListBox::selectRow for the browser's callers. */
    void selectRow (int row, bool deselectOthersFirst);

    /** Appends a row unless one of that name exists; no sorting. */
    void addItem (const juce::String& name);

    /** "ALL", then the names except "Init", sorted with the current mode; "ALL" selected. */
    void setItems (const juce::Array<juce::Identifier>& names);

    /** True for an empty name or one that has a row. */
    bool containsItem (const juce::String& name) const;

    void clearItems();

    /** Clears the selection and every "selected" mark. */
    void deselectAll();

    /** Runs a pending refresh at once (message thread). */
    void flushPendingRefresh();

    /** Row height of the browser's lists for the current font scale. */
    static int rowHeightForFontScale();

    std::function<void (juce::String)> onExport;
    std::function<void (juce::Identifier newName, juce::Identifier oldName)> onRename;
    juce::String pendingName;
    std::shared_ptr<juce::ValueTree> guiState;
    const juce::Identifier stateProperty;
    juce::ValueTree items;
    KVJuce_UniversalPatchManager& manager;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UPB_MDL_Manager& library;
    int sortMode = 1;
    int focusPosition = 0;
    bool suppressSelectionWrites = false;
    AscendingComparator ascendingComparator;
    DescendingComparator descendingComparator;
    CollectionOrderComparator collectionOrderComparator;
    TickedPopupMenu popupMenu;

    static constexpr int exportItemId = 1;
    static constexpr int renameItemId = 2;

    /** The collection list's type: it sorts by collection order and has the context menu. */
    static inline const juce::Identifier collectionListType { "Col_VT" };

protected:
    /** The type of the first (lowest) selected row's child, empty when there is none. */
    juce::String getFirstSelectedName() const;

    /** The rename dialogue for the first selected row. */
    void showRenameDialogue();

private:
    void setRenameEnabled (bool enabled);
    void moveSelection (int delta, bool extend);
    void moveFocus (int delta);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_List)
};

} // namespace tarnex_forms
} // namespace korvane::gui
