/*
 * Turns clicks, keys and menu choices in the patch column into requests to the library, and turns
 * the library's answers back into a highlight. A selected row goes through selectedRowsChanged and
 * applySelection to setSelectedPatch; the library reports back through patchSelected, which stores
 * the entry and calls showEntry. Since that highlight is itself a row selection,
 * suppressSelectionWrites is set around it so it can't load the patch a second time. Rows live in
 * the items tree and the list box is refreshed asynchronously after changes.
 */
#include "gui/browser-earlier/KVJuce_UPB_PatchList.h"

#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/PatchListboxRowComponent.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;

const juce::Identifier patchListType { "Patch_VT" };
const juce::Identifier patchListState { "patchLBState" };
const juce::Identifier multiDragType { "multidragVT" };
} // namespace

// The popup call is qualified because virtual dispatch does not reach further derived classes
// during construction.
KVJuce_UPB_PatchList::KVJuce_UPB_PatchList (std::shared_ptr<juce::ValueTree> guiStateTree, KVJuce_UniversalPatchManager& patchManager,
                                            KVJuce_UPB_MDL_Manager& metadataLibrary, KVJuce_UPB_AlertManager& alerts,
                                            ResourceLookup icons)
    : KVJuce_UPB_List (patchListType, std::move (guiStateTree), patchListState, patchManager, metadataLibrary, alerts),
      resources (std::move (icons))
{
    KVJuce_UPB_PatchList::initListPopup();
    library.addListener (this);
}

KVJuce_UPB_PatchList::~KVJuce_UPB_PatchList()
{
    // Rows hold references to this list: they go with the model, before the library listener.
    cancelPendingUpdate();
    setModel (nullptr);
    library.removeListener (this);
}

void KVJuce_UPB_PatchList::initListPopup()
{
    // The exchange returns the old flag, so the first call fills the menu and later calls add
    // nothing.
    if (std::exchange (menuFilled, true))
        return;

    // The menu may outlive the list (an editor closed while it is open).
    juce::Component::SafePointer<KVJuce_UPB_PatchList> safeThis (this);

    juce::PopupMenu::Item deleteItem ("Delete Patch");
    deleteItem.itemID = deletePatchItemId;
    deleteItem.action = [safeThis]
    {
        if (safeThis == nullptr)
            return;

        // An empty name means there is no selected patch to remove.
        if (const auto name = safeThis->getFirstSelectedName(); name.isNotEmpty())
            safeThis->library.removePatch (name);
    };
    popupMenu.menu.addItem (std::move (deleteItem));

    juce::PopupMenu::Item showItem ("Show Patch File");
    showItem.itemID = showPatchFileItemId;
    showItem.action = [safeThis]
    {
        if (safeThis == nullptr)
            return;

        // With no selection getSelectedRow gives -1, getChild an invalid tree and the path an
        // empty text, which the absolute path test below turns away. That test also comes first
        // because juce::File expects an absolute path.
        const auto path = safeThis->items.getChild (safeThis->getSelectedRow (0))[ids::path].toString();

        if (juce::File::isAbsolutePath (path) && juce::File (path).exists())
            juce::File (path).revealToUser();
    };
    popupMenu.menu.addItem (std::move (showItem));
}

// Reads through the stored entry, which shares its data with the library's tree, so nothing is
// copied here. Without a current entry the result is empty.
juce::String KVJuce_UPB_PatchList::currentName() const
{
    return currentEntry[ids::name].toString();
}

int KVJuce_UPB_PatchList::indexOfName (const juce::String& name) const
{
    // Identifiers are pooled: finding a row compares pointers, not texts.
    return name.isEmpty() ? -1 : items.indexOf (items.getChildWithName (juce::Identifier (name)));
}

void KVJuce_UPB_PatchList::addEntry (const juce::String& name, const juce::String& path, int favourite, int alpha)
{
    // The first row of a name wins; a second patch of that name is dropped, as indexOfName could
    // never reach its row.
    if (name.isEmpty() || indexOfName (name) >= 0)
        return;

    // Complete before it joins the list: listeners of the items see no favourite or order change.
    juce::ValueTree row { juce::Identifier (name) };
    row.setProperty (ids::path, path, nullptr);
    row.setProperty (ids::favourite, favourite, nullptr);

    if (alpha >= 0)
        row.setProperty (ids::alpha, alpha, nullptr);

    items.appendChild (row, nullptr);
}

// The last argument of sort lets rows that compare as equal change places. An unknown mode keeps
// the order as it is.
void KVJuce_UPB_PatchList::sortTree (juce::ValueTree& tree, int mode) const
{
    switch (mode)
    {
        case aToZ:              tree.sort (ascendingComparator, nullptr, false); break;
        case zToA:              tree.sort (descendingComparator, nullptr, false); break;
        case favouritesFirst:   tree.sort (favouritesComparator, nullptr, false); break;
        case factoryOrderFirst: tree.sort (alphaOrderComparator, nullptr, false); break;
        default: break;
    }
}

void KVJuce_UPB_PatchList::setSortMode (int mode)
{
    sortMode = mode;
    sortTree (items, mode);
    triggerAsyncUpdate();
    // The list box remembers selections by row number, so after a sort the old number may point at
    // another patch. In a list of three, the current patch in row 0 from A to Z sits in row 2 from
    // Z to A; showEntry looks it up by name again.
    showEntry ({});
}

void KVJuce_UPB_PatchList::showEntry (const juce::String& name)
{
    if (! currentEntry.isValid())
        return;

    const int row = indexOfName (name.isNotEmpty() ? name : currentName());
    // ListBox refuses to select rows beyond the count it took at its last updateContent, so a
    // waiting refresh has to land before the selection below.
    flushPendingRefresh();

    // The selection calls below notify selectedRowsChanged synchronously; without the flag
    // applySelection would ask the library to load the patch that is merely being shown.
    suppressSelectionWrites = true;

    if (row >= 0)
        juce::ListBox::selectRow (row, false, true);
    else
        deselectAllRows();

    suppressSelectionWrites = false;

    triggerAsyncUpdate();

    if (row >= 0)
        scrollToEnsureRowIsOnscreen (row);
}

void KVJuce_UPB_PatchList::setHighlightHidden (bool hidden)
{
    if (! hidden)
    {
        showEntry ({});
        return;
    }

    suppressSelectionWrites = true;
    // currentEntry stays untouched, which is what lets a later call with false find the row again.
    deselectRow (getSelectedRow (0));
    suppressSelectionWrites = false;
}

void KVJuce_UPB_PatchList::loadRandomPatch()
{
    const int rows = getNumRows();

    // With a single row that is already selected, the draw below would never end.
    if (rows < 2)
        return;

    int row = random.nextInt (rows);

    while (isRowSelected (row))
        row = random.nextInt (rows);

    library.setSelectedPatch (items.getChild (row).getType().toString(), true);
}

juce::ValueTree KVJuce_UPB_PatchList::getMultiDragTree() const
{
    juce::ValueTree marked (multiDragType);

    for (const auto& item : items)
        if ((bool) item[ids::multidrag])
            marked.appendChild (item.createCopy(), nullptr);

    sortTree (marked, sortMode);
    return marked;
}

void KVJuce_UPB_PatchList::clearMultiDrag()
{
    for (auto item : items)
        item.setProperty (ids::multidrag, false, nullptr);

    // The anchor is a row number belonging to the marks just removed, so it goes back to -1 with
    // them.
    multiDragAnchor = -1;
    triggerAsyncUpdate();
}

int KVJuce_UPB_PatchList::countMultiDrag() const
{
    return (int) std::count_if (items.begin(), items.end(), [] (const juce::ValueTree& item) { return (bool) item[ids::multidrag]; });
}

bool KVJuce_UPB_PatchList::keyPressed (const juce::KeyPress& key)
{
    const bool upOrDown = key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;

    // Moving the selection would load a patch, which this mode must not do. Returning false leaves
    // the key to the parent components.
    if (upOrDown && programChangeMode)
        return false;

    return KVJuce_UPB_List::keyPressed (key);
}

void KVJuce_UPB_PatchList::applySelection (int row)
{
    if (suppressSelectionWrites)
        return;

    if (const auto item = items.getChild (row); item.isValid())
        library.setSelectedPatch (item.getType().toString(), true);
}

// Steps from the library's current patch, not from the highlighted row, and does not wrap: from
// row 0 a delta of -1 asks for child -1, which is invalid, so nothing loads. The same holds past
// the last row, or when the filters hide the current patch.
void KVJuce_UPB_PatchList::selectNeighbour (int delta)
{
    const int row = indexOfName (currentName());

    if (row < 0)
        return;

    if (const auto neighbour = items.getChild (row + delta); neighbour.isValid())
        library.setSelectedPatch (neighbour.getType().toString(), true);
}

void KVJuce_UPB_PatchList::selectPrevious (bool)
{
    selectNeighbour (-1);
}

void KVJuce_UPB_PatchList::selectNext (bool)
{
    selectNeighbour (1);
}

void KVJuce_UPB_PatchList::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    auto* browserLook = findBrowserLookAndFeel (*this);
    const auto item = items.getChild (rowNumber);

    if (browserLook == nullptr || ! item.isValid())
        return;

    if (programChangeMode)
    {
        // The row component draws the name beside its drag marks.
        browserLook->drawPatchRow (rowNumber, g, width, height, width, {}, rowIsSelected);
        return;
    }

    // Leaves room at the right for the row's icons: of 200 pixels the name gets 170, or 150 when
    // the row has an alpha value.
    const int textWidth = (int) ((float) width * (item.hasProperty (ids::alpha) ? 0.75f : 0.85f));
    browserLook->drawPatchRow (rowNumber, g, width, height, textWidth, item.getType().toString(), rowIsSelected);
}

// The list box hands over ownership of the existing component: it must be returned or deleted
// here. Rows scrolled into view reuse one and are only given their new number.
juce::Component* KVJuce_UPB_PatchList::refreshComponentForRow (int rowNumber, bool, juce::Component* existing)
{
    if (rowNumber >= items.getNumChildren())
    {
        delete existing;
        return nullptr;
    }

    if (auto* row = dynamic_cast<PatchListboxRowComponent*> (existing))
    {
        row->update (rowNumber);
        return row;
    }

    delete existing;
    return new PatchListboxRowComponent (*this, rowNumber);
}

void KVJuce_UPB_PatchList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // The second press of a double click stops here, so it neither loads the patch again nor opens
    // the menu.
    if (e.getNumberOfClicks() >= 2)
        return;

    // Clicking the row that is already selected changes no selection and so would not reach
    // applySelection by itself; this loads the patch again. A first click on another row loads
    // through selectedRowsChanged instead.
    if (e.mods.isLeftButtonDown() && row == lastClickedRow)
        applySelection (row);

    // The callback is empty because the menu items carry their own actions.
    if (! programChangeMode && (e.mods.isCommandDown() || e.mods.isPopupMenu()))
        popupMenu.showAsync ([] (int) {}, *this);

    lastClickedRow = row;
    triggerAsyncUpdate();
}

void KVJuce_UPB_PatchList::listBoxItemDoubleClicked (int, const juce::MouseEvent&)
{
    if (onDoubleClick != nullptr && ! programChangeMode)
        onDoubleClick();
}

void KVJuce_UPB_PatchList::selectedRowsChanged (int lastRow)
{
    // An empty selection keeps the last stored rows, so hiding the highlight does not erase them.
    // Rows are stored even while suppressSelectionWrites is set; the flag only holds back the
    // load.
    if (getNumSelectedRows() > 0 && guiState != nullptr)
    {
        juce::Array<juce::var> rows;

        for (int i = 0; i < getNumSelectedRows(); ++i)
            rows.add (getSelectedRow (i));

        guiState->setProperty (stateProperty, rows, nullptr);
    }

    if (lastRow >= 0)
        applySelection (lastRow);
}

// Several triggers before the message loop runs end in one refresh. The row height is set again
// here so that a changed font scale takes effect.
void KVJuce_UPB_PatchList::handleAsyncUpdate()
{
    setRowHeight (rowHeightForFontScale());
    updateContent();
    repaint();
}

void KVJuce_UPB_PatchList::patchSelected (juce::ValueTree& entry)
{
    // Entries announced without the selected flag are ignored, so they can't replace the current
    // patch.
    if (! (bool) entry[ids::selected])
        return;

    currentEntry = entry;
    showEntry ({});
}

} // namespace tarnex_forms
} // namespace korvane::gui
