#pragma once

#include "gui/browser/GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace korvane::upb
{

class MDL_Manager;
class PatchManager;

/** One tag list of the save menu (collection, category, types or timbres): "NO TAG" at row 0,
    then every value of its tag found in the library. Each row's "selected" mirrors the list
    box, and the selected row numbers are kept in "GUIProperties" under the state key, so a
    rebuilt menu selects them again. Single-selection lists keep one row; multi-selection
    lists toggle rows on a click and hold at most ten tags. Message thread. */
class SaveMenu_List : public GUI_Base,
                      public juce::ListBox,
                      public juce::ListBoxModel,
                      private juce::ValueTree::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    static constexpr int maxTags = 10;

    SaveMenu_List (const juce::Identifier& treeType, PatchManager&, MDL_Manager&,
                   std::shared_ptr<juce::ValueTree> guiProperties, const juce::Identifier& stateKey);
    ~SaveMenu_List() override;

    /** Multi-selection lists toggle a row on a click. */
    void setMultiSelect (bool shouldBeMulti);

    /** Rebuilds the rows from the library's values of the property ("property0" ...
        "property9" when indexed), keeping the texts of the rows selected until now. */
    void populate (const juce::ValueTree& libraryTree, const juce::Identifier& property, bool indexed);

    /** Natural order without case (default collections first in the collection list), then
        "NO TAG" back at row 0; the selection moves with its rows. */
    void sortItems();

    /** Selects again, one row at a time, the rows whose texts were selected last. */
    void reselectRememberedItems();

    void selectItem (int row, bool deselectOthers);
    void deselectAll();

    /** The row with exactly this text, or an invalid tree. */
    juce::ValueTree findItem (const juce::String& text) const;

    int listPosition = 0; // -1 leftmost list, +1 rightmost: Left and Right go no further
    bool multiSelect = false;
    juce::ValueTree items;
    const juce::Identifier stateKey;
    juce::StringArray selectedTexts { juce::String() };

    void applyLookAndFeel() override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // juce::ListBoxModel
    int getNumRows() override { return items.getNumChildren(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRow) override;

private:
    void syncSelection (int lastRow);
    void rowsChanged();
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { rowsChanged(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { rowsChanged(); }

    PatchManager& patchManager;
    MDL_Manager& library;
    std::shared_ptr<juce::ValueTree> guiProperties;
    bool undoingExtraTag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveMenu_List)
};

} // namespace korvane::upb
