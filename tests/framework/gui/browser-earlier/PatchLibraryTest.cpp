/*
 * Drives the whole patch browser panel: collections, categories, types, timbres, patches and
 * program changes side by side. A click in one column narrows those to its right, and the AND/OR
 * switches and the search field decide which patches remain. The panel shares the manager, the GUI
 * state tree and the alerts with the fixture, so selections, search text and sort order outlive it
 * and are read again by the next open(). Many effects arrive through queued messages, so each step
 * has to be settled before its result is checked.
 */
#include "DesktopSupport.h"
#include "PatchLibraryTestSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchLibrary.h"
#include "gui/browser-earlier/PatchListboxRowComponent.h"

#include "support/MouseEvents.h"

#include <memory>
#include <vector>

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_List;
using gui::KVJuce_UPB_PatchLibrary;

// Both hold the left button. In the list box a plain click replaces the selection, while Ctrl
// flips the one clicked row and keeps the others.
const juce::ModifierKeys plain (juce::ModifierKeys::leftButtonModifier),
                         ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

// Opens the panel over the library of LibraryFixture and plays the user's clicks and searches. The
// inherited constructors let a derived fixture pass in its own patches.
struct PanelFixture : LibraryFixture
{
    using LibraryFixture::LibraryFixture;

    // Ctrl-clicking a collection opens its menu on the desktop.
    void SetUp() override { ASSERT_TRUE (canUseDesktop()); }

    ~PanelFixture() override { panel.reset(); }

    // Destroys the old panel before the new one is built, so two panels never work on the same
    // stored state at once. A reference from an earlier call is dangling afterwards; tests that
    // reopen use panel or take a new reference.
    KVJuce_UPB_PatchLibrary& open (int width = 1200, int height = 600)
    {
        panel.reset();
        panel = std::make_unique<KVJuce_UPB_PatchLibrary> (manager().getPatchFolders(), manager(), guiState, alerts);
        owner.setSize (width, height);
        owner.addAndMakeVisible (*panel);
        panel->setBounds (owner.getLocalBounds());
        settleAll();
        return *panel;
    }

    /** Runs the pending refreshes of every column, as the message loop would, then the search
        field's change message. */
    void settleAll()
    {
        // The passes are repeated so that a refresh which one list leaves in a list already
        // settled is run as well. After the messages are pumped one more round follows, since they
        // may have asked for further refreshes.
        for (int pass = 0; pass < 3; ++pass)
            for (auto* list : lists())
                settle (*list);

        pumpMessagesFor (5);

        for (auto* list : lists())
            settle (*list);
    }

    std::vector<KVJuce_UPB_List*> lists()
    {
        // The pointers belong to the current panel and must be fetched again after open(). The
        // program change list is not among them, so settleAll does not run its refreshes.
        return { &panel->collectionList, &panel->categoryList, &panel->typesList, &panel->timbresList, &panel->patchList };
    }

    /** A click on the row of that name as the list box takes it: its own selection first. */
    void click (KVJuce_UPB_List& list, const juce::String& rowName, juce::ModifierKeys mods = plain)
    {
        // The index is looked up on every click, because earlier clicks change which rows a column
        // has. A failed assertion ends only this helper; the test itself goes on.
        const int row = rowNames (list).indexOf (rowName);
        ASSERT_GE (row, 0) << rowName << " is not in " << rowNames (list).joinIntoString (", ");
        list.selectRowsBasedOnModifierKeys (row, mods, false);
        static_cast<juce::ListBoxModel&> (list).listBoxItemClicked (row, makeMouseEvent (list, {}, mods));
        settleAll();
    }

    /** The patch column's names, sorted, so that sets compare whatever the sort order. */
    juce::StringArray patchNames()
    {
        auto names = rowNames (panel->patchList);
        names.sort (false);
        return names;
    }

    static juce::StringArray sorted (juce::StringArray names)
    {
        names.sort (false);
        return names;
    }

    void search (const juce::String& text)
    {
        // The change notice is sent as a message, which is why settleAll pumps messages between
        // its rounds.
        panel->patchHeader.searchBar.setText (text, true);
        settleAll();
    }

    std::unique_ptr<KVJuce_UPB_PatchLibrary> panel;
};

TEST_F (PanelFixture, ACollectionNarrowsEveryColumnToItsRightAndCtrlAddsOrRemovesExactlyOneCollection)
{
    auto& p = open();
    EXPECT_EQ (rowNames (p.collectionList), (juce::StringArray { "ALL", "Factory", "User" }));
    EXPECT_EQ (patchNames(), sorted ({ "Glass Pad", "Solo Lead", "Pad Lead", "Deep Sub", "Soft Keys", "lead sheet" }));

    click (p.collectionList, "Factory");
    EXPECT_EQ (rowNames (p.categoryList), (juce::StringArray { "ALL", "Basses", "Leads", "Pads" }));
    EXPECT_EQ (rowNames (p.typesList), (juce::StringArray { "ALL", "Lead", "Mono", "Pad" }));
    EXPECT_EQ (rowNames (p.timbresList), (juce::StringArray { "ALL", "Bright", "Dark", "Warm" }));

    for (auto* list : { &p.categoryList, &p.typesList, &p.timbresList })
        EXPECT_TRUE ((bool) list->items.getChild (0)[ids::selected]) << "each list to the right is on ALL";

    EXPECT_EQ (patchNames(), sorted ({ "Glass Pad", "Solo Lead", "Pad Lead", "Deep Sub" }));

    // Factory holds four patches and User two, so adding User brings back all six.
    click (p.collectionList, "User", ctrl);
    EXPECT_EQ (patchNames(), sorted ({ "Glass Pad", "Solo Lead", "Pad Lead", "Deep Sub", "Soft Keys", "lead sheet" }));

    // Ctrl on a selected collection takes just that one away. The two User patches remain, and the
    // category column is rebuilt from them, without Basses and Pads.
    click (p.collectionList, "Factory", ctrl);
    EXPECT_EQ (patchNames(), sorted ({ "Soft Keys", "lead sheet" }));
    EXPECT_EQ (rowNames (p.categoryList), (juce::StringArray { "ALL", "Keys", "Leads" }));
}

TEST_F (PanelFixture, TwoTagsListEitherWithOrAndOnlyBothWithAndAndTheSwitchReappliesAtOnce)
{
    // One set of steps serves the types and the timbres. The member pointers are resolved against
    // the panel of the current pass, because each pass opens a new one.
    struct Case
    {
        KVJuce_UPB_List KVJuce_UPB_PatchLibrary::* list;
        KVJuce_UPB_PatchLibrary::AndOrSwitch KVJuce_UPB_PatchLibrary::* button;
        juce::Identifier key;
        juce::String first, second;
        juce::StringArray either, both, firstOnly, secondOnly;
    };

    // For the types, "Pad" is on Glass Pad and Pad Lead, and "Lead" on Solo Lead, Pad Lead and
    // lead sheet. OR gives the four different patches, AND only Pad Lead, which carries both.
    const Case cases[] {
        { &KVJuce_UPB_PatchLibrary::typesList, &KVJuce_UPB_PatchLibrary::typesAndOrButton, ids::typeAndFilterState, "Pad", "Lead",
          sorted ({ "Glass Pad", "Solo Lead", "Pad Lead", "lead sheet" }), { "Pad Lead" },
          sorted ({ "Glass Pad", "Pad Lead" }), sorted ({ "Solo Lead", "Pad Lead", "lead sheet" }) },
        { &KVJuce_UPB_PatchLibrary::timbresList, &KVJuce_UPB_PatchLibrary::timbresAndOrButton, ids::timbreAndFilterState, "Warm", "Bright",
          sorted ({ "Glass Pad", "Pad Lead", "Soft Keys", "Solo Lead" }), { "Pad Lead" },
          sorted ({ "Glass Pad", "Pad Lead", "Soft Keys" }), sorted ({ "Solo Lead", "Pad Lead" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.toString());
        *guiState = juce::ValueTree (ids::GUIProperties); // no selection stored by the case before
        auto& p = open();
        auto& list = p.*c.list;
        auto& button = p.*c.button;
        const auto toggle = [&]
        {
            // triggerClick only posts the click. The messages have to be pumped before there is
            // anything to settle.
            button.triggerClick();
            pumpMessagesFor (5);
            settleAll();
        };

        click (list, c.first);
        click (list, c.second, ctrl);
        EXPECT_EQ (button.getButtonText(), "OR");
        EXPECT_EQ (patchNames(), c.either) << "a patch carrying both is listed once";

        toggle();
        EXPECT_EQ (button.getButtonText(), "AND");
        EXPECT_EQ (patchNames(), c.both);
        // The choice is kept in two places: as the text "and" or "or" in the browser properties
        // and as a boolean in the GUI state. Both must follow the switch.
        EXPECT_EQ (manager().getBrowserProperties()->getChildWithName (ids::AndOrStates)[c.key].toString(), "and");
        EXPECT_TRUE ((bool) (*guiState)[c.key]);

        // Deselecting one of the two recomputes the level from the other alone, in either mode.
        click (list, c.second, ctrl);
        EXPECT_EQ (patchNames(), c.firstOnly);

        // Back to OR while only the first tag is selected. The next two clicks add the second and
        // remove the first, so the level has to be recomputed from the second alone.
        toggle();
        click (list, c.second, ctrl);
        click (list, c.first, ctrl);
        EXPECT_EQ (button.getButtonText(), "OR");
        EXPECT_EQ (patchNames(), c.secondOnly);
        EXPECT_EQ (manager().getBrowserProperties()->getChildWithName (ids::AndOrStates)[c.key].toString(), "or");
    }
}

TEST_F (PanelFixture, ATildeSearchesTheWholeLibraryWhateverTheSelectionsAndIsStoredWithoutIt)
{
    auto& p = open();
    click (p.collectionList, "User");
    click (p.categoryList, "Keys");
    EXPECT_EQ (patchNames(), (juce::StringArray { "Soft Keys" }));

    struct Case
    {
        const char* text;
        juce::StringArray expected;
        const char* stored;
    };

    // The cases run in order on one panel with User and Keys still selected. With a tilde "lead"
    // finds three patches in the whole library; without it the search stays within "Soft Keys" and
    // finds none. Case does not matter for matching but is kept in the stored text.
    const Case cases[] {
        { "~lead", sorted ({ "Solo Lead", "Pad Lead", "lead sheet" }), "lead" },
        { "~LEAD", sorted ({ "Solo Lead", "Pad Lead", "lead sheet" }), "LEAD" },
        { "~", sorted ({ "Glass Pad", "Solo Lead", "Pad Lead", "Deep Sub", "Soft Keys", "lead sheet" }), "" },
        { "lead", {}, "lead" },
        { "keys", { "Soft Keys" }, "keys" },
        { "", { "Soft Keys" }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        search (c.text);
        EXPECT_EQ (patchNames(), c.expected);
        EXPECT_EQ ((*guiState)["searchBarText"].toString(), c.stored);
    }

    // The stored search comes back filtered on the next opening.
    search ("~lead");
    // Keys is released first, otherwise the restored search for "lead" would find nothing. The
    // tilde was not stored, so the new panel searches only within the restored User collection and
    // shows one patch instead of three.
    click (p.categoryList, "ALL");
    open();
    EXPECT_EQ (panel->patchHeader.searchBar.getText(), "lead");
    EXPECT_EQ (patchNames(), (juce::StringArray { "lead sheet" }));
}

TEST_F (PanelFixture, FillingTheColumnAnnouncesNothingWhileARowsOwnFavouriteAndOrderChangesDo)
{
    auto& p = open();
    std::vector<std::pair<bool, juce::String>> favourites;
    std::vector<std::pair<int, juce::String>> orders;
    p.onPatchFavouriteChanged = [&] (bool on, juce::ValueTree row) { favourites.emplace_back (on, row.getType().toString()); };
    p.onPatchAlphaChanged = [&] (int alpha, juce::ValueTree row) { orders.emplace_back (alpha, row.getType().toString()); };

    // Fills the column in three ways: directly, through a collection click and through a search.
    // Building rows sets their properties, and none of that may reach the callbacks as if the user
    // had changed something.
    p.refreshPatchList (false);
    click (p.collectionList, "Factory");
    search ("~");
    EXPECT_TRUE (favourites.empty());
    EXPECT_TRUE (orders.empty());

    const int subRow = rowNames (p.patchList).indexOf ("Deep Sub");
    // The list box gives null for a row that has no component at the moment, and the cast gives
    // null for another type. The assertion stops the test before either is used.
    auto* row = dynamic_cast<gui::PatchListboxRowComponent*> (p.patchList.getComponentForRowNumber (subRow));
    ASSERT_NE (row, nullptr);
    row->favButton.triggerClick();
    pumpMessagesFor (5);
    ASSERT_EQ (favourites.size(), 1u);
    EXPECT_EQ (favourites[0], std::make_pair (true, juce::String ("Deep Sub")));

    // A ValueTree is a handle to shared data, so setting a property on this variable changes the
    // row in the list itself.
    auto glass = p.patchList.items.getChild (rowNames (p.patchList).indexOf ("Glass Pad"));
    glass.setProperty (ids::alpha, 7, nullptr);
    glass.removeProperty (ids::alpha, nullptr);
    // Removing the order is announced as -1, so a listener can tell it from the valid order 0.
    EXPECT_EQ (orders, (std::vector<std::pair<int, juce::String>> { { 7, "Glass Pad" }, { -1, "Glass Pad" } }));
}

TEST_F (PanelFixture, EntriesWithoutANameOrTagsOrWithANegativeOrderAreListedSafely)
{
    juce::ValueTree nameless (ids::Patch);
    nameless.setProperty (ids::name, "", nullptr);
    nameless.setProperty (ids::collection, "Factory", nullptr);
    nameless.setProperty (ids::category, "", nullptr);
    nameless.setProperty (ids::numbered (ids::types, 0), "", nullptr);
    // Both entries go straight into the library tree before open(), so the panel meets them when
    // it first builds its columns.
    library().libraryTree.appendChild (nameless, nullptr);

    juce::ValueTree unordered (ids::Patch);
    unordered.setProperty (ids::name, "Unordered", nullptr);
    unordered.setProperty (ids::collection, "Init", nullptr);
    unordered.setProperty (ids::category, "Init", nullptr);
    unordered.setProperty (ids::alpha, -1, nullptr);
    library().libraryTree.appendChild (unordered, nullptr);

    auto& p = open();
    // By name alone Init would come between Factory and User.
    EXPECT_EQ (rowNames (p.collectionList), (juce::StringArray { "ALL", "Init", "Factory", "User" })) << "the default collection first";
    EXPECT_EQ (rowNames (p.categoryList).indexOf ("Init"), -1) << "a tag named Init is never listed";
    EXPECT_EQ (rowNames (p.categoryList).indexOf (""), -1);
    EXPECT_EQ (rowNames (p.patchList).indexOf (""), -1) << "a nameless entry makes no row";

    search ("~");
    const auto row = p.patchList.items.getChild (rowNames (p.patchList).indexOf ("Unordered"));
    ASSERT_TRUE (row.isValid());
    // The entry's -1 stands for no order and is not copied to the row.
    EXPECT_FALSE (row.hasProperty (ids::alpha));
}

TEST_F (PanelFixture, AnEmptyLibraryShowsOnlyAllAndNoPatches)
{
    library().libraryTree.removeAllChildren (nullptr);
    auto& p = open();
    EXPECT_EQ (rowNames (p.collectionList), (juce::StringArray { "ALL" }));

    for (auto* list : { &p.categoryList, &p.typesList, &p.timbresList })
        EXPECT_EQ (rowNames (*list), (juce::StringArray { "ALL" }));

    EXPECT_EQ (p.patchList.getNumRows(), 0);
}

TEST_F (PanelFixture, TheColumnsFillTheWidthAndTheProgramChangeColumnTakesItsShare)
{
    struct Case
    {
        int width;
        bool programChange;
    };

    // The widths 777 and 1283 do not divide evenly, so they show how the cut to whole pixels adds
    // up.
    for (const auto& c : { Case { 1000, false }, Case { 1280, false }, Case { 777, false }, Case { 1000, true }, Case { 1283, true } })
    {
        SCOPED_TRACE (juce::String (c.width) + (c.programChange ? " with program change" : ""));
        auto& p = open (c.width, 500);
        p.setProgramChangeVisible (c.programChange);

        // The columns are 4 x 0.925 + 1.3 = 5 units wide, or 6 with the program change column. At
        // 1000 pixels without it a unit is 200: four columns of 185 and a patch column of 260.
        const float unit = (float) c.width * (c.programChange ? 0.1666f : 0.2f);
        std::vector<juce::Component*> columns { &p.collectionList, &p.categoryList, &p.typesList, &p.timbresList, &p.patchList, &p.programChangeList };
        int x = 0;

        for (size_t i = 0; i < columns.size(); ++i)
        {
            const auto bounds = columns[i]->getBounds();
            const float units = i < 4 ? 0.925f : (i == 4 ? 1.3f : 1.0f);

            if (i == 5 && ! c.programChange)
                x = c.width; // hidden wholly beyond the edge, no sliver inside

            EXPECT_EQ (bounds.getX(), x) << "column " << i;
            EXPECT_EQ (bounds.getWidth(), (int) (unit * units)) << "column " << i;
            EXPECT_EQ (bounds.getY(), 50);
            EXPECT_EQ (bounds.getHeight(), 450);
            x = bounds.getRight();
        }

        const int patchRight = p.patchList.getRight();

        if (c.programChange)
        {
            EXPECT_LE (x, c.width);
            // Each column loses its fraction. At 1283 the widths are four times 197, then 277 and
            // 213, together 1278, which leaves 5 pixels at the right.
            EXPECT_GE (x, c.width - 6);
            EXPECT_FALSE (p.clearProgramChangesButton.getBounds().isEmpty());
        }
        else
        {
            // 4 x 0.925 + 1.3 = 5 units of 0.2: the patch column ends at the edge.
            EXPECT_LE (patchRight, c.width);
            // At 777 four columns of 143 and one of 202 make 774, so 3 pixels stay free.
            EXPECT_GE (patchRight, c.width - 5);
            EXPECT_GE (p.programChangeList.getX(), patchRight);
            EXPECT_TRUE (p.clearProgramChangesButton.getBounds().isEmpty());
        }

        EXPECT_EQ (p.border.getBounds(), p.timbresList.getBounds());
    }
}

TEST_F (PanelFixture, TheNarrowSwitchesShowTheirWholeWordAndNotAnEllipsis)
{
    auto& p = open (1980, 810);
    p.typesAndOrButton.triggerClick();
    pumpMessagesFor (5);

    // The span of the white text: "AND" is wider than "OR", where an ellipsis would be narrower.
    const auto textSpan = [] (juce::Component& button)
    {
        const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        // Start values outside the image: the first white pixel replaces both. Without one the
        // span is negative.
        int first = image.getWidth(), last = -1;

        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getBrightness() > 0.9f && pixel.getSaturation() < 0.1f)
                {
                    first = juce::jmin (first, x);
                    last = juce::jmax (last, x);
                }

        return last - first;
    };

    ASSERT_EQ (p.typesAndOrButton.getButtonText(), "AND");
    ASSERT_EQ (p.timbresAndOrButton.getButtonText(), "OR");
    EXPECT_GT (textSpan (p.typesAndOrButton), textSpan (p.timbresAndOrButton));
}

TEST_F (PanelFixture, TheSortChoiceIsStoredAndTickedAndOrdersTheColumnOnTheNextOpening)
{
    auto& p = open();
    EXPECT_EQ (p.sortMenu.tickedItemId, 4) << "factory order by default";
    EXPECT_EQ (rowNames (p.patchList)[0], "Solo Lead");

    p.setSortType (2);
    // The choice is written to the browser properties at once, so it is there for the next panel
    // without any step at closing.
    EXPECT_EQ ((int) manager().getBrowserProperties()->getChildWithName (ids::PatchSortState)[ids::id], 2);

    open();
    EXPECT_EQ (panel->sortMenu.tickedItemId, 2);
    // Sort type 2 runs from Z to A without regard to case, which puts "lead sheet" between "Pad
    // Lead" and "Glass Pad".
    EXPECT_EQ (rowNames (panel->patchList),
               (juce::StringArray { "Solo Lead", "Soft Keys", "Pad Lead", "lead sheet", "Glass Pad", "Deep Sub" }));

    // An open menu holds its own copy of the items; choosing one after the panel went does nothing.
    const auto openMenu = panel->sortMenu.menu;
    panel.reset();

    // Runs every item's action, whatever its sort type. If one still reached the stored state, the
    // id below would no longer be 2.
    for (juce::PopupMenu::MenuItemIterator it (openMenu); it.next();)
        it.getItem().action();

    EXPECT_EQ ((int) manager().getBrowserProperties()->getChildWithName (ids::PatchSortState)[ids::id], 2);
}

TEST_F (PanelFixture, ReopeningRestoresOneCollectionOneCategoryAndEveryStoredType)
{
    auto& p = open();
    click (p.collectionList, "Factory");
    click (p.collectionList, "User", ctrl);
    click (p.typesList, "Lead");
    // With both collections the types start ALL, Lead, Mono, so rows 1 and 2 are stored. The same
    // numbers mean Lead and Poly once User alone is restored.
    click (p.typesList, "Mono", ctrl);
    ASSERT_EQ (p.collectionList.getNumSelectedRows(), 2);

    // Rows are stored by index: under User alone rows 1 and 2 are Lead and Poly.
    open();
    // The panel behind p is gone after open(), so the new one needs its own reference.
    auto& reopened = *panel;
    EXPECT_EQ (reopened.collectionList.getNumSelectedRows(), 1);
    EXPECT_EQ (rowNames (reopened.collectionList)[reopened.collectionList.getSelectedRow (0)], "User") << "the second stored collection";
    EXPECT_EQ (reopened.typesList.getNumSelectedRows(), 2);
    EXPECT_EQ (patchNames(), sorted ({ "Soft Keys", "lead sheet" }));
}

TEST_F (PanelFixture, ADeletedPatchLeavesTheStoredSelectionsInPlace)
{
    ScopedTrash trash (environment.root.root());
    auto& p = open();
    click (p.collectionList, "Factory");
    click (p.categoryList, "Leads");
    ASSERT_EQ (patchNames(), sorted ({ "Solo Lead", "Pad Lead" }));

    library().removePatch ("Solo Lead");
    settleAll();
    EXPECT_TRUE (trash.holds ("Solo Lead.xml"));
    EXPECT_EQ (rowNames (p.collectionList)[p.collectionList.getSelectedRow (0)], "Factory");
    EXPECT_EQ (rowNames (p.categoryList)[p.categoryList.getSelectedRow (0)], "Leads");
    // Pad Lead still carries the Leads category, so the selected category row remains after the
    // deletion and narrows the column to this one patch.
    EXPECT_EQ (patchNames(), (juce::StringArray { "Pad Lead" }));
}

/** Forty patches of one collection: more than the patch column shows at once. */
struct LongLibraryFixture : PanelFixture
{
    static std::vector<LibraryPatch> fortyPatches()
    {
        // The patches are given pointers from toRawUTF8. Static strings keep those pointers valid
        // after the function has returned.
        static std::vector<juce::String> names;
        std::vector<LibraryPatch> patches;

        for (int i = 0; i < 40; ++i)
            names.push_back ("Patch " + juce::String (i + 1));

        for (const auto& name : names)
            patches.push_back ({ name.toRawUTF8(), "Factory", "Pads", "Pad,", "Warm," });

        return patches;
    }

    LongLibraryFixture() : PanelFixture (fortyPatches()) {}
};

TEST_F (LongLibraryFixture, ADeletedPatchLeavesThePatchColumnAtTheSameRelativeScrollPosition)
{
    ScopedTrash trash (environment.root.root());
    auto& p = open (1200, 300);
    auto* viewport = p.patchList.getViewport();
    // The greatest possible scroll offset, worked out on each call because the content gets
    // shorter when a row is deleted.
    const auto range = [&] { return viewport->getViewedComponent()->getHeight() - viewport->getViewHeight(); };
    ASSERT_GT (range(), 0);

    viewport->setViewPosition (0, range() / 2);
    const double before = (double) viewport->getViewPositionY() / range();

    library().removePatch ("Patch 1");
    settleAll();
    EXPECT_EQ (p.patchList.getNumRows(), 39);
    // The same share of a shorter range rarely falls on a whole pixel, so the position may be off
    // by one pixel.
    EXPECT_NEAR ((double) viewport->getViewPositionY() / range(), before, 1.0 / range());
}

TEST_F (PanelFixture, ClearingTheProgramChangesAsksFirstAndCancelKeepsEverySlot)
{
    // Has to be stored before open(), because the panel takes the column's visibility from the
    // state when it is built.
    guiState->setProperty ("showProgChange", true, nullptr);
    auto& p = open();
    EXPECT_TRUE (p.patchList.programChangeMode) << "the stored column comes back with the panel";
    EXPECT_FALSE (p.clearProgramChangesButton.getBounds().isEmpty());

    auto slots = manager().getBrowserProperties()->getChildWithName (ids::ProgChangeSlots);
    ASSERT_EQ (slots.getNumChildren(), 128);

    for (auto slot : slots)
    {
        slot.setProperty (ids::assigned_patch, "Glass Pad", nullptr);
        slot.setProperty (ids::path, environment.factory.getChildFile ("Glass Pad.xml").getFullPathName(), nullptr);
    }

    // Cancel comes first while all slots are still assigned. After Clear there would be nothing
    // left to show that Cancel keeps them.
    for (int button = 1; button >= 0; --button)
    {
        SCOPED_TRACE (button == 0 ? "Clear" : "Cancel");
        p.clearProgramChangesButton.triggerClick();
        pumpMessagesFor (5);
        // Also shows on the second pass that the answered alert has gone, since a leftover one
        // would make two.
        ASSERT_EQ (alerts.getNumAlerts(), 1);
        auto& alert = *alerts.getNewestAlert();
        EXPECT_EQ (alert.button1.getButtonText(), "Clear");
        (button == 0 ? alert.button1 : alert.button2).onClick();
        pumpMessagesFor (5);

        int assigned = 0;
        // A slot without a patch holds the text "Empty", not an empty string, so it is compared
        // with that word.
        for (const auto& slot : slots)
            assigned += slot[ids::assigned_patch].toString() != "Empty" ? 1 : 0;
        EXPECT_EQ (assigned, button == 0 ? 0 : 128);
    }
}

TEST_F (PanelFixture, ARefreshShowsTheRebuiltLibraryOnAllAndThenReportsWhatItRejected)
{
    auto& p = open();
    // Moves the selection off ALL, so that the check for ALL after the refresh shows a real
    // change.
    click (p.collectionList, "Factory");

    // Both files are written after the panel has opened, so only a rescan can find them: a valid
    // patch in a new collection and one that is cut off within its XML.
    FixturePatch extra { "Night Arp" };
    extra.metadata = { { "collection", "Extra" }, { "category", "Sequences" } };
    writeFixturePatch (environment.user, extra);
    writeTextFile (environment.user.getChildFile ("Broken.xml"), "<patch><metadata");

    p.refreshTask.launchThread();
    const auto reportShown = [&]
    {
        // There may be no alert yet, or one with another text, so both are ruled out before the
        // wait ends. The task runs on its own thread while this one pumps messages.
        auto* newest = alerts.getNewestAlert();
        return newest != nullptr && newest->getMessage().contains ("invalid");
    };
    ASSERT_TRUE (pumpMessagesUntil (reportShown, 5000));
    settleAll();

    EXPECT_EQ (rowNames (p.collectionList), (juce::StringArray { "ALL", "Extra", "Factory", "User" }));
    EXPECT_TRUE ((bool) p.collectionList.items.getChild (0)[ids::selected]);
    EXPECT_TRUE (patchNames().contains ("Night Arp"));
    EXPECT_TRUE (alerts.getNewestAlert()->getMessage().contains ("1 invalid patch(es) detected"));
    alerts.getNewestAlert()->button2.onClick();
    pumpMessagesFor (5);
    EXPECT_TRUE (environment.user.getChildFile ("Broken.xml").existsAsFile()) << "No keeps the file";
}

} // namespace
} // namespace korvane::test
