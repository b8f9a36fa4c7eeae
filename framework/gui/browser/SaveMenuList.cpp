/*
 * Keeps a list box of tags whose selection lives in two places: the box's row numbers and a
 * `selected` flag on the rows of the `items` tree. populate rebuilds the rows from the library,
 * and sortItems orders them and sets the box's rows from the flags. The other way round, a change
 * in the box reaches selectedRowsChanged, which stores the row numbers in the GUI properties and
 * has syncSelection rewrite the flags. Row 0 is the no-tag row, which gives way when a tag is
 * picked.
 */
#include "gui/browser/SaveMenuList.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/ListSorting.h"
#include "gui/browser/TagListLook.h"
#include "upb/Identifiers.h"
#include "upb/MDL_Manager.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{
namespace
{
    juce::String textOf (const juce::ValueTree& row) { return row[ids::listData].toString(); }

    struct RowOrder
    {
        // Picks the collections' own comparison; other tags sort naturally, so "Tag 2" comes
        // before "Tag 10".
        bool collections;

        int compareElements (const juce::ValueTree& a, const juce::ValueTree& b) const
        {
            const listSorting::Key keyA (a, ids::listData), keyB (b, ids::listData);
            return collections ? listSorting::compareCollections (keyA, keyB)
                               : keyA.text.compareNatural (keyB.text);
        }
    };
} // namespace

SaveMenu_List::SaveMenu_List (const juce::Identifier& treeType, PatchManager& manager, MDL_Manager& mdl,
                              std::shared_ptr<juce::ValueTree> gui, const juce::Identifier& key)
    : items (treeType), stateKey (key), patchManager (manager), library (mdl), guiProperties (std::move (gui))
{
    items.addListener (this);
    setModel (this);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setHasFocusOutline (true);
    updateContent();
}

SaveMenu_List::~SaveMenu_List()
{
    items.removeListener (this);
    // The object is its own model, so the pointer is cleared before the base destructors run.
    setModel (nullptr);
}

void SaveMenu_List::setMultiSelect (bool shouldBeMulti)
{
    multiSelect = shouldBeMulti;
    setMultipleSelectionEnabled (shouldBeMulti);
    setClickingTogglesRowSelection (shouldBeMulti);
}

void SaveMenu_List::populate (const juce::ValueTree& libraryTree, const juce::Identifier& property, bool indexed)
{
    // Taken before the rows go. deselectAllRows below leads into syncSelection, whose no-tag
    // branch leaves selectedTexts alone, so the texts survive for reselectRememberedItems.
    selectedTexts.clear();

    for (int i = 0; i < getNumSelectedRows(); ++i)
        selectedTexts.add (textOf (items.getChild (getSelectedRow (i))));

    deselectAllRows();
    items.removeAllChildren (nullptr);

    const auto addValue = [this] (const juce::var& value)
    {
        const auto text = value.toString();

        if (text.isNotEmpty() && ! findItem (text).isValid())
            items.appendChild (juce::ValueTree (ids::saveMenuListItem, { { ids::listData, text } }), nullptr);
    };

    // Added first, so that addValue drops a library value with the same text as a duplicate.
    items.appendChild (juce::ValueTree (ids::saveMenuListItem, { { ids::listData, ids::noTag.toString() } }), nullptr);

    for (const auto& entry : libraryTree)
    {
        // An indexed property is spread over numbered names: p is read as p0, p1 and on up to
        // maxTags - 1.
        if (! indexed)
            addValue (entry[property]);
        else
            for (int i = 0; i < maxTags; ++i)
                addValue (entry[property.toString() + juce::String (i)]);
    }

    sortItems();
}

void SaveMenu_List::sortItems()
{
    const auto collections = items.hasType (ids::editColVT);

    if (collections)
    {
        // A default collection is numbered by its place in the manager's list, so the third gets
        // 2.
        const auto defaults = patchManager.getDefaultCollections();

        for (auto row : items)
            if (const auto index = defaults.indexOf (textOf (row)); index >= 0)
                row.setProperty (ids::colOrder, index, nullptr);
    }

    RowOrder order { collections };
    items.sort (order, nullptr, false);

    // The sort may move the no-tag row, but painting and the selection code know it only by the
    // number 0.
    if (const auto noTag = findItem (ids::noTag.toString()); noTag.isValid())
        items.moveChild (items.indexOf (noTag), 0, nullptr);

    // The list box keeps row numbers; the rows carry their own flags.
    juce::SparseSet<int> rows;

    for (int i = 0; i < items.getNumChildren(); ++i)
        if ((bool) items.getChild (i)[ids::selected])
            rows.addRange ({ i, i + 1 });

    // A notification here would run syncSelection, which rewrites the flags just read and selects
    // row 0 when none is set.
    setSelectedRows (rows, juce::dontSendNotification);
    updateContent();
    repaint();
}

void SaveMenu_List::reselectRememberedItems()
{
    // A copy, because selectItem can lead into syncSelection, which clears and refills
    // selectedTexts during the loop.
    const auto remembered = selectedTexts;

    for (const auto& text : remembered)
        if (text.isNotEmpty())
            if (const auto row = findItem (text); row.isValid())
                selectItem (items.indexOf (row), true);
}

void SaveMenu_List::selectItem (int row, bool deselectOthers)
{
    selectRow (row, false, deselectOthers || ! multiSelect);

    // selectRow sends no callback when the row is already the only one selected, so the flag is
    // set here too; syncSelection counts on this for row 0.
    if (auto item = items.getChild (row); item.isValid())
        item.setProperty (ids::selected, true, nullptr);
}

void SaveMenu_List::deselectAll()
{
    deselectAllRows();

    for (auto item : items)
        item.setProperty (ids::selected, false, nullptr);
}

juce::ValueTree SaveMenu_List::findItem (const juce::String& text) const
{
    for (const auto& row : items)
        if (textOf (row) == text)
            return row;

    return {};
}

void SaveMenu_List::applyLookAndFeel()
{
    tagListLook::apply (*this, lookAndFeel);
}

void SaveMenu_List::resized()
{
    juce::ListBox::resized();
    tagListLook::sizeScrollBar (*this);
}

bool SaveMenu_List::keyPressed (const juce::KeyPress& key)
{
    const auto last = getLastRowSelected();
    // With no current row, -1 makes both up and down land on row 0. At the ends the row stays put:
    // in five rows, down from row 4 gives 4.
    const auto from = isRowSelected (last) ? last : -1;

    if (key == juce::KeyPress::upKey)
        selectItem (juce::jmax (from - 1, 0), true);
    else if (key == juce::KeyPress::downKey)
        selectItem (juce::jlimit (0, juce::jmax (0, getNumRows() - 1), from + 1), true);
    else if (key == juce::KeyPress::leftKey)
    {
        // A negative position blocks the move left and a positive one the move right; the key
        // counts as handled either way.
        if (listPosition >= 0)
            moveKeyboardFocusToSibling (false);
    }
    else if (key == juce::KeyPress::rightKey)
    {
        if (listPosition <= 0)
            moveKeyboardFocusToSibling (true);
    }
    else
        return false;

    return true;
}

void SaveMenu_List::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    if (lookAndFeel == nullptr)
        return;

    const auto text = row < 1 ? ids::noTag.toString() : textOf (items.getChild (row));
    lookAndFeel->drawListRow (row % 2 == 1, g, width, height, text, isSelected, false);
}

void SaveMenu_List::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    if (event.mods.isCommandDown() && getNumSelectedRows() == 0)
        selectItem (0, true);
}

void SaveMenu_List::selectedRowsChanged (int lastRow)
{
    // An empty selection is not stored, so the last stored rows stay until a row is selected
    // again.
    if (getNumSelectedRows() > 0 && guiProperties != nullptr)
    {
        juce::Array<juce::var> rows;

        for (int i = 0; i < getNumSelectedRows(); ++i)
            rows.add (getSelectedRow (i));

        guiProperties->setProperty (stateKey, rows, nullptr);
    }

    // Checked after the rows are stored, so that undoing an extra tag overwrites the stored rows
    // that still included it.
    if (undoingExtraTag)
        return;

    // Picking row 3 while row 0 is selected leaves only row 3. deselectRow calls this method again
    // before it returns.
    if (isRowSelected (0) && lastRow > 0)
        deselectRow (0);

    syncSelection (lastRow);
}

void SaveMenu_List::syncSelection (int lastRow)
{
    const auto numSelected = getNumSelectedRows();

    // A deselected row leaves the list box with no last row; the tags still selected stay.
    if (lastRow != 0 && numSelected > 0 && ! isRowSelected (0))
    {
        // One tag over maxTags: the newest row is taken back, and the early return leaves the
        // flags and selectedTexts as they were.
        if (multiSelect && numSelected > maxTags && lastRow > 0)
        {
            const juce::ScopedValueSetter<bool> undoing (undoingExtraTag, true);
            deselectRow (lastRow);
            return;
        }

        // Old flags go before new ones are set, so a listener on the tree sees no deselected tag
        // flagged beside a new one.
        for (int i = 0; i < items.getNumChildren(); ++i)
            if (! isRowSelected (i))
                items.getChild (i).setProperty (ids::selected, false, nullptr);

        selectedTexts.clear();

        for (int i = 0; i < items.getNumChildren(); ++i)
        {
            if (isRowSelected (i))
            {
                items.getChild (i).setProperty (ids::selected, true, nullptr);
                selectedTexts.add (textOf (items.getChild (i)));
            }
        }

        return;
    }

    // Reached when row 0 was picked or nothing is left selected. selectItem may re-enter this
    // method once, then finds row 0 alone and stops.
    for (int i = 1; i < items.getNumChildren(); ++i)
        items.getChild (i).setProperty (ids::selected, false, nullptr);

    selectItem (0, true);
}

void SaveMenu_List::rowsChanged()
{
    if (lookAndFeel != nullptr)
        setRowHeight (lookAndFeel->getRowHeight());

    updateContent();
    repaint();
}

} // namespace korvane::upb
