#pragma once

#include "gui/browser-earlier/KVJuce_UPB_EditList.h"
#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"
#include "gui/browser-earlier/TextBar.h"
#include "gui/browser-earlier/TickedPopupMenu.h"
#include "gui/browser-earlier/TriangleButton.h"
#include "gui/family/TarnexForms.h"
#include "gui/shared/Resources.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AlertManager;

/** The save panel: four tag columns (collection, category, types, timbres) with a field for new
    tags under each, and the name, author and notes of the patch about to be saved. Everything
    entered is mirrored into `ivt`, which the browser's Save and Save As hand to the patch
    manager. Its content outlives a closed editor in "IVT_State" of the browser's GUI state; the
    chosen save folder in "LastDirectorySaved" of the browser properties, which counts only
    while it names a folder. Selecting a library patch fills the panel from it.

    The browser connects it: onDirectoryChosen, and the clicks of refreshButton and
    folderButton. Message thread only; text changes reach `ivt` one message later. */
class KVJuce_UPB_Saving : public juce::Component,
                          public juce::ValueTree::Listener,
                          public KVJuce_UniversalPatchManager::Listener,
                          public juce::TextEditor::Listener,
                          public KVJuce_UPB_MDL_Manager::Listener
{
public:
    static inline const juce::Identifier IVT { "IVT" };
    static inline const juce::Identifier IVT_State { "IVT_State" };

    static constexpr int numMacros = 4;

    /** A drop-down of the values a field may take. */
    struct AutoFillComponent
    {
        TriangleButton button;
        std::vector<juce::String> values;
        TickedPopupMenu menu;
    };

    /** The field and add button under a tag column. */
    struct AddNewComp
    {
        TextBar field;
        juce::ImageButton addButton;
    };

    /** The line between the tag columns and the metadata column. */
    class WhiteBorder : public juce::Component
    {
    public:
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    /** Tab order: each add field, its button, ..., name, author, notes, macros. Tab from an add
        field skips its button; the ends of the order stay where they are. */
    class KV_FocusTraverser : public juce::ComponentTraverser
    {
    public:
        KV_FocusTraverser (KVJuce_UPB_Saving& panel, std::vector<juce::Component*> order);

        juce::Component* getDefaultComponent (juce::Component* parent) override;
        juce::Component* getNextComponent (juce::Component* current) override;
        juce::Component* getPreviousComponent (juce::Component* current) override;
        std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

        KVJuce_UPB_Saving& owner;
        std::vector<juce::Component*> focusOrder;

    private:
        juce::Component* step (juce::Component* current, int direction) const;
    };

    /** The folder list is not used. The icons come from the lookup, or from the browser
        look-and-feel's lookup when this one is empty. */
    KVJuce_UPB_Saving (juce::Array<juce::File>& folders, std::shared_ptr<juce::ValueTree>& guiState,
                       KVJuce_UniversalPatchManager&, KVJuce_UPB_AlertManager&, const ResourceLookup& resources = {});
    ~KVJuce_UPB_Saving() override;

    /** Opens the folder chooser; a chosen folder goes to directoryChosen. */
    void chooseDirectory();

    /** The chooser's answer: a folder becomes saveDirectory and "LastDirectorySaved", and is
        passed to onDirectoryChosen; anything else changes nothing. */
    void directoryChosen (const juce::File& result);

    void showInvalidLocationWarning();

    void initAddNewComp (AddNewComp&, KVJuce_UPB_EditList&, juce::String placeholder);
    void initAutoFillComponent (AutoFillComponent&, TextBar&, const juce::Identifier& property);

    /** The offers of the drop-down: the library's values of the property, once each, in library
        order, leaving out factory patches (outside collection "User" in the factory folder). */
    void collectAutoFillValues (AutoFillComponent&, const juce::Identifier& property);

    /** A drop-down answer: id n takes value n - 1 into the field and `ivt`; 0 does nothing. */
    void applyAutoFillChoice (AutoFillComponent&, TextBar&, const juce::Identifier& property, int chosenId);

    /** The add button's click: the field's text becomes a selected tag of the column. Text with
        a comma, or blank, is refused with a warning. */
    void addTag (AddNewComp&, KVJuce_UPB_EditList&);

    void refreshTagLists();
    void refreshTextBars();
    void clearTextFields();
    void rebuildTagLists();

    // juce::Component
    void lookAndFeelChanged() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    // KVJuce_UPB_MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;
    void libraryChanged (juce::ValueTree& entry) override;

    std::function<void (juce::String)> onDirectoryChosen;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_MDL_Manager& library;
    std::shared_ptr<juce::ValueTree>& guiState;
    juce::ValueTree ivt { IVT };

    KVJuce_UPB_EditList collectionList;
    KVJuce_UPB_ListHeader collectionHeader { "Collection" };
    KVJuce_UPB_EditList categoryList;
    KVJuce_UPB_ListHeader categoryHeader { "Category" };
    KVJuce_UPB_EditList typeList;
    KVJuce_UPB_ListHeader typeHeader { "Types" };
    KVJuce_UPB_EditList timbreList;
    KVJuce_UPB_ListHeader timbreHeader { "Timbres" };
    KVJuce_UPB_ListHeader metadataHeader { "Metadata" };

    TextBar nameField, authorField, notesField;
    std::array<TextBar, numMacros> macroFields;
    KVJuce_UPB_ListHeader nameHeader { "Name" }, authorHeader { "Author" }, notesHeader { "Notes" };
    std::array<KVJuce_UPB_ListHeader, numMacros> macroHeaders { KVJuce_UPB_ListHeader (juce::String ("Macro 1")),
                                                                KVJuce_UPB_ListHeader (juce::String ("Macro 2")),
                                                                KVJuce_UPB_ListHeader (juce::String ("Macro 3")),
                                                                KVJuce_UPB_ListHeader (juce::String ("Macro 4")) };
    AutoFillComponent authorAutoFill;
    AddNewComp addCollectionTag, addCategoryTag, addTypeTag, addTimbreTag;

    juce::File saveDirectory;
    std::unique_ptr<juce::FileChooser> directoryChooser;
    juce::ImageButton refreshButton, folderButton;
    WhiteBorder whiteBorder;

private:
    struct Column
    {
        KVJuce_UPB_EditList& list;
        KVJuce_UPB_ListHeader& header;
        AddNewComp& add;
    };

    std::array<Column, 4> columns();
    std::array<TextBar*, 7> metadataFields();
    std::vector<TextBar*> allTextFields();

    void setUpTextField (TextBar&, const juce::String& placeholder, std::function<void()> onChange);
    void applyIcons (const ResourceLookup&);
    void takeMissingIconsFromLookAndFeel();
    void restoreState();
    void selectFromTree (KVJuce_UPB_EditList&, const juce::Identifier& property, const juce::ValueTree& source, bool multiValued);
    void writeSelectedTags (const KVJuce_UPB_EditList&, const juce::Identifier& property, bool noTag);
    juce::ValueTree lastDirectoryChild();
    juce::ValueTree savedState() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_Saving)
};

} // namespace tarnex_forms
} // namespace korvane::gui
