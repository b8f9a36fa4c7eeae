#pragma once

#include "gui/browser-earlier/KVJuce_UPB_List.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchComparators.h"
#include "gui/family/TarnexForms.h"
#include "gui/shared/Resources.h"
#include "upb-earlier/KVJuce_UPB_MDL_Manager.h"

#include <functional>

namespace korvane::gui
{
inline namespace tarnex_forms
{

/** The browser's patch column: one row per patch that passes the filters, its type the patch
    name, with "path", "favourite" and, for factory-ordered patches, "alpha". Selecting a row
    asks the library to select (and so load) that patch; the highlight follows the library's
    current patch without loading it again.

    In program-change mode rows do not load: clicks mark patches ("multidrag") and a drag from
    a row carries "ProgramChange" (the row component's entry is the patch) or, with two or more
    marked, "ProgramChangeMulti" (the row component's owner gives getMultiDragTree).
    Message thread only. */
class KVJuce_UPB_PatchList : public KVJuce_UPB_List,
                             public KVJuce_UPB_MDL_Manager::Listener
{
public:
    /** The list type "Patch_VT" and state "patchLBState"; the icons of the rows come from the
        lookup ("heart_icon_png", "heart_outline_icon_png", "alpha_icon_png"). */
    KVJuce_UPB_PatchList (std::shared_ptr<juce::ValueTree> guiState, KVJuce_UniversalPatchManager& manager,
                          KVJuce_UPB_MDL_Manager& library, KVJuce_UPB_AlertManager& alertManager,
                          ResourceLookup resources = {});
    ~KVJuce_UPB_PatchList() override;

    void paintOverChildren (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress&) override;
    void applySelection (int row) override;
    void selectPrevious (bool extend) override;
    void selectNext (bool extend) override;
    void initListPopup() override;

    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRow) override;
    void handleAsyncUpdate() override;

    void patchSelected (juce::ValueTree& entry) override;

    /** Appends a row unless one of that name exists. The row gets all its properties before it
        joins the list, so filling the list announces no favourite or order change. An empty
        name makes no row: rows are addressed by name. A negative alpha means none. */
    void addEntry (const juce::String& name, const juce::String& path, int favourite, int alpha);

    /** The orders of the patch column; their numbers are stored in the browser properties. */
    enum SortMode
    {
        aToZ = 1,
        zToA = 2,
        favouritesFirst = 3,
        factoryOrderFirst = 4
    };

    /** One of the SortModes; then the current patch's row is selected again and revealed.
        Other modes are stored and sort nothing. */
    void setSortMode (int mode);

    /** Selects and reveals the row of the name (the current patch when empty) without loading. */
    void showEntry (const juce::String& name);

    /** Hides the highlight without loading anything, or shows the current patch again. */
    void setHighlightHidden (bool hidden);

    /** Selects, and so loads, a row other than the selected one; nothing with fewer than two. */
    void loadRandomPatch();

    /** A new tree "multidragVT" of copies of the marked rows, in the list's sort order. */
    juce::ValueTree getMultiDragTree() const;
    void clearMultiDrag();
    int countMultiDrag() const;
    bool hasMultiDrag() const { return countMultiDrag() > 0; }

    /** The row of the item whose type is the name, or -1. */
    int indexOfName (const juce::String& name) const;

    int multiDragAnchor = -1;
    std::function<void()> onDoubleClick;
    FavouritesComparator favouritesComparator;
    AlphaOrderComparator alphaOrderComparator;
    juce::Random random;
    bool programChangeMode = false;
    int lastClickedRow = -1;
    juce::ValueTree currentEntry;
    const ResourceLookup resources;

    static constexpr int deletePatchItemId = 1;
    static constexpr int showPatchFileItemId = 2;

private:
    void sortTree (juce::ValueTree& tree, int mode) const;
    void selectNeighbour (int delta);
    juce::String currentName() const;

    bool menuFilled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_PatchList)
};

} // namespace tarnex_forms
} // namespace korvane::gui
