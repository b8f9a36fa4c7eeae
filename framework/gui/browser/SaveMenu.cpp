/*
 * Runs the form that edits a patch's tags, texts and macro labels and gathers them in one tree,
 * saveFields. Text bars write to it through their callbacks; tag lists do so through
 * valueTreePropertyChanged when an item's selected flag changes, so selecting a row in code writes
 * fields too. A selected patch fills the form from its entry, and a library change rebuilds the
 * lists. The destructor stores saveFields in the GUI properties, where the next menu's constructor
 * finds it and hands it to restoreState.
 */
#include "gui/browser/SaveMenu.h"

#include "gui/alerts/AlertManager.h"
#include "gui/browser/BrowserIcons.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "upb/Identifiers.h"
#include "upb/PatchFolders.h"

namespace korvane::upb
{
namespace
{
    const juce::Identifier ivt { "IVT" };
    const juce::Identifier ivtState { "IVT_State" };
    const juce::Identifier stateKey { "state" };

    // Truncates, so parts added together can fall short of the whole: part (250, 0.185) is 46.
    int part (int length, double fraction) { return static_cast<int> (fraction * (double) length); }

    // A path without a separator comes back whole.
    juce::String folderName (const juce::String& path)
    {
        // Either separator ends a component, so a root ("C:\", "/") has an empty last one.
        const auto cut = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        return cut >= 0 ? path.substring (cut + 1) : path;
    }
} // namespace

TriangleButton::TriangleButton()
    : juce::ShapeButton ("Triangle", juce::Colours::white, juce::Colours::white, juce::Colours::white)
{
    setPointsDown (false);
}

void TriangleButton::setPointsDown (bool down)
{
    pointsDown = down;
    juce::Path path;

    if (down)
        path.addTriangle (x, y, x + width / 2.0f, y + height, x + width, y);
    else
        path.addTriangle (x, y + height, x + width / 2.0f, y, x + width, y + height);

    // The first true resizes the button to the path at once, so its bounds hold only after resized
    // has set them again.
    setShape (path, true, true, false);
}

SaveMenu::AddNewComp::AddNewComp()
    : addButton (icons::plus, icons::size (icons::plus), "Add Tag")
{
    addButton.setName ("Add Tag");
}

void SaveMenu::WhiteBorder::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    // Paints just a two-pixel line at the right edge; resized lays the component over the timbre
    // list, so the line parts the lists from the metadata column.
    g.fillRect (getWidth() - 2, 0, 2, getHeight());
}

SaveMenu::SaveMenu (const juce::Array<juce::File>&, std::shared_ptr<juce::ValueTree>& gui, PatchManager& manager,
                    gui::AlertManager& alerts)
    : alertManager (alerts),
      patchManager (manager),
      mdlManager (&manager.getLibrary()),
      guiProperties (gui),
      saveFields (ivt),
      collectionList (ids::editColVT, manager, manager.getLibrary(), gui, ids::colEditLBState),
      categoryList (ids::editCatVT, manager, manager.getLibrary(), gui, ids::catEditLBState),
      typeList (ids::editTypeVT, manager, manager.getLibrary(), gui, ids::typEditLBState),
      timbreList (ids::editTimbreVT, manager, manager.getLibrary(), gui, ids::timEditLBState),
      refreshButton (icons::refresh, icons::size (icons::refresh), "Refresh Patches"),
      directoryButton (icons::folder, icons::size (icons::folder), "Open Directory Menu"),
      lists { &collectionList, &categoryList, &typeList, &timbreList },
      addNew { &addCollectionTag, &addCategoryTag, &addTypeTag, &addTimbreTag }
{
    refreshButton.setName ("Refresh Patches");
    directoryButton.setName ("Open Directory Menu");
    mdlManager->addListener (this);

    // Same order as lists and addNew: index i stands for the same tag group in all three, here and
    // in resized.
    const std::array<ListHeader*, 4> listHeaders { &collectionHeader, &categoryHeader, &typeHeader, &timbreHeader };

    for (size_t i = 0; i < lists.size(); ++i)
    {
        addAndMakeVisible (*lists[i]);
        addAndMakeVisible (*listHeaders[i]);
        // This is how a selection in a list reaches valueTreePropertyChanged.
        lists[i]->items.addListener (this);
    }

    collectionList.listPosition = -1;
    timbreList.listPosition = 1;
    // Types and timbres may have several tags, which writeSelectedTags spreads over numbered
    // properties; collection and category keep one.
    typeList.setMultiSelect (true);
    timbreList.setMultiSelect (true);

    addAndMakeVisible (metadataHeader);
    saveFolder = PatchFolders::fileFromStoredPath (
        manager.getBrowserProperties()->getChildWithName (ids::lastDirectorySaved)[stateKey].toString());

    // Only a folder counts as the save folder.
    if (! saveFolder.isDirectory())
        saveFolder = juce::File();

    initAddNewComp (addCollectionTag, collectionList, "Add Collection Tag");
    initAddNewComp (addCategoryTag, categoryList, "Add Category Tag");
    initAddNewComp (addTypeTag, typeList, "Add Type Tag");
    initAddNewComp (addTimbreTag, timbreList, "Add Timbre Tag");

    // Makes the callback that copies a bar's whole text into one property. The key is captured by
    // value because the callback outlives the reference passed in.
    const auto writer = [this] (TextBar& bar, const juce::Identifier& key)
    {
        return [this, &bar, key] { saveFields.setProperty (key, bar.getText(), nullptr); };
    };

    initTextBar (nameBar, "Add Patch Name", nameLimit, writer (nameBar, ids::name));
    initTextBar (authorBar, "Add Author", authorLimit, writer (authorBar, ids::author));
    initTextBar (notesBar, "Add Notes", notesLimit, writer (notesBar, ids::notes));

    for (size_t i = 0; i < macroBars.size(); ++i)
        initTextBar (macroBars[i], "Add Macro", macroLimit, writer (macroBars[i], ids::macroLabels[i]));

    for (auto* header : { &nameHeader, &authorHeader, &notesHeader })
        addAndMakeVisible (*header);

    for (auto& header : macroHeaders)
        addAndMakeVisible (header);

    initAutoFillComponent (authorAutoFill, authorBar, ids::author);

    for (size_t i = 0; i < macroAutoFill.size(); ++i)
        initAutoFillComponent (macroAutoFill[i], macroBars[i], ids::macroLabels[i]);

    addAndMakeVisible (refreshButton);
    addAndMakeVisible (directoryButton);
    addAndMakeVisible (whiteBorder);

    // Restoring selects rows and sets texts, so it comes after the lists and bars are set up. An
    // invalid tree stands for no stored state, and the lists are filled all the same.
    restoreState (guiProperties != nullptr ? guiProperties->getChildWithName (ivtState) : juce::ValueTree());
    patchManager.addListener (this);
}

SaveMenu::~SaveMenu()
{
    mdlManager->removeListener (this);

    if (guiProperties != nullptr)
    {
        auto state = guiProperties->getChildWithName (ivtState);

        // The node is missing until a menu has been closed once with these properties.
        if (! state.isValid())
        {
            state = juce::ValueTree (ivtState);
            guiProperties->appendChild (state, nullptr);
        }

        // Replaces what the node held with a copy, so the stored state does not depend on
        // saveFields, which goes away with the menu.
        state.copyPropertiesAndChildrenFrom (saveFields, nullptr);
    }

    patchManager.removeListener (this);

    for (auto* list : lists)
        list->items.removeListener (this);

    for (auto* comp : addNew)
        comp->entry.removeListener (this);
}

void SaveMenu::initTextBar (TextBar& bar, const juce::String& placeholder, int limit, std::function<void()> onChange)
{
    addAndMakeVisible (bar);
    bar.setName ("textbar");
    bar.setWantsKeyboardFocus (true);
    bar.setHasFocusOutline (true);
    bar.setPlaceholder (placeholder);
    bar.characterLimit = limit;
    bar.onTextChanged = std::move (onChange);
}

void SaveMenu::initAddNewComp (AddNewComp& comp, SaveMenu_List& list, const juce::String& placeholder)
{
    // No callback is passed: a half-typed tag is not a field of the patch until addTag puts it in
    // the list.
    initTextBar (comp.entry, placeholder, tagLimit, {});
    comp.entry.addListener (this);
    // The entry starts empty; textEditorTextChanged enables the button once there is text.
    comp.addButton.setEnabled (false);
    addAndMakeVisible (comp.addButton);
    comp.addButton.onClick = [this, &comp, &list] { addTag (comp, list); };
}

void SaveMenu::initAutoFillComponent (AutoFillComponent& autoFill, TextBar& bar, const juce::Identifier& key)
{
    addAndMakeVisible (autoFill.button);
    autoFill.button.setPointsDown (true);
    autoFill.popup.target = this;
    autoFill.button.onClick = [this, &autoFill, &bar, key]
    {
        // The values are gathered again on each click, so the menu follows the library as it is
        // now.
        prepareAutoFill (autoFill, bar, key);
        autoFill.popup.showPopupMenu (autoFill.popup.resultCallback);
    };
}

// Offers the distinct, non-empty values the library's entries have for the key, in library order,
// and prepares the callback that puts the chosen one into the bar.
void SaveMenu::prepareAutoFill (AutoFillComponent& autoFill, TextBar& bar, const juce::Identifier& key)
{
    autoFill.values.clear();
    autoFill.popup.menu.clear();

    const auto factory = patchManager.getFactoryDirectory();

    for (const auto& entry : mdlManager->getLibrary())
    {
        // The factory's own patches offer nothing; factory files moved into "User" do.
        if (entry[ids::collection].toString() != "User"
            && PatchFolders::isInsideFolder (PatchFolders::fileFromStoredPath (entry[ids::path].toString()), factory))
            continue;

        const auto value = entry[key].toString();

        // The search keeps the first occurrence and skips repeats.
        if (value.isNotEmpty() && std::find (autoFill.values.begin(), autoFill.values.end(), value) == autoFill.values.end())
            autoFill.values.push_back (value);
    }

    // Item ids start at 1 because a popup menu reports 0 when it is dismissed. The third value has
    // id 3 and is read back from index 2.
    for (size_t i = 0; i < autoFill.values.size(); ++i)
        autoFill.popup.menu.addItem ((int) i + 1, autoFill.values[i], true, false);

    // The answer may come after the menu component is gone. safeBar is tested before autoFill is
    // touched, as both belong to the same SaveMenu and the reference to autoFill gives no sign of
    // its own.
    juce::Component::SafePointer<TextBar> safeBar (&bar);
    autoFill.popup.resultCallback = ([&autoFill, safeBar] (int result)
    {
        if (safeBar == nullptr || result <= 0 || (size_t) result > autoFill.values.size())
            return;

        if (const auto& text = autoFill.values[(size_t) result - 1]; text.isNotEmpty())
            safeBar->setText (text, true);
    });
}

void SaveMenu::addTag (AddNewComp& comp, SaveMenu_List& list)
{
    const auto text = comp.entry.getText();

    if (text.trim().isEmpty() || text.containsChar (','))
    {
        alertManager.showAlertWithButtons ("WARNING", "Invalid tag name. Please do not use commas or exclusively whitespace characters",
                                           {}, { "Close" });
        return;
    }

    // A tag the list already has is neither added nor selected, and the typed text stays in the
    // entry.
    if (! list.findItem (text).isValid())
    {
        list.items.appendChild (juce::ValueTree (ids::saveMenuListItem, { { ids::listData, text } }), nullptr);
        list.sortItems();
        // Sorting may have moved the new item, so its row is looked up again by text. Selecting it
        // also writes it to saveFields.
        list.selectItem (list.items.indexOf (list.findItem (text)), false);
        comp.entry.setText ({}, true);
    }

    comp.entry.grabKeyboardFocus();
}

void SaveMenu::textEditorTextChanged (juce::TextEditor& editor)
{
    // The editor is matched by address to its own button. Spaces alone enable the button too;
    // addTag turns them down.
    for (auto* comp : addNew)
        if (&editor == &comp->entry)
            comp->addButton.setEnabled (editor.getText().isNotEmpty());
}

void SaveMenu::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Goes through the button instead of calling addTag, so Return in an empty entry does nothing:
    // a disabled button ignores the click.
    for (auto* comp : addNew)
        if (&editor == &comp->entry)
            comp->addButton.triggerClick();
}

void SaveMenu::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != ids::selected)
        return;

    const auto parent = tree.getParent();
    const auto text = tree[ids::listData].toString();
    const auto isNoTag = text == ids::noTag.toString();

    // One tag is kept here, so just the item that becomes selected is written; the change of the
    // item losing its selection cannot wipe the new value. The no-tag item is stored as "User" for
    // the collection and as empty text for the category.
    if (parent == collectionList.items && (bool) tree[ids::selected])
        saveFields.setProperty (ids::collection, isNoTag ? juce::String ("User") : text, nullptr);
    else if (parent == categoryList.items && (bool) tree[ids::selected])
        saveFields.setProperty (ids::category, isNoTag ? juce::String() : text, nullptr);
    else if (parent == typeList.items)
        writeSelectedTags (typeList, ids::types.toString(), tree);
    else if (parent == timbreList.items)
        writeSelectedTags (timbreList, ids::timbres.toString(), tree);
}

// Rewrites the whole group on any change, a deselection included. All numbers are emptied first,
// then the selected items are numbered from 0 in list order without gaps: with rows 2 and 5
// selected, numbers 0 and 1 are filled and the others stay empty.
void SaveMenu::writeSelectedTags (SaveMenu_List& list, const juce::String& prefix, const juce::ValueTree& changed)
{
    for (int i = 0; i < SaveMenu_List::maxTags; ++i)
        saveFields.setProperty (prefix + juce::String (i), juce::String(), nullptr);

    // A change of the no-tag item leaves the group empty; the tags are written when another item
    // changes.
    if (changed[ids::listData].toString() == ids::noTag.toString())
        return;

    int next = 0;

    // Selected items beyond maxTags are left out.
    for (const auto& item : list.items)
        if ((bool) item[ids::selected] && next < SaveMenu_List::maxTags)
            saveFields.setProperty (prefix + juce::String (next++), item[ids::listData], nullptr);
}

// A property the source lacks reads as empty text, so its bar is emptied and keeps nothing from
// before.
void SaveMenu::showTexts (const juce::ValueTree& source)
{
    nameBar.setText (source[ids::name].toString(), true);
    authorBar.setText (source[ids::author].toString(), true);
    notesBar.setText (source[ids::notes].toString(), true);

    for (size_t i = 0; i < macroBars.size(); ++i)
        macroBars[i].setText (source[ids::macroLabels[i]].toString(), true);
}

void SaveMenu::clearTextFields()
{
    for (auto* bar : { &nameBar, &authorBar, &notesBar })
        bar->setText ({}, true);

    for (auto& bar : macroBars)
        bar.setText ({}, true);
}

// Fills the four lists from the library, then selects the remembered tags again, which can write
// to saveFields. The flag is true for the two groups whose tags lie in numbered properties.
void SaveMenu::rebuildTagLists()
{
    const auto& tree = mdlManager->getLibrary();
    collectionList.populate (tree, ids::collection, false);
    categoryList.populate (tree, ids::category, false);
    typeList.populate (tree, ids::types, true);
    timbreList.populate (tree, ids::timbres, true);

    for (auto* list : lists)
        list->reselectRememberedItems();
}

void SaveMenu::patchSelected (juce::ValueTree& entry)
{
    // An entry reported without its selected flag leaves the form as it is.
    if ((bool) entry[ids::selected])
        loadFieldsFromEntry (entry);
}

void SaveMenu::libraryChanged (juce::ValueTree&)
{
    // The remembered tags are selected again, while typed texts are dropped.
    rebuildTagLists();
    clearTextFields();
}

void SaveMenu::loadFieldsFromEntry (const juce::ValueTree& entry)
{
    // Choosing row 0 exclusively drops the previous patch's tags. Without it the multi-select
    // lists would gather the tags of both patches.
    if (initialised)
        for (auto* list : lists)
            list->selectItem (0, true);

    clearTextFields();

    // For the init patch the texts stay blank and none of the entry's fields are copied.
    if (entry[ids::path].toString() == patchManager.getInitPatchFile().getFullPathName())
        return;

    showTexts (entry);

    // path and favourite have no bar or list in this form, so they have to be copied directly.
    for (const auto& key : { ids::name, ids::path, ids::author, ids::collection, ids::category, ids::favourite })
        saveFields.setProperty (key, entry[key], nullptr);

    // A missing alpha would read as 0 and pass the first test, so its presence is tested as well.
    // In both cases the field is removed, lest the previous patch's value remain.
    if ((int) entry[ids::alpha] < 0 || ! entry.hasProperty (ids::alpha))
        saveFields.removeProperty (ids::alpha, nullptr);
    else
        saveFields.setProperty (ids::alpha, entry[ids::alpha], nullptr);

    // Numbers the entry lacks are written too: their void value replaces the tag an earlier patch
    // left there.
    for (int i = 0; i < SaveMenu_List::maxTags; ++i)
    {
        for (const auto& prefix : { ids::types.toString(), ids::timbres.toString() })
            saveFields.setProperty (prefix + juce::String (i), entry[juce::Identifier (prefix + juce::String (i))], nullptr);
    }

    for (const auto& key : ids::macroLabels)
        saveFields.setProperty (key, entry[key], nullptr);

    // Selects nothing for an empty text or a tag the list does not hold.
    const auto selectText = [] (SaveMenu_List& list, const juce::String& text, bool exclusive)
    {
        if (text.isNotEmpty())
            if (const auto item = list.findItem (text); item.isValid())
                list.selectItem (list.items.indexOf (item), exclusive);
    };

    // A selection that changes an item comes back through valueTreePropertyChanged, which writes
    // the tag fields again. Types and timbres then end up numbered in list order, whatever their
    // order in the entry.
    selectText (collectionList, entry[ids::collection].toString(), true);
    selectText (categoryList, entry[ids::category].toString(), true);

    for (int i = 0; i < SaveMenu_List::maxTags; ++i)
    {
        selectText (typeList, entry[juce::Identifier (ids::types.toString() + juce::String (i))].toString(), false);
        selectText (timbreList, entry[juce::Identifier (ids::timbres.toString() + juce::String (i))].toString(), false);
    }
}

void SaveMenu::restoreState (const juce::ValueTree& state)
{
    rebuildTagLists();

    // Replaces all that saveFields holds, including what reselecting tags in rebuildTagLists may
    // just have written.
    if (state.isValid())
        saveFields.copyPropertiesAndChildrenFrom (state, nullptr);

    // The stored selections are row numbers, so the lists must be sorted before these are applied;
    // otherwise row 3 could be another tag.
    for (auto* list : lists)
        list->sortItems();

    restoreListSelection (false, ids::colEditLBState, collectionList);
    restoreListSelection (false, ids::catEditLBState, categoryList);
    restoreListSelection (true, ids::typEditLBState, typeList);
    restoreListSelection (true, ids::timEditLBState, timbreList);

    if (! state.isValid())
        return;

    showTexts (state);
}

void SaveMenu::restoreListSelection (bool additive, const juce::Identifier& key, SaveMenu_List& list)
{
    list.deselectAll();

    if (guiProperties == nullptr)
        return;

    // A missing property, or one that is no array, gives null and leaves the list with nothing
    // selected.
    if (const auto* rows = guiProperties->getProperty (key).getArray())
    {
        // Walks a copy, because the list was built with the same properties and key and selecting
        // a row may rewrite the array.
        for (const auto& row : juce::Array<juce::var> (*rows))
        {
            const auto index = (int) row;

            // The list may be shorter than when the rows were stored; rows it no longer has are
            // skipped.
            if (index >= 0 && index < list.getNumRows())
            {
                // Additive lists collect the rows. In the others each selection replaces the one
                // before, so the last stored row that exists wins.
                list.selectItem (index, ! additive);
                list.scrollToEnsureRowIsOnscreen (index);
            }
        }
    }
}

void SaveMenu::chooseDirectory()
{
    // The dialog is answered later, when the menu may be gone.
    auto onChosen = [safe = juce::Component::SafePointer<SaveMenu> (this)] (const juce::File& folder)
    {
        if (safe != nullptr)
            safe->folderChosen (folder);
    };

    // A launcher that has been set takes the place of the system dialog and gets the same
    // callback.
    if (launchFolderChooser != nullptr)
    {
        launchFolderChooser (std::move (onChosen));
        return;
    }

    // Held in a member because launchAsync returns at once and the chooser has to live until it is
    // answered.
    folderChooser = std::make_unique<juce::FileChooser> ("Select a directory to save your patch...",
                                                        juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                        juce::String(), true);
    // Cancelling yields an empty File, which folderChosen turns away because its path is empty.
    folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories | juce::FileBrowserComponent::warnAboutOverwriting,
                                [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
}

void SaveMenu::folderChosen (const juce::File& folder)
{
    const auto path = folder.getFullPathName();

    // Turns away an empty path and a root such as "/", whose last component is empty.
    if (folderName (path).isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    saveFolder = folder;
    patchManager.allowSaveFolder (folder);

    auto props = patchManager.getBrowserProperties();
    auto last = props->getChildWithName (ids::lastDirectorySaved);

    if (! last.isValid())
    {
        last = juce::ValueTree (ids::lastDirectorySaved);
        props->appendChild (last, nullptr);
    }

    // The constructor reads this path back as the save folder of the next menu.
    last.setProperty (stateKey, path, nullptr);

    if (onSaveFolderChanged != nullptr)
        onSaveFolderChanged (path);
}

// Goes by the highest number that exists, not by how many there are: with "macro3" but no "macro4"
// the result is 3, even if "macro1" is missing.
int SaveMenu::countMacroRows() const
{
    auto& parameters = patchManager.getParameters();

    for (int n = 4; n >= 1; --n)
        if (parameters.getParameter ("macro" + juce::String (n)) != nullptr)
            return n;

    return 0;
}

std::unique_ptr<juce::ComponentTraverser> SaveMenu::createKeyboardFocusTraverser()
{
    return std::make_unique<KV_FocusTraverser> (*this);
}

// In the first eight places an entry and its button alternate. step relies on this when it passes
// over a button, so a new tag group has to keep the pattern and raise the limit there.
SaveMenu::KV_FocusTraverser::KV_FocusTraverser (SaveMenu& owner)
    : menu (owner),
      order { &owner.addCollectionTag.entry, &owner.addCollectionTag.addButton, &owner.addCategoryTag.entry,
              &owner.addCategoryTag.addButton, &owner.addTypeTag.entry,       &owner.addTypeTag.addButton,
              &owner.addTimbreTag.entry,     &owner.addTimbreTag.addButton,  &owner.nameBar,
              &owner.authorBar,              &owner.notesBar,                &owner.macroBars[0],
              &owner.macroBars[1],           &owner.macroBars[2],            &owner.macroBars[3] }
{
}

juce::Component* SaveMenu::KV_FocusTraverser::step (juce::Component* current, int direction) const
{
    const auto found = std::find (order.begin(), order.end(), current);
    // A component not in the order counts as -1: a step forward lands on the first entry, a step
    // back stays where it is.
    const auto k = found != order.end() ? (int) std::distance (order.begin(), found) : -1;
    // An entry's own button is stepped over.
    const auto skip = k >= 0 && k < 7 && dynamic_cast<TextBar*> (current) != nullptr ? 1 : 0;
    // From the category entry at 2 a step forward goes to 4 and a step back to 0. From the name
    // bar at 8 a step back goes to 7, the timbre button.
    const auto next = k + direction * (1 + skip);

    // The focus stops at both ends and does not wrap round.
    return next >= 0 && next < (int) order.size() ? order[(size_t) next] : current;
}

juce::Component* SaveMenu::KV_FocusTraverser::getDefaultComponent (juce::Component*)
{
    return juce::Component::getCurrentlyFocusedComponent();
}

juce::Component* SaveMenu::KV_FocusTraverser::getNextComponent (juce::Component* current) { return step (current, 1); }
juce::Component* SaveMenu::KV_FocusTraverser::getPreviousComponent (juce::Component* current) { return step (current, -1); }
std::vector<juce::Component*> SaveMenu::KV_FocusTraverser::getAllComponents (juce::Component*) { return order; }

void SaveMenu::paint (juce::Graphics& g)
{
    const auto ground = findColour (juce::ResizableWindow::backgroundColourId);
    g.setColour (ground);
    g.fillRect (getLocalBounds().expanded (1));

    // Darkens a colour channel to four fifths, so 200 becomes 160; the alpha is passed on
    // unchanged.
    const auto scale = [] (juce::uint8 v) { return static_cast<juce::uint8> (static_cast<float> (v) * 0.8f); };
    g.setColour (juce::Colour (scale (ground.getRed()), scale (ground.getGreen()), scale (ground.getBlue()), ground.getAlpha()));

    const auto w = (float) getWidth(), h = (float) getHeight();
    // 0.74 is the four list columns of 0.185 each. The two darker areas are the strip below the
    // lists and the metadata column, so these fractions must follow those in resized.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.89f * h, 0.74f * w, 0.11f * h));
    g.fillRect (juce::Rectangle<float> (0.74f * w, 0.0f, 0.26f * w, h));
}

void SaveMenu::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 1010 by 455 a column is 186 wide, a row 45 high and the margin 2.
    const auto c = part (w, 0.185), t = part (h, 0.1), m = part (t, 0.05);
    const std::array<ListHeader*, 4> listHeaders { &collectionHeader, &categoryHeader, &typeHeader, &timbreHeader };
    const auto area = getLocalBounds();

    for (int i = 0; i < 4; ++i)
    {
        const auto x = i * c;
        listHeaders[(size_t) i]->setBounds (juce::Rectangle<int> (x, 0, c, t).getIntersection (area));
        // One row is left free above for the header and one below for the entry. A very small
        // height gives an empty list, not a negative size.
        lists[(size_t) i]->setBounds (juce::Rectangle<int> (x, t, c, juce::jmax (0, h - 2 * t)).getIntersection (area));

        const auto entryY = static_cast<int> ((double) h - t - 0.004278075 * h) + m;
        const auto entry = juce::Rectangle<int> (x + m, entryY, juce::jmax (0, c - 2 * m), juce::jmax (0, t - 2 * m));
        auto& comp = *addNew[(size_t) i];
        comp.entry.setBounds (entry);

        const auto u = part (h, 0.02);
        const auto buttonW = juce::jmin (part (entry.getWidth(), 0.2), part (w, 0.04));
        comp.addButton.setBounds (entry.getRight() - part (entry.getWidth(), 0.2), entry.getY() + u, buttonW,
                                  juce::jmax (0, entry.getHeight() - 2 * u));
    }

    // The column hangs on the right edge, so pixels lost to truncation fall between it and the
    // lists: at a width of 1010 the lists end at 744 and the column starts at 748.
    const auto r = part (w, 0.26), rx = w - r;
    metadataHeader.setBounds (rx, 0, r, t);

    const auto half = part (w, 0.13);
    nameHeader.setBounds (rx, t, half, t);
    // Takes what the name's half leaves, so an odd width opens no gap at the right.
    authorHeader.setBounds (rx + half, t, r - half, t);
    nameBar.setBounds (juce::Rectangle<int> (rx, 2 * t + m, half, t - 2 * m).reduced (m, 0));
    authorBar.setBounds (juce::Rectangle<int> (rx + half, 2 * t + m, r - half, t - 2 * m).reduced (m, 0));
    notesHeader.setBounds (rx, 3 * t, r, t);
    notesBar.setBounds (juce::Rectangle<int> (rx, 4 * t + m, r, part (h, 0.2) - 2 * m).reduced (m, 0));

    // Starts where the notes area ends and takes the rest of the height.
    const auto macroY = 4 * t + part (h, 0.2);
    const juce::Rectangle<int> macroArea (rx, macroY, r, juce::jmax (0, h - macroY));
    std::array<juce::Rectangle<int>, 4> cells;
    const auto top = macroArea.withHeight (macroArea.getHeight() / 2);
    const auto bottom = macroArea.withTrimmedTop (top.getHeight());

    // Cells not assigned here stay empty, which hides their header, bar and button below. With
    // three macros the last one spans the whole lower half.
    switch (countMacroRows())
    {
        case 4:
            cells = { top.withWidth (r / 2), top.withTrimmedLeft (r / 2), bottom.withWidth (r / 2), bottom.withTrimmedLeft (r / 2) };
            break;
        case 3:
            cells = { top.withWidth (r / 2), top.withTrimmedLeft (r / 2), bottom, {} };
            break;
        case 2:
            cells = { top, bottom, {}, {} };
            break;
        case 1:
            cells = { macroArea, {}, {}, {} };
            break;
        default:
            break;
    }

    for (size_t k = 0; k < cells.size(); ++k)
    {
        const auto cell = cells[k];
        // The header gets the rounded-down half: a cell 51 high gives it 25 and leaves 26 for the
        // bar and its margins.
        macroHeaders[k].setBounds (cell.withHeight (cell.getHeight() / 2));
        macroBars[k].setBounds (cell.withTrimmedTop (cell.getHeight() / 2).reduced (m));
        macroHeaders[k].setVisible (! cell.isEmpty());
        macroBars[k].setVisible (! cell.isEmpty());
        macroAutoFill[k].button.setVisible (! cell.isEmpty());
    }

    // Puts the triangle into the upper right corner of a header: one 131 wide and 45 high, with a
    // margin of 2, gets a button 33 by 8. It reads the header's bounds, so the headers must be
    // placed first.
    const auto placeTriangle = [m] (TriangleButton& button, juce::Rectangle<int> header)
    {
        const auto offset = part (header.getWidth(), 0.75);
        button.setBounds (header.getX() + offset, header.getY() + m, header.getWidth() - offset,
                          juce::jmax (0, header.getHeight() - part (header.getHeight(), 0.75) - 2 * m));
    };

    placeTriangle (authorAutoFill.button, authorHeader.getBounds());

    for (size_t k = 0; k < macroHeaders.size(); ++k)
        placeTriangle (macroAutoFill[k].button, macroHeaders[k].getBounds());

    whiteBorder.setBounds (timbreList.getBounds());

    // A slot is a third of a list column and the inset a quarter of a slot. The two buttons take
    // the first and third slots, and the middle one stays free.
    const auto slot = part (w, 0.185 / 3.0), inset = part (w, 0.185 / 12.0), buttonY = part (h, 0.03);
    directoryButton.setBounds (inset, buttonY, slot - 2 * inset, juce::jmax (0, t - 2 * buttonY));
    refreshButton.setBounds (2 * slot + inset, buttonY, slot - 2 * inset, juce::jmax (0, t - 2 * buttonY));
}

} // namespace korvane::upb
