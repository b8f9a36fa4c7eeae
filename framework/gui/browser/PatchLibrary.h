#pragma once

#include "gui/browser/GUI_Base.h"
#include "gui/browser/IconButton.h"
#include "gui/browser/PatchLibraryList.h"
#include "gui/browser/PatchList.h"
#include "gui/browser/ProgramChangeList.h"
#include "gui/browser/TextWidgets.h"
#include "gui/browser/TransformablePopup.h"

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

class PatchManager;

/** The browser's middle band: the four tag columns (Collection, Category, Types, Timbres),
    the patch list with its search field and, when shown, the program-change slots.

    The tag columns narrow the library from left to right: each stage holds the entries of
    the stage to its left that carry a selected tag of its column ("ALL" passes everything),
    and a change refills the columns to its right with the tags their entries carry. Types
    and timbres combine their selected tags with OR, or with AND when the browser properties
    say so. The stages hold the library's own entries, never copies, so a change to an entry
    shows everywhere at once. The selections and the search text live in "GUIProperties", so
    a reopened browser filters as the last one did. Message thread. */
class PatchLibrary : public GUI_Base,
                     public juce::Component,
                     private juce::ValueTree::Listener,
                     private MDL_Manager::Listener
{
public:
    using GUI_Base::lookAndFeel; // not the component's own

    PatchLibrary (PatchManager& patchManager, std::shared_ptr<juce::ValueTree> guiProperties, gui::AlertManager& alerts);
    ~PatchLibrary() override;

    PatchList& getPatchList() noexcept                  { return patchList; }
    SearchBar& getSearchBar() noexcept                  { return patchHeader.searchBar; }
    ListHeader& getHeader() noexcept                    { return patchHeader; }
    ProgramChange_List& getProgramChangeList() noexcept { return programChangeList; }
    PatchLibrary_List& getCollectionList() noexcept     { return collectionList; }
    PatchLibrary_List& getCategoryList() noexcept       { return categoryList; }
    PatchLibrary_List& getTypesList() noexcept          { return typesList; }
    PatchLibrary_List& getTimbresList() noexcept        { return timbresList; }

    /** Shows or hides the program-change column beside the patch list. */
    void setShowProgramChange (bool show);

    /** Empties every column and refills the Collection column from the library ("ALL"). */
    void resetFilters();

    /** Selects the rows stored under "colLBState" ... "timLBState" of the tree, column by
        column; a column left without a selection selects "ALL". */
    void restoreListSelections (const juce::ValueTree& rowState);

    /** Refills every column from the library, keeping the selections of "GUIProperties". */
    void reload();

    /** The item height of the lists' menus. */
    void setMenuItemHeight (float height);

    /** Rebuilds the library from the patch folders on a worker, then refills the columns and
        tells what the scan found (legacy, invalid and duplicate files). */
    void refreshFromPatchFiles();

    /** Asks to convert the legacy files of the last rebuild; false when there were none. */
    virtual bool launchLegacyPatchesDialogue();

    /** Lists the duplicates and offers to trash the invalid files of the last rebuild; true
        when it showed an alert. */
    bool launchInvalidPatchesDialogue();

    /** The names an alert lists for the paths: at most eleven, each followed by ", ", then
        "..." when there are more. */
    static juce::String listedNames (const std::vector<juce::String>& paths);

    /** A patch row's heart was clicked: the new flag and the row's entry. */
    std::function<void (bool favourite, juce::ValueTree entry)> onFavouriteChanged;

    /** Run after a rebuild or a conversion has refilled the columns: the save menu and the
        collection menu refresh their lists. The folder legacy patches are converted into. */
    std::function<void()> onLibraryRefreshed;
    std::function<juce::String()> getSaveFolder;

    IconButton collectionMenuButton, refreshButton, sortButton, clearSlotsButton;
    juce::TextButton typeAndOrButton, timbreAndOrButton;
    TransformablePopup sortPopup;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    enum Column
    {
        collections,
        categories,
        types,
        timbres,
        numTagColumns
    };

    /** A white line at the right edge of the last tag column. */
    struct WhiteBorder : juce::Component
    {
        WhiteBorder() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics& g) override { g.setColour (juce::Colours::white); g.fillRect (getWidth() - 2, 0, 2, getHeight()); }
    };

    void tagSelectionChanged (int column);
    std::vector<juce::ValueTree> filterStage (int column, const std::vector<juce::ValueTree>& source) const;
    juce::StringArray collectTags (int column, const std::vector<juce::ValueTree>& source) const;
    std::vector<juce::ValueTree> libraryEntries() const;
    bool isAndMode (int column) const;
    void toggleAndOr (int column);
    void showAndOrStates();
    void initSortPopup();
    void browserPropertyChanged (juce::ValueTree& tree, const juce::Identifier& property);
    void showSearchOption (int option);
    void showPatchesOfSearch();
    void layOutHeaderButtons (int width, int headerHeight);
    void showClearSlotsQuestion();
    void libraryRebuilt();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void libraryChanged (juce::ValueTree&) override { reload(); }
    void patchFileAdded (juce::ValueTree&) override { reload(); }

    std::shared_ptr<juce::ValueTree> guiProperties;
    std::shared_ptr<juce::ValueTree> browserProperties;
    PatchManager& patchManager;
    gui::AlertManager& alertManager;
    MDL_Manager& library;

    ListHeader collectionHeader { "Collection" }, categoryHeader { "Category" }, typesHeader { "Types" },
        timbresHeader { "Timbres" }, patchHeader { "Patch" }, programChangeHeader { "Program Change" };
    PatchLibrary_List collectionList, categoryList, typesList, timbresList;
    PatchList patchList;
    ProgramChange_List programChangeList;
    WhiteBorder whiteBorder;

    std::array<PatchLibrary_List*, numTagColumns> tagLists;
    std::array<std::vector<juce::ValueTree>, numTagColumns> filtered;
    bool showProgramChange = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchLibrary)
};

} // namespace korvane::upb
