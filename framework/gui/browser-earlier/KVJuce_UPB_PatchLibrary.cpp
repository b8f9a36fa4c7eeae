/*
 * Narrows the patch library down to the rows of the patch column through four tag columns:
 * collection, category, types and timbres. A change of a row's "selected" property comes in
 * through valueTreePropertyChanged, and applyTagSelection then filters from that level on, each
 * level reading the output of the one before. A change left of the timbres also refills the tag
 * lists to its right, so stored selections have to be restored from left to right.
 * refreshPatchList turns the last output, or the whole library, into patch rows that match the
 * search text.
 */
#include "gui/browser-earlier/KVJuce_UPB_PatchLibrary.h"

#include "gui/browser-earlier/KVJuce_UPB_AddCollectionMenu.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_LibraryDialogues.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "gui/browser-earlier/KVJuce_UPB_Saving.h"
#include "gui/browser-earlier/KVJuce_UPB_TagFilter.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;
namespace filter = KVJuce_UPB_TagFilter;

// The root types of the four tag lists. applyTagSelection tells from them which filter level a
// changed row belongs to, so a list built with another type would filter nothing.
const juce::Identifier collectionListType { "Col_VT" }, categoryListType { "Cat_VT" },
                       typesListType { "Type_VT" }, timbresListType { "Timbre_VT" };
const juce::Identifier colLBState { "colLBState" }, catLBState { "catLBState" },
                       typLBState { "typLBState" }, timLBState { "timLBState" };
const juce::Identifier searchBarText { "searchBarText" }, showProgChange { "showProgChange" };

// Four tag columns of 0.925 units and a patch column of 1.3 make 5 units. At 0.2 of the width per
// unit they fill the panel; at 0.1666 they take 0.833 and leave one more unit for the
// program-change column.
constexpr float columnFractionWithProgramChange = 0.1666f;
constexpr float columnFractionWithout = 0.2f;
constexpr float tagColumnUnits = 0.925f, patchColumnUnits = 1.3f;
constexpr int numProgramChangeSlots = 128;

// The id serves as the menu item's id, as the patch list's sort mode and as the value stored in
// PatchSortState, so changing one changes the meaning of stored settings.
struct SortItem
{
    int id;
    const char* text;
};

constexpr SortItem sortItems[] { { KVJuce_UPB_PatchList::aToZ, "A - Z" }, { KVJuce_UPB_PatchList::zToA, "Z - A" },
                                 { KVJuce_UPB_PatchList::favouritesFirst, "Favourites" },
                                 { KVJuce_UPB_PatchList::factoryOrderFirst, "Alpha Patches" } };

/** Button bounds as fractions of the panel: without and with the program-change column. */
struct ButtonPlace
{
    juce::Rectangle<float> without, with;
};

// 0.925 x 0.73 is about 0.675, which lies inside the timbres column: without program changes that
// column runs from 0.555 to 0.74 of the width.
constexpr float timbresSwitchX = 0.925f * 0.73f, timbresSwitchXWithProgramChange = 0.7708025f * 0.73f;

const ButtonPlace addPlace { { 0.00925f, 0.025f, 0.05f, 0.05f }, { 0.007708025f, 0.025f, 0.04f, 0.05f } };
const ButtonPlace refreshPlace { { 0.124875f, 0.025f, 0.05f, 0.05f }, { 0.10405834f, 0.025f, 0.04f, 0.05f } };
const ButtonPlace typesSwitchPlace { { 0.485625f, 0.025f, 0.025f, 0.05f }, { 0.4046713f, 0.025f, 0.0208f, 0.05f } };
const ButtonPlace timbresSwitchPlace { { timbresSwitchX, 0.025f, 0.025f, 0.05f }, { timbresSwitchXWithProgramChange, 0.025f, 0.0208f, 0.05f } };
const ButtonPlace sortPlace { { 0.955f, 0.025f, 0.04f, 0.05f }, { 0.7958015f, 0.025f, 0.0416f, 0.05f } };
// Without the program-change column the button gets an empty rectangle, so it can be neither seen
// nor clicked.
const ButtonPlace clearPlace { { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.97f, 0.025f, 0.025f, 0.05f } };

// A missing property, or one that is not an array, gives no rows, so a list without stored state
// is left with nothing selected.
juce::Array<int> storedRows (const juce::ValueTree& state, const juce::Identifier& key)
{
    juce::Array<int> rows;

    if (const auto* stored = state[key].getArray())
        for (const auto& row : *stored)
            rows.add ((int) row);

    return rows;
}

// Gives an invalid tree when there are no properties or no such child. Reading from an invalid
// tree yields an empty value, but callers that write must check isValid first.
juce::ValueTree andOrStates (const std::shared_ptr<juce::ValueTree>& properties)
{
    return properties != nullptr ? properties->getChildWithName (ids::AndOrStates) : juce::ValueTree();
}
} // namespace

void KVJuce_UPB_PatchLibrary::AndOrSwitch::paintButton (juce::Graphics& g, bool isMouseOver, bool isDown)
{
    auto& look = getLookAndFeel();
    const bool on = getToggleState();
    look.drawButtonBackground (g, *this, findColour (on ? buttonOnColourId : buttonColourId), isMouseOver, isDown);

    // The switch is narrower than "AND" in the buttons' font: the text shrinks to the body.
    const auto body = getLocalBounds().reduced (6, 4).toFloat();
    auto font = look.getTextButtonFont (*this, getHeight());
    font.setHeight (juce::jmin (font.getHeight(), body.getHeight()));

    // Text width grows in proportion to font height, so a single scaling is enough: text 30 wide
    // at height 15 in a body 20 wide is drawn at height 10.
    if (const auto textWidth = font.getStringWidthFloat (getButtonText()); textWidth > body.getWidth() && textWidth > 0.0f)
        font.setHeight (font.getHeight() * body.getWidth() / textWidth);

    g.setFont (font);
    g.setColour (findColour (on ? textColourOnId : textColourOffId));
    g.drawText (getButtonText(), body, juce::Justification::centred, false);
}

void KVJuce_UPB_PatchLibrary::WhiteBorder::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffffffff));
    g.drawLine ((float) getWidth() - 2.0f, 0.0f, (float) getWidth() - 2.0f, (float) getHeight(), 2.0f);
}

KVJuce_UPB_PatchLibrary::KVJuce_UPB_PatchLibrary (juce::Array<juce::File>&, KVJuce_UniversalPatchManager& patchManager,
                                                  std::shared_ptr<juce::ValueTree>& guiStateHandle, KVJuce_UPB_AlertManager& alerts,
                                                  ResourceLookup icons)
    : browserProperties (patchManager.getBrowserProperties()),
      manager (patchManager),
      alertManager (alerts),
      library (&patchManager.getLibrary()),
      guiState (guiStateHandle),
      collectionList (collectionListType, guiState, colLBState, manager, *library, alertManager),
      categoryList (categoryListType, guiState, catLBState, manager, *library, alertManager),
      typesList (typesListType, guiState, typLBState, manager, *library, alertManager),
      timbresList (timbresListType, guiState, timLBState, manager, *library, alertManager),
      patchList (guiState, manager, *library, alertManager, icons),
      programChangeList (alertManager, manager),
      refreshTask (alertManager),
      legacyTask (alertManager),
      resources (std::move (icons))
{
    addAndMakeVisible (collectionHeader);
    addAndMakeVisible (collectionList);
    addAndMakeVisible (categoryHeader);
    addAndMakeVisible (categoryList);
    addAndMakeVisible (typesHeader);
    addAndMakeVisible (typesList);
    addAndMakeVisible (timbresHeader);
    addAndMakeVisible (timbresList);
    addAndMakeVisible (patchHeader);
    addAndMakeVisible (patchList);

    collectionList.focusPosition = -1;
    patchList.focusPosition = 1;

    for (auto* list : { &collectionList, &categoryList, &typesList, &timbresList })
        list->setMultipleSelectionEnabled (true);

    collectionList.initListPopup();
    patchHeader.showSearchBar = true;

    // A juce::ValueTree also reports property changes of its children, so listening to the five
    // roots is enough to hear of a change in a single row.
    for (auto* list : allLists())
        list->items.addListener (this);

    patchHeader.searchBar.addListener (this);
    library->addListener (this);

    // The panel is already a listener here, so a stored search reaches textEditorTextChanged in
    // the same way as typed text. guiState must not be null from this point on.
    patchHeader.searchBar.setText ((*guiState)[searchBarText].toString(), true);

    showProgramChange = (bool) (*guiState)[showProgChange];
    patchList.programChangeMode = showProgramChange;
    columnFraction = showProgramChange ? columnFractionWithProgramChange : columnFractionWithout;
    addAndMakeVisible (programChangeHeader);
    addAndMakeVisible (programChangeList);
    resized();

    initImageButton (sortButton, "sort_icon_png");
    initSortTypesPopup();
    sortButton.onClick = [this] { sortMenu.showAsync ([] (int) {}, *this); };

    refreshTask.task = [this] { refreshTask.rebuildLibrary (manager); };
    refreshTask.onComplete = [this]
    {
        resetAfterRebuild();

        // Only one of the two dialogues is started from here. When the legacy one opens, the check
        // for invalid patches is left to legacyTask.onComplete, which runs after the conversion
        // has changed the library.
        if (! launchLegacyPatchesDialogue())
            launchInvalidPatchesDialogue();
    };
    legacyTask.task = [this] { manager.convertLegacyPatches (&legacyTask, legacySaveFolder); };
    legacyTask.onComplete = [this]
    {
        resetAfterRebuild();
        launchInvalidPatchesDialogue();
    };

    initImageButton (addCollectionButton, "folder_icon_png");
    initImageButton (refreshButton, "refresh_icon_PNG");
    initImageButton (clearProgramChangesButton, "delete_icon_png");
    clearProgramChangesButton.onClick = [this] { confirmClearProgramChanges(); };

    initAndOrButton (typesAndOrButton, typesAndMode, ids::typeAndFilterState);
    typesAndOrButton.onClick = [this] { toggleTypesAndOr(); };
    initAndOrButton (timbresAndOrButton, timbresAndMode, ids::timbreAndFilterState);
    timbresAndOrButton.onClick = [this] { toggleTimbresAndOr(); };

    addAndMakeVisible (border);
    manager.addListener (this);
    // Has to follow the set-up of the two AND/OR switches, because restoring a selection runs the
    // filters, and these read typesAndMode and timbresAndMode.
    restoreListStates();
}

// Undoes the registrations made in the constructor. The library and the manager do not belong to
// the panel, and would go on calling a destroyed listener if it stayed registered.
KVJuce_UPB_PatchLibrary::~KVJuce_UPB_PatchLibrary()
{
    library->removeListener (this);

    for (auto* list : allLists())
        list->items.removeListener (this);

    manager.removeListener (this);
    patchHeader.searchBar.removeListener (this);
}

void KVJuce_UPB_PatchLibrary::initImageButton (juce::ImageButton& button, const char* resourceName)
{
    // Marker overlay colours: the browser look-and-feel draws its theme colours in their place.
    const auto image = loadImage (resources, resourceName);
    // The flags keep the button from taking the image's size and let the image scale with its
    // proportions kept, since resized() sets the button's bounds as fractions of the panel.
    button.setImages (false, true, true,
                      image, 1.0f, juce::Colour (0xffff0000),
                      image, 1.0f, juce::Colour (0xff008000),
                      image, 1.0f, juce::Colour (0xff0000ff));
    addAndMakeVisible (button);
}

void KVJuce_UPB_PatchLibrary::initAndOrButton (AndOrSwitch& button, bool& andMode, const juce::Identifier& key)
{
    addAndMakeVisible (button);
    button.setClickingTogglesState (true);

    // Anything but "and", including a missing value, means OR. The toggle state is set without
    // notification and the empty key below makes updateAndOrButton skip guiState, so starting up
    // writes no setting.
    const auto stored = andOrStates (browserProperties)[key].toString();
    button.setToggleState (stored == "and", juce::dontSendNotification);
    updateAndOrButton (button, andMode, {});
}

//==============================================================================
// Filtering

std::array<KVJuce_UPB_List*, 5> KVJuce_UPB_PatchLibrary::allLists()
{
    return { &collectionList, &categoryList, &typesList, &timbresList, &patchList };
}

void KVJuce_UPB_PatchLibrary::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == ids::selected)
    {
        // The arrays must be brought up to date first: reapplyTagSelections decides from them
        // whether other tags are still selected. If it has handled the change, the ordinary single
        // step must not run as well.
        populateCurrentTagArrays();
        const bool selected = tree[ids::selected];

        if (! reapplyTagSelections (tree, selected))
            applyTagSelection (tree.getParent().getType(), tree.getType().toString(), selected);
    }
    else if (property == ids::favourite)
    {
        // Compared as text, so the number 1 and the "1" read back from a file both count as
        // favourite.
        if (onPatchFavouriteChanged != nullptr)
            onPatchFavouriteChanged (tree[ids::favourite].toString() == "1", tree);
    }
    else if (property == ids::alpha)
    {
        // A removed factory order is reported as -1, the same marker that refreshPatchList gives
        // to entries without one.
        if (onPatchAlphaChanged != nullptr)
            onPatchAlphaChanged (tree.hasProperty (ids::alpha) ? (int) tree[ids::alpha] : -1, tree);
    }
}

// OR mode hands the filter just the tag that changed. AND mode also hands over all tags now
// selected in the list, because whether an entry passes depends on the whole set: if "Pad" is
// clicked while "Lead" is selected, OR sends "Pad" and AND sends "Pad" together with both names.
void KVJuce_UPB_PatchLibrary::filterByTagMode (bool andMode, const juce::ValueTree& input, juce::ValueTree& output,
                                               const juce::String& tag, bool selected, const juce::Identifier& property,
                                               const KVJuce_UPB_List& list)
{
    if (! andMode)
    {
        filter::filterByTag (input, output, tag, selected, property);
        return;
    }

    juce::StringArray wanted;

    for (const auto& item : list.items)
        if ((bool) item[ids::selected])
            wanted.add (item.getType().toString());

    filter::filterByAllTags (input, output, tag, selected, property, wanted);
}

// Runs the filters from the changed column to the right. For a category change, which is level 2,
// collectionFiltered is used as it stands, and categoryFiltered, typeFiltered and timbreFiltered
// are worked out in that order, since each is the input of the next. A row from a list of another
// type gives level 0 and is ignored.
void KVJuce_UPB_PatchLibrary::applyTagSelection (const juce::Identifier& listType, const juce::String& tag, bool selected)
{
    const int level = listType == collectionListType ? 1
                    : listType == categoryListType   ? 2
                    : listType == typesListType      ? 3
                    : listType == timbresListType    ? 4
                                                     : 0;
    if (level == 0)
        return;

    // Each level remembers the last tag changed in it, because a later change further left runs
    // this level's filter again with that tag.
    auto& changed = level == 1 ? currentCollection : level == 2 ? currentCategory : level == 3 ? currentType : currentTimbre;
    changed = tag;

    if (level <= 1)
        filter::filterByTag (library->libraryTree, collectionFiltered, currentCollection, selected, ids::collection);
    if (level <= 2)
        filter::filterByTag (collectionFiltered, categoryFiltered, currentCategory, selected, ids::category);
    if (level <= 3)
        filterByTagMode (typesAndMode, categoryFiltered, typeFiltered, currentType, selected, ids::types, typesList);

    filterByTagMode (timbresAndMode, typeFiltered, timbreFiltered, currentTimbre, selected, ids::timbres, timbresList);

    // No tag column lies to the right of the timbres, so the patch rows can be rebuilt at once.
    // The other levels end by refilling tag lists instead.
    if (level == 4)
    {
        refreshPatchList (true);
        return;
    }

    // The tags of the changed level's output feed the lists to its right.
    if (level == 1)
        categoryTags.clear();
    if (level <= 2)
        typeTags.clear();
    timbreTags.clear();

    const auto& source = level == 1 ? collectionFiltered : level == 2 ? categoryFiltered : typeFiltered;

    // mergeEntryTags adds to the arrays of all levels, whichever changed. The arrays left of the
    // change are not passed to their lists below, so those columns keep their rows and their
    // selection.
    for (const auto& entry : source)
        mergeEntryTags (entry);

    if (level == 1)
    {
        // mergeEntryTags may have appended new collections at the end of the list, so its order is
        // applied again.
        collectionList.sortItems (collectionList.sortMode);
        setTagItems (categoryList, categoryTags);
    }
    if (level <= 2)
        setTagItems (typesList, typeTags);

    setTagItems (timbresList, timbreTags);
}

void KVJuce_UPB_PatchLibrary::setTagItems (KVJuce_UPB_List& list, const juce::StringArray& tags)
{
    juce::Array<juce::Identifier> names;

    // A juce::Identifier must not be made from an empty string, so empty tags are left out before
    // the conversion.
    for (const auto& tag : tags)
        if (tag.isNotEmpty())
            names.add (juce::Identifier (tag));

    list.setItems (names);
}

// Handles a type or timbre that was deselected while others stay selected, and returns true if it
// did. With Bass, Lead and Pad selected, dropping Lead applies ALL as deselected, then Bass and
// Pad as selected. Selecting a tag, dropping the last one, or a change in another column returns
// false and takes the ordinary path.
bool KVJuce_UPB_PatchLibrary::reapplyTagSelections (const juce::ValueTree& item, bool selected)
{
    if (selected)
        return false;

    const auto parent = item.getParent();

    for (auto [list, tags] : { std::pair (&typesList, &selectedTypes), std::pair (&timbresList, &selectedTimbres) })
    {
        if (parent != list->items || tags->isEmpty())
            continue;

        // A tag left a selection that others keep: recompute the level from those alone.
        const auto remaining = *tags;
        applyTagSelection (list->items.getType(), ids::ALL.toString(), false);

        for (const auto& tag : remaining)
            applyTagSelection (list->items.getType(), tag.toString(), true);

        return true;
    }

    return false;
}

void KVJuce_UPB_PatchLibrary::populateCurrentTagArrays()
{
    for (auto [list, tags] : { std::pair (&typesList, &selectedTypes), std::pair (&timbresList, &selectedTimbres) })
    {
        tags->clearQuick();
        auto rows = list->getSelectedRows();

        // The list box may name a row that the items no longer have; getChild then returns an
        // invalid tree and the row is skipped.
        for (int i = 0; i < rows.size(); ++i)
            if (const auto item = list->items.getChild (rows[i]); item.isValid())
                tags->add (item.getType());
    }
}

void KVJuce_UPB_PatchLibrary::mergeEntryTags (const juce::ValueTree& entry)
{
    const auto collection = entry[ids::collection].toString();

    // Collections go straight into their list, while the other tags are gathered in arrays for
    // setTagItems. Nothing here removes a collection; resetFilters empties the list.
    if (collection.isNotEmpty() && ! collectionList.containsItem (collection))
        collectionList.addItem (collection);

    if (const auto category = entry[ids::category].toString(); category.isNotEmpty())
        categoryTags.addIfNotAlreadyThere (category);

    // Reading stops at the first missing number: with 0, 1 and 3 present, 3 is not reached. An
    // empty value is skipped but does not end the loop.
    for (auto [key, tags] : { std::pair (&ids::types, &typeTags), std::pair (&ids::timbres, &timbreTags) })
        for (int n = 0; entry.hasProperty (ids::numbered (*key, n)); ++n)
            if (const auto tag = entry[ids::numbered (*key, n)].toString(); tag.isNotEmpty())
                tags->addIfNotAlreadyThere (tag);
}

//==============================================================================
// Search and the patch column

void KVJuce_UPB_PatchLibrary::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();
    // A leading "~" searches the whole library instead of the filtered entries: "~pad" looks for
    // "pad" everywhere, and "~" alone lists every entry. guiState receives the text without the
    // mark.
    const bool wholeLibrary = text.startsWith ("~");

    searchText = wholeLibrary ? text.substring (1) : text;
    isSearching = searchText.isNotEmpty();
    refreshPatchList (! wholeLibrary);
    guiState->setProperty (searchBarText, searchText, nullptr);
}

void KVJuce_UPB_PatchLibrary::refreshPatchList (bool filtered)
{
    patchList.clearItems();

    const auto wanted = searchText.toUpperCase();
    const auto& source = filtered ? timbreFiltered : library->libraryTree;

    for (const auto& entry : source)
    {
        const auto name = entry[ids::name].toString();

        // Both sides are in upper case, so the match ignores case. Entries without a name are
        // dropped only during a search; otherwise they are listed with an empty name.
        if (isSearching && (! entry.hasProperty (ids::name) || ! name.toUpperCase().contains (wanted)))
            continue;

        // A missing favourite becomes 0. A missing factory order becomes -1, which keeps it apart
        // from an order of 0.
        patchList.addEntry (name, entry[ids::path].toString(), (int) entry[ids::favourite],
                            entry.hasProperty (ids::alpha) ? (int) entry[ids::alpha] : -1);
    }

    // The rows were added in the order of the source, so the current sort mode is applied again
    // before the manager is given the items.
    patchList.setSortMode (patchList.sortMode);
    manager.patchListItems = patchList.items;
}

void KVJuce_UPB_PatchLibrary::resetFilters()
{
    for (auto* list : allLists())
        list->clearItems();

    // ALL is added to the emptied list before any collection and so takes row 0, the row that
    // callers select to show the whole library again.
    collectionList.addItem (ids::ALL.toString());

    for (const auto& entry : library->libraryTree)
        mergeEntryTags (entry);
}

//==============================================================================
// Sorting and the switches

void KVJuce_UPB_PatchLibrary::initSortTypesPopup()
{
    // The menu may outlive the panel (an editor closed while it is open).
    juce::Component::SafePointer<KVJuce_UPB_PatchLibrary> safeThis (this);

    for (const auto& sortItem : sortItems)
    {
        juce::PopupMenu::Item item (sortItem.text);
        item.itemID = sortItem.id;
        item.action = [safeThis, id = sortItem.id]
        {
            if (safeThis != nullptr)
                safeThis->setSortType (id);
        };
        sortMenu.menu.addItem (std::move (item));
    }

    const auto sortState = browserProperties != nullptr ? browserProperties->getChildWithName (ids::PatchSortState) : juce::ValueTree();
    // Without a stored order the id is 0. Passing it through setSortType gives the list and the
    // menu tick the same starting value.
    sortMenu.tickedItemId = sortState.hasProperty (ids::id) ? (int) sortState[ids::id] : 0;
    setSortType (sortMenu.tickedItemId);
}

// Keeps the list's order, the menu tick and the stored setting in step. Without a PatchSortState
// child the order still applies but is not stored.
void KVJuce_UPB_PatchLibrary::setSortType (int id)
{
    patchList.setSortMode (id);
    sortMenu.tickedItemId = id;

    if (browserProperties != nullptr)
        if (auto sortState = browserProperties->getChildWithName (ids::PatchSortState); sortState.isValid())
            sortState.setProperty (ids::id, id, nullptr);

    patchList.showEntry ({});
}

void KVJuce_UPB_PatchLibrary::updateAndOrButton (juce::TextButton& button, bool& andMode, const juce::Identifier& key)
{
    andMode = button.getToggleState();
    button.setButtonText (andMode ? "AND" : "OR");

    if (key.isValid())
        guiState->setProperty (key, andMode, nullptr);
}

void KVJuce_UPB_PatchLibrary::toggleAndOr (juce::TextButton& button, bool& andMode, const juce::Identifier& key, KVJuce_UPB_List& list)
{
    updateAndOrButton (button, andMode, key);

    // The mode is kept twice: as a bool in guiState and as "and" or "or" in the browser
    // properties. initAndOrButton reads the second, so that one decides how the switch starts next
    // time.
    if (auto states = andOrStates (browserProperties); states.isValid())
        states.setProperty (key, andMode ? "and" : "or", nullptr);

    // Select the same rows again, so the level is recomputed in the new mode.
    const auto rows = list.getSelectedRows();
    // A row that is already selected would report no change, so the selection first falls back to
    // row 0. With rows 2 and 5 saved, the calls select 0 alone, then add 2 and 5.
    list.selectRow (0, true);

    for (int i = 0; i < rows.size(); ++i)
        list.selectRow (rows[i], false);
}

void KVJuce_UPB_PatchLibrary::toggleTypesAndOr()
{
    toggleAndOr (typesAndOrButton, typesAndMode, ids::typeAndFilterState, typesList);
}

void KVJuce_UPB_PatchLibrary::toggleTimbresAndOr()
{
    toggleAndOr (timbresAndOrButton, timbresAndMode, ids::timbreAndFilterState, timbresList);
}

//==============================================================================
// Stored selections and library changes

void KVJuce_UPB_PatchLibrary::restoreListState (KVJuce_UPB_List& list, const juce::Identifier& key, bool deselectOthers)
{
    // Stored row numbers refer to the filled list, so a refresh that is still waiting has to be
    // done before rows are selected. With deselectOthers set, stored rows 1 and 4 leave just 4
    // selected; without it both stay.
    list.flushPendingRefresh();
    list.deselectAll();

    // Selecting scrolls the row into view.
    for (const int row : storedRows (*guiState, key))
        list.selectRow (row, deselectOthers);
}

// The order matters: selecting in one column refills the lists to its right, which would undo a
// selection restored there earlier.
void KVJuce_UPB_PatchLibrary::restoreListStates()
{
    resetFilters();
    restoreListState (collectionList, colLBState, true);
    restoreListState (categoryList, catLBState, true);
    restoreListState (typesList, typLBState, false);
    restoreListState (timbresList, timLBState, false);
}

void KVJuce_UPB_PatchLibrary::updateListboxesAfterSave (juce::ValueTree snapshot)
{
    for (auto [list, key] : { std::pair (&collectionList, &colLBState), std::pair (&categoryList, &catLBState),
                              std::pair (&typesList, &typLBState), std::pair (&timbresList, &timLBState) })
    {
        // Other rows stay selected, so several stored rows add up, on top of the row 0 that
        // libraryChanged has selected in the collections.
        for (const int row : storedRows (snapshot, *key))
            list->selectRow (row, false);
    }
}

double KVJuce_UPB_PatchLibrary::getPatchListScrollProportion() const
{
    auto* viewport = patchList.getViewport();
    const int range = viewport->getViewedComponent() != nullptr
                    ? viewport->getViewedComponent()->getHeight() - viewport->getViewHeight() : 0;
    // With content 1000 high in a view of 200, the range is 800 and a position of 400 gives 0.5.
    // Content that fits the view gives 0, which also avoids a division by zero.
    return range > 0 ? (double) viewport->getViewPositionY() / (double) range : 0.0;
}

void KVJuce_UPB_PatchLibrary::setPatchListScrollProportion (double proportion)
{
    // The content height must match the new rows before the range is measured. The same 0.5 in
    // content now 1800 high gives position 800.
    patchList.updateContent();
    auto* viewport = patchList.getViewport();
    const int range = viewport->getViewedComponent() != nullptr
                    ? viewport->getViewedComponent()->getHeight() - viewport->getViewHeight() : 0;
    viewport->setViewPosition (viewport->getViewPositionX(), juce::roundToInt (proportion * juce::jmax (0, range)));
}

void KVJuce_UPB_PatchLibrary::libraryChanged (juce::ValueTree&)
{
    // Selection and scroll position are taken before the lists are emptied. The copy is a deep
    // one, so changes that the following steps make to guiState do not reach it.
    const auto snapshot = guiState->createCopy();
    const double scroll = getPatchListScrollProportion();

    // Saving comes before loading, so that the reload reads the library with the change in it. The
    // scroll position is set last, when the selections have refilled the columns.
    library->saveLibrary();
    library->loadLibrary();
    resetFilters();
    collectionList.selectRow (0, true);
    updateListboxesAfterSave (snapshot);
    setPatchListScrollProportion (scroll);
}

// Unlike libraryChanged, this neither saves nor restores anything: the filters start again from
// row 0 of the collections.
void KVJuce_UPB_PatchLibrary::reloadLibrary()
{
    library->loadLibrary();
    resetFilters();
    collectionList.selectRow (0, true);
}

void KVJuce_UPB_PatchLibrary::resetAfterRebuild()
{
    resetFilters();
    collectionList.selectRow (0, true);

    // The save panel and the collection menu show tags and collections of their own, so they are
    // rebuilt too. Either may be absent.
    if (savePanel != nullptr)
        savePanel->rebuildTagLists();

    if (addCollectionMenu != nullptr)
        addCollectionMenu->impExp.rebuildCollectionTree();
}

bool KVJuce_UPB_PatchLibrary::launchLegacyPatchesDialogue()
{
    // The alert manager may outlive the panel; an answer after it went converts nothing.
    return KVJuce_UPB_LibraryDialogues::launchLegacyPatchesDialogue (alertManager, *library,
        [safeThis = juce::Component::SafePointer<KVJuce_UPB_PatchLibrary> (this)]
        {
            if (safeThis == nullptr)
                return;

            // The question promises the default save location; the worker gets it as it is now.
            safeThis->legacySaveFolder = safeThis->savePanel != nullptr ? safeThis->savePanel->saveDirectory.getFullPathName() : juce::String();
            safeThis->legacyTask.launchThread();
        });
}

bool KVJuce_UPB_PatchLibrary::launchInvalidPatchesDialogue()
{
    return KVJuce_UPB_LibraryDialogues::launchInvalidPatchesDialogue (alertManager, *library);
}

//==============================================================================
// Program changes

void KVJuce_UPB_PatchLibrary::confirmClearProgramChanges()
{
    juce::Component::SafePointer<KVJuce_UPB_PatchLibrary> safeThis (this);

    alertManager.createAndShowAlert ([safeThis] (int result)
    {
        // Result 0 is the answer that clears; any other leaves the assignments alone. The panel
        // may also have been closed while the question was open.
        if (safeThis == nullptr || result != 0)
            return;

        for (int slot = 0; slot < numProgramChangeSlots; ++slot)
            safeThis->programChangeList.clearSlot (slot);

        safeThis->programChangeList.triggerAsyncUpdate();
    },
    "WARNING", "Clear all Program Change assignments?\nThis action cannot be undone.", "Clear", "Cancel", {}, false, false);
}

void KVJuce_UPB_PatchLibrary::setProgramChangeVisible (bool visible)
{
    // The flag and the column fraction must change together before resized(), which takes the
    // button places from the flag and the column widths from the fraction.
    showProgramChange = visible;
    patchList.programChangeMode = visible;
    columnFraction = visible ? columnFractionWithProgramChange : columnFractionWithout;

    // Out of sight past the panel's edge is not enough: hidden, the column takes no focus or click.
    programChangeHeader.setVisible (visible);
    programChangeList.setVisible (visible);
    resized();
}

//==============================================================================
// Looks

void KVJuce_UPB_PatchLibrary::lookAndFeelChanged()
{
    if (findBrowserLookAndFeel (*this) != nullptr)
    {
        // setFont applies to text entered from now on; the second call changes the text already in
        // the box.
        patchHeader.searchBar.setFont (KVJuce_UPB_getSintonyFont());
        patchHeader.searchBar.applyFontToAllText (KVJuce_UPB_getSintonyFont());
    }
}

void KVJuce_UPB_PatchLibrary::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (getLocalBounds().expanded (1));
}

void KVJuce_UPB_PatchLibrary::resized()
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    const int headerHeight = (int) (0.1f * height);
    const int listHeight = (int) (height - 0.1f * height);
    // Widths are cut down to whole pixels, so a few may stay free at the right: at width 1200 with
    // program changes the columns take 4 x 184, 259 and 199, which makes 1194.
    const int tagWidth = (int) (width * columnFraction * tagColumnUnits);

    int x = 0;

    // Each call moves x on by the column's width, so the order of the calls is the order of the
    // columns on screen.
    const auto placeColumn = [&] (juce::Component& header, juce::Component& list, int columnWidth)
    {
        header.setBounds (x, 0, columnWidth, headerHeight);
        list.setBounds (x, headerHeight, columnWidth, listHeight);
        x += columnWidth;
    };

    placeColumn (collectionHeader, collectionList, tagWidth);
    placeColumn (categoryHeader, categoryList, tagWidth);
    placeColumn (typesHeader, typesList, tagWidth);
    placeColumn (timbresHeader, timbresList, tagWidth);
    placeColumn (patchHeader, patchList, (int) (width * columnFraction * patchColumnUnits));

    // Off, the column lies wholly beyond the edge, not a sliver of it inside.
    if (! showProgramChange)
        x = getWidth();

    placeColumn (programChangeHeader, programChangeList, (int) (width * columnFraction));
    // The border copies the bounds of the timbres list, so it can be placed only after that
    // column.
    border.setBounds (timbresList.getBounds());

    const auto place = [this] (juce::Component& button, const ButtonPlace& where)
    {
        const auto r = showProgramChange ? where.with : where.without;
        button.setBoundsRelative (r.getX(), r.getY(), r.getWidth(), r.getHeight());
    };

    place (addCollectionButton, addPlace);
    place (refreshButton, refreshPlace);
    place (typesAndOrButton, typesSwitchPlace);
    place (timbresAndOrButton, timbresSwitchPlace);
    place (sortButton, sortPlace);
    place (clearProgramChangesButton, clearPlace);
}

} // namespace tarnex_forms
} // namespace korvane::gui
