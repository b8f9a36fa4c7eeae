/*
 * Keeps three records of one selection in step: the list box's selected rows, the "selected"
 * property of the children of `items`, and the row numbers in the GUI-state tree. Clicks, keys and
 * program calls reach selectedRowsChanged through the list box; it stores the rows, settles "ALL"
 * against the tags and lets applySelection write the properties. Changes to the rows request an
 * asynchronous update, and handleAsyncUpdate then falls back to row 0 if nothing is selected,
 * re-reads the model and repaints. Export and rename leave through the owner's callbacks.
 */
#include "gui/browser-earlier/KVJuce_UPB_List.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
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

// A ValueTree is a handle to shared data, so writing through this copy changes the row itself. An
// index out of range yields an invalid child, which is skipped, so callers need not check the row.
void setSelected (juce::ValueTree item, bool selected)
{
    if (item.isValid())
        item.setProperty (ids::selected, selected, nullptr);
}
} // namespace

KVJuce_UPB_List::KVJuce_UPB_List (const juce::Identifier& listType, std::shared_ptr<juce::ValueTree> guiStateTree,
                                  const juce::Identifier& stateKey, KVJuce_UniversalPatchManager& patchManager,
                                  KVJuce_UPB_MDL_Manager& metadataLibrary, KVJuce_UPB_AlertManager& alerts)
    : juce::ListBox ({}, nullptr),
      guiState (std::move (guiStateTree)),
      stateProperty (stateKey),
      items (listType),
      manager (patchManager),
      alertManager (alerts),
      library (metadataLibrary)
{
    // The base class was constructed with a null model because this object, which is its own
    // model, was not built yet.
    setModel (this);
    setWantsKeyboardFocus (true);
    setHasFocusOutline (true);
    setRowHeight (rowHeightForFontScale());
}

KVJuce_UPB_List::~KVJuce_UPB_List()
{
    // Cancelled first so that no refresh reaches a half-destroyed list; the model is then cleared
    // because the ListBox base is destroyed after this class's members.
    cancelPendingUpdate();
    setModel (nullptr);
}

int KVJuce_UPB_List::rowHeightForFontScale()
{
    // The cast cuts off fractions: scale 1.5 gives 52.5, so 52 pixels. The lower limit of 1 keeps
    // a tiny scale from producing rows of no height.
    return juce::jmax (1, (int) (fontScale * 35.0f));
}

int KVJuce_UPB_List::getNumRows()
{
    return items.getNumChildren();
}

void KVJuce_UPB_List::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    const auto item = items.getChild (rowNumber);

    // Without the browser's look-and-feel, or for a row number that has no child, the row stays
    // unpainted.
    if (auto* lf = findBrowserLookAndFeel (*this); lf != nullptr && item.isValid())
        lf->drawListRow (rowNumber, g, width, height, item.getType().toString(), rowIsSelected);
}

void KVJuce_UPB_List::selectRow (int row, bool deselectOthersFirst)
{
    // The false lets the list scroll to the row. JUCE reports no change if the row already was the
    // sole selection, so the property is also written here, for instance after setItems has
    // replaced the children.
    juce::ListBox::selectRow (row, false, deselectOthersFirst);
    setSelected (items.getChild (row), true);
    triggerAsyncUpdate();
}

void KVJuce_UPB_List::addItem (const juce::String& name)
{
    // An empty text is no row name (and no identifier).
    if (! containsItem (name))
        items.appendChild (juce::ValueTree (name, { { ids::selected, false } }), nullptr);

    triggerAsyncUpdate();
}

void KVJuce_UPB_List::setItems (const juce::Array<juce::Identifier>& names)
{
    items.removeAllChildren (nullptr);
    triggerAsyncUpdate();
    items.appendChild (juce::ValueTree (ids::ALL, { { ids::selected, false } }), nullptr);

    // Null names and "Init" are left out. Unlike addItem, this loop doesn't look for duplicates.
    for (const auto& name : names)
        if (! name.isNull() && name != ids::Init)
            items.appendChild (juce::ValueTree (name, { { ids::selected, false } }), nullptr);

    sortItems (sortMode);
    // Row 0 is "ALL" by now: it was appended first, and the comparators keep it first.
    selectRow (0, true);
}

bool KVJuce_UPB_List::containsItem (const juce::String& name) const
{
    // Counting an empty name as present is what stops addItem from building a child with an empty
    // type.
    return name.isEmpty() || items.getChildWithName (name).isValid();
}

void KVJuce_UPB_List::clearItems()
{
    items.removeAllChildren (nullptr);
    triggerAsyncUpdate();
}

void KVJuce_UPB_List::deselectAll()
{
    deselectAllRows();

    // Cleared by hand because applySelection leaves the properties alone while
    // suppressSelectionWrites is set.
    for (auto item : items)
        setSelected (item, false);

    // The refresh finds no selected row and selects row 0 again, so in a filled list the empty
    // selection lasts only until then.
    triggerAsyncUpdate();
}

void KVJuce_UPB_List::flushPendingRefresh()
{
    // On another thread the refresh simply stays pending.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleUpdateNowIfNeeded();
}

void KVJuce_UPB_List::sortItems (int newSortMode)
{
    if (items.hasType (collectionListType))
    {
        const auto defaults = manager.getDefaultCollections();

        // The position among the defaults is stamped on the row before sorting, because the
        // comparator sees only the rows. Rows without the property sort behind those that have it.
        for (auto item : items)
            if (const auto order = defaults.indexOf (item.getType().toString()); order >= 0)
                item.setProperty (ids::colOrder, order, nullptr);

        items.sort (collectionOrderComparator, nullptr, false);
    }
    else
    {
        // Remembered so that setItems can sort new rows the same way. A mode other than 1 or 2
        // leaves the current order.
        sortMode = newSortMode;

        if (sortMode == 1)
            items.sort (ascendingComparator, nullptr, false);
        else if (sortMode == 2)
            items.sort (descendingComparator, nullptr, false);
    }

    triggerAsyncUpdate();
}

void KVJuce_UPB_List::applySelection (int row)
{
    // Done ahead of the suppression test, so the menu follows the selection even while property
    // writes are held back.
    setRenameEnabled (! items.getChild (row).hasType (ids::Init));

    if (suppressSelectionWrites)
        return;

    if (row == 0)
    {
        for (auto item : items)
            setSelected (item, false);

        setSelected (items.getChild (0), true);
        return;
    }

    // Stale marks go before new ones are set, so a listener doesn't see an abandoned tag together
    // with the newly chosen one.
    for (int i = 0; i < items.getNumChildren(); ++i)
        if (! isRowSelected (i))
            setSelected (items.getChild (i), false);

    const auto selectedRows = getSelectedRows();

    for (int i = 0; i < selectedRows.size(); ++i)
    {
        const auto item = items.getChild (selectedRows[i]);

        // The selection can name a row that no longer has a child; "ALL" is then marked instead.
        if (! item.isValid())
        {
            setSelected (items.getChild (0), true);
            return;
        }

        setSelected (item, true);
    }
}

void KVJuce_UPB_List::selectedRowsChanged (int lastRow)
{
    // An empty selection isn't stored, so the tree keeps the last rows that can be restored.
    if (const auto selectedRows = getSelectedRows(); ! selectedRows.isEmpty() && guiState != nullptr && guiState->isValid())
    {
        juce::Array<juce::var> rows;

        for (int i = 0; i < selectedRows.size(); ++i)
            rows.add (selectedRows[i]);

        guiState->setProperty (stateProperty, rows, nullptr);
    }

    // "ALL" and a tag exclude each other: the tag chosen last wins. Deselecting re-enters here.
    if (isRowSelected (0) && lastRow > 0)
    {
        // With rows 0 and 3 selected and 3 chosen last, this leaves row 3. The nested call stores
        // and applies that result, hence the return.
        deselectRow (0);
        return;
    }

    applySelection (lastRow);
}

void KVJuce_UPB_List::listBoxItemClicked (int, const juce::MouseEvent& e)
{
    // Ctrl-clicking away the last tag falls back to "ALL", never to an empty column.
    if (e.mods.isCommandDown() && getNumSelectedRows() == 0)
        selectRow (0, true);

    // A list whose menu was never filled by initListPopup stops here.
    if (! (e.mods.isRightButtonDown() || e.mods.isCtrlDown()) || popupMenu.menu.getNumItems() == 0)
        return;

    // "ALL" is no collection to export or rename. The callback is empty because the menu items
    // carry their own actions.
    if (const auto first = getFirstSelectedName(); first.isNotEmpty() && first != ids::ALL.toString())
        popupMenu.showAsync ([] (int) {}, *this);
}

void KVJuce_UPB_List::handleAsyncUpdate()
{
    // selectRow requests one more update; that run finds a selected row and doesn't ask again.
    if (getNumRows() > 0 && getNumSelectedRows() == 0)
        selectRow (0, true);

    setRowHeight (rowHeightForFontScale());
    updateContent();
    repaint();
}

// Returning false for other keys lets JUCE offer them to the parent components.
bool KVJuce_UPB_List::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::upKey)
        selectPrevious (false);
    else if (code == juce::KeyPress::downKey)
        selectNext (false);
    else if (code == juce::KeyPress::leftKey)
        moveFocus (-1);
    else if (code == juce::KeyPress::rightKey)
        moveFocus (1);
    else
        return false;

    return true;
}

void KVJuce_UPB_List::selectPrevious (bool extend)
{
    moveSelection (-1, extend);
}

void KVJuce_UPB_List::selectNext (bool extend)
{
    moveSelection (1, extend);
}

void KVJuce_UPB_List::moveSelection (int delta, bool extend)
{
    // This is -1 when nothing is selected, so in a filled list both Up and Down then land on row
    // 0.
    const auto last = getLastRowSelected();

    if (extend)
    {
        selectRangeOfRows (last, last + delta);
        return;
    }

    if (delta < 0)
        selectRow (juce::jmax (0, last - 1), true);
    else
        selectRow (juce::jmin (getNumRows() - 1, last + 1), true);
}

// focusPosition is negative for the leftmost list, positive for the rightmost and 0 in between,
// where both directions work.
void KVJuce_UPB_List::moveFocus (int delta)
{
    // The leftmost list has nothing to its left, the rightmost nothing to its right.
    if ((delta < 0 && focusPosition >= 0) || (delta > 0 && focusPosition <= 0))
        moveKeyboardFocusToSibling (delta > 0);
}

void KVJuce_UPB_List::resized()
{
    juce::ListBox::resized();
    // The bar takes 3 percent of the width, rounded down: 250 pixels give 7.
    getViewport()->setScrollBarThickness ((int) ((float) getWidth() * 0.03f));
}

void KVJuce_UPB_List::initListPopup()
{
    // A second call would otherwise add both items again.
    if (popupMenu.menu.getNumItems() > 0)
        return;

    // The menu may outlive the list (an editor closed while it is open).
    juce::Component::SafePointer<KVJuce_UPB_List> safeThis (this);

    juce::PopupMenu::Item exportItem ("Export");
    exportItem.itemID = exportItemId;
    // The name is read when the item is chosen, not when the menu is built.
    exportItem.action = [safeThis]
    {
        if (safeThis != nullptr && safeThis->onExport)
            safeThis->onExport (safeThis->getFirstSelectedName());
    };
    popupMenu.menu.addItem (std::move (exportItem));

    juce::PopupMenu::Item renameItem ("Rename");
    renameItem.itemID = renameItemId;
    renameItem.action = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->showRenameDialogue();
    };
    popupMenu.menu.addItem (std::move (renameItem));
}

void KVJuce_UPB_List::setRenameEnabled (bool enabled)
{
    // The iterator hands out the menu's own items, so the change lasts; an empty menu has nothing
    // to change.
    for (juce::PopupMenu::MenuItemIterator it (popupMenu.menu); it.next();)
        if (auto& item = it.getItem(); item.itemID == renameItemId)
            item.isEnabled = enabled;
}

juce::String KVJuce_UPB_List::getFirstSelectedName() const
{
    const auto selectedRows = getSelectedRows();
    return selectedRows.isEmpty() ? juce::String() : items.getChild (selectedRows[0]).getType().toString();
}

void KVJuce_UPB_List::showRenameDialogue()
{
    const auto oldName = getFirstSelectedName();

    if (oldName.isEmpty())
        return;

    // Starting from the old name makes "Confirm" without typing count as unchanged.
    pendingName = oldName;
    juce::Component::SafePointer<KVJuce_UPB_List> self (this);

    alertManager.createAndShowAlert (
        [self, oldName] (int result)
        {
            if (self == nullptr || result != 0)
                return;

            // An empty, blank or unchanged name is no rename, and never an identifier.
            const auto newName = self->pendingName;

            if (newName.trim().isEmpty() || newName == oldName || ! self->onRename)
                return;

            self->onRename (juce::Identifier (newName), juce::Identifier (oldName));
        },
        "RENAME COLLECTION", "Enter a new name.", "Confirm", "Cancel", {}, false, true);

    // The field can be added only once the alert exists, so the alert just created is fetched back
    // as the newest one.
    if (auto* alert = alertManager.getNewestAlert())
    {
        alert->addTextField (oldName);
        alert->textField->setMultiLine (false);
        alert->textField->setFont (KVJuce_UPB_getSintonyFont());
        // The button callback receives just a number, so each edit is copied to pendingName for it
        // to read.
        alert->textCallback = [self] (const juce::String& text)
        {
            if (self != nullptr)
                self->pendingName = text;
        };
        // Lays the alert out again now that it has a text field.
        alert->resized();
    }
}

} // namespace tarnex_forms
} // namespace korvane::gui
