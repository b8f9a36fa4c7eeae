/*
 * Lists the children of a tree owned elsewhere, reading them afresh at each paint or click instead
 * of caching names. After the tree changes, triggering the asynchronous update brings the rows up
 * to date.
 */
#include "gui/browser-earlier/ExportListBox.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{

ExportListBox::ExportListBox (juce::ValueTree* collections) : tree (collections)
{
    setModel (this);
    setMultipleSelectionEnabled (false);
}

ExportListBox::~ExportListBox()
{
    cancelPendingUpdate();
    // ListBox is the first base and so is destroyed last, after the model part; its model pointer
    // must be cleared while the model still exists.
    setModel (nullptr);
}

int ExportListBox::getNumRows()
{
    return tree != nullptr ? tree->getNumChildren() : 0;
}

void ExportListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (auto* lf = findBrowserLookAndFeel (*this); lf != nullptr && row >= 0 && row < getNumRows())
        lf->drawListRow (row, g, width, height, tree->getChild (row).getType().toString(), rowIsSelected);
}

void ExportListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (onCollectionClicked != nullptr && row >= 0 && row < getNumRows())
        onCollectionClicked (tree->getChild (row).getType().toString());
}

void ExportListBox::backgroundClicked (const juce::MouseEvent&)
{
    deselectAllRows();
}

void ExportListBox::handleAsyncUpdate()
{
    // The cast comes before the doubling: a scale of 0.5 gives 17.5, then 17, then a height of 34.
    setRowHeight (juce::jmax (1, 2 * static_cast<int> (35.0f * fontScale)));
    updateContent();
    updateContent();
    repaint();
}

} // namespace tarnex_forms
} // namespace korvane::gui
