/*
 * Narrows the given patches by a search text, sorts them and loads the one the user picks. refresh
 * builds rows from entries and sizes marks to match, so a change to the rows has to go through it.
 * loadRow does not select anything itself: it asks the library, and when patchSelected reports an
 * entry, showSelection looks for its path among the rows. The path, not the row number, is what
 * survives filtering and sorting. Drag marks form a second, separate selection, which
 * getDraggedEntries prefers.
 */
#include "gui/browser/PatchList.h"

#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithTextbox.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/ListSorting.h"
#include "gui/browser/PatchRow.h"
#include "gui/browser/RowComponents.h"
#include "upb/Identifiers.h"

#include <algorithm>

namespace korvane::upb
{

PatchList::PatchList (MDL_Manager& lib, gui::AlertManager& alerts)
    : library (lib),
      alertManager (alerts)
{
    listBox.setModel (this);
    // The list box holds one row at most; picking several rows for a drag is left to marks.
    // selectRandom relies on this too.
    listBox.setMultipleSelectionEnabled (false);
    listBox.onKey = [this] (const juce::KeyPress& key) { return handleKey (key); };
    addAndMakeVisible (listBox);
    library.addListener (this);

    popup.target = &listBox;
    popup.menu.addItem ("Delete Patch", [this] { deleteSelected(); });
    popup.menu.addItem ("Show Patch File", [this] { revealSelected(); });
    popup.menu.addItem ("Rename Patch", [this] { renameSelected(); });
    popup.numberItems();
}

PatchList::~PatchList()
{
    library.removeListener (this);
    listBox.setModel (nullptr);
}

void PatchList::setFilterText (const juce::String& text)
{
    // The early return also spares the drag marks, which a refresh would clear.
    if (text == filterText)
        return;

    filterText = text;
    refresh();
}

void PatchList::setSearchField (const juce::Identifier& field)
{
    if (field == searchField)
        return;

    searchField = field;
    refresh();
}

void PatchList::setEntries (std::vector<juce::ValueTree> newEntries)
{
    entries = std::move (newEntries);
    refresh();
}

void PatchList::setSortType (int type)
{
    sortType = type;
    refresh();
}

void PatchList::refresh()
{
    rows.clear();
    rows.reserve (entries.size());

    for (const auto& entry : entries)
    {
        if (filterText.isNotEmpty() && ! entry[searchField].toString().containsIgnoreCase (filterText))
            continue;

        // Only entries that pass the search get here. If the loaded patch is filtered out,
        // selectedPath keeps its earlier value, and the row is selected again once the search lets
        // it through.
        if ((bool) entry[ids::selected])
            selectedPath = entry[ids::path].toString();

        // A ValueTree copy refers to the same data, so the row shows later changes to its entry.
        rows.push_back (entry);
    }

    if (listSorting::isKnown (sortType))
    {
        // The keys are built once per row, because building them inside the comparison would
        // repeat that work many times during the sort. With an unknown sort type the rows keep the
        // order of entries.
        std::vector<std::pair<listSorting::Key, juce::ValueTree>> keyed;
        keyed.reserve (rows.size());

        for (auto& row : rows)
            keyed.emplace_back (listSorting::Key (row, ids::name), std::move (row));

        // Rows that compare equal stay in the order of entries. Testing for less than zero gives
        // the strict ordering the algorithm requires.
        std::stable_sort (keyed.begin(), keyed.end(), [type = sortType] (const auto& a, const auto& b)
        {
            return listSorting::compare (type, a.first, b.first) < 0;
        });

        for (size_t i = 0; i < keyed.size(); ++i)
            rows[i] = std::move (keyed[i].second);
    }

    // Marks go by row number and mean nothing once the rows have changed. They are resized before
    // updateContent, which calls back into this object for the row components.
    marks.assign (rows.size(), false);
    dragAnchorRow = -1;
    listBox.updateContent();
    showSelection();
}

juce::ValueTree PatchList::getRow (int row) const
{
    // Any row out of range, including -1 for no selection, gives an invalid tree. Its properties
    // read as empty, so callers that take a path from it get an empty string.
    return juce::isPositiveAndBelow (row, static_cast<int> (rows.size())) ? rows[static_cast<size_t> (row)] : juce::ValueTree();
}

void PatchList::selectPrevious()
{
    // Wraps around: with ten rows, both row 0 and no selection (-1) lead to row 9.
    if (! rows.empty())
        loadRow (selectedRow <= 0 ? getNumRows() - 1 : selectedRow - 1);
}

void PatchList::selectNext()
{
    // Wraps the other way: with ten rows, 9 + 1 reaches the count and leads to row 0, as does
    // having no selection.
    if (! rows.empty())
        loadRow (selectedRow < 0 || selectedRow + 1 >= getNumRows() ? 0 : selectedRow + 1);
}

void PatchList::selectRandom()
{
    const auto n = getNumRows();

    if (n < 2)
        return;

    // Never the row already loaded.
    auto row = random.nextInt (n);
    // Ends because at most one row is selected and there are at least two to draw from; with a
    // single row it would spin for ever, hence the early return above.
    while (listBox.isRowSelected (row))
        row = random.nextInt (n);

    loadRow (row);
}

void PatchList::loadRow (int row)
{
    const auto entry = getRow (row);

    if (entry.isValid())
        library.setSelectedPatch (entry[ids::path].toString(), true);
}

void PatchList::patchSelected (juce::ValueTree& entry)
{
    selectedPath = entry[ids::path].toString();
    showSelection();
}

void PatchList::showSelection()
{
    // Stays -1 when the path is empty or its patch is filtered out, and the list box is then
    // cleared. If several rows share the path, the last one wins.
    selectedRow = -1;

    for (size_t i = 0; i < rows.size(); ++i)
        if (selectedPath.isNotEmpty() && rows[i][ids::path].toString() == selectedPath)
            selectedRow = static_cast<int> (i);

    if (selectedRow >= 0)
    {
        // The second argument turns off the list box's own scrolling, so that the height test
        // below decides about it.
        listBox.selectRow (selectedRow, true, true);

        // Only once the list has its size: a view scrolled at height 0 keeps that offset.
        if (listBox.getHeight() > 0)
            listBox.scrollToEnsureRowIsOnscreen (selectedRow);
    }
    else
    {
        listBox.deselectAllRows();
    }
}

void PatchList::applyLookAndFeel()
{
    if (lookAndFeel == nullptr)
        return;

    listBox.setRowHeight (lookAndFeel->getRowHeight());
    listBox.setColour (juce::ListBox::backgroundColourId, lookAndFeel->getDarkColour());
    listBox.updateContent();
    repaint();
}

void PatchList::resized()
{
    listBox.setBounds (getLocalBounds());
}

void PatchList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    const auto entry = getRow (row);

    if (lookAndFeel == nullptr || ! entry.isValid())
        return;

    // The row is drawn as unselected, and the selection is painted over it by the next call.
    lookAndFeel->drawListRow (row % 2 == 1, g, width, height, entry[ids::name].toString(), false, false);
    lookAndFeel->drawRowSelection (g, isSelected, { 0, 0, width, height });
}

void PatchList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // Loading comes before the menu, whose actions work on the list box's selected row and not on
    // the row clicked.
    loadRow (row);

    if (e.getNumberOfClicks() < 2 && ! programChangeMode && (e.mods.isPopupMenu() || e.mods.isCtrlDown()))
        showPopup();
}

void PatchList::listBoxItemDoubleClicked (int, const juce::MouseEvent&)
{
    if (programChangeMode || onDoubleClick == nullptr)
        return;

    loadRow (listBox.getLastRowSelected());
    onDoubleClick();
}

bool PatchList::handleKey (const juce::KeyPress& key)
{
    const auto vertical = key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;

    // Returning false leaves the up and down keys unhandled in this mode, so they can travel on to
    // a parent component.
    if (vertical && programChangeMode)
        return false;

    if (key == juce::KeyPress::upKey)
        selectPrevious();
    else if (key == juce::KeyPress::downKey)
        selectNext();
    else if (key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey)
    {
        const auto next = key == juce::KeyPress::rightKey;
        // In the last column (edge 1) the right key moves nothing, in the first (-1) the left key;
        // both still count as handled.
        if (edge != (next ? 1 : -1))
            moveKeyboardFocusToSibling (next);
    }
    else
        return false;

    return true;
}

void PatchList::showPopup()
{
    if (getRow (listBox.getSelectedRow()).isValid())
        popup.showPopupMenu ([] (int) {});
}

void PatchList::deleteSelected()
{
    const auto path = getRow (listBox.getSelectedRow())[ids::path].toString();

    if (path.isNotEmpty())
        library.removePatchFile (path, true, true);
}

void PatchList::revealSelected()
{
    const auto path = getRow (listBox.getSelectedRow())[ids::path].toString();

    // The path is tested first because juce::File expects an absolute one and asserts on others in
    // debug builds.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
        juce::File (path).revealToUser();
}

void PatchList::renameSelected()
{
    // Taken before the alert opens, so the rename applies to this patch even if another is loaded
    // while the user types.
    const auto oldPath = getRow (listBox.getSelectedRow())[ids::path].toString();
    juce::Component::SafePointer<PatchList> safe (this);

    alertManager.showAlertWithTextbox ("RENAME PATCH", "Enter a new name",
        [safe, oldPath] (gui::AlertWithTextbox& alert, juce::TextButton* button)
        {
            if (safe == nullptr || button == nullptr || button->getButtonText() != "Confirm" || safe->onRenamePatch == nullptr
                || oldPath.isEmpty() || ! juce::File::isAbsolutePath (oldPath))
                return;

            // The new name becomes the file name in the old file's folder and nothing else:
            // the rest of the path stays as it was, whatever text it shares with the name.
            const auto newName = alert.getText();
            // For "/Lib/Pads/Pad.xml" and the text "Warm" the result is "/Lib/Pads/Warm.xml".
            const auto folder = juce::File (oldPath).getParentDirectory().getFullPathName();
            safe->onRenamePatch (folder + juce::File::getSeparatorString() + newName + ".xml", oldPath);
        },
        { "Confirm", "Cancel" });
}

void PatchList::setProgramChangeMode (bool on)
{
    programChangeMode = on;
    // Marks do not carry over from one mode to the other. The updateContent that follows lets the
    // row components update themselves for the new mode.
    clearDragMarks();
    listBox.updateContent();
}

bool PatchList::isMarkedForDrag (int row) const
{
    return juce::isPositiveAndBelow (row, static_cast<int> (marks.size())) && marks[(size_t) row];
}

int PatchList::countMarkedForDrag() const
{
    return static_cast<int> (std::count (marks.begin(), marks.end(), true));
}

void PatchList::clearDragMarks()
{
    std::fill (marks.begin(), marks.end(), false);
    dragAnchorRow = -1;
    listBox.repaint();
}

// Ctrl toggles the row, Shift adds a range, and a plain press on an unmarked row starts afresh
// with that row alone. A plain press on a marked row changes no marks, so a marked group can be
// dragged by any of its rows.
void PatchList::markForDrag (int row, juce::ModifierKeys mods)
{
    if (! juce::isPositiveAndBelow (row, static_cast<int> (marks.size())))
        return;

    if (mods.isCtrlDown())
    {
        marks[(size_t) row] = ! marks[(size_t) row];
    }
    else if (mods.isShiftDown())
    {
        // The range starts at the row last pressed, or at row 0 when nothing is marked. With the
        // anchor at 2, Shift on row 5 marks 2 to 5; the anchor is then 5, so Shift on row 1 marks
        // 1 to 5. Marks outside the range remain.
        const auto from = countMarkedForDrag() > 0 && dragAnchorRow >= 0 ? dragAnchorRow : 0;

        if (countMarkedForDrag() == 0)
            clearDragMarks();

        for (auto r = juce::jmin (from, row); r <= juce::jmax (from, row); ++r)
            marks[(size_t) r] = true;
    }
    else if (! marks[(size_t) row])
    {
        clearDragMarks();
        marks[(size_t) row] = true;
    }

    // Set last, because clearDragMarks resets the anchor to -1.
    dragAnchorRow = row;
    listBox.repaint();
}

void PatchList::setFavourite (int row, bool favourite)
{
    const auto entry = getRow (row);

    if (entry.isValid() && onFavouriteChanged != nullptr)
        onFavouriteChanged (favourite, entry);

    // The heart shows what the entry holds now: unchanged when the file could not be written.
    refreshRows();
}

void PatchList::refreshRows()
{
    listBox.updateContent();
    listBox.repaint();
}

juce::Component* PatchList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The list box may ask for rows past the end, so the range is passed along and the result can
    // be null.
    auto* component = reuseRowComponent<PatchRow> (juce::isPositiveAndBelow (row, getNumRows()), existing, *this);

    if (component != nullptr)
        component->updateForRow (row);

    return component;
}

std::vector<juce::ValueTree> PatchList::getDraggedEntries() const
{
    std::vector<juce::ValueTree> dragged;

    // Marks take precedence over the selection, and the entries come out in row order. Indexing
    // rows by a mark's position works because refresh gives both the same size. Without marks the
    // selected row is dragged, if there is one.
    if (countMarkedForDrag() > 0)
    {
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i])
                dragged.push_back (rows[i]);

        return dragged;
    }

    const auto selection = listBox.getSelectedRows();

    for (int i = 0; i < selection.size(); ++i)
        if (auto entry = getRow (selection[i]); entry.isValid())
            dragged.push_back (entry);

    return dragged;
}

juce::var PatchList::getDragSourceDescription (const juce::SparseSet<int>& selection)
{
    return selection.size() > 1 ? "ProgramChangeMulti" : "ProgramChange";
}

juce::String PatchList::getTooltipForRow (int row)
{
    const auto entry = getRow (row);
    return entry.isValid() ? entry[ids::notes].toString() : juce::String();
}

} // namespace korvane::upb
