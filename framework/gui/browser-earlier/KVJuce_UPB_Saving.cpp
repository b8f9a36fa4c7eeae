/*
 * Keeps the save panel's description of a patch in one value tree, `ivt`, and shows it as four tag
 * columns beside metadata text fields. Typing in a metadata field writes its property, and marking
 * a row in a tag list changes that list's tree, whose listener here writes the tag. Picking a
 * library patch goes the other way, filling both the fields and `ivt`. The constructor loads `ivt`
 * from the state kept in the browser's GUI tree and the destructor copies it back. Listeners on
 * the lists must be in place before that load, because it selects rows through their marks.
 */
#include "gui/browser-earlier/KVJuce_UPB_Saving.h"

#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_LookAndFeel.h"
#include "upb-earlier/KVJuce_UPB_Identifiers.h"

#include <algorithm>

namespace korvane::gui
{
inline namespace tarnex_forms
{
namespace
{
namespace ids = KVJuce_UPB_IDs;

// Bounds both the writing and the reading of numbered tag properties, so a tag written to the last
// slot is also found again.
constexpr int numTagSlots = KVJuce_UPB_EditList::maxTags;

// Indexed in step with macroFields: entry i is the property that macro field i mirrors and is
// restored from, so the two orders must stay the same.
const juce::Identifier macroLabels[KVJuce_UPB_Saving::numMacros] { ids::macro_label1, ids::macro_label2, ids::macro_label3,
                                                                  ids::macro_label4 };

// The three button states share one image and differ only in overlay colour. The first false keeps
// the button from resizing itself to the image, so the bounds set in resized() stand.
void setIcon (juce::ImageButton& button, const juce::Image& icon)
{
    // Marker overlay colours: the browser look-and-feel draws them as white, light grey and
    // the accent.
    button.setImages (false, true, true,
                      icon, 1.0f, juce::Colour (0xffff0000),
                      icon, 1.0f, juce::Colour (0xff008000),
                      icon, 1.0f, juce::Colour (0xff0000ff));
}

// Scales red, green and blue to four fifths, cutting off fractions, and keeps alpha: a channel of
// 200 becomes 160 and 100 becomes 80.
juce::Colour darkened (juce::Colour c)
{
    const auto scale = [] (juce::uint8 channel) { return (juce::uint8) ((float) channel * 0.8f); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

/** A path from the library or a properties file, trusted only when absolute. */
juce::File fileFromText (const juce::String& path)
{
    // juce::File expects an absolute path and asserts on a relative one in debug builds. Empty or
    // relative text gives the empty File instead, which then fails the callers' isDirectory() and
    // isAChildOf() tests.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

void showOkWarning (KVJuce_UPB_AlertManager& alerts, const juce::String& message)
{
    alerts.createAndShowAlert ([] (int) {}, "WARNING", message, "OK", {}, {}, false, false);
}
} // namespace

//==============================================================================
void KVJuce_UPB_Saving::WhiteBorder::paint (juce::Graphics& g)
{
    // The line is two pixels thick and centred on x, so at a width of 100 it covers 97 to 99, just
    // inside the right edge.
    const auto x = (float) getWidth() - 2.0f;
    g.setColour (juce::Colour (0xffffffff));
    g.drawLine (x, 0.0f, x, (float) getHeight(), 2.0f);
}

//==============================================================================
KVJuce_UPB_Saving::KV_FocusTraverser::KV_FocusTraverser (KVJuce_UPB_Saving& panel, std::vector<juce::Component*> order)
    : owner (panel), focusOrder (std::move (order))
{
}

juce::Component* KVJuce_UPB_Saving::KV_FocusTraverser::getDefaultComponent (juce::Component*)
{
    // Whatever holds the focus now is the answer, null included, so asking for a default does not
    // pull the focus to the first field.
    return juce::Component::getCurrentlyFocusedComponent();
}

// The order holds four field and button pairs at 0 to 7, then the metadata fields from 8. An add
// field steps by two to pass over a button: forward from 6 lands on 8, the name field, and back
// from 6 on 4. A button or a metadata field steps by one, so going back from 8 reaches the button
// at 7.
juce::Component* KVJuce_UPB_Saving::KV_FocusTraverser::step (juce::Component* current, int direction) const
{
    constexpr int lastTagEntry = 6; // the timbre add field: the add fields and buttons come first
    const auto found = std::find (focusOrder.begin(), focusOrder.end(), current);
    const auto index = found == focusOrder.end() ? -1 : (int) std::distance (focusOrder.begin(), found);
    const auto skipsButton = index >= 0 && index <= lastTagEntry && dynamic_cast<TextBar*> (current) != nullptr;
    const auto next = index + direction * (skipsButton ? 2 : 1);

    // Stepping past either end returns the current component, so the focus does not wrap round. A
    // component that is not in the order has index -1: forward gives 0, the first field, while
    // backward gives -2 and stays put.
    return juce::isPositiveAndBelow (next, (int) focusOrder.size()) ? focusOrder[(size_t) next] : current;
}

juce::Component* KVJuce_UPB_Saving::KV_FocusTraverser::getNextComponent (juce::Component* current)
{
    return step (current, 1);
}

juce::Component* KVJuce_UPB_Saving::KV_FocusTraverser::getPreviousComponent (juce::Component* current)
{
    return step (current, -1);
}

std::vector<juce::Component*> KVJuce_UPB_Saving::KV_FocusTraverser::getAllComponents (juce::Component*)
{
    return focusOrder;
}

//==============================================================================
KVJuce_UPB_Saving::KVJuce_UPB_Saving (juce::Array<juce::File>&, std::shared_ptr<juce::ValueTree>& browserGuiState,
                                      KVJuce_UniversalPatchManager& manager, KVJuce_UPB_AlertManager& alerts,
                                      const ResourceLookup& resources)
    : alertManager (alerts),
      patchManager (manager),
      library (manager.getLibrary()),
      guiState (browserGuiState),
      collectionList (KVJuce_UPB_EditList::Edit_Col_VT, manager, library),
      categoryList (KVJuce_UPB_EditList::Edit_Cat_VT, manager, library),
      typeList (KVJuce_UPB_EditList::Edit_Type_VT, manager, library),
      timbreList (KVJuce_UPB_EditList::Edit_Timbre_VT, manager, library)
{
    library.addListener (this);

    for (const auto& column : columns())
    {
        addAndMakeVisible (column.header);
        addAndMakeVisible (column.list);
        // Must come before restoreState(), whose row marks reach `ivt` only through this listener.
        // It is attached to this particular ValueTree object, so the destructor removes it from
        // the same one.
        column.list.tree.addListener (this);
    }

    // A patch has one collection and one category, each stored under a plain property, but several
    // types and timbres, stored under numbered ones. The selection modes follow that.
    collectionList.setMultiSelect (false);
    categoryList.setMultiSelect (false);
    typeList.setMultiSelect (true);
    timbreList.setMultiSelect (true);
    collectionList.edgePosition = -1;
    timbreList.edgePosition = 1;
    addAndMakeVisible (metadataHeader);

    // Without a remembered entry the invalid tree yields an empty text and so an empty File. A
    // folder that has since been removed is dropped by the check below, leaving saveDirectory
    // empty.
    saveDirectory = fileFromText (lastDirectoryChild()[ids::state].toString());

    if (! saveDirectory.isDirectory())
        saveDirectory = juce::File();

    initAddNewComp (addCollectionTag, collectionList, "Add Collection Tag");
    initAddNewComp (addCategoryTag, categoryList, "Add Category Tag");
    initAddNewComp (addTypeTag, typeList, "Add Type Tag");
    initAddNewComp (addTimbreTag, timbreList, "Add Timbre Tag");

    // Builds the change handler of a metadata field. The field is captured by reference because it
    // is a member of this panel, and the property by copy because the parameter is gone once the
    // handler has been made.
    const auto mirror = [this] (TextBar& field, const juce::Identifier& property)
    {
        return [this, &field, property]
        {
            field.refreshDisplay();
            ivt.setProperty (property, field.getText(), nullptr);
        };
    };

    setUpTextField (nameField, "Add Patch Name", mirror (nameField, ids::name));
    setUpTextField (authorField, "Add Author", mirror (authorField, ids::author));
    setUpTextField (notesField, "Add Notes", mirror (notesField, ids::notes));

    for (int i = 0; i < numMacros; ++i)
        setUpTextField (macroFields[(size_t) i], "Add Macro", mirror (macroFields[(size_t) i], macroLabels[i]));

    for (auto* header : { &nameHeader, &authorHeader, &notesHeader })
        addAndMakeVisible (*header);

    for (auto& header : macroHeaders)
        addAndMakeVisible (header);

    addAndMakeVisible (authorAutoFill.button);
    authorAutoFill.button.pointDown();
    initAutoFillComponent (authorAutoFill, authorField, ids::author);

    applyIcons (resources);
    addAndMakeVisible (refreshButton);
    addAndMakeVisible (folderButton);
    addAndMakeVisible (whiteBorder);

    // Runs after the change handlers and list listeners are set up, since filling the panel
    // triggers them. The manager is listened to only afterwards, so its callbacks meet a filled
    // panel.
    restoreState();
    patchManager.addListener (this);
}

KVJuce_UPB_Saving::~KVJuce_UPB_Saving()
{
    library.removeListener (this);

    // savedState() returns a handle on the child inside guiState, so copying into it updates the
    // browser's own tree. If that child does not exist, nothing is written.
    if (auto state = savedState(); state.isValid())
        state.copyPropertiesAndChildrenFrom (ivt, nullptr);

    patchManager.removeListener (this);

    for (const auto& column : columns())
    {
        column.list.tree.removeListener (this);
        column.add.field.removeListener (this);
    }
}

// Ties a list to its header and add field by reference, so the returned array is cheap and refers
// to the panel's own members. The order is the left to right order on screen: resized() places
// column k at k times the column width, and the focus order is built from it too.
std::array<KVJuce_UPB_Saving::Column, 4> KVJuce_UPB_Saving::columns()
{
    return { { { collectionList, collectionHeader, addCollectionTag },
               { categoryList, categoryHeader, addCategoryTag },
               { typeList, typeHeader, addTypeTag },
               { timbreList, timbreHeader, addTimbreTag } } };
}

// Leaves out the tag add fields, so clearTextFields() does not wipe a tag that is still being
// typed. The order is also the one in which the focus moves through these fields.
std::array<TextBar*, 7> KVJuce_UPB_Saving::metadataFields()
{
    return { &nameField, &authorField, &notesField, &macroFields[0], &macroFields[1], &macroFields[2], &macroFields[3] };
}

std::vector<TextBar*> KVJuce_UPB_Saving::allTextFields()
{
    std::vector<TextBar*> fields;

    for (const auto& column : columns())
        fields.push_back (&column.add.field);

    for (auto* field : metadataFields())
        fields.push_back (field);

    return fields;
}

juce::ValueTree KVJuce_UPB_Saving::savedState() const
{
    return guiState != nullptr ? guiState->getChildWithName (IVT_State) : juce::ValueTree();
}

// Gives an invalid tree when there are no browser properties or no such child. Reading from that
// is harmless, but callers must test isValid() before writing a property.
juce::ValueTree KVJuce_UPB_Saving::lastDirectoryChild()
{
    const auto& browserProps = patchManager.getBrowserProperties();
    return browserProps != nullptr ? browserProps->getChildWithName (ids::LastDirectorySaved) : juce::ValueTree();
}

void KVJuce_UPB_Saving::applyIcons (const ResourceLookup& resources)
{
    setIcon (refreshButton, loadImage (resources, "refresh_icon_PNG"));
    setIcon (folderButton, loadImage (resources, "folder_icon_png"));

    const auto plus = loadImage (resources, "plus_icon_PNG");

    for (const auto& column : columns())
        setIcon (column.add.addButton, plus);
}

void KVJuce_UPB_Saving::setUpTextField (TextBar& field, const juce::String& placeholder, std::function<void()> onChange)
{
    addAndMakeVisible (field);
    field.setName ("textbar");
    field.setWantsKeyboardFocus (true);
    field.setHasFocusOutline (true);
    field.setPlaceholder (placeholder);
    field.onTextChange = std::move (onChange);
}

void KVJuce_UPB_Saving::initAddNewComp (AddNewComp& comp, KVJuce_UPB_EditList& list, juce::String placeholder)
{
    // Typing here only refreshes the field and leaves `ivt` alone. The text becomes a tag when the
    // button is clicked or return is pressed, both of which end in addTag().
    setUpTextField (comp.field, placeholder, [&comp] { comp.field.refreshDisplay(); });
    comp.field.addListener (this);
    addAndMakeVisible (comp.addButton);
    comp.addButton.onClick = [this, &comp, &list] { addTag (comp, list); };
}

void KVJuce_UPB_Saving::addTag (AddNewComp& comp, KVJuce_UPB_EditList& list)
{
    const auto text = comp.field.getText();

    // Tags are stored joined by commas, and a blank tag would be a row nobody can read.
    if (text.containsChar (',') || text.trim().isEmpty())
    {
        showOkWarning (alertManager, "Invalid text, please use valid characters.");
        return;
    }

    // A tag that already has a row is neither added twice nor selected, and its text stays in the
    // field.
    if (list.indexOfTag (text) < 0)
    {
        // The tag's text becomes the type of the new node, which is where the other methods read
        // it back from. Sorting can move the new row, so its index is looked up afterwards, and
        // the list's pending update is run first so that the row is there to select.
        list.tree.appendChild (juce::ValueTree (text), nullptr);
        list.sortTags();
        list.handleUpdateNowIfNeeded();
        list.selectRowAndMark (list.indexOfTag (text), false);
        comp.field.setText ({}, true);
    }

    // Passing false moves the focus backwards through KV_FocusTraverser: from the category field
    // at 2 to the collection field at 0. The collection field itself keeps the focus, as nothing
    // comes before it.
    comp.field.moveKeyboardFocusToSibling (false);
}

void KVJuce_UPB_Saving::initAutoFillComponent (AutoFillComponent& comp, TextBar& field, const juce::Identifier& property)
{
    comp.button.onClick = [this, &comp, &field, property]
    {
        // Gathered anew on every click, so the menu offers what the library holds at that moment.
        collectAutoFillValues (comp, property);
        // The panel may be deleted while the menu is open. The captured comp and field are members
        // of the panel, so the one check on the safe pointer covers them as well.
        comp.menu.showAsync ([safe = juce::Component::SafePointer<KVJuce_UPB_Saving> (this), &comp, &field, property] (int chosen)
                             {
                                 if (safe != nullptr)
                                     safe->applyAutoFillChoice (comp, field, property, chosen);
                             },
                             *this);
    };
}

void KVJuce_UPB_Saving::collectAutoFillValues (AutoFillComponent& comp, const juce::Identifier& property)
{
    comp.values.clear();
    comp.menu.menu.clear();

    const auto& defaults = patchManager.getDefaultFolders();
    // The first default folder is taken as the factory folder. Without one the File stays empty
    // and no patch is left out.
    const auto factoryFolder = defaults.isEmpty() ? juce::File() : defaults.getReference (0);

    for (const auto& entry : library.libraryTree)
    {
        // A patch inside the factory folder is skipped unless its collection is "User". With a
        // factory folder /F, /F/a in collection "Bass" is left out, while /F/b in "User" and
        // anything outside /F contribute their values.
        const auto isFactoryPatch = factoryFolder != juce::File()
                                    && entry[ids::collection].toString() != "User"
                                    && fileFromText (entry[ids::path].toString()).isAChildOf (factoryFolder);

        if (isFactoryPatch)
            continue;

        const auto value = entry[property].toString();

        // Empty values are dropped and repeated ones kept once, in the order the library first
        // shows them.
        if (value.isNotEmpty() && std::find (comp.values.begin(), comp.values.end(), value) == comp.values.end())
            comp.values.push_back (value);
    }

    // Ids start at 1 because a popup menu answers 0 when it is dismissed. Item id n therefore
    // stands for values[n - 1].
    for (size_t i = 0; i < comp.values.size(); ++i)
        comp.menu.menu.addItem ((int) i + 1, comp.values[i], true, false);
}

void KVJuce_UPB_Saving::applyAutoFillChoice (AutoFillComponent& comp, TextBar& field, const juce::Identifier& property, int chosenId)
{
    // With three values the ids 1 to 3 pass. A dismissed menu gives 0 and is ignored, as is an id
    // beyond the list.
    if (chosenId < 1 || chosenId > (int) comp.values.size())
        return;

    const auto value = comp.values[(size_t) chosenId - 1];

    if (value.isEmpty())
        return;

    field.setText (value, true);
    // Set here as well, so `ivt` has the value without waiting for the field's own change message.
    ivt.setProperty (property, value, nullptr);
}

//==============================================================================
void KVJuce_UPB_Saving::chooseDirectory()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    // Held in a member because launchAsync() returns at once, and the chooser has to outlive this
    // call until its callback has run.
    directoryChooser = std::make_unique<juce::FileChooser> ("Select a directory to save your patch...", desktop, juce::String(), true);

    // Picking a folder is opening one: the framework's own chooser needs the open mode.
    directoryChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                   [safe = juce::Component::SafePointer<KVJuce_UPB_Saving> (this)] (const juce::FileChooser& chooser)
                                   {
                                       if (safe != nullptr)
                                           safe->directoryChosen (chooser.getResult());
                                   });
}

void KVJuce_UPB_Saving::directoryChosen (const juce::File& result)
{
    // Cancelling gives an empty File. It is turned away before anything changes, so the previous
    // save directory stays in force.
    if (result.getFullPathName().isEmpty() || ! result.isDirectory())
        return;

    const auto path = result.getFullPathName();
    saveDirectory = result;

    // The same property that the constructor reads, so the folder is offered again when the panel
    // is next built.
    if (auto child = lastDirectoryChild(); child.isValid())
        child.setProperty (ids::state, path, nullptr);

    if (onDirectoryChosen)
        onDirectoryChosen (path);
}

void KVJuce_UPB_Saving::showInvalidLocationWarning()
{
    showOkWarning (alertManager, "Invalid save location!");
}

//==============================================================================
void KVJuce_UPB_Saving::refreshTagLists()
{
    for (const auto& column : columns())
        column.list.triggerAsyncUpdate();
}

void KVJuce_UPB_Saving::refreshTextBars()
{
    for (auto* field : allTextFields())
        field->triggerAsyncUpdate();
}

void KVJuce_UPB_Saving::clearTextFields()
{
    // The true sends the change message, so the mirror handlers blank the matching properties of
    // `ivt` too, not just the display.
    for (auto* field : metadataFields())
        field->setText ({}, true);
}

void KVJuce_UPB_Saving::rebuildTagLists()
{
    // The last argument is true for the two lists whose tags sit in numbered properties, and false
    // for those with one tag per patch.
    collectionList.rebuildFromLibrary (library.libraryTree, ids::collection, false);
    categoryList.rebuildFromLibrary (library.libraryTree, ids::category, false);
    typeList.rebuildFromLibrary (library.libraryTree, ids::types, true);
    timbreList.rebuildFromLibrary (library.libraryTree, ids::timbres, true);

    for (const auto& column : columns())
        column.list.restoreSelection();
}

void KVJuce_UPB_Saving::restoreState()
{
    // Comes before `ivt` is loaded, so whatever the rebuilding writes through the row marks is
    // replaced by the saved state.
    rebuildTagLists();

    if (const auto saved = savedState(); saved.isValid())
    {
        ivt.copyPropertiesAndChildrenFrom (saved, nullptr);
    }
    else
    {
        // With no saved state the panel starts empty: lookups below then give empty texts, which
        // blank the fields and select row 0 in the lists.
        ivt.removeAllProperties (nullptr);
        ivt.removeAllChildren (nullptr);
    }

    for (const auto& column : columns())
        column.list.sortTags();

    // Clearing a list's marks rewrites the numbered tags of `ivt`: select from a copy.
    const auto restored = ivt.createCopy();
    selectFromTree (collectionList, ids::collection, restored, false);
    selectFromTree (categoryList, ids::category, restored, false);
    selectFromTree (typeList, ids::types, restored, true);
    selectFromTree (timbreList, ids::timbres, restored, true);
    refreshTagLists();

    nameField.setText (restored[ids::name].toString(), true);
    authorField.setText (restored[ids::author].toString(), true);
    notesField.setText (restored[ids::notes].toString(), true);

    for (int i = 0; i < numMacros; ++i)
        macroFields[(size_t) i].setText (restored[macroLabels[i]].toString(), true);
}

void KVJuce_UPB_Saving::selectFromTree (KVJuce_UPB_EditList& list, const juce::Identifier& property, const juce::ValueTree& source,
                                        bool multiValued)
{
    // Any pending update of the list has to run first, so that the rows looked up and selected
    // below match the tree.
    list.handleUpdateNowIfNeeded();
    list.clearSelection();

    if (multiValued)
    {
        auto anyTag = false;

        for (int i = 0; i < numTagSlots; ++i)
        {
            const auto tag = source[ids::numbered (property, i)].toString();
            anyTag = anyTag || tag.isNotEmpty();

            if (const auto row = list.indexOfTag (tag); row >= 0)
                list.selectRowAndMark (row, false);
        }

        // Row 0 is chosen only when all the slots were empty. A stored tag that no longer has a
        // row still counts as a tag, so it leaves row 0 unselected.
        if (! anyTag)
            list.selectRowAndMark (0, false);
    }
    else
    {
        const auto tag = source[property].toString();

        // An empty text and Init are what valueTreePropertyChanged() stores for the no-tag row of
        // the category and collection lists, so both lead back to row 0. Another tag without a row
        // selects nothing.
        if (tag.isEmpty() || tag == ids::Init.toString())
            list.selectRowAndMark (0, true);
        else if (const auto row = list.indexOfTag (tag); row >= 0)
            list.selectRowAndMark (row, true);
    }

    if (const auto last = list.getLastRowSelected(); last >= 0)
        list.scrollToEnsureRowIsOnscreen (last);
}

//==============================================================================
void KVJuce_UPB_Saving::valueTreePropertyChanged (juce::ValueTree& tag, const juce::Identifier& property)
{
    // Only a row's mark speaks for the selection; its "colOrder" says nothing about it.
    if (property != ids::selected)
        return;

    // The four lists share this one callback, and only the type of the parent tree tells which
    // list the row belongs to.
    const auto listType = tag.getParent().getType();
    const auto marked = (int) tag[property] != 0;
    const auto text = tag.getType().toString();
    const auto isNoTag = text == KVJuce_UPB_EditList::noTagText;

    // Collection and category react only to a row being marked. When the selection moves from A to
    // B, the clearing of A writes nothing, so the result is B whichever change arrives first.
    // Types and timbres are rewritten on marking and unmarking alike, since either changes the
    // set.
    if (listType == KVJuce_UPB_EditList::Edit_Col_VT && marked)
        ivt.setProperty (ids::collection, isNoTag ? ids::Init.toString() : text, nullptr);
    else if (listType == KVJuce_UPB_EditList::Edit_Cat_VT && marked)
        ivt.setProperty (ids::category, isNoTag ? juce::String() : text, nullptr);
    else if (listType == KVJuce_UPB_EditList::Edit_Type_VT)
        writeSelectedTags (typeList, ids::types, isNoTag);
    else if (listType == KVJuce_UPB_EditList::Edit_Timbre_VT)
        writeSelectedTags (timbreList, ids::timbres, isNoTag);
}

void KVJuce_UPB_Saving::writeSelectedTags (const KVJuce_UPB_EditList& list, const juce::Identifier& property, bool noTag)
{
    // Blanking the slots first removes leftovers. If A, B and C were stored and B is unmarked, the
    // loop below writes A and C to slots 0 and 1, and slot 2 stays empty.
    for (int i = 0; i < numTagSlots; ++i)
        ivt.setProperty (ids::numbered (property, i), juce::String(), nullptr);

    if (noTag)
        return;

    int written = 0;

    for (const auto& child : list.tree)
    {
        // Tags are stored in row order, not in the order they were clicked. Marked rows beyond the
        // last slot are not stored.
        if (written == numTagSlots)
            break;

        if ((bool) child[ids::selected])
            ivt.setProperty (ids::numbered (property, written++), child.getType().toString(), nullptr);
    }
}

void KVJuce_UPB_Saving::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (const auto& column : columns())
        if (&editor == &column.add.field)
            column.add.addButton.triggerClick();
}

void KVJuce_UPB_Saving::patchSelected (juce::ValueTree& entry)
{
    // Called for a patch losing its selection too. That must not clear what the panel shows.
    if (! (bool) entry[ids::selected])
        return;

    for (const auto& column : columns())
        column.list.deselectAllRows();

    clearTextFields();

    // An Init patch stops here, with the fields cleared and the rows deselected.
    if (entry[ids::name].toString() == ids::Init.toString())
        return;

    nameField.setText (entry[ids::name].toString(), true);
    authorField.setText (entry[ids::author].toString(), true);
    notesField.setText (entry[ids::notes].toString(), true);

    for (int i = 0; i < numMacros; ++i)
        macroFields[(size_t) i].setText (entry[macroLabels[i]].toString(), true);

    // Path and favourite have no field of their own in the panel, but travel with the patch in
    // `ivt`. A property the entry lacks comes out void and still replaces the value of the patch
    // before it.
    for (const auto& key : { ids::name, ids::path, ids::author, ids::collection, ids::category, ids::favourite })
        ivt.setProperty (key, entry[key], nullptr);

    // Only a factory-ordered patch passes its order on; a patch without one clears the last.
    if (entry.hasProperty (ids::alpha) && (int) entry[ids::alpha] >= 0)
        ivt.setProperty (ids::alpha, entry[ids::alpha], nullptr);
    else
        ivt.removeProperty (ids::alpha, nullptr);

    // Empty slots are copied as well. After a patch with three types, one with a single type must
    // overwrite slots 1 and 2, or the old tags would stay behind.
    for (int i = 0; i < numTagSlots; ++i)
        for (const auto& key : { ids::types, ids::timbres })
            ivt.setProperty (ids::numbered (key, i), entry[ids::numbered (key, i)], nullptr);

    for (const auto& label : macroLabels)
        ivt.setProperty (label, entry[label], nullptr);

    // `ivt` already holds the tags by now, so rows are selected with selectRowSilently() and not
    // selectRowAndMark(). A tag without a row is passed over.
    const auto selectNamed = [] (KVJuce_UPB_EditList& list, const juce::String& tag)
    {
        if (const auto row = list.indexOfTag (tag); row >= 0)
            list.selectRowSilently (row);
    };

    selectNamed (collectionList, ivt[ids::collection].toString());
    selectNamed (categoryList, ivt[ids::category].toString());

    for (int k = 0; k < numTagSlots; ++k)
    {
        selectNamed (typeList, ivt[ids::numbered (ids::types, k)].toString());
        selectNamed (timbreList, ivt[ids::numbered (ids::timbres, k)].toString());
    }
}

void KVJuce_UPB_Saving::libraryChanged (juce::ValueTree&)
{
    rebuildTagLists();
    clearTextFields();
}

//==============================================================================
void KVJuce_UPB_Saving::lookAndFeelChanged()
{
    auto* browserLook = findBrowserLookAndFeel (*this);

    if (browserLook == nullptr)
        return;

    const auto font = browserLook->styleSheet->getTextFont();

    // Text already in an editor keeps its old font until it is reapplied. The false leaves the
    // editor's current font setting as it is.
    for (auto* field : allTextFields())
        field->applyFontToAllText (font, false);

    takeMissingIconsFromLookAndFeel();
}

void KVJuce_UPB_Saving::parentHierarchyChanged()
{
    takeMissingIconsFromLookAndFeel();
}

void KVJuce_UPB_Saving::takeMissingIconsFromLookAndFeel()
{
    auto* browserLook = findBrowserLookAndFeel (*this);

    // The image of refreshButton stands for the whole set, since applyIcons() sets them together.
    // Once it has loaded, later calls do nothing; while it is still missing, the next change of
    // parent or look tries again.
    if (browserLook != nullptr && browserLook->resources && refreshButton.getNormalImage().isNull())
        applyIcons (browserLook->resources);
}

std::unique_ptr<juce::ComponentTraverser> KVJuce_UPB_Saving::createKeyboardFocusTraverser()
{
    std::vector<juce::Component*> order;

    // Each add field must be followed directly by its button, and these pairs must come before the
    // metadata fields, because KV_FocusTraverser::step() works by position.
    for (const auto& column : columns())
    {
        order.push_back (&column.add.field);
        order.push_back (&column.add.addButton);
    }

    for (auto* field : metadataFields())
        order.push_back (field);

    return std::make_unique<KV_FocusTraverser> (*this, std::move (order));
}

void KVJuce_UPB_Saving::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto background = findColour (juce::ResizableWindow::backgroundColourId);

    g.setColour (background);
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);
    g.setColour (darkened (background));
    // Darkens the strip behind the add fields and the metadata area to its right. The 0.74 is four
    // columns of 0.2 * 0.925 = 0.185 of the width, so it must change together with the column
    // width in resized().
    g.fillRect (juce::Rectangle<float> (0.0f, 0.89f * h, 0.74f * w, 0.11f * h));
    g.fillRect (juce::Rectangle<float> (0.74f * w, 0.0f, 0.26f * w, h));
}

void KVJuce_UPB_Saving::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto part = [] (double fraction, int size) { return (int) (fraction * size); };
    const auto h = part (0.1, H);
    // At 1000 by 500 a column is 185 wide, h is 50 and the lists get L = 400 between the header
    // and the add field row.
    const auto c = (int) (0.2 * W * 0.925);
    const auto L = H - 2 * h;

    // Fields sit inside their cell by a twentieth of its height.
    const auto inset = [] (juce::Rectangle<int> cell) { return cell.reduced ((int) (0.05 * cell.getHeight())); };

    const auto cols = columns();

    for (size_t k = 0; k < cols.size(); ++k)
    {
        const auto x = (int) k * c;
        cols[k].header.setBounds (x, 0, c, h);
        cols[k].list.setBounds (x, h, c, L);
        // The add button ends where the field's cell does, and the field where the button starts,
        // so neither covers the other or the column beside it.
        const auto cell = inset ({ x, part (0.9, H), c, h });
        // At 1000 by 500 the first cell, inset by 2, spans x 2 to 183. The button is 40 wide and
        // starts at 143, where the field ends. In a narrow panel the button is held to half the
        // cell, so the field keeps the rest.
        const auto buttonWidth = juce::jmin (part (0.04, W), cell.getWidth() / 2);
        cols[k].add.addButton.setBounds (cell.getRight() - buttonWidth, part (0.925, H), buttonWidth, part (0.05, H));
        cols[k].add.field.setBounds (cell.withRight (cols[k].add.addButton.getX()));
    }

    // Taken from the placed header and not from a fraction of W, so rounding in the column widths
    // leaves no gap. The metadata area gets whatever width remains.
    const auto m = timbreHeader.getRight();
    const auto M = W - m;
    const auto row = [&] (double y, double height) { return juce::Rectangle<int> (m, part (y, H), M, part (height, H)); };

    metadataHeader.setBounds (m, 0, M, h);
    nameHeader.setBounds (row (0.1, 0.1));
    nameField.setBounds (inset (row (0.2, 0.1)));
    authorHeader.setBounds (row (0.3, 0.1));
    authorField.setBounds (inset (row (0.4, 0.1)));
    authorAutoFill.button.setBounds (m + part (0.925, M), part (0.3, H), part (0.05, M), part (0.05, H));
    notesHeader.setBounds (row (0.5, 0.1));
    // The inset follows the height of the cell itself, so at a height of 500 this taller field is
    // inset by 7 where the single-row ones are inset by 2.
    notesField.setBounds (inset (row (0.6, 0.3)));

    // Both buttons lie over the collection header, which spans 0 to 0.185 of the width: the folder
    // near its left end and refresh near its right. They were added after the header and so are
    // drawn in front of it.
    refreshButton.setBoundsRelative (0.124875f, 0.025f, 0.05f, 0.05f);
    folderButton.setBoundsRelative (0.00925f, 0.025f, 0.05f, 0.05f);
    // Covers the timbre column from below its header to the bottom of the panel, so the line it
    // paints separates the tags from the metadata.
    whiteBorder.setBounds (3 * c, h, c, L + H / 10);
}

} // namespace tarnex_forms
} // namespace korvane::gui
