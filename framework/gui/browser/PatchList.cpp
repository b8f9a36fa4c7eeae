#include "gui/browser/PatchList.h"

#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/PatchRow.h"
#include "gui/browser/RowComponents.h"
#include "upb/Identifiers.h"

#include <algorithm>

namespace korvane::upb
{

PatchList::PatchList (MDL_Manager& lib)
    : library (lib)
{
    listBox.setModel (this);
    listBox.setMultipleSelectionEnabled (false);
    addAndMakeVisible (listBox);
    library.addListener (this);
    refresh();
}

PatchList::~PatchList()
{
    library.removeListener (this);
    listBox.setModel (nullptr);
}

void PatchList::setFilterText (const juce::String& text)
{
    if (text == filterText)
        return;

    filterText = text;
    refresh();
}

void PatchList::refresh()
{
    rows.clear();
    const auto& tree = library.getLibrary();
    rows.reserve (static_cast<size_t> (tree.getNumChildren()));

    for (const auto& entry : tree)
    {
        if (filterText.isNotEmpty()
            && ! entry[ids::name].toString().containsIgnoreCase (filterText)
            && ! entry[ids::author].toString().containsIgnoreCase (filterText)
            && ! entry[ids::collection].toString().containsIgnoreCase (filterText))
            continue;

        if ((bool) entry[ids::selected])
            selectedPath = entry[ids::path].toString();

        rows.push_back (entry);
    }

    std::sort (rows.begin(), rows.end(), [] (const juce::ValueTree& a, const juce::ValueTree& b)
    {
        return a[ids::name].toString().compareNatural (b[ids::name].toString()) < 0;
    });

    marks.assign (rows.size(), false);
    dragAnchorRow = -1;
    listBox.updateContent();
    showSelection();
}

juce::ValueTree PatchList::getRow (int row) const
{
    return juce::isPositiveAndBelow (row, static_cast<int> (rows.size())) ? rows[static_cast<size_t> (row)] : juce::ValueTree();
}

void PatchList::selectPrevious()
{
    if (! rows.empty())
        loadRow (selectedRow <= 0 ? getNumRows() - 1 : selectedRow - 1);
}

void PatchList::selectNext()
{
    if (! rows.empty())
        loadRow (selectedRow < 0 || selectedRow + 1 >= getNumRows() ? 0 : selectedRow + 1);
}

void PatchList::selectRandom()
{
    const auto n = getNumRows();

    if (n == 0)
        return;

    if (n == 1 || selectedRow < 0)
    {
        loadRow (random.nextInt (n));
        return;
    }

    // Never the row already loaded.
    const auto offset = 1 + random.nextInt (n - 1);
    loadRow ((selectedRow + offset) % n);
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
    selectedRow = -1;

    for (size_t i = 0; i < rows.size(); ++i)
        if (selectedPath.isNotEmpty() && rows[i][ids::path].toString() == selectedPath)
            selectedRow = static_cast<int> (i);

    if (selectedRow >= 0)
    {
        listBox.selectRow (selectedRow, true, true);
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

    lookAndFeel->drawListRow (row % 2 == 1, g, width, height, entry[ids::name].toString(), false, false);
    lookAndFeel->drawRowSelection (g, isSelected, { 0, 0, width, height });
}

void PatchList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    loadRow (row);
}

void PatchList::setProgramChangeMode (bool on)
{
    programChangeMode = on;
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

    dragAnchorRow = row;
    listBox.repaint();
}

void PatchList::setFavourite (int row, bool favourite)
{
    auto entry = getRow (row);

    if (entry.isValid())
        entry.setProperty (ids::favourite, favourite, nullptr);
}

juce::Component* PatchList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* component = reuseRowComponent<PatchRow> (juce::isPositiveAndBelow (row, getNumRows()), existing, *this);

    if (component != nullptr)
        component->updateForRow (row);

    return component;
}

std::vector<juce::ValueTree> PatchList::getDraggedEntries() const
{
    std::vector<juce::ValueTree> entries;

    if (countMarkedForDrag() > 0)
    {
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i])
                entries.push_back (rows[i]);

        return entries;
    }

    const auto selection = listBox.getSelectedRows();

    for (int i = 0; i < selection.size(); ++i)
        if (auto entry = getRow (selection[i]); entry.isValid())
            entries.push_back (entry);

    return entries;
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
