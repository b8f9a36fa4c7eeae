/*
 * Drives the browser's list with clicks, keys and menu actions, and checks the three places where
 * a selection shows: the highlighted rows of the list box, the "selected" marks on the items, and
 * the row numbers kept in the GUI state under the list's own key. Refreshes are deferred, so the
 * helpers settle the list after a change before anything is read. A second fixture fills a
 * collection list, records what its export and rename callbacks receive, and answers the rename
 * dialogue through the alert manager.
 */
#include "EarlierGuiFixture.h"
#include "EarlierPatchTestSupport.h"
#include "DesktopSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_List.h"

#include "support/MouseEvents.h"

#include <optional>
#include <utility>
#include <vector>

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_List;

const juce::ModifierKeys plain (juce::ModifierKeys::leftButtonModifier),
                         ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier),
                         shift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier),
                         right (juce::ModifierKeys::rightButtonModifier);

juce::Array<juce::Identifier> names (std::initializer_list<const char*> texts)
{
    juce::Array<juce::Identifier> result;
    for (const auto* t : texts)
        result.add (t);
    return result;
}

/** The lists over a patch manager of empty folders, inside the browser look-and-feel. */
struct ListFixture : EarlierGuiFixture
{
    // The manager has to exist before makeList dereferences it. The state needs a typed tree, as a
    // default juce::ValueTree is invalid and cannot hold properties.
    ListFixture()
    {
        environment.makeManager();
        *guiState = juce::ValueTree (ids::GUIProperties);
    }

    // A menu finishes closing through the message loop, so the short pump lets that happen while
    // this fixture's members still exist.
    ~ListFixture() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesFor (5);
    }

    std::unique_ptr<KVJuce_UPB_List> makeList (const juce::Identifier& type, const juce::Identifier& state,
                                               const juce::Array<juce::Identifier>& rows)
    {
        // Multiple selection must be on, or a Ctrl or Shift click could not hold more than one
        // row. The list comes back settled, so with rows in it ALL is already chosen.
        auto list = std::make_unique<KVJuce_UPB_List> (type, guiState, state, *environment.manager, environment.library(), alerts);
        list->setMultipleSelectionEnabled (true);
        list->setBounds (0, 0, 200, 400);
        list->setItems (rows);
        settle (*list);
        return list;
    }

    /** Runs refreshes until the list box has caught up with the rows. */
    static void settle (KVJuce_UPB_List& list)
    {
        // Several passes leave room for a refresh that queues another one, without running the
        // message loop.
        for (int i = 0; i < 3; ++i)
            list.flushPendingRefresh();
    }

    /** A click as the list box takes it: its own selection first, then the model's. */
    static void click (KVJuce_UPB_List& list, int row, juce::ModifierKeys mods)
    {
        list.selectRowsBasedOnModifierKeys (row, mods, false);
        static_cast<juce::ListBoxModel&> (list).listBoxItemClicked (row, makeMouseEvent (list, {}, mods));
        settle (list);
    }

    static juce::StringArray rowTexts (const KVJuce_UPB_List& list)
    {
        // A row's text is the type name of its child tree, so reading the types in child order
        // gives the rows from top to bottom.
        juce::StringArray texts;
        for (const auto& item : list.items)
            texts.add (item.getType().toString());
        return texts;
    }

    /** The output the library panel reads: the rows marked "selected". */
    static juce::StringArray marked (const KVJuce_UPB_List& list)
    {
        // An item without the property yields a void var, which converts to false, so unmarked
        // rows need no entry.
        juce::StringArray texts;
        for (const auto& item : list.items)
            if ((bool) item[ids::selected])
                texts.add (item.getType().toString());
        return texts;
    }

    static std::vector<int> highlighted (const KVJuce_UPB_List& list)
    {
        std::vector<int> rows;
        // The selected set is kept in ascending order, so expected rows are written that way
        // whatever the order of the clicks: row 4 and then row 1 reads as 1, 4.
        const auto set = list.getSelectedRows();
        for (int i = 0; i < set.size(); ++i)
            rows.push_back (set[i]);
        return rows;
    }

    std::optional<std::vector<int>> stored (const juce::Identifier& key) const
    {
        // A key that was never written gives no value, which the tests tell apart from a stored
        // empty array. A property that exists must hold an array, since getArray returns null for
        // other values.
        if (! guiState->hasProperty (key))
            return std::nullopt;

        std::vector<int> rows;
        for (const auto& v : *guiState->getProperty (key).getArray())
            rows.push_back ((int) v);
        return rows;
    }

    // Gives a pointer into the list's own menu, so a test can run the action or watch isEnabled
    // change after later clicks. An unknown id gives null.
    static juce::PopupMenu::Item* menuItem (KVJuce_UPB_List& list, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (list.popupMenu.menu); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();
        return nullptr;
    }

    // Lists are handed the manager, the state and the alerts from here. They are locals of a test
    // or a member of the derived fixture, so they are destroyed before these.
    EarlierPatchEnvironment<> environment;
    std::shared_ptr<juce::ValueTree> guiState = std::make_shared<juce::ValueTree>();
    gui::KVJuce_UPB_AlertManager alerts { &owner };
    const juce::Identifier catType { "Cat_VT" }, catState { "catLBState" }, colState { "colLBState" };
};

TEST_F (ListFixture, RowsAreAllThenTheTagsInNaturalOrderWithoutInit)
{
    // Five names give five rows: "Init" is left out and "ALL" is put in front. The order ignores
    // case and compares numbers by value, so "bass 2" comes before "Bass 10".
    auto list = makeList (catType, catState, names ({ "pad", "Lead", "Init", "Bass 10", "bass 2" }));
    EXPECT_EQ (list->getNumRows(), 5);
    EXPECT_EQ (rowTexts (*list), (juce::StringArray { "ALL", "bass 2", "Bass 10", "Lead", "pad" }));
    EXPECT_EQ (marked (*list), juce::StringArray ("ALL"));
    EXPECT_EQ (highlighted (*list), std::vector<int> { 0 });

    // Mode 2 reverses the tags but leaves ALL at the top.
    list->sortItems (2);
    EXPECT_EQ (rowTexts (*list), (juce::StringArray { "ALL", "pad", "Lead", "Bass 10", "bass 2" }));
    EXPECT_EQ (list->sortMode, 2);

    list->setItems (names ({ "Keys", "Arp" }));
    EXPECT_EQ (rowTexts (*list), (juce::StringArray { "ALL", "Keys", "Arp" })) << "a refill keeps the order chosen";

    // Bell lands at the end although descending order would place it between Keys and Arp, because
    // addItem appends without sorting again.
    list->addItem ("Keys");
    list->addItem ("");
    list->addItem ("Bell");
    EXPECT_EQ (rowTexts (*list), (juce::StringArray { "ALL", "Keys", "Arp", "Bell" })) << "no duplicate, no empty row, no sort";
    EXPECT_TRUE (list->containsItem ("Bell"));
    EXPECT_TRUE (list->containsItem ("")) << "an empty name counts as present";
    EXPECT_FALSE (list->containsItem ("bell")) << "names are exact";
}

TEST_F (ListFixture, TheCollectionListPutsTheDefaultCollectionsAfterAllAndKeepsItsMode)
{
    auto list = makeList (KVJuce_UPB_List::collectionListType, colState, names ({ "Zeta", "alpha", "Set 10", "Set 2" }));
    list->addItem ("Init");
    // The collection list does not take mode 2: the rows stay ascending and sortMode reads 1
    // afterwards.
    list->sortItems (2);

    EXPECT_EQ (rowTexts (*list), (juce::StringArray { "ALL", "Init", "alpha", "Set 2", "Set 10", "Zeta" }));
    // Natural order would put Init between alpha and Set 2. Init carries a colOrder of 0 and
    // stands straight after ALL, while alpha has no such property.
    EXPECT_EQ (list->items.getChild (1)[ids::colOrder], juce::var (0));
    EXPECT_FALSE (list->items.getChild (2).hasProperty (ids::colOrder));
    EXPECT_EQ (list->sortMode, 1);
}

TEST_F (ListFixture, ClicksFollowTheSelectionRules)
{
    // Rows: ALL, Bass, Keys, Lead, Pad.
    auto list = makeList (catType, catState, names ({ "Bass", "Keys", "Lead", "Pad" }));

    struct Step
    {
        const char* what;
        int row;
        juce::ModifierKeys mods;
        std::vector<int> rows;
        juce::StringArray marked;
    };

    // Each step starts from the selection the one before it left, so their order matters. The
    // Shift range runs from the last row clicked: after the Ctrl-click on row 3, Shift on row 1
    // gives 1 to 3. From ALL, Shift on row 2 spans 0 to 2, and dropping ALL leaves 1 and 2.
    const std::vector<Step> steps {
        { "a plain click takes one tag", 2, plain, { 2 }, { "Keys" } },
        { "a plain click replaces it", 4, plain, { 4 }, { "Pad" } },
        { "Ctrl adds a tag", 1, ctrl, { 1, 4 }, { "Bass", "Pad" } },
        { "Ctrl takes one away", 4, ctrl, { 1 }, { "Bass" } },
        { "Ctrl on the only tag falls back to ALL", 1, ctrl, { 0 }, { "ALL" } },
        { "Ctrl on a tag while ALL is chosen drops ALL", 3, ctrl, { 3 }, { "Lead" } },
        { "Shift takes the range", 1, shift, { 1, 2, 3 }, { "Bass", "Keys", "Lead" } },
        { "clicking ALL leaves it alone", 0, plain, { 0 }, { "ALL" } },
        { "Shift from ALL drops ALL", 2, shift, { 1, 2 }, { "Bass", "Keys" } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        click (*list, step.row, step.mods);
        EXPECT_EQ (highlighted (*list), step.rows);
        EXPECT_EQ (marked (*list), step.marked);
        EXPECT_EQ (stored (catState), std::optional (step.rows)) << "the selection is kept in the GUI state";
    }
}

TEST_F (ListFixture, AStoredSelectionSurvivesDeselectingAndComesBackRowByRow)
{
    auto list = makeList (catType, catState, names ({ "Bass", "Keys", "Lead" }));
    click (*list, 1, plain);
    click (*list, 3, ctrl);
    ASSERT_EQ (stored (catState), std::optional (std::vector<int> { 1, 3 }));

    // The checks come straight after this call, before any refresh, because a refresh with nothing
    // selected would choose ALL again.
    list->deselectAll();
    EXPECT_TRUE (highlighted (*list).empty());
    EXPECT_TRUE (marked (*list).isEmpty());
    EXPECT_EQ (stored (catState), std::optional (std::vector<int> { 1, 3 })) << "nothing selected stores nothing";

    // The library panel's restore: each stored row, adding to the selection.
    const auto rows = stored (catState).value_or (std::vector<int> {});
    // The rows were copied out of the state beforehand, so the loop still reaches row 3 even if
    // selecting row 1 rewrites the stored array.
    for (auto row : rows)
        list->selectRow (row, false);

    EXPECT_EQ (highlighted (*list), (std::vector<int> { 1, 3 }));
    EXPECT_EQ (marked (*list), (juce::StringArray { "Bass", "Lead" }));

    // With nothing selected after a refill's refresh, the list falls back to ALL.
    list->deselectAll();
    settle (*list);
    EXPECT_EQ (highlighted (*list), std::vector<int> { 0 });
    EXPECT_EQ (marked (*list), juce::StringArray ("ALL"));
}

TEST_F (ListFixture, SuppressedWritesLeaveTheMarksAlone)
{
    auto list = makeList (catType, catState, names ({ "Bass", "Keys" }));
    // The flag stops the marks only. ALL was marked while makeList settled and stays so, although
    // the highlight and the stored rows both move to row 2.
    list->suppressSelectionWrites = true;
    click (*list, 2, plain);

    EXPECT_EQ (highlighted (*list), std::vector<int> { 2 });
    EXPECT_EQ (marked (*list), juce::StringArray ("ALL")) << "the marks stay as they were";
    EXPECT_EQ (stored (catState), std::optional (std::vector<int> { 2 }));
}

TEST_F (ListFixture, AnEmptyListSelectsAndStoresNothing)
{
    // No setItems call is made here, so not even ALL exists and neither the fallback to row 0 nor
    // the arrow keys have a row to choose. The state key must stay unwritten, not merely hold an
    // empty array.
    auto list = std::make_unique<KVJuce_UPB_List> (catType, guiState, catState, *environment.manager, environment.library(), alerts);
    list->triggerAsyncUpdate();
    settle (*list);
    list->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    list->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    settle (*list);

    EXPECT_EQ (list->getNumRows(), 0);
    EXPECT_TRUE (highlighted (*list).empty());
    EXPECT_FALSE (stored (catState).has_value());
}

TEST_F (ListFixture, ArrowKeysMoveTheSelectionAndAreAlwaysTaken)
{
    auto list = makeList (catType, catState, names ({ "Bass", "Keys", "Lead" }));

    struct Step
    {
        int key;
        std::vector<int> rows;
    };

    // The selection starts on ALL. Up at row 0 and Down at row 3, the last one, leave it where it
    // is, but the key still counts as handled and so does not travel on to a parent component.
    const std::vector<Step> steps { { juce::KeyPress::upKey, { 0 } },   { juce::KeyPress::downKey, { 1 } },
                                    { juce::KeyPress::downKey, { 2 } }, { juce::KeyPress::downKey, { 3 } },
                                    { juce::KeyPress::downKey, { 3 } }, { juce::KeyPress::upKey, { 2 } } };

    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE ("step " + std::to_string (i));
        EXPECT_TRUE (list->keyPressed (juce::KeyPress (steps[i].key)));
        settle (*list);
        EXPECT_EQ (highlighted (*list), steps[i].rows);
        EXPECT_EQ (marked (*list).size(), 1);
    }

    // The last step left row 2 selected, so extending it gives rows 2 and 3.
    list->selectNext (true);
    EXPECT_EQ (highlighted (*list), (std::vector<int> { 2, 3 })) << "extending adds the next row";

    // These keys are declined, which lets other components have them.
    for (auto key : { juce::KeyPress::homeKey, juce::KeyPress::pageDownKey, juce::KeyPress::returnKey, juce::KeyPress::deleteKey })
        EXPECT_FALSE (list->keyPressed (juce::KeyPress (key)));
}

TEST_F (ListFixture, LeftAndRightMoveTheFocusExceptPastTheOuterLists)
{
    // Keyboard focus needs a real window, so the test stops here without a desktop.
    ASSERT_TRUE (canUseDesktop());
    juce::Component panel;
    panel.setBounds (0, 0, 600, 400);
    std::vector<std::unique_ptr<KVJuce_UPB_List>> lists;

    for (int i = 0; i < 3; ++i)
    {
        lists.push_back (makeList (catType, catState, names ({ "Bass" })));
        // The positions become -1, 0 and 1. The outer two are where Left and Right have nowhere
        // further to go.
        lists.back()->focusPosition = i - 1;
        lists.back()->setBounds (i * 200, 0, 200, 400);
        panel.addAndMakeVisible (*lists.back());
    }

    ScopedDesktopComponent onScreen (panel);
    pumpMessagesFor (20);

    struct Step
    {
        int from, key, to;
    };

    // The numbers are indexes into lists, not focus positions. Left from list 0 and Right from
    // list 2 keep the focus where it is, yet the key is still taken.
    for (const auto& [from, key, to] : { Step { 1, juce::KeyPress::leftKey, 0 }, Step { 0, juce::KeyPress::leftKey, 0 },
                                         Step { 1, juce::KeyPress::rightKey, 2 }, Step { 2, juce::KeyPress::rightKey, 2 },
                                         Step { 0, juce::KeyPress::rightKey, 1 } })
    {
        SCOPED_TRACE ("from " + std::to_string (from) + " to " + std::to_string (to));
        lists[(size_t) from]->grabKeyboardFocus();
        // The window system may grant focus a little later, so the key is sent only once the
        // starting list really has it.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return lists[(size_t) from]->hasKeyboardFocus (true); }));
        EXPECT_TRUE (lists[(size_t) from]->keyPressed (juce::KeyPress (key)));
        EXPECT_TRUE (lists[(size_t) to]->hasKeyboardFocus (true));
    }
}

// A collection list with four rows, ALL, Init, Keys and Pads at 0 to 3, and callbacks that only
// record. A rename therefore never changes the rows, and a test can repeat it on the same row
// number.
struct CollectionListFixture : ListFixture
{
    // A Ctrl-click on a collection opens its menu on the desktop, as a right-click does.
    void SetUp() override { ASSERT_TRUE (canUseDesktop()); }

    CollectionListFixture()
    {
        list = makeList (KVJuce_UPB_List::collectionListType, colState, names ({ "Keys", "Pads" }));
        list->addItem ("Init");
        list->sortItems (1);
        settle (*list);
        list->initListPopup();
        list->onExport = [this] (juce::String name) { exported.add (name); };
        // Each pair holds the new name first and the old one second, in the order of the
        // callback's arguments.
        list->onRename = [this] (juce::Identifier newName, juce::Identifier oldName)
        { renamed.emplace_back (newName.toString(), oldName.toString()); };
    }

    /** Chooses "Rename" on the given row, types the text and presses the button. */
    void rename (int row, const juce::String& typed, int button)
    {
        // The click selects the row that the action then works on. Calling the action directly
        // skips the menu, and button 0 confirms while 1 cancels.
        click (*list, row, plain);
        menuItem (*list, KVJuce_UPB_List::renameItemId)->action();
        auto* alert = alerts.getNewestAlert();
        ASSERT_NE (alert, nullptr);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE (alert->textField, nullptr);
        alert->textField->setText (typed);
        (button == 0 ? alert->button1 : alert->button2).onClick();
        // The alert closes through the message loop. Waiting for it keeps the next call from
        // finding this old dialogue as the newest alert.
        pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 0; });
    }

    std::unique_ptr<KVJuce_UPB_List> list;
    juce::StringArray exported;
    std::vector<std::pair<juce::String, juce::String>> renamed;
};

TEST_F (CollectionListFixture, TheMenuOpensOnATagButNotOnAll)
{
    ASSERT_EQ (rowTexts (*list), (juce::StringArray { "ALL", "Init", "Keys", "Pads" }));
    ScopedDesktopComponent onScreen (*list);

    click (*list, 0, right);
    pumpMessagesFor (20);
    // The return value says whether a menu was open, so this call both checks and cleans up. The
    // pump before it gives a menu time to appear.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu with ALL first";

    click (*list, 2, right);
    pumpMessagesFor (20);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (CollectionListFixture, RenameIsGreyedOutForInitAndExportTakesTheFirstSelectedRow)
{
    // The same two pointers are read again after later clicks, so the list must update its items
    // in place and not rebuild the menu.
    auto* exportItem = menuItem (*list, KVJuce_UPB_List::exportItemId);
    auto* renameItem = menuItem (*list, KVJuce_UPB_List::renameItemId);
    ASSERT_NE (exportItem, nullptr);
    ASSERT_NE (renameItem, nullptr);
    EXPECT_EQ (exportItem->text, "Export");
    EXPECT_EQ (renameItem->text, "Rename");

    click (*list, 1, plain);
    EXPECT_FALSE (renameItem->isEnabled) << "Init";
    EXPECT_TRUE (exportItem->isEnabled);

    // Pads is clicked first and Keys added after it, so exporting Keys shows that the row's
    // position decides, not the order of the clicks.
    click (*list, 3, plain);
    click (*list, 2, ctrl);
    EXPECT_TRUE (renameItem->isEnabled);
    exportItem->action();
    EXPECT_EQ (exported, juce::StringArray ("Keys")) << "the lowest selected row";

    list->initListPopup();
    EXPECT_EQ (list->popupMenu.menu.getNumItems(), 2) << "filled once";
}

TEST_F (CollectionListFixture, RenameHandsOnATypedNewNameOnly)
{
    struct Case
    {
        const char* typed;
        int button;
        bool handedOn;
    };

    // Only a confirmed, non-blank name that differs from the old one is passed on. " Keys" counts
    // as different because of its leading space, and arrives with that space kept.
    for (const auto& [typed, button, handedOn] : { Case { "Keyboards", 0, true }, Case { "Keyboards", 1, false }, Case { "", 0, false },
                                                   Case { "   ", 0, false }, Case { "Keys", 0, false }, Case { " Keys", 0, true } })
    {
        SCOPED_TRACE (juce::String ("typed '") + typed + "' button " + juce::String (button));
        renamed.clear();
        rename (2, typed, button);
        // The count must hold before front() is read, as an empty vector has no front.
        ASSERT_EQ (renamed.size(), handedOn ? 1u : 0u);

        if (handedOn)
        {
            EXPECT_EQ (renamed.front(), std::make_pair (juce::String (typed), juce::String ("Keys")));
        }
    }
}

TEST_F (CollectionListFixture, AMenuLeftOpenOverAClosedListDoesNothing)
{
    click (*list, 2, plain);

    // An open menu holds its own copy of the items; the list may go before one is chosen.
    const auto openMenu = list->popupMenu.menu;
    // The copied actions outlive the list here, so each one has to notice that its list is gone
    // before using it.
    list.reset();

    for (juce::PopupMenu::MenuItemIterator it (openMenu); it.next();)
        it.getItem().action();

    EXPECT_TRUE (exported.isEmpty());
    EXPECT_EQ (alerts.getNumAlerts(), 0) << "no rename dialogue";
}

TEST_F (CollectionListFixture, TheRenameDialogueOffersTheCurrentName)
{
    click (*list, 3, plain);
    menuItem (*list, KVJuce_UPB_List::renameItemId)->action();
    auto* alert = alerts.getNewestAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getTitle(), "RENAME COLLECTION");
    EXPECT_EQ (alert->getMessage(), "Enter a new name.");
    EXPECT_EQ (alert->button1.getButtonText(), "Confirm");
    EXPECT_EQ (alert->button2.getButtonText(), "Cancel");
    EXPECT_FALSE (alert->button3.isVisible());
    ASSERT_NE (alert->textField, nullptr);
    EXPECT_EQ (alert->textField->getText(), "Pads");
    EXPECT_FALSE (alert->textField->isMultiLine());
}

TEST_F (ListFixture, RowHeightFollowsTheFontScale)
{
    auto list = makeList (catType, catState, names ({ "Bass" }));
    EXPECT_EQ (list->getRowHeight(), 35);

    // The height is 35 times the scale with the fraction dropped, but at least 1: 52.5 gives 52,
    // while 0.35 and 0 both give 1.
    for (const auto& [scale, height] : { std::pair { 1.5f, 52 }, std::pair { 0.01f, 1 }, std::pair { 0.0f, 1 } })
    {
        SCOPED_TRACE (scale);
        gui::fontScale = scale;
        // Setting the scale does not reach the list by itself; the refresh makes it work out its
        // row height again.
        list->triggerAsyncUpdate();
        settle (*list);
        EXPECT_EQ (list->getRowHeight(), height);
    }

    // The loop leaves the scale at 0, so the thickness is read at that scale after a resize.
    list->setSize (300, 200);
    EXPECT_EQ (list->getViewport()->getScrollBarThickness(), 9);
}

TEST_F (ListFixture, RowsAreDrawnThroughTheBrowserLookWithTheChosenRowBrighter)
{
    auto list = makeList (catType, catState, names ({ "Bass", "Keys" }));
    owner.addAndMakeVisible (*list);
    // The height fits exactly three rows of 35, so ALL, Bass and Keys are all in the picture
    // without scrolling.
    list->setBounds (0, 0, 200, 3 * 35);
    click (*list, 1, plain);

    const auto image = list->createComponentSnapshot (list->getLocalBounds());

    const auto& sheet = *lookAndFeel.styleSheet;
    // Samples two pixels below a row's top edge, for row 1 at y 37, to read the background rather
    // than the name.
    const auto at = [&] (int row) { return image.getPixelAt (100, row * 35 + 2); };
    EXPECT_EQ (at (0), sheet.getPanelColour()) << "ALL, even row";
    EXPECT_EQ (at (1), sheet.getBackgroundColour().brighter (0.75f)) << "Bass, odd row, chosen";
    EXPECT_EQ (at (2), sheet.getPanelColour()) << "Keys, even row";
}

} // namespace
} // namespace korvane::test
