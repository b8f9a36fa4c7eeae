#pragma once

#include "gui/browser-earlier/KVJuce_UPB_ListComparators.h"
#include "gui/family/TarnexForms.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UniversalPatchManager;
class KVJuce_UPB_MDL_Manager;

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** One tag column of the save panel (collection, category, types or timbres): row 0 "NO TAG",
    then every tag the library holds except "Init". The rows are the children of `tree`, each
    typed by its tag text; a selected row's child carries "selected" true, written as the
    selection changes, which is how the save panel follows it. Multi-valued lists hold at most
    ten tags. It sorts with the orders every tag list of the browser shares.

    Message thread only. Content changes reach the list box through its async update. */
class KVJuce_UPB_EditList : public juce::ListBox,
                            public juce::ListBoxModel,
                            public juce::AsyncUpdater,
                            public juce::ValueTree::Listener
{
public:
    static constexpr int maxTags = 10;
    static constexpr const char* noTagText = "NO TAG";

    /** The tree types of the save panel's four lists. */
    static inline const juce::Identifier Edit_Col_VT { "Edit_Col_VT" };
    static inline const juce::Identifier Edit_Cat_VT { "Edit_Cat_VT" };
    static inline const juce::Identifier Edit_Type_VT { "Edit_Type_VT" };
    static inline const juce::Identifier Edit_Timbre_VT { "Edit_Timbre_VT" };

    KVJuce_UPB_EditList (const juce::Identifier& treeType, KVJuce_UniversalPatchManager&, KVJuce_UPB_MDL_Manager&);
    ~KVJuce_UPB_EditList() override;

    /** Multi-valued lists select several rows, toggle a row on a click and cap at ten. */
    void setMultiSelect (bool shouldBeMulti);

    /** Refills the rows from the library's values of the property ("<property>0" to
        "<property>9" when multi-valued), remembering the selected tags for restoreSelection.
        Empty texts and "Init" are never listed. */
    void rebuildFromLibrary (const juce::ValueTree& libraryTree, const juce::Identifier& property, bool multiValued);

    /** Natural order without case ("ALL" first; default collections first in the collection
        list), then "NO TAG" back at row 0. */
    void sortTags();

    /** Selects again, without marking, the remembered tags that still exist. */
    void restoreSelection();

    /** Deselects every row and clears every mark. */
    void clearSelection();

    void selectRowAndMark (int row, bool deselectOthers);
    void selectNoTag() { selectRowAndMark (0, true); }

    /** Adds the row to the selection without touching the marks. */
    void selectRowSilently (int row);

    /** The row of the tag with exactly this text, or -1 (empty text included). */
    int indexOfTag (const juce::String& tag) const;

    // juce::Component
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRow) override;

    void handleAsyncUpdate() override;

    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { triggerAsyncUpdate(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { triggerAsyncUpdate(); }

    int edgePosition = 0; ///< -1 leftmost of a row of lists, +1 rightmost: Left / Right go no further
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_MDL_Manager& library;
    bool multiSelect = false;
    juce::ValueTree tree;
    bool ignoreSelectionChanges = false;
    juce::StringArray selectedTagNames { juce::String() };

private:
    void applyRowHeight();
    void syncSelection (int lastRow);
    void updateDefaultCollectionOrder();
    void appendTagIfNew (const juce::String& tag);
    juce::StringArray getSelectedTags() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_EditList)
};

} // namespace tarnex_forms
} // namespace korvane::gui
