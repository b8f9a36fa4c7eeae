/*
 * Checks how the browser's four tag columns (collection, category, type and timbre) filter the
 * patch list and keep their selections. Tests click rows by number, so they depend on the six
 * fixture patches and on the sort order that the first test pins down. A choice in one column
 * narrows the columns to its right and then the patches, so clicks go from left to right and row
 * numbers refer to the narrowed lists. Chosen rows are stored in the manager's GUI properties,
 * from which a newly opened browser restores them. Other tests cover stepping through the filtered
 * patches, arrow keys and the collection menu with its rename.
 */
#include "BrowserFixture.h"
#include "DesktopSupport.h"

#include "gui/alerts/AlertWithTextbox.h"
#include "gui/browser/CollectionRow.h"

namespace korvane::upb
{
namespace
{

const juce::ModifierKeys plain, ctrl (juce::ModifierKeys::ctrlModifier), shift (juce::ModifierKeys::shiftModifier);

struct TagFixture : test::BrowserFixture
{
    void SetUp() override
    {
        // Menus open on the desktop; without a window manager X reports errors JUCE ignores.
        ASSERT_TRUE (test::canUseDesktop());
        // The patches overlap so that each filter gives a different result: "Both" alone has two
        // types, while "Mine" and "Zed" have none and drop out once a type is chosen. Adding,
        // removing or renaming one shifts the row numbers used in the tests.
        makeLibrary ({ tagged ("Deep", "Dunmoor", "Bass", "Pad,"),
                       tagged ("Both", "Dunmoor", "Lead", "Pad,Lead,", "Warm,"),
                       tagged ("Grit", "Set 10", "Bass", "Lead,", "Dark,"),
                       tagged ("Mine", "User", "Keys", ""),
                       tagged ("Ten", "Set 2", "Bass", "Lead,"),
                       tagged ("Zed", "Zeta", "Pad", "") });
        browser = openBrowser();
    }

    void TearDown() override
    {
        // A Ctrl-click on a collection opens its menu, as a right-click does.
        juce::PopupMenu::dismissAllActiveMenus();
        // Lets the closing of the menus finish while the browser still exists; it is destroyed
        // only after TearDown.
        test::pumpMessagesFor (10);
    }

    PatchLibrary& panel() { return browser->getPatchLibrary(); }
    juce::StringArray patches() { return rowNames (panel().getPatchList()); }

    std::unique_ptr<test::Browser> browser;
};

TEST_F (TagFixture, TheCollectionListPutsAllThenTheDefaultCollectionsThenNaturalOrder)
{
    // Unfiltered, the row numbers are 0 "ALL", 1 "Dunmoor", 2 "User", 3 "Set 2", 4 "Set 10" and 5
    // "Zeta". Set 2 comes before Set 10 because the numbers compare by value.
    EXPECT_EQ (rowTexts (panel().getCollectionList()), (juce::StringArray { "ALL", "Dunmoor", "User", "Set 2", "Set 10", "Zeta" }));
    EXPECT_EQ (rowTexts (panel().getCategoryList()), (juce::StringArray { "ALL", "Bass", "Keys", "Lead", "Pad" }));
    EXPECT_EQ (rowTexts (panel().getTypesList()), (juce::StringArray { "ALL", "Lead", "Pad" }));
    EXPECT_EQ (rowTexts (panel().getTimbresList()), (juce::StringArray { "ALL", "Dark", "Warm" }));
    EXPECT_EQ (patches().size(), 6);
}

TEST_F (TagFixture, EachColumnNarrowsTheColumnsToItsRight)
{
    auto& collections = panel().getCollectionList();
    auto& categories = panel().getCategoryList();

    click (collections, 1); // Dunmoor
    EXPECT_EQ (rowTexts (categories), (juce::StringArray { "ALL", "Bass", "Lead" }));
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Deep" }));

    click (categories, 1); // Bass
    // Of the two Dunmoor patches only "Deep" is Bass, and its single type is "Pad", so "Lead"
    // leaves the type column.
    EXPECT_EQ (rowTexts (panel().getTypesList()), (juce::StringArray { "ALL", "Pad" }));
    EXPECT_EQ (patches(), (juce::StringArray { "Deep" }));

    // A tag chosen with Ctrl joins the others; "ALL" went when the first tag came.
    click (collections, 3, ctrl); // Set 2
    EXPECT_EQ (collections.getSelectedTexts(), (juce::StringArray { "Dunmoor", "Set 2" }));
    // "Both" has the category "Lead", so its return shows that the earlier choice of "Bass" did
    // not survive the change of collection.
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Deep", "Ten" }));

    // Ctrl-clicking away the tags leaves "ALL", never an empty column.
    click (collections, 1, ctrl);
    click (collections, 3, ctrl);
    EXPECT_EQ (collections.getSelectedTexts(), (juce::StringArray { "ALL" }));
    EXPECT_EQ (patches().size(), 6);

    // Ctrl-clicking "ALL" while tags are chosen keeps them.
    click (collections, 4);
    click (collections, 0, ctrl);
    // This is the one case here where "ALL" and a tag are selected together; a tag chosen while
    // "ALL" is selected replaces it.
    EXPECT_EQ (collections.getSelectedTexts(), (juce::StringArray { "ALL", "Set 10" }));
}

TEST_F (TagFixture, TypesCombineWithOrUnlessTheBrowserPropertiesSayAnd)
{
    auto& types = panel().getTypesList();
    click (types, 2);         // Pad
    click (types, 1, ctrl);   // and Lead
    // With "or", one matching type is enough: "Deep" has Pad, "Grit" and "Ten" have Lead, "Both"
    // has the two.
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Deep", "Grit", "Ten" }));

    env.manager->getBrowserProperties()->getChildWithName (ids::andOrStates).setProperty ("typeAndFilterState", "and", nullptr);
    // The clicks are repeated so that the filter runs again under the new setting. Only "Both"
    // carries Pad and Lead together.
    click (types, 2);
    click (types, 1, ctrl);
    EXPECT_EQ (patches(), (juce::StringArray { "Both" }));

    // With no row chosen (as a library change can leave it) the column passes nothing.
    types.deselectAllRows();
    EXPECT_TRUE (patches().isEmpty());
}

TEST_F (TagFixture, SelectionsAreKeptAndASecondBrowserRestoresThem)
{
    // The collection is clicked first because it rebuilds the type column. Within "Dunmoor" that
    // column reads "ALL", "Lead", "Pad", so row 2 is "Pad".
    click (panel().getCollectionList(), 1);
    click (panel().getTypesList(), 2); // Pad
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Deep" }));
    // The state holds row numbers, not tag names, so it only means something for a list with the
    // same rows.
    EXPECT_EQ (browser->getGuiProperties()[ids::colLBState], juce::var (juce::Array<juce::var> { 1 }));

    browser.reset();
    browser = openBrowser();
    EXPECT_EQ (panel().getCollectionList().getSelectedTexts(), (juce::StringArray { "Dunmoor" }));
    EXPECT_EQ (panel().getTypesList().getSelectedTexts(), (juce::StringArray { "Pad" }));
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Deep" }));

    // A stored row the library no longer has falls back to "ALL".
    browser.reset();
    // Written while no browser is open, since the stored rows are read when one opens. Row 40 lies
    // far beyond the five categories.
    env.manager->guiProperties->setProperty (ids::catLBState, juce::Array<juce::var> { 40 }, nullptr);
    browser = openBrowser();
    EXPECT_EQ (panel().getCategoryList().getSelectedTexts(), (juce::StringArray { "ALL" }));
}

TEST_F (TagFixture, NextOutsideTheFilterLoadsTheFirstRowAndRandomNeedsTwoRows)
{
    auto& list = panel().getPatchList();
    list.loadRow (rowNames (list).indexOf ("Zed"));
    click (panel().getCollectionList(), 1); // Dunmoor: Zed is filtered out
    ASSERT_EQ (patches(), (juce::StringArray { "Both", "Deep" }));

    // Zed is still the current patch but has no row in the filtered list, so there is no position
    // to step from and the first row is loaded.
    list.selectNext();
    EXPECT_EQ (currentName(), "Both");

    click (panel().getCategoryList(), 1); // Bass: Deep alone
    ASSERT_EQ (patches(), (juce::StringArray { "Deep" }));
    list.selectRandom();
    // With a single row there is nothing else to pick, so the random choice leaves "Both" loaded
    // even though it is filtered out.
    EXPECT_EQ (currentName(), "Both");
    list.selectPrevious();
    // "Both" has no row here, so stepping back loads the only one there is.
    EXPECT_EQ (currentName(), "Deep");
}

TEST_F (TagFixture, TheArrowKeysMoveOneRowAndStopAtTheEnds)
{
    auto& categories = panel().getCategoryList();
    const auto up = juce::KeyPress (juce::KeyPress::upKey), down = juce::KeyPress (juce::KeyPress::downKey);

    EXPECT_TRUE (categories.keyPressed (up));
    EXPECT_EQ (categories.getSelectedTexts(), (juce::StringArray { "ALL" }));

    // There are five rows, so four presses reach "Pad" and the other six must leave it selected.
    for (int i = 0; i < 10; ++i)
        categories.keyPressed (down);
    EXPECT_EQ (categories.getSelectedTexts(), (juce::StringArray { "Pad" }));
    // Moving by key filters as a click does: "Zed" is the only patch of the category "Pad".
    EXPECT_EQ (patches(), (juce::StringArray { "Zed" }));

    EXPECT_TRUE (categories.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (categories.keyPressed (juce::KeyPress ('a')));
}

TEST_F (TagFixture, TheCollectionMenuButtonShowsOnTheSelectedRowNeverOnAll)
{
    auto& collections = panel().getCollectionList();
    // A row without a CollectionRow counts as showing no button, so the helper can be asked about
    // any row number.
    const auto menuShown = [&collections] (int row)
    {
        auto* component = dynamic_cast<CollectionRow*> (collections.getComponentForRowNumber (row));
        return component != nullptr && component->menuButton.isVisible();
    };

    for (int row = 0; row < collections.getNumRows(); ++row)
        EXPECT_FALSE (menuShown (row)) << row;

    click (collections, 2);
    for (int row = 0; row < collections.getNumRows(); ++row)
        EXPECT_EQ (menuShown (row), row == 2) << row;

    // The other tag lists have plain rows.
    EXPECT_EQ (panel().getCategoryList().getComponentForRowNumber (1), nullptr);
}

TEST_F (TagFixture, RenamingACollectionRewritesItsPatchesAndSelectsItUnderItsNewName)
{
    auto& collections = panel().getCollectionList();
    click (collections, 4); // Set 10
    ASSERT_NE (collections.popup.findItem ("Export"), nullptr);

    // Runs one rename through the popup and the alert. The click on "Confirm" is delivered through
    // the message queue, so the lambda pumps until there is an outcome: no alert left when the
    // rename went through, or a warning on top when it was refused.
    const auto rename = [this, &collections] (const juce::String& typed)
    {
        collections.popup.choose (collections.popup.findItem ("Rename")->itemID);
        auto* alert = topAlert<gui::AlertWithTextbox> (*browser);
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getTitle(), "RENAME COLLECTION");
        alert->getTextEditor().setText (typed);
        alert->findButton ("Confirm")->triggerClick();
        test::pumpMessagesUntil ([this]
        {
            const auto* warning = topAlert<gui::AlertWithButtons> (*browser);
            return browser->getAlertManager().getNumAlerts() == 0 || (warning != nullptr && warning->getTitle() == "WARNING");
        }, 3000);
    };

    // An empty name renames nothing and says so.
    rename ("  ");
    ASSERT_NE (topAlert<gui::AlertWithButtons> (*browser), nullptr);
    EXPECT_EQ (topAlert<gui::AlertWithButtons> (*browser)->getTitle(), "WARNING");
    // The warning is closed before the next attempt, which counts as done only when no alert is
    // left. "Set 10" is still selected, so the second rename acts on the same collection.
    topAlert<gui::AlertWithButtons> (*browser)->findButton ("Close")->triggerClick();
    test::pumpMessagesFor (20);
    EXPECT_TRUE (env.factory.getChildFile ("Grit.xml").loadFileAsString().contains ("collection=\"Set 10\""));

    // Text that no identifier could hold passes on as typed.
    rename ("Live: Set #3");
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
    EXPECT_TRUE (env.factory.getChildFile ("Grit.xml").loadFileAsString().contains ("collection=\"Live: Set #3\""));
    // The new name has to arrive in the patch file, in the library tree and in the column, with
    // the selection following it; otherwise the patch list would no longer show "Grit" alone.
    EXPECT_EQ (env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, "Grit")[ids::collection].toString(), "Live: Set #3");
    EXPECT_EQ (collections.getSelectedTexts(), (juce::StringArray { "Live: Set #3" }));
    EXPECT_EQ (patches(), (juce::StringArray { "Grit" }));
    EXPECT_FALSE (rowTexts (collections).contains ("Set 10"));
}

} // namespace
} // namespace korvane::upb
