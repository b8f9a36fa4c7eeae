#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/IconButton.h"
#include "gui/browser/SaveMenuList.h"
#include "gui/browser/TextWidgets.h"
#include "gui/browser/TransformablePopup.h"
#include "upb/MDL_Manager.h"
#include "upb/PatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace korvane::gui
{
class AlertManager;
}

namespace korvane::upb
{

/** The auto-fill menus' white triangle. */
class TriangleButton : public juce::ShapeButton
{
public:
    TriangleButton();

    void setPointsDown (bool down);

    bool pointsDown = false;
    float x = 10.0f, y = 25.0f, width = 45.0f, height = 20.0f;
};

/** The panel in which the metadata of the patch about to be saved is written: name, author,
    notes and macro names, and its collection, category, types and timbres chosen from the tags
    of the library or added new. What it gathers lies in `saveFields`, which the browser's save
    flows read; it fills itself from every patch selected in the library. Message thread. */
class SaveMenu : public GUI_Base,
                 public juce::Component,
                 private juce::ValueTree::Listener,
                 private PatchManager::Listener,
                 private juce::TextEditor::Listener,
                 private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    static constexpr int nameLimit = 50, authorLimit = 30, notesLimit = 200, macroLimit = 15, tagLimit = 15;

    SaveMenu (const juce::Array<juce::File>& folders, std::shared_ptr<juce::ValueTree>& guiProperties,
              PatchManager& patchManager, gui::AlertManager& alertManager);
    ~SaveMenu() override;

    /** Opens the folder chooser; a chosen folder becomes the save folder. */
    void chooseDirectory();

    /** Takes a folder the user chose: refused when its last component is empty. */
    void folderChosen (const juce::File& folder);

    void clearTextFields();
    void rebuildTagLists();

    /** Fills the fields and tag selections from a library entry (nothing for the init patch). */
    void loadFieldsFromEntry (const juce::ValueTree& entry);

    /** Runs the folder chooser; replaced by tests so that no native dialog opens. Hands the
        chosen folder, or an empty File when cancelled, to the callback. */
    std::function<void (std::function<void (const juce::File&)>)> launchFolderChooser;

    std::function<void (const juce::String&)> onSaveFolderChanged;

    /** The item height of the five auto-fill menus (author and the four macros). */
    void setMenuItemHeight (float height)
    {
        authorAutoFill.popup.itemHeight = height;

        for (auto& macro : macroAutoFill)
            macro.popup.itemHeight = height;
    }

    struct AutoFillComponent
    {
        TriangleButton button;
        std::vector<juce::String> values;
        TransformablePopup popup;
    };

    /** Fills an auto-fill menu with the values of the key found in the user's patches, each
        once and in library order; the factory's own patches are left out. */
    void prepareAutoFill (AutoFillComponent&, TextBar&, const juce::Identifier& key);

    struct AddNewComp
    {
        AddNewComp();

        TextBar entry;
        IconButton addButton;
    };

    /** A line over the right edge of the timbres list. */
    struct WhiteBorder : juce::Component
    {
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics& g) override;
    };

    /** Tab walks the four new-tag entries, then name, author, notes and the macro fields. */
    class KV_FocusTraverser : public juce::ComponentTraverser
    {
    public:
        explicit KV_FocusTraverser (SaveMenu&);

        juce::Component* getDefaultComponent (juce::Component* parent) override;
        juce::Component* getNextComponent (juce::Component* current) override;
        juce::Component* getPreviousComponent (juce::Component* current) override;
        std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

    private:
        juce::Component* step (juce::Component* current, int direction) const;

        SaveMenu& menu;
        std::vector<juce::Component*> order;
    };

    gui::AlertManager& alertManager;
    PatchManager& patchManager;
    MDL_Manager* mdlManager;
    std::shared_ptr<juce::ValueTree>& guiProperties;
    juce::ValueTree saveFields;

    SaveMenu_List collectionList;
    ListHeader collectionHeader { "Collection" };
    SaveMenu_List categoryList;
    ListHeader categoryHeader { "Category" };
    SaveMenu_List typeList;
    ListHeader typeHeader { "Types" };
    SaveMenu_List timbreList;
    ListHeader timbreHeader { "Timbres" };
    ListHeader metadataHeader { "Metadata" };

    TextBar nameBar, authorBar, notesBar;
    std::array<TextBar, 4> macroBars;
    ListHeader nameHeader { "Name" }, authorHeader { "Author" }, notesHeader { "Notes" };
    std::array<ListHeader, 4> macroHeaders { ListHeader ("Macro 1"), ListHeader ("Macro 2"), ListHeader ("Macro 3"),
                                             ListHeader ("Macro 4") };

    bool initialised = false;
    AutoFillComponent authorAutoFill;
    std::array<AutoFillComponent, 4> macroAutoFill;
    AddNewComp addCollectionTag, addCategoryTag, addTypeTag, addTimbreTag;
    juce::File saveFolder;
    std::unique_ptr<juce::FileChooser> folderChooser;
    IconButton refreshButton, directoryButton;
    WhiteBorder whiteBorder;

    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // MDL_Manager::Listener
    void patchSelected (juce::ValueTree& entry) override;
    void libraryChanged (juce::ValueTree&) override;

private:
    void initTextBar (TextBar&, const juce::String& placeholder, int limit, std::function<void()> onChange);
    void initAddNewComp (AddNewComp&, SaveMenu_List&, const juce::String& placeholder);
    void initAutoFillComponent (AutoFillComponent&, TextBar&, const juce::Identifier& key);
    void addTag (AddNewComp&, SaveMenu_List&);
    void restoreState (const juce::ValueTree& state);
    /** The seven fields take the tree's texts, each change announced. */
    void showTexts (const juce::ValueTree& source);
    void restoreListSelection (bool additive, const juce::Identifier& key, SaveMenu_List&);
    void writeSelectedTags (SaveMenu_List&, const juce::String& prefix, const juce::ValueTree& changed);
    int countMacroRows() const;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    std::array<SaveMenu_List*, 4> lists;
    std::array<AddNewComp*, 4> addNew;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveMenu)
};

} // namespace korvane::upb
