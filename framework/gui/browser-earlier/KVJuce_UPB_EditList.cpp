/*
 * Keeps a value tree of tags and the list box that shows it in step. A refill goes through
 * rebuildFromLibrary, which remembers the selected tags as text, replaces the children, sorts them
 * and leaves an async update pending. restoreSelection belongs before that update runs, since an
 * empty selection becomes "NO TAG" there. Selection changes come in through selectedRowsChanged
 * and syncSelection, which write the marks into the children; ignoreSelectionChanges holds
 * syncSelection back while code rearranges rows.
 */
#include "gui/browser-earlier/KVJuce_UPB_EditList.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;

// Cut to whole pixels: a scale of 1.5 gives 52 (from 52.5), and a scale of 0.02 would give 0 but
// is raised to 1.
int listRowHeight() { return juce::jmax (1, (int) (35.0f * fontScale)); }
} // namespace

KVJuce_UPB_EditList::KVJuce_UPB_EditList (const juce::Identifier& treeType, KVJuce_UniversalPatchManager& manager,
                                          KVJuce_UPB_MDL_Manager& metadataLibrary)
    : juce::ListBox ({}, nullptr), patchManager (manager), library (metadataLibrary), tree (treeType)
{
    // The model is set only now: the list box asks it for rows at once.
    setModel (this);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setHasFocusOutline (true);
    applyRowHeight();
    tree.addListener (this);
}

KVJuce_UPB_EditList::~KVJuce_UPB_EditList()
{
    // The listener goes first: a tree change after the cancel could queue another update for an
    // object that is being destroyed.
    tree.removeListener (this);
    cancelPendingUpdate();
}

void KVJuce_UPB_EditList::setMultiSelect (bool shouldBeMulti)
{
    multiSelect = shouldBeMulti;
    setMultipleSelectionEnabled (shouldBeMulti);
    setClickingTogglesRowSelection (shouldBeMulti);
}

void KVJuce_UPB_EditList::applyRowHeight()
{
    setRowHeight (listRowHeight());
    getViewport()->setSingleStepSizes (20, getRowHeight());
}

void KVJuce_UPB_EditList::appendTagIfNew (const juce::String& tag)
{
    // The check against existing rows makes repeated library values one row, and keeps a library
    // value "NO TAG" from adding a second such row.
    if (tag.isNotEmpty() && tag != ids::Init.toString() && indexOfTag (tag) < 0)
        tree.appendChild (juce::ValueTree (tag), nullptr);
}

void KVJuce_UPB_EditList::rebuildFromLibrary (const juce::ValueTree& libraryTree, const juce::Identifier& property, bool multiValued)
{
    // Read before anything is cleared, because the selected rows are turned into text through the
    // children that are removed below.
    selectedTagNames = getSelectedTags();

    // The rows are about to mean other tags: the old row numbers must not stay selected.
    {
        const juce::ScopedValueSetter<bool> silently (ignoreSelectionChanges, true);
        deselectAllRows();
    }

    tree.removeAllChildren (nullptr);
    triggerAsyncUpdate();
    tree.addChild (juce::ValueTree (noTagText), 0, nullptr);

    for (const auto& entry : libraryTree)
    {
        if (multiValued)
        {
            for (int i = 0; i < maxTags; ++i)
                appendTagIfNew (entry[ids::numbered (property, i)].toString());
        }
        else
        {
            appendTagIfNew (entry[property].toString());
        }
    }

    // Nothing is selected by now, so the sort skips its own reselection and selectedTagNames stays
    // as it was for restoreSelection.
    sortTags();
}

void KVJuce_UPB_EditList::updateDefaultCollectionOrder()
{
    const auto defaults = patchManager.getDefaultCollections();

    for (auto child : tree)
    {
        const auto index = defaults.indexOf (child.getType().toString());

        // The loop's child is a handle to shared data, so this writes into the tree itself. With
        // defaults A, B the row B gets 1; other collections get no number here.
        if (index >= 0)
            child.setProperty (ids::colOrder, index, nullptr);
    }
}

void KVJuce_UPB_EditList::sortTags()
{
    // Taken as text, since the sort gives the tags new row numbers.
    const auto selectedBefore = getSelectedTags();

    if (tree.getType() == Edit_Col_VT)
    {
        updateDefaultCollectionOrder();
        CollectionOrderComparator comparator;
        tree.sort (comparator, nullptr, false);
    }
    else
    {
        AscendingComparator comparator;
        tree.sort (comparator, nullptr, false);
    }

    const auto noTag = indexOfTag (noTagText);

    // Both 0 (already on top) and -1 (no such row) need no move.
    if (noTag > 0)
        tree.moveChild (noTag, 0, nullptr);

    // The selection moves with its tags (their marks moved with the children).
    if (! selectedBefore.isEmpty())
    {
        // Without this, the deselection below would reach syncSelection and wipe the marks that
        // just moved with their children.
        const juce::ScopedValueSetter<bool> silently (ignoreSelectionChanges, true);
        updateContent();
        deselectAllRows();

        for (const auto& tag : selectedBefore)
            if (const auto row = indexOfTag (tag); row >= 0)
                selectRow (row, true, false);
    }

    triggerAsyncUpdate();
}

void KVJuce_UPB_EditList::restoreSelection()
{
    // The list box must know the new rows; the full update is left for later, since its
    // "NO TAG" for an empty selection would mark a row that is about to be deselected.
    updateContent();

    // syncSelection assigns selectedTagNames, so the silent selection also keeps this loop from
    // changing the array it walks. Tags that are gone are skipped; if none is left, the pending
    // update selects "NO TAG".
    for (const auto& name : selectedTagNames)
    {
        const auto row = indexOfTag (name);

        if (row >= 0)
            selectRowSilently (row);
    }

    triggerAsyncUpdate();
}

void KVJuce_UPB_EditList::selectRowSilently (int row)
{
    // Restores the flag's earlier value on leaving, so nested use works. The "NO TAG" exclusion in
    // selectedRowsChanged runs before the flag is tested and still applies.
    const juce::ScopedValueSetter<bool> silently (ignoreSelectionChanges, true);
    selectRow (row, false, false);
}

void KVJuce_UPB_EditList::clearSelection()
{
    deselectAllRows();

    // The deselection reports nothing when no row was selected, so marks without a selected row
    // are cleared here.
    for (auto child : tree)
        child.setProperty (ids::selected, false, nullptr);
}

void KVJuce_UPB_EditList::selectRowAndMark (int row, bool deselectOthers)
{
    selectRow (row, false, deselectOthers);

    // A row the ten-tag cap turned away is not marked either.
    auto child = tree.getChild (row);

    if (child.isValid() && isRowSelected (row))
        child.setProperty (ids::selected, true, nullptr);

    triggerAsyncUpdate();
}

int KVJuce_UPB_EditList::indexOfTag (const juce::String& tag) const
{
    if (tag.isEmpty())
        return -1;

    // Compared as text, so that looking a tag up never makes an identifier of it.
    for (int i = 0; i < tree.getNumChildren(); ++i)
        if (tree.getChild (i).getType().toString() == tag)
            return i;

    return -1;
}

juce::StringArray KVJuce_UPB_EditList::getSelectedTags() const
{
    juce::StringArray tags;
    const auto rows = getSelectedRows();

    for (int i = 0; i < rows.size(); ++i)
    {
        const auto child = tree.getChild (rows[i]);

        // The selection can name rows the tree has already lost, until the next updateContent.
        if (child.isValid())
            tags.add (child.getType().toString());
    }

    return tags;
}

bool KVJuce_UPB_EditList::keyPressed (const juce::KeyPress& key)
{
    const auto last = getLastRowSelected();

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        const auto up = key.isKeyCode (juce::KeyPress::upKey);
        // With five rows, Down on row 4 asks for 5 and stays at 4; with no selection, either key
        // goes to row 0.
        const auto row = last < 0 ? 0 : juce::jlimit (0, juce::jmax (0, getNumRows() - 1), last + (up ? -1 : 1));
        selectRow (row, false, true);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::leftKey))
    {
        if (edgePosition >= 0)
            moveKeyboardFocusToSibling (false);

        // The key counts as used even at the edge, so it does not travel on to the parent.
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::rightKey))
    {
        if (edgePosition <= 0)
            moveKeyboardFocusToSibling (true);

        return true;
    }

    return false;
}

void KVJuce_UPB_EditList::resized()
{
    juce::ListBox::resized();
    getViewport()->setScrollBarThickness ((int) (0.03f * (float) getWidth()));
}

int KVJuce_UPB_EditList::getNumRows()
{
    return tree.isValid() ? tree.getNumChildren() : 0;
}

void KVJuce_UPB_EditList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    auto* browserLook = findBrowserLookAndFeel (*this);

    if (browserLook == nullptr)
        return;

    const auto text = row < 1 ? juce::String (noTagText) : tree.getChild (row).getType().toString();
    browserLook->drawListRow (row, g, width, height, text, rowIsSelected);
}

void KVJuce_UPB_EditList::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    if (event.mods.isCommandDown() && getNumSelectedRows() == 0)
        selectNoTag();
}

void KVJuce_UPB_EditList::selectedRowsChanged (int lastRow)
{
    // "NO TAG" and tags exclude each other; the deselection comes back here and syncs.
    if (isRowSelected (0) && lastRow > 0)
    {
        // With row 0 selected, adding row 3 arrives as lastRow 3; removing row 0 calls this again,
        // now past the check.
        deselectRow (0);
        return;
    }

    syncSelection (lastRow);
}

void KVJuce_UPB_EditList::syncSelection (int lastRow)
{
    if (ignoreSelectionChanges)
        return;

    if (lastRow == 0)
    {
        for (int i = 1; i < tree.getNumChildren(); ++i)
            tree.getChild (i).setProperty (ids::selected, false, nullptr);

        // Calls back here only while other rows are selected too, so the recursion ends once row 0
        // stands alone.
        selectNoTag();
        return;
    }

    if (multiSelect && getNumSelectedRows() > maxTags)
    {
        // An eleventh row is taken back; that change calls in again with ten rows, which are then
        // marked.
        deselectRow (lastRow);
        return;
    }

    // Old marks go before new ones are set, so a tree listener does not see a replaced tag and its
    // successor marked together.
    for (int i = 0; i < tree.getNumChildren(); ++i)
        if (! isRowSelected (i))
            tree.getChild (i).setProperty (ids::selected, false, nullptr);

    const auto rows = getSelectedRows();

    for (int i = 0; i < rows.size(); ++i)
    {
        auto child = tree.getChild (rows[i]);

        if (child.isValid())
            child.setProperty (ids::selected, true, nullptr);
    }

    selectedTagNames = getSelectedTags();
}

void KVJuce_UPB_EditList::handleAsyncUpdate()
{
    // The row count first, so that "NO TAG" can be selected in a list that was just filled.
    updateContent();

    // This asks for one more update, which finds row 0 selected in a filled list and asks for no
    // further one.
    if (getNumSelectedRows() == 0)
        selectNoTag();

    applyRowHeight();
    updateContent();
    repaint();
}

} // namespace tarnex_forms
} // namespace korvane::gui
