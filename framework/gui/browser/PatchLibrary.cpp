/*
 * Narrows the patch library through four tag columns and lays them out beside the patch list. A
 * selection change enters tagSelectionChanged, which recomputes that column's stage in filtered
 * from the stage on its left and refills the next column; the refill triggers the same step there,
 * until the patch list receives the last stage. Sort order, search field and AND/OR choices take a
 * detour: a click writes them to browserProperties, and the tree listener applies them to the
 * widgets. Row selections are replayed from guiProperties once the columns have been filled.
 */
#include "gui/browser/PatchLibrary.h"

#include "gui/alerts/AlertManager.h"
#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"
#include "upb/PatchManager.h"

namespace korvane::upb
{
namespace
{
    // The position in the array is the column number, so the order must match the Column
    // enumerators; stateKey depends on the same order. The index is not checked and must lie in 0
    // to 3.
    const juce::Identifier& tagKey (int column)
    {
        static const juce::Identifier* keys[] { &ids::collection, &ids::category, &ids::types, &ids::timbres };
        return *keys[column];
    }

    const juce::Identifier& stateKey (int column)
    {
        static const juce::Identifier* keys[] { &ids::colLBState, &ids::catLBState, &ids::typLBState, &ids::timLBState };
        return *keys[column];
    }

    /** Types and timbres are stored numbered ("types0", "types1" ...), up to the first gap. */
    bool isNumbered (int column) { return column >= 2; }

    // Calls visit for the tags an entry has in one column. Collection and category give exactly
    // one call, with an empty string when the property is missing, so callers have to cope with
    // empty tags.
    template <typename Visit>
    void forEachTag (const juce::ValueTree& entry, int column, Visit&& visit)
    {
        const auto& key = tagKey (column);

        if (! isNumbered (column))
        {
            visit (entry[key].toString());
            return;
        }

        // With "types0", "types1" and "types3" present, i = 2 finds no property and ends the loop,
        // so "types3" is not visited. An entry without "types0" gives no call at all.
        for (int i = 0;; ++i)
        {
            const juce::Identifier property (key.toString() + juce::String (i));
            if (! entry.hasProperty (property))
                break;
            visit (entry[property].toString());
        }
    }

    // The match is exact and case-sensitive. An empty tag would match an entry that has no
    // collection, which is why filterStage strips empty tags first.
    bool carries (const juce::ValueTree& entry, int column, const juce::String& tag)
    {
        auto found = false;
        forEachTag (entry, column, [&] (const juce::String& value) { found = found || value == tag; });
        return found;
    }
} // namespace

// Members are initialised in the order the class declares them, so guiProperties and patchManager
// are ready when the lists receive them. windowState has been moved from by the time the body
// runs; use guiProperties there.
PatchLibrary::PatchLibrary (PatchManager& manager, std::shared_ptr<juce::ValueTree> windowState, gui::AlertManager& alerts)
    : collectionMenuButton (icons::folder, icons::size (icons::folder), "Open Collection Menu"),
      refreshButton (icons::refresh, icons::size (icons::refresh), "Refresh Patches"),
      sortButton (icons::sort, icons::size (icons::sort), "Sort Patches"),
      clearSlotsButton (icons::clearSlots, icons::size (icons::clearSlots), "Clear All Slots"),
      guiProperties (std::move (windowState)),
      browserProperties (manager.getBrowserProperties()),
      patchManager (manager),
      alertManager (alerts),
      library (manager.getLibrary()),
      collectionList (ids::colVT, guiProperties, ids::colLBState, patchManager, alerts),
      categoryList (ids::catVT, guiProperties, ids::catLBState, patchManager, alerts),
      typesList (ids::typeVT, guiProperties, ids::typLBState, patchManager, alerts),
      timbresList (ids::timbreVT, guiProperties, ids::timLBState, patchManager, alerts),
      patchList (patchManager.getLibrary(), alerts),
      programChangeList (alerts, patchManager),
      tagLists { &collectionList, &categoryList, &typesList, &timbresList }
{
    const std::pair<ListHeader*, juce::Component*> columns[] {
        { &collectionHeader, &collectionList }, { &categoryHeader, &categoryList }, { &typesHeader, &typesList },
        { &timbresHeader, &timbresList }, { &patchHeader, &patchList }
    };

    for (const auto& [header, list] : columns)
    {
        addAndMakeVisible (header);
        addAndMakeVisible (list);
    }

    // These callbacks must be in place before restoreListSelections at the end, because filling
    // the columns relies on them to run the stages. column is captured by value, as the loop
    // variable is gone when they fire.
    for (int column = 0; column < numTagColumns; ++column)
    {
        auto& list = *tagLists[(size_t) column];
        list.setMultipleSelectionEnabled (true);
        list.onSelectionChanged = [this, column] { tagSelectionChanged (column); };
    }

    collectionList.edge = -1;
    // onFavouriteChanged is looked up at the moment of the click, so the owner can assign it after
    // construction or leave it empty.
    patchList.onFavouriteChanged = [this] (bool favourite, juce::ValueTree entry)
    {
        if (onFavouriteChanged != nullptr)
            onFavouriteChanged (favourite, entry);
    };

    // getChildWithName returns an invalid tree when nothing was stored; hasProperty is then false
    // and the order falls back to 1, the "A - Z" item of initSortPopup.
    const auto sortState = browserProperties->getChildWithName (ids::patchSortState);
    patchList.setSortType (sortState.hasProperty ("id") ? (int) sortState["id"] : 1);
    initSortPopup();

    auto& searchBar = patchHeader.searchBar;
    patchHeader.hasSearchBar = true;
    searchBar.setName ("textbar");
    searchBar.setText (guiProperties->getProperty (ids::searchBarText).toString(), false);
    searchBar.isEmpty = searchBar.getText().isEmpty();
    // The restored text is handed to the patch list directly, since onTextChanged is not assigned
    // yet at this point.
    patchList.setFilterText (searchBar.getText());
    searchBar.onTextChanged = [this]
    {
        const auto text = patchHeader.searchBar.getText();
        guiProperties->setProperty (ids::searchBarText, text, nullptr);
        patchList.setFilterText (text);
    };
    searchBar.onOptionChosen = [this] (int option)
    {
        // 0: the menu was dismissed, the stored option stays.
        if (option > 0)
            browserProperties->getOrCreateChildWithName (ids::searchBarState, nullptr).setProperty ("id", option, nullptr);
    };

    refreshButton.onClick = [this] { refreshFromPatchFiles(); };
    // The result callback is empty because the menu items carry their own actions, set in
    // initSortPopup.
    sortButton.onClick = [this] { sortPopup.showPopupMenu ([] (int) {}); };
    clearSlotsButton.onClick = [this] { showClearSlotsQuestion(); };

    // JUCE flips the toggle state before it calls onClick, so toggleAndOr reads the new state, not
    // the old one.
    for (auto* button : { &typeAndOrButton, &timbreAndOrButton })
        button->setClickingTogglesState (true);

    typeAndOrButton.onClick = [this] { toggleAndOr (types); };
    timbreAndOrButton.onClick = [this] { toggleAndOr (timbres); };

    addChildComponent (programChangeHeader);
    addChildComponent (programChangeList);
    addAndMakeVisible (whiteBorder);

    // Over the title strips they sit on.
    for (juce::Component* button : { static_cast<juce::Component*> (&collectionMenuButton), static_cast<juce::Component*> (&refreshButton),
                                     static_cast<juce::Component*> (&typeAndOrButton), static_cast<juce::Component*> (&timbreAndOrButton),
                                     static_cast<juce::Component*> (&sortButton) })
        addAndMakeVisible (button);

    addChildComponent (clearSlotsButton);
    setShowProgramChange ((bool) guiProperties->getProperty (ids::showProgChange));
    guiProperties->addListener (this);
    library.addListener (this);

    // The stored search field, sort order and AND/OR states take effect as if just chosen.
    browserProperties->addListener (this);
    for (auto child : *browserProperties)
        for (int i = 0; i < child.getNumProperties(); ++i)
            browserPropertyChanged (child, child.getPropertyName (i));
    // Needed besides the loop: without a stored AND/OR child the loop never reaches the buttons,
    // and they would get no "OR" caption.
    showAndOrStates();

    restoreListSelections (guiProperties->createCopy());
}

PatchLibrary::~PatchLibrary()
{
    library.removeListener (this);
    guiProperties->removeListener (this);
    browserProperties->removeListener (this);

    // filtered is declared after the lists and so is destroyed before them; a selection change
    // fired while a list is torn down would otherwise write into stages that no longer exist.
    for (auto* list : tagLists)
        list->onSelectionChanged = nullptr;
}

// Applies the flag without storing it; a change of ids::showProgChange in guiProperties arrives
// here through valueTreePropertyChanged. The flag is set before resized(), which picks six or five
// columns by it.
void PatchLibrary::setShowProgramChange (bool show)
{
    showProgramChange = show;
    programChangeHeader.setVisible (show);
    programChangeList.setVisible (show);
    clearSlotsButton.setVisible (show);
    patchList.setProgramChangeMode (show);
    resized();
}

void PatchLibrary::setMenuItemHeight (float height)
{
    sortPopup.itemHeight = height;

    for (auto* list : tagLists)
        list->popup.itemHeight = height;

    patchList.popup.itemHeight = height;
}

std::vector<juce::ValueTree> PatchLibrary::libraryEntries() const
{
    const auto& tree = library.getLibrary();
    std::vector<juce::ValueTree> entries;
    entries.reserve ((size_t) tree.getNumChildren());

    // A juce::ValueTree is a reference-counted handle, so push_back shares the library's node
    // instead of duplicating its data.
    for (const auto& entry : tree)
        entries.push_back (entry);

    return entries;
}

void PatchLibrary::resetFilters()
{
    for (auto& stage : filtered)
        stage.clear();

    juce::StringArray collectionNames;

    // Entries without a collection add no row, yet they still pass while "ALL" is selected. Names
    // that differ in case get separate rows.
    for (const auto& entry : library.getLibrary())
        if (const auto name = entry[ids::collection].toString(); name.isNotEmpty())
            collectionNames.addIfNotAlreadyThere (name);

    // Selecting "ALL" runs the stages from left to right and fills the patch list.
    collectionList.setItems (collectionNames);
}

void PatchLibrary::restoreListSelections (const juce::ValueTree& rowState)
{
    resetFilters();

    // Left to right is essential: a stored row number refers to the list as it stands once the
    // columns before it are restored. Category row 1, for instance, means the second row of the
    // list built from the restored collection, not from the whole library.
    for (int column = 0; column < numTagColumns; ++column)
    {
        auto& list = *tagLists[(size_t) column];
        // The earlier value is put back afterwards, rather than false, so a suppression set by a
        // caller survives.
        const auto wasSuppressed = list.suppressStateSave;
        list.suppressStateSave = true;

        // rows points into rowState itself, so the tree passed in must not change while rows are
        // being selected; the constructor and reload() pass a copy for that reason. It is null
        // when the property is missing or holds no array, and the column then keeps its present
        // selection.
        const auto* rows = rowState[stateKey (column)].getArray();

        // A column that shows what is stored already is left as it is: no stage runs again.
        if (rows != nullptr && ! rows->isEmpty() && juce::var (*rows) != juce::var (list.getSelectedRowIndices()))
        {
            // Types and timbres add rows to what is selected, so "ALL" could otherwise stay beside
            // the restored rows, and filterStage lets everything through while "ALL" is among
            // them.
            list.deselectAllRows();

            for (const auto& row : *rows)
            {
                // Collection and category keep one row; types and timbres add to the selection.
                // Not scrolled before the list has its size: the view would keep that offset.
                list.selectRow ((int) row, list.getHeight() == 0, ! isNumbered (column));
            }

            // Rows that are no longer there leave "ALL", never an empty column.
            if (list.getNumSelectedRows() == 0)
                list.selectRow (0, true);
        }

        list.suppressStateSave = wasSuppressed;
    }
}

void PatchLibrary::reload()
{
    restoreListSelections (guiProperties->createCopy());
}

// Anything but a stored "and" means OR, a missing child or property included. Collections and
// categories would pick up the timbre key here, so isNumbered has to rule them out.
bool PatchLibrary::isAndMode (int column) const
{
    const auto states = browserProperties->getChildWithName (ids::andOrStates);
    const auto* key = column == types ? "typeAndFilterState" : "timbreAndFilterState";
    return isNumbered (column) && states[key].toString() == "and";
}

void PatchLibrary::showAndOrStates()
{
    const auto show = [this] (juce::TextButton& button, int column)
    {
        const auto on = isAndMode (column);
        // A notification would run onClick and with it toggleAndOr, which writes the property that
        // leads back here.
        button.setToggleState (on, juce::dontSendNotification);
        button.setButtonText (on ? "AND" : "OR");
    };

    show (typeAndOrButton, types);
    show (timbreAndOrButton, timbres);
}

void PatchLibrary::toggleAndOr (int column)
{
    const auto on = (column == types ? typeAndOrButton : timbreAndOrButton).getToggleState();
    const auto* key = column == types ? "typeAndFilterState" : "timbreAndFilterState";
    // Written before the stages run, because filterStage asks isAndMode, which reads this tree and
    // not the button. The write also reaches showAndOrStates through the listener, which updates
    // the caption.
    browserProperties->getOrCreateChildWithName (ids::andOrStates, nullptr).setProperty (key, on ? "and" : "or", nullptr);

    // The column's selection runs through the new combination, and on to the right.
    tagSelectionChanged (column);
}

void PatchLibrary::initSortPopup()
{
    sortPopup.target = this;
    int id = 0;

    // The position becomes the stored id: "A - Z" is 1 and "Alpha Patches" is 4. Reordering the
    // names would change the meaning of ids already stored.
    for (const auto* name : { "A - Z", "Z - A", "Favourites", "Alpha Patches" })
    {
        const auto order = ++id;
        sortPopup.menu.addItem (name, [this, order]
        {
            browserProperties->getOrCreateChildWithName (ids::patchSortState, nullptr).setProperty ("id", order, nullptr);
        });
    }

    sortPopup.numberItems();
}

// Serves live changes as well as the replay in the constructor. The AND/OR branch refreshes the
// buttons but runs no stage; toggleAndOr does the filtering.
void PatchLibrary::browserPropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree.hasType (ids::searchBarState))
    {
        showSearchOption ((int) tree[property]);
    }
    else if (tree.hasType (ids::patchSortState))
    {
        const auto order = (int) tree[property];
        sortPopup.tickedItemId = order;
        patchList.setSortType (order);
    }
    else if (tree.hasType (ids::andOrStates))
    {
        showAndOrStates();
    }
}

void PatchLibrary::showSearchOption (int option)
{
    auto& searchBar = patchHeader.searchBar;
    searchBar.tickedItemId = option;
    // Option 2 searches the author and 3 the notes; any other value, such as the 0 of an unset
    // property, searches the name.
    patchList.setSearchField (option == 2 ? ids::author : option == 3 ? ids::notes : ids::name);
}

std::vector<juce::ValueTree> PatchLibrary::filterStage (int column, const std::vector<juce::ValueTree>& source) const
{
    auto tags = tagLists[(size_t) column]->getSelectedTexts();

    // "ALL" wins even when other rows are selected with it.
    if (tags.contains (ids::all.toString()))
        return source;

    tags.removeEmptyStrings();
    std::vector<juce::ValueTree> result;

    // Must come before the loop: with no tags to test, AND mode would keep its starting value of
    // true and accept each entry.
    if (tags.isEmpty())
        return result;

    const auto all = isAndMode (column);

    for (const auto& entry : source)
    {
        // Starts at the neutral value: true for AND, false for OR. For an entry with types "Bass"
        // and "Pad" and the selection "Bass", "Lead", AND goes true, true, false and drops it,
        // while OR goes false, true, true and keeps it.
        auto matches = all;

        for (const auto& tag : tags)
        {
            const auto has = carries (entry, column, tag);
            matches = all ? (matches && has) : (matches || has);
        }

        if (matches)
            result.push_back (entry);
    }

    return result;
}

// Tags come out in order of first appearance and without duplicates, so the rows of the column
// follow the order of the entries in source.
juce::StringArray PatchLibrary::collectTags (int column, const std::vector<juce::ValueTree>& source) const
{
    juce::StringArray tags;

    for (const auto& entry : source)
        forEachTag (entry, column, [&tags] (const juce::String& tag)
        {
            if (tag.isNotEmpty())
                tags.addIfNotAlreadyThere (tag);
        });

    return tags;
}

void PatchLibrary::tagSelectionChanged (int column)
{
    // The stage to the left is taken as current, and the first column reads the library afresh. A
    // change in types (2) recomputes stage 2 from stage 1 and refills timbres, whose "ALL" makes
    // stage 3 equal to stage 2 and passes it to the patch list; stages 0 and 1 stay untouched.
    filtered[(size_t) column] = filterStage (column, column == collections ? libraryEntries() : filtered[(size_t) column - 1]);

    // Refilling the next column selects its "ALL", which runs this for it in turn.
    if (column + 1 < numTagColumns)
        tagLists[(size_t) column + 1]->setItems (collectTags (column + 1, filtered[(size_t) column]));
    else
        patchList.setEntries (filtered[(size_t) column]);
}

void PatchLibrary::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // This override hears both trees. The == of juce::ValueTree asks whether two handles share one
    // node, not whether their contents are equal, so the same property on a child of guiProperties
    // does not match.
    if (property == ids::showProgChange && tree == *guiProperties)
        setShowProgramChange ((bool) tree[property]);
    else if (tree.getParent() == *browserProperties)
        browserPropertyChanged (tree, property);
}

void PatchLibrary::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

// The column shares add up to the full width: 4 * 0.185 + 0.26 = 1 with five columns. At w = 1010
// and h = 605 the tag columns get 186 each and the patch list 262, under headers 60 high;
// truncation leaves 4 pixels free at the right.
void PatchLibrary::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = showProgramChange ? 6.0f : 5.0f;
    const auto tagWidth = static_cast<int> ((1.0f / n - 0.015f) * (float) w);
    const auto patchWidth = static_cast<int> ((1.0f / n + 0.06f) * (float) w);
    const auto headerHeight = juce::jmin (h, static_cast<int> (0.1f * (float) h));
    auto x = 0;

    const auto place = [&] (ListHeader& header, juce::Component& list, int width)
    {
        // Caps the column at the space still left, so it cannot run past the right edge.
        width = juce::jmin (width, w - x);
        header.setBounds (x, 0, width, headerHeight);
        list.setBounds (x, headerHeight, width, h - headerHeight);
        x += width;
    };

    place (collectionHeader, collectionList, tagWidth);
    place (categoryHeader, categoryList, tagWidth);
    place (typesHeader, typesList, tagWidth);
    place (timbresHeader, timbresList, tagWidth);
    place (patchHeader, patchList, patchWidth);

    if (showProgramChange)
        place (programChangeHeader, programChangeList, static_cast<int> ((float) w / n));

    whiteBorder.setBounds (timbresList.getBounds());
    layOutHeaderButtons (w, headerHeight);
}

// Repeats the column shares of resized(), so a change to them there must be made here too. Cells
// are cut from row strictly left to right; altering one cut shifts the buttons after it.
void PatchLibrary::layOutHeaderButtons (int w, int headerHeight)
{
    const auto n = showProgramChange ? 6.0f : 5.0f;
    // The cast truncates toward zero, so the two minus signs cancel out: a height of 605 gives an
    // inset of 18, and a header of 60 leaves a row 24 high.
    const auto inset = -static_cast<int> (-0.03f * (float) getHeight());
    auto row = juce::Rectangle<int> (0, inset, w, juce::jmax (headerHeight - 2 * inset, 0));

    const auto tagColumn = (1.0f / n - 0.015f) * (float) w;
    const auto patchColumn = (1.0f / n + 0.06f) * (float) w;
    const auto third = static_cast<int> (tagColumn / 3.0f);
    const auto twoThirds = static_cast<int> (2.0f * tagColumn / 3.0f);
    const auto margin = static_cast<int> (tagColumn / 12.0f);
    const auto fifth = static_cast<int> (patchColumn / 5.0f);

    // Uses up a whole third of a tag column but insets the button on both sides. At w = 1010 with
    // five columns, third is 62 and margin 15, so the first button starts at 15 and is 32 wide.
    const auto placeInThird = [&] (juce::Component& button)
    {
        const auto cell = row.removeFromLeft (third);
        button.setBounds (cell.getX() + margin, cell.getY(), juce::jmax (third - 2 * margin, 0), cell.getHeight());
    };

    placeInThird (collectionMenuButton);
    row.removeFromLeft (third);
    placeInThird (refreshButton);
    row.removeFromLeft (static_cast<int> (tagColumn));
    row.removeFromLeft (twoThirds);
    placeInThird (typeAndOrButton);
    row.removeFromLeft (twoThirds);
    placeInThird (timbreAndOrButton);
    row.removeFromLeft (static_cast<int> (patchColumn / 5.0f * 4.0f));

    // "Clear All Slots" ends at the right edge of what the sort button's cell starts from.
    const auto right = row.getRight();
    const auto sortCell = row.removeFromLeft (fifth);
    const auto sortMargin = -static_cast<int> (patchColumn / -20.0f);
    sortButton.setBounds (sortCell.getX() + sortMargin, sortCell.getY(), juce::jmax (sortCell.getWidth() - 2 * sortMargin, 0),
                          sortCell.getHeight());

    // With the program-change column shown, the button sits over that column's header. Without it,
    // just the rounding remainder is left for it, but setShowProgramChange has hidden the button
    // then.
    const auto clearWidth = juce::jmin (row.getWidth(), fifth);
    clearSlotsButton.setBounds (right - clearWidth, sortCell.getY(), clearWidth, sortCell.getHeight());
}

} // namespace korvane::upb
