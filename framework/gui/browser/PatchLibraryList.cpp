/*
 * Keeps one column's rows in a ValueTree and shows them through a list box that is its own model.
 * The list box holds the selection as row numbers, and mirrorSelection copies it into the rows'
 * flags before onSelectionChanged tells the outside. Clicks and keys change the list box, whose
 * selectedRowsChanged first saves the row numbers and then mirrors them. Code that reorders rows
 * must mirror again afterwards, because the numbers stay put while the rows move beneath them.
 */
#include "gui/browser/PatchLibraryList.h"

#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithTextbox.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/CollectionRow.h"
#include "gui/browser/ListSorting.h"
#include "gui/browser/TagListLook.h"
#include "gui/browser/RowComponents.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{
namespace
{
    // A row starts unselected, so the first mirroring after a fill finds a difference on the
    // selected row and announces it.
    juce::ValueTree makeRow (const juce::String& text)
    {
        juce::ValueTree row (ids::patchLibraryListItem);
        row.setProperty (ids::listData, text, nullptr);
        row.setProperty (ids::selected, false, nullptr);
        return row;
    }

    struct RowOrder
    {
        int compareElements (const juce::ValueTree& a, const juce::ValueTree& b) const
        {
            // Returns negative, zero or positive, as ValueTree::sort expects. For collections the
            // type is ignored.
            const listSorting::Key keyA (a, ids::listData), keyB (b, ids::listData);
            return collections ? listSorting::compareCollections (keyA, keyB) : listSorting::compare (type, keyA, keyB);
        }

        bool collections;
        int type;
    };
} // namespace

PatchLibrary_List::PatchLibrary_List (const juce::Identifier& treeType, std::shared_ptr<juce::ValueTree> windowState,
                                      const juce::Identifier& state, PatchManager& manager, gui::AlertManager& alerts)
    : items (treeType),
      stateId (state),
      guiProperties (std::move (windowState)),
      patchManager (manager),
      alertManager (alerts),
      library (manager.getLibrary())
{
    setModel (this);
    library.addListener (this);
    popup.target = this;

    // This depends on stateId, which the initialiser list has already set.
    if (isCollectionList())
        initListPopup();
}

PatchLibrary_List::~PatchLibrary_List()
{
    // The ListBox base is destroyed after this class's members, so it must lose its model here, or
    // it could still call methods that read them.
    library.removeListener (this);
    setModel (nullptr);
}

void PatchLibrary_List::initListPopup()
{
    hasPopup = true;
    popup.menu.addItem ("Export", [this] { exportSelected(); });
    popup.menu.addItem ("Rename", [this] { renameSelected(); });
    popup.numberItems();
}

void PatchLibrary_List::setItems (const juce::StringArray& texts)
{
    // Refreshing while the tree is empty makes the list box trim its selection to nothing, so row
    // numbers from the old contents cannot land on new rows.
    items.removeAllChildren (nullptr);
    refresh();
    items.appendChild (makeRow (ids::all.toString()), nullptr);

    for (const auto& text : texts)
        items.appendChild (makeRow (text), nullptr);

    refresh();
    // Cleared first, so that "ALL" is announced as selected even when row 0 was before.
    deselectAllRows();
    selectRow (0, true);
    getViewport()->setViewPosition (0, 0);
}

void PatchLibrary_List::addItem (const juce::String& text)
{
    // The match is on the exact text, case included. A new row goes to the end, but the refresh
    // below sorts and may move it.
    if (! findItemByName (text).isValid())
        items.appendChild (makeRow (text), nullptr);

    refresh();
}

juce::ValueTree PatchLibrary_List::findItemByName (const juce::String& text) const
{
    return items.getChildWithProperty (ids::listData, text);
}

juce::Array<juce::var> PatchLibrary_List::getSelectedRowIndices() const
{
    juce::Array<juce::var> rows;
    const auto selection = getSelectedRows();

    for (int i = 0; i < selection.size(); ++i)
        rows.add (selection[i]);

    return rows;
}

juce::StringArray PatchLibrary_List::getSelectedTexts() const
{
    juce::StringArray texts;
    const auto selection = getSelectedRows();

    for (int i = 0; i < selection.size(); ++i)
        texts.add (getItemText (items.getChild (selection[i])));

    return texts;
}

void PatchLibrary_List::refresh()
{
    // The order matters: updateContent has to tell the list box the new row count before sortList
    // mirrors a selection that depends on it.
    if (lookAndFeel != nullptr)
        setRowHeight (lookAndFeel->getRowHeight());

    updateContent();
    sortList (sortType);
    repaint();
}

void PatchLibrary_List::sortList (int type)
{
    if (items.getNumChildren() == 0)
        return;

    if (items.hasType (ids::colVT))
    {
        // The default positions must be stamped before the sort can use them. The sort knows
        // nothing of "ALL", so that row is moved to the top afterwards, and the requested type is
        // neither used nor remembered here.
        applyDefaultCollectionOrder();
        RowOrder order { true, 0 };
        items.sort (order, nullptr, false);

        if (const auto all = findItemByName (ids::all.toString()); all.isValid())
            items.moveChild (items.indexOf (all), 0, nullptr);
    }
    else
    {
        // The type is kept even when it is neither of the two handled below; the rows then stay in
        // their present order, and the next refresh asks for the same type again.
        sortType = type;

        if (type == listSorting::aToZ || type == listSorting::zToA)
            {
            RowOrder order { false, type };
            items.sort (order, nullptr, false);
        }
    }

    // The rows moved under the selection: the list box keeps row numbers, the rows their flags.
    mirrorSelection();
    repaint();
}

void PatchLibrary_List::applyDefaultCollectionOrder()
{
    const auto defaults = patchManager.getDefaultCollections();

    // A row gets its index in the default list: 0 for the first default, 1 for the second. Rows
    // that are not defaults are left as they are.
    for (auto row : items)
        if (const auto index = defaults.indexOf (getItemText (row)); index >= 0)
            row.setProperty (ids::colOrder, index, nullptr);
}

void PatchLibrary_List::selectPrevious()
{
    // With nothing selected the last row is -1 and row 0 is taken. From row 0, jmax (-1, 0) stays
    // at 0, so the selection does not wrap.
    const auto last = getLastRowSelected();
    selectRow (last >= 0 ? juce::jmax (last - 1, 0) : 0);
}

void PatchLibrary_List::selectNext()
{
    if (getNumRows() == 0)
        return;

    const auto last = getLastRowSelected();
    // With five rows, moving on from row 4 gives jmin (5, 4) and stays there. selectRow also drops
    // any other selected rows.
    selectRow (last >= 0 ? juce::jmin (last + 1, getNumRows() - 1) : 0);
}

void PatchLibrary_List::showPopup()
{
    // The callback is empty because the menu items carry their own actions.
    if (hasPopup && getItemText (firstSelectedRow()) != ids::all.toString())
        popup.showPopupMenu ([] (int) {});
}

void PatchLibrary_List::exportSelected()
{
    if (onExport != nullptr)
        onExport (getItemText (firstSelectedRow()));
}

void PatchLibrary_List::renameSelected()
{
    // The name is read now because the alert answers later, when another row may be selected. The
    // list itself may be gone by then, hence the SafePointer.
    const auto oldName = getItemText (firstSelectedRow());
    juce::Component::SafePointer<PatchLibrary_List> safe (this);

    alertManager.showAlertWithTextbox ("RENAME COLLECTION", "Enter a new name",
        [safe, oldName] (gui::AlertWithTextbox& alert, juce::TextButton* button)
        {
            if (safe != nullptr && button != nullptr && button->getButtonText() == "Confirm" && safe->onRenameCollection != nullptr)
                safe->onRenameCollection (alert.getText(), oldName);
        },
        { "Confirm", "Cancel" });
}

void PatchLibrary_List::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (lookAndFeel == nullptr)
        return;

    const auto text = getItemText (items.getChild (row));
    // With "ALL" selected, the collection of the patch last chosen stands out.
    const auto highlight = isCollectionList() && isRowSelected (0) && text == currentEntry[ids::collection].toString();
    lookAndFeel->drawListRow (row % 2 == 1, g, width, height, text, isSelected, highlight);
}

juce::Component* PatchLibrary_List::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The list box hands over ownership of the existing component, so one that is not returned has
    // to be deleted. These columns are painted only and need no component.
    if (! isCollectionList())
    {
        delete existing;
        return nullptr;
    }

    auto* rowComponent = reuseRowComponent<CollectionRow> (juce::isPositiveAndBelow (row, getNumRows()), existing, *this);

    if (rowComponent != nullptr)
        rowComponent->updateForRow (row);

    return rowComponent;
}

void PatchLibrary_List::listBoxItemClicked (int, const juce::MouseEvent& e)
{
    // Ctrl can toggle off the sole selected row. Falling back to row 0 runs selectedRowsChanged
    // again with a selection that can be saved, which an empty one is not. It comes before the
    // menu test, so that such a click finds "ALL" selected and opens no menu.
    if ((e.mods.isCtrlDown() || e.mods.isShiftDown()) && getNumSelectedRows() == 0)
        selectRow (0);

    if (hasPopup && (e.mods.isPopupMenu() || e.mods.isCtrlDown()))
        showPopup();
}

void PatchLibrary_List::selectedRowsChanged (int last)
{
    // Saving before the early return does no harm: with rows 0 and 3 selected, 0 and 3 are stored,
    // then deselecting row 0 calls this method again and the stored value becomes 3 alone.
    saveListState();

    // Choosing a tag drops "ALL"; choosing "ALL" itself keeps the tags (Ctrl), and a plain
    // click has selected it alone already. The nested call mirrors the final selection.
    if (last > 0 && isRowSelected (0))
    {
        deselectRow (0);
        return;
    }

    if (last == 0)
        repaint();

    mirrorSelection();
}

void PatchLibrary_List::saveListState()
{
    // An empty selection is not stored, so a passing deselection, like the one in setItems, does
    // not wipe the saved rows.
    if (suppressStateSave || getNumSelectedRows() == 0 || guiProperties == nullptr)
        return;

    guiProperties->setProperty (stateId, getSelectedRowIndices(), nullptr);
}

void PatchLibrary_List::mirrorSelection()
{
    auto changed = false;

    for (int i = 0; i < items.getNumChildren(); ++i)
    {
        auto row = items.getChild (i);
        const auto isSelected = isRowSelected (i);

        // Only differing flags are written, and the callback waits until the loop is done, so its
        // receiver never sees a half-copied selection. A pass that changes nothing stays silent,
        // which keeps a plain refresh from filtering again.
        if ((bool) row[ids::selected] != isSelected)
        {
            row.setProperty (ids::selected, isSelected, nullptr);
            changed = true;
        }
    }

    if (isCollectionList())
        updateContent(); // the rows move their menu button
    repaint();

    if (changed && onSelectionChanged != nullptr)
        onSelectionChanged();
}

void PatchLibrary_List::patchSelected (juce::ValueTree& entry)
{
    // An entry whose flag is off is ignored, so currentEntry stays at the patch last chosen.
    if (! (bool) entry[ids::selected])
        return;

    setCurrentEntry (entry);

    if (isCollectionList())
        refresh();
}

void PatchLibrary_List::applyLookAndFeel()
{
    tagListLook::apply (*this, lookAndFeel);
}

void PatchLibrary_List::resized()
{
    juce::ListBox::resized();
    tagListLook::sizeScrollBar (*this);
}

bool PatchLibrary_List::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::upKey)
        selectPrevious();
    else if (key == juce::KeyPress::downKey)
        selectNext();
    else if (key == juce::KeyPress::leftKey)
    {
        // At an outer column the focus stays put, yet the key still counts as handled and is not
        // passed on to the parent.
        if (edge != -1)
            moveKeyboardFocusToSibling (false);
    }
    else if (key == juce::KeyPress::rightKey)
    {
        if (edge != 1)
            moveKeyboardFocusToSibling (true);
    }
    else
        return false;

    return true;
}

} // namespace korvane::upb
