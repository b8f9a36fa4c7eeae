#pragma once

#include "gui/browser-earlier/KVJuce_UPB_List.h"
#include "gui/browser-earlier/KVJuce_UPB_ListHeader.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchList.h"
#include "gui/browser-earlier/KVJuce_UPB_ProgramChangeList.h"
#include "gui/browser-earlier/ThreadTasks.h"
#include "gui/browser-earlier/TickedPopupMenu.h"
#include "gui/family/TarnexForms.h"
#include "gui/shared/Resources.h"
#include "upb-earlier/KVJuce_UniversalPatchManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace korvane::gui
{
inline namespace tarnex_forms
{

class KVJuce_UPB_AddCollectionMenu;
class KVJuce_UPB_AlertManager;
class KVJuce_UPB_Saving;

/** The browser's column view: the Collection, Category, Types and Timbres columns, the Patch
    column with its search field and sort menu, and the optional Program Change column.

    Each tag column filters the output of the one to its left ("Col_FVT", "Cat_FVT",
    "Type_FVT", "Timbre_FVT": copies of library entries); the patch column lists the last level,
    or the whole library while a search that starts with "~" runs. Several collections or
    categories combine by OR, several types or timbres by AND or OR (the two switches), the
    columns by AND. The lists' selections, the search text and the switches are kept in the
    browser's GUI state and properties, so a reopened browser shows the same view.

    Message thread only; the library's worker jobs never touch the panel. */
class KVJuce_UPB_PatchLibrary : public juce::Component,
                                public juce::ValueTree::Listener,
                                public juce::TextEditor::Listener,
                                public KVJuce_UniversalPatchManager::Listener,
                                public KVJuce_UPB_MDL_Manager::Listener
{
public:
    /** Builds the columns and restores the stored selections, so the filters and the patch
        column are filled on return; a stored search follows on the next message. The icons
        of the buttons and rows come from the lookup. */
    KVJuce_UPB_PatchLibrary (juce::Array<juce::File>& patchFolders, KVJuce_UniversalPatchManager& manager,
                             std::shared_ptr<juce::ValueTree>& guiState, KVJuce_UPB_AlertManager& alertManager,
                             ResourceLookup resources = {});
    ~KVJuce_UPB_PatchLibrary() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Asks whether to convert the legacy patches the last rebuild found; false when there
        were none and nothing was shown. */
    virtual bool launchLegacyPatchesDialogue();

    /** Reports the duplicate and invalid files of the last rebuild (and offers to trash the
        invalid ones); false when there were none. */
    bool launchInvalidPatchesDialogue();

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void libraryChanged (juce::ValueTree& entry) override;

    /** Refills the patch column from the last filter level (filtered) or the whole library,
        keeping only names that contain the search text, in the current sort order. */
    void refreshPatchList (bool filtered);

    /** Empties all lists, puts "ALL" into the collection list with every collection of the
        library, and gathers the library's tags. */
    void resetFilters();

    /** Selects the rows stored in the snapshot's list states again, adding to the selection. */
    void updateListboxesAfterSave (juce::ValueTree guiStateSnapshot);

    void populateCurrentTagArrays();
    void initSortTypesPopup();

    /** 1 A to Z, 2 Z to A, 3 favourites, 4 factory order; stored in "PatchSortState". */
    void setSortType (int id);

    void setProgramChangeVisible (bool visible);

    /** Reads the library file again and shows the whole of it. */
    void reloadLibrary();

    /** After a rebuild: the filters reset to "ALL" and the save panel's and collection panel's
        tag lists rebuilt. */
    void resetAfterRebuild();

    std::function<void (bool favourite, juce::ValueTree row)> onPatchFavouriteChanged;
    std::function<void (int alpha, juce::ValueTree row)> onPatchAlphaChanged;

    std::shared_ptr<juce::ValueTree> browserProperties;
    KVJuce_UniversalPatchManager& manager;
    KVJuce_UPB_AlertManager& alertManager;
    KVJuce_UPB_MDL_Manager* library;
    KVJuce_UPB_AddCollectionMenu* addCollectionMenu = nullptr;
    KVJuce_UPB_Saving* savePanel = nullptr;
    std::shared_ptr<juce::ValueTree>& guiState;

    juce::ValueTree collectionFiltered { "Col_FVT" };
    juce::ValueTree categoryFiltered { "Cat_FVT" };
    juce::ValueTree typeFiltered { "Type_FVT" };
    juce::ValueTree timbreFiltered { "Timbre_FVT" };
    juce::String currentCollection, currentCategory, currentType, currentTimbre;
    juce::Array<juce::Identifier> selectedTypes, selectedTimbres;

    KVJuce_UPB_ListHeader collectionHeader { "Collection" };
    KVJuce_UPB_List collectionList;
    KVJuce_UPB_ListHeader categoryHeader { "Category" };
    KVJuce_UPB_List categoryList;
    KVJuce_UPB_ListHeader typesHeader { "Types" };
    KVJuce_UPB_List typesList;
    KVJuce_UPB_ListHeader timbresHeader { "Timbres" };
    KVJuce_UPB_List timbresList;
    KVJuce_UPB_ListHeader patchHeader { "Patch" };
    KVJuce_UPB_PatchList patchList;
    KVJuce_UPB_ListHeader programChangeHeader { "Program Change" };
    KVJuce_UPB_ProgramChangeList programChangeList;

    bool showProgramChange = false;
    juce::StringArray categoryTags, typeTags, timbreTags;
    juce::String searchText;
    bool isSearching = false;
    TickedPopupMenu sortMenu;
    juce::ImageButton sortButton, refreshButton, addCollectionButton, clearProgramChangesButton;
    float columnFraction = 0.2f;
    ThreadTasks::RefreshPatchesClass refreshTask;
    ThreadTasks::ScanLegacyPatchesClass legacyTask;
    /** An AND/OR switch: a text button whose text fits its narrow body. */
    class AndOrSwitch : public juce::TextButton
    {
    public:
        void paintButton (juce::Graphics&, bool isMouseOver, bool isDown) override;
    };

    bool typesAndMode = false;
    AndOrSwitch typesAndOrButton;
    bool timbresAndMode = false;
    AndOrSwitch timbresAndOrButton;

    /** The white line right of the Timbres column; lets every click through. */
    class WhiteBorder : public juce::Component
    {
    public:
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
    };

    WhiteBorder border;

private:
    void applyTagSelection (const juce::Identifier& listType, const juce::String& tag, bool selected);
    void filterByTagMode (bool andMode, const juce::ValueTree& input, juce::ValueTree& output, const juce::String& tag,
                          bool selected, const juce::Identifier& property, const KVJuce_UPB_List& list);
    bool reapplyTagSelections (const juce::ValueTree& item, bool selected);
    void mergeEntryTags (const juce::ValueTree& entry);
    void setTagItems (KVJuce_UPB_List& list, const juce::StringArray& tags);
    void restoreListStates();
    void restoreListState (KVJuce_UPB_List& list, const juce::Identifier& key, bool deselectOthers);
    void updateAndOrButton (juce::TextButton& button, bool& andMode, const juce::Identifier& key);
    void toggleTypesAndOr();
    void toggleTimbresAndOr();
    void toggleAndOr (juce::TextButton& button, bool& andMode, const juce::Identifier& key, KVJuce_UPB_List& list);
    void initAndOrButton (AndOrSwitch& button, bool& andMode, const juce::Identifier& key);
    void initImageButton (juce::ImageButton& button, const char* resourceName);
    void confirmClearProgramChanges();
    std::array<KVJuce_UPB_List*, 5> allLists();
    double getPatchListScrollProportion() const;
    void setPatchListScrollProportion (double proportion);

    const ResourceLookup resources;
    juce::String legacySaveFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_PatchLibrary)
};

} // namespace tarnex_forms
} // namespace korvane::gui
