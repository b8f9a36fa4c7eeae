/*
 * Shows a list of folders as two-column rows and offers a context menu to remove, reveal or count
 * them. The box is its own model. Rows 0 and 1 are fixed slots that can be blanked but not taken
 * out; later rows are extra directories. Menu actions work on the selected row, and a removal
 * edits the array at once but leaves the refresh of the rows to the async update.
 */
#include "gui/browser-earlier/AddCollectionListBox.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"

#include <cmath>

namespace korvane::gui
{
inline namespace tarnex_forms
{

namespace
{

bool isListedFolder (const juce::File& folder)
{
    // An empty File marks a blanked slot and does not count as a folder.
    return folder != juce::File() && folder.isDirectory();
}

juce::Colour lightened (juce::Colour c)
{
    // Shrinks each channel's distance from white to about 4/7: 100 becomes 166 and 255 stays 255.
    // Alpha is kept.
    const auto up = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - (float) v) * 0.5714286f); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

} // namespace

AddCollectionListBox::AddCollectionListBox (juce::Array<juce::File>& folders, KVJuce_UPB_AlertManager& alerts)
    : alertManager (alerts), directories (folders), revealFolder ([] (const juce::File& f) { f.revealToUser(); })
{
    setModel (this);
    setMultipleSelectionEnabled (false);
}

AddCollectionListBox::~AddCollectionListBox()
{
    cancelPendingUpdate();
    // The model is this object, so the base class must not keep the pointer once this part is
    // gone.
    setModel (nullptr);
}

int AddCollectionListBox::getNumRows()
{
    return directories.size();
}

juce::String AddCollectionListBox::getRowText (int row, bool rowIsSelected) const
{
    // A row without a label is numbered from row 2, which becomes "Extra Directory 1". The bar
    // added below is where paintListBoxItem() splits the text.
    const auto label = row < rowLabels.size() ? rowLabels[row] : "Extra Directory " + juce::String (row - 1);
    return label + "|  " + directories[row].getFullPathName() + (rowIsSelected ? "   [EDIT]" : "");
}

void AddCollectionListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    auto* lf = findBrowserLookAndFeel (*this);

    // A list box may ask for rows past the end of the data.
    if (lf == nullptr || row < 0 || row >= directories.size())
        return;

    // The row is drawn one pixel larger on each side, hence the -1 in the coordinates below.
    const auto W = width + 2, H = height + 2;
    const auto& sheet = *lf->styleSheet;
    const auto base = row % 2 == 1 ? sheet.getBackgroundColour() : sheet.getPanelColour();

    g.setColour (rowIsSelected ? lightened (base) : base);
    g.fillRect (-1, -1, W, H);
    g.setColour (findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect (static_cast<int> ((float) W * 0.975f), -1, static_cast<int> ((float) W * 0.025f), H);

    const auto font = sheet.getTextFont();
    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont (font);

    const auto text = getRowText (row, rowIsSelected);
    const auto bar = text.indexOfChar ('|');
    const auto labelPart = bar < 0 ? text : text.substring (0, bar);
    // The bar stays with the path, so it is drawn as the separator between the columns.
    const auto pathPart = bar < 0 ? juce::String() : text.substring (bar);

    // With W at 430 and a label 80 wide, the margin is 30, the label gets 80, the gap 20 and the
    // path the remaining 300. The minimums keep widths from going negative: at W = 25 the margin
    // takes everything.
    const auto m = juce::jmin (W, 30);
    const auto A = W - m;
    const auto L = juce::jmin (A, juce::jmax (static_cast<int> (std::ceil (font.getStringWidthFloat (labelPart))), static_cast<int> ((float) A * 0.125f)));
    const auto G = juce::jmin (A - L, 20);

    g.drawText (labelPart, m - 1, -1, L, H, juce::Justification::centredLeft, true);
    g.drawText (pathPart, m + L + G - 1, -1, A - L - G, H, juce::Justification::centredLeft, true);
}

void AddCollectionListBox::listBoxItemClicked (int, const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu() && ! event.mods.isCtrlDown())
        return;

    initPopup();
    // The result is ignored because each item carries its own action.
    popupMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [] (int) {});
}

void AddCollectionListBox::backgroundClicked (const juce::MouseEvent&)
{
    deselectAllRows();
}

void AddCollectionListBox::initPopup()
{
    // Rebuilt for each opening, since "Remove" depends on the current selection.
    popupMenu.clear();

    // The menu may outlive the list (an editor closed while it is open).
    const auto ifAlive = [safeThis = juce::Component::SafePointer<AddCollectionListBox> (this)] (void (AddCollectionListBox::*run)())
    {
        return [safeThis, run]
        {
            if (safeThis != nullptr)
                (safeThis.getComponent()->*run)();
        };
    };

    if (getSelectedRow() > 1)
        popupMenu.addItem ("Remove", ifAlive (&AddCollectionListBox::removeSelectedDirectory));

    popupMenu.addItem ("Show Folder", ifAlive (&AddCollectionListBox::showSelectedFolder));
    popupMenu.addItem ("No. of Files", ifAlive (&AddCollectionListBox::showNumFiles));
}

void AddCollectionListBox::removeSelectedDirectory()
{
    const auto row = getSelectedRow();

    // Removing row 2 moves row 3 up into its place. Rows 0 and 1 are blanked instead, so the rows
    // after them keep their indices.
    if (row > 1 && row < directories.size())
        directories.remove (row);
    else if (row == 0 || row == 1)
        directories.set (row, juce::File());

    triggerAsyncUpdate();
}

void AddCollectionListBox::showSelectedFolder()
{
    // With nothing selected the index is -1, for which the array returns an empty File, and
    // nothing is revealed.
    const auto folder = directories[getSelectedRow()];

    if (folder != juce::File() && folder.exists() && revealFolder != nullptr)
        revealFolder (folder);
}

int AddCollectionListBox::countPatchFiles (const juce::File& folder)
{
    if (! isListedFolder (folder))
        return 0;

    // Counts by extension through all subfolders without opening the files; symbolic links are
    // followed unless they form a cycle.
    return folder.findChildFiles (juce::File::findFiles, true, "*.xml", juce::File::FollowSymlinks::noCycles).size();
}

void AddCollectionListBox::showNumFiles()
{
    alertManager.createAndShowAlert ([] (int) {}, "Compatible Files Found", juce::String (countPatchFiles (directories[getSelectedRow()])),
                                     "OK", {}, {}, false, false);
}

void AddCollectionListBox::handleAsyncUpdate()
{
    // Doubling after the cut keeps the height even: a scale of 1 gives 70, and 0.5 gives 17, then
    // 34. The minimum of 1 covers very small scales.
    setRowHeight (juce::jmax (1, 2 * static_cast<int> (35.0f * fontScale)));
    updateContent();
    updateContent();
    repaint();
}

void AddCollectionListBox::resized()
{
    juce::ListBox::resized();
    // The thickness follows the width, so it is set again on each resize: 1000 px gives 7.
    getViewport()->setScrollBarThickness (static_cast<int> (0.0075f * (float) getWidth()));
}

} // namespace tarnex_forms
} // namespace korvane::gui
