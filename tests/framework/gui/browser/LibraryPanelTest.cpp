/*
 * These tests work the library panel of an opened browser: column layout, tag filters, sorting,
 * program change slots and the rescan of patch files. Clicks change the filter or sort state, and
 * the tests compare the resulting row names of the patch list. State that must outlast a browser
 * lives in the manager's properties, so some tests destroy the browser and open another to see it
 * restored. Button handlers and rescans finish in the message loop, so the helpers pump messages
 * before anything is checked.
 */
#include "BrowserFixture.h"
#include "DesktopSupport.h"

#include "gui/alerts/AlertWithButtons.h"

namespace korvane::upb
{
namespace
{

// Passed to click() to add or drop one row while the other selected rows stay.
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);

struct PanelFixture : test::BrowserFixture
{
    // Menus left open are dismissed and given time to close while the browser still exists,
    // because TearDown runs before the fixture's members are destroyed.
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessagesFor (10);
    }

    // The fixed size is what the pixel positions in the layout test are based on.
    void open()
    {
        browser = openBrowser();
        panel().setSize (1000, 350);
    }

    PatchLibrary& panel() { return browser->getPatchLibrary(); }
    juce::StringArray patches() { return rowNames (panel().getPatchList()); }

    /** A click as the user makes it: the button answers from the message loop. */
    static void press (juce::Button& button)
    {
        button.triggerClick();
        test::pumpMessagesFor (20);
    }

    gui::AlertWithButtons* alert() { return topAlert<gui::AlertWithButtons> (*browser); }

    // Acts on the topmost alert, so with several alerts open the order of the answers matters.
    void answer (const juce::String& button)
    {
        ASSERT_NE (alert(), nullptr);
        alert()->findButton (button)->triggerClick();
        test::pumpMessagesFor (20);
    }

    /** Waits for a progress alert to end and its completion to run. */
    void waitForJob()
    {
        test::pumpMessagesUntil ([this] { return topAlert<gui::AlertWithThread> (*browser) == nullptr; }, 5000);
    }

    std::unique_ptr<test::Browser> browser;
};

TEST_F (PanelFixture, TheColumnsAndHeaderButtonsTakeTheirPlacesAtFiveAndSixColumns)
{
    makeLibrary ({ "Pad" });
    open();
    auto& p = panel();
    // Collects the left edges of the visible headers in child order. A hidden program change
    // header is skipped, which is why the first result has five values and the second six.
    const auto headerXs = [&p]
    {
        juce::Array<int> xs;
        for (auto* child : p.getChildren())
            if (dynamic_cast<ListHeader*> (child) != nullptr && child->isVisible())
                xs.add (child->getX());
        return xs;
    };

    // Four columns of 185 pixels end at 740, and the patch column takes the remaining 260 of 1000.
    EXPECT_EQ (headerXs(), (juce::Array<int> { 0, 185, 370, 555, 740 }));
    EXPECT_EQ (p.getHeader().getBounds(), juce::Rectangle<int> (740, 0, 260, 35));
    EXPECT_EQ (p.getPatchList().getBounds(), juce::Rectangle<int> (740, 35, 260, 315));
    EXPECT_EQ (p.collectionMenuButton.getBounds(), juce::Rectangle<int> (15, 10, 31, 15));
    EXPECT_EQ (p.refreshButton.getBounds(), juce::Rectangle<int> (137, 10, 31, 15));
    EXPECT_EQ (p.typeAndOrButton.getBounds(), juce::Rectangle<int> (506, 10, 31, 15));
    EXPECT_EQ (p.timbreAndOrButton.getBounds(), juce::Rectangle<int> (690, 10, 31, 15));
    EXPECT_EQ (p.sortButton.getBounds(), juce::Rectangle<int> (957, 10, 26, 15));
    EXPECT_FALSE (p.clearSlotsButton.isVisible());

    p.setShowProgramChange (true);
    // Four columns of 151 end at 604, the patch column takes 226 up to 830, and the program change
    // list is 166 wide, which leaves 4 pixels at the right.
    EXPECT_EQ (headerXs(), (juce::Array<int> { 0, 151, 302, 453, 604, 830 }));
    EXPECT_EQ (p.getProgramChangeList().getBounds(), juce::Rectangle<int> (830, 35, 166, 315));
    EXPECT_EQ (p.collectionMenuButton.getBounds(), juce::Rectangle<int> (12, 10, 26, 15));
    EXPECT_EQ (p.refreshButton.getBounds(), juce::Rectangle<int> (112, 10, 26, 15));
    EXPECT_EQ (p.typeAndOrButton.getBounds(), juce::Rectangle<int> (414, 10, 26, 15));
    EXPECT_EQ (p.timbreAndOrButton.getBounds(), juce::Rectangle<int> (565, 10, 26, 15));
    EXPECT_EQ (p.sortButton.getBounds(), juce::Rectangle<int> (795, 10, 23, 15));
    EXPECT_TRUE (p.clearSlotsButton.isVisible());
    EXPECT_EQ (p.clearSlotsButton.getBounds(), juce::Rectangle<int> (955, 10, 45, 15));

    // The sort button never lies on the search field.
    const auto searchField = p.getSearchBar().getBounds() + p.getHeader().getPosition();
    EXPECT_FALSE (searchField.intersects (p.sortButton.getBounds()));
}

TEST_F (PanelFixture, TheAndOrTogglesRecombineTheSelectedTagsAndAreKept)
{
    // The fourth argument lists the types, each closed by a comma. One patch has both tags and the
    // others have one each, so OR and AND give different rows.
    makeLibrary ({ tagged ("Both", "Dunmoor", "Bass", "Pad,Lead,"), tagged ("Lead Only", "Dunmoor", "Bass", "Lead,"),
                   tagged ("Pad Only", "Dunmoor", "Bass", "Pad,") });
    open();
    auto& types = panel().getTypesList();
    EXPECT_EQ (panel().typeAndOrButton.getButtonText(), "OR");

    // Rows are looked up by text, so the test does not depend on where the list puts a tag.
    click (types, rowTexts (types).indexOf ("Pad"));
    click (types, rowTexts (types).indexOf ("Lead"), ctrl);
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Lead Only", "Pad Only" }));

    // Switching to AND filters again with the same two tags: three patches shrink to the one that
    // carries both.
    press (panel().typeAndOrButton);
    EXPECT_EQ (panel().typeAndOrButton.getButtonText(), "AND");
    EXPECT_EQ (patches(), (juce::StringArray { "Both" }));
    EXPECT_EQ (types.getSelectedTexts(), (juce::StringArray { "Lead", "Pad" }));
    const auto states = env.manager->getBrowserProperties()->getChildWithName (ids::andOrStates);
    EXPECT_EQ (states["typeAndFilterState"].toString(), "and");
    // The two toggles are stored separately, so switching the types leaves the timbres at "or".
    EXPECT_EQ (states["timbreAndFilterState"].toString(), "or");

    // A new browser shows and uses the stored state.
    browser.reset();
    open();
    EXPECT_EQ (panel().typeAndOrButton.getButtonText(), "AND");
    EXPECT_TRUE (panel().typeAndOrButton.getToggleState());
    // Nothing was clicked in the new browser, so the selected tags have outlasted the old one as
    // well as the AND state.
    EXPECT_EQ (patches(), (juce::StringArray { "Both" }));

    press (panel().typeAndOrButton);
    EXPECT_EQ (panel().typeAndOrButton.getButtonText(), "OR");
    EXPECT_EQ (patches(), (juce::StringArray { "Both", "Lead Only", "Pad Only" }));
}

TEST_F (PanelFixture, OrModeFindsAndDropsATagAtAnyIndex)
{
    // The eleventh to thirteenth types of a file are matched and dropped alike.
    makeLibrary ({ tagged ("Deep Tag", "Dunmoor", "Bass", "A,B,C,D,E,F,G,H,I,J,K,L,Rare,"),
                   tagged ("Plain", "Dunmoor", "Bass", "Rare,"), tagged ("Other", "Dunmoor", "Bass", "Pad,"),
                   tagged ("Timbred", "Dunmoor", "Bass", "Pad,", "a,b,c,d,e,f,g,h,i,j,k,Dark,") });
    open();
    auto& types = panel().getTypesList();
    const auto rare = rowTexts (types).indexOf ("Rare");
    const auto pad = rowTexts (types).indexOf ("Pad");

    click (types, rare);
    EXPECT_EQ (patches(), (juce::StringArray { "Deep Tag", "Plain" }));
    // The union grows by the two patches tagged "Pad". Dropping "Rare" afterwards must take out
    // "Deep Tag" as well as "Plain".
    click (types, pad, ctrl);
    EXPECT_EQ (patches(), (juce::StringArray { "Deep Tag", "Other", "Plain", "Timbred" }));
    click (types, rare, ctrl); // deselected
    EXPECT_EQ (patches(), (juce::StringArray { "Other", "Timbred" }));

    auto& timbres = panel().getTimbresList();
    const auto dark = rowTexts (timbres).indexOf ("Dark");
    // indexOf gives -1 for a text that is not found, and this stops the test before such an index
    // is clicked.
    ASSERT_GT (dark, 0);
    click (timbres, dark);
    EXPECT_EQ (patches(), (juce::StringArray { "Timbred" }));
    click (timbres, rowTexts (timbres).indexOf ("a"), ctrl);
    // Dropping "Dark" must not drop a patch that still matches another selected timbre.
    click (timbres, dark, ctrl);
    EXPECT_EQ (patches(), (juce::StringArray { "Timbred" })); // still carries "a"
    // With the last timbre dropped, the selection goes back to "ALL" instead of staying empty.
    click (timbres, rowTexts (timbres).indexOf ("a"), ctrl);
    EXPECT_EQ (timbres.getSelectedTexts(), (juce::StringArray { "ALL" }));
}

TEST_F (PanelFixture, TheSortMenuStoresTicksAndAppliesItsOrder)
{
    ASSERT_TRUE (test::canUseDesktop());
    makeLibrary ({ "Alpha", "Middle", "Zulu" });
    open();
    // This reference dies with the browser, so the checks after the reset fetch the popup again.
    // The sort state below belongs to the manager's properties and stays valid.
    auto& popup = panel().sortPopup;
    const auto sortState = env.manager->getBrowserProperties()->getChildWithName (ids::patchSortState);

    struct Case { const char* item; int id; juce::StringArray rows; };
    // The order of the cases matters: the last one leaves id 1 stored, which the reopened browser
    // has to show.
    const Case cases[] {
        { "Z - A", 2, { "Zulu", "Middle", "Alpha" } },
        { "A - Z", 1, { "Alpha", "Middle", "Zulu" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        ASSERT_NE (popup.findItem (c.item), nullptr);
        // The item is found by its text and chosen by its own id, so the expected id below is an
        // independent check.
        popup.choose (popup.findItem (c.item)->itemID);
        EXPECT_EQ ((int) sortState["id"], c.id);
        EXPECT_EQ (popup.tickedItemId, c.id);
        EXPECT_EQ (patches(), c.rows);
    }

    browser.reset();
    open();
    EXPECT_EQ (panel().getPatchList().getSortType(), 1);
    EXPECT_EQ (panel().sortPopup.tickedItemId, 1);
}

TEST_F (PanelFixture, ClearAllSlotsAsksAndEmptiesEverySlot)
{
    makeLibrary ({ "Pad" });
    open();
    panel().setShowProgramChange (true);
    auto& slots = panel().getProgramChangeList();
    const auto entry = env.manager->getLibrary().getLibrary().getChild (0);

    // Covers the first, a middle and the last of the 128 slots.
    for (int row : { 0, 64, 127 })
        slots.assignPatches ({ { entry[ids::name].toString(), entry[ids::path].toString() } }, row);
    ASSERT_TRUE (slots.isSlotAssigned (127));

    press (panel().clearSlotsButton);
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getTitle(), "WARNING");
    EXPECT_EQ (alert()->getMessage(), "Clear all Program Change assignments?\nThis action cannot be undone.");
    answer ("Cancel");
    // Cancel must leave the assignments as they were; the button itself just asks.
    EXPECT_TRUE (slots.isSlotAssigned (64));

    press (panel().clearSlotsButton);
    answer ("Clear");
    for (int row = 0; row < 128; ++row)
        EXPECT_FALSE (slots.isSlotAssigned (row)) << row;
}

// Needs no fixture, because listedNames is static and works on the paths alone.
TEST (PatchLibraryNames, TheAlertsListElevenNamesThenAnEllipsis)
{
    struct Case { std::vector<juce::String> paths; juce::String shown; };
    std::vector<juce::String> fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.push_back ("/p/N" + juce::String (i) + ".xml");

    // Up to the limit each name is followed by a comma and a space, even the last. From 15 paths
    // the first eleven, N0 to N10, are listed and "..." stands for the rest. Folders are cut off
    // at both kinds of slash, an extension is dropped, a leading dot is kept, and no paths give an
    // empty text.
    const Case cases[] {
        { { "/p/A.xml", "/p/B.xml", "/p/C.xml" }, "A, B, C, " },
        { fifteen, "N0, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, ..." },
        { { "C:\\p\\Win.xml", "/p/no-dot", "bare.xml", "neither", "/p/.hidden" }, "Win, no-dot, bare, neither, .hidden, " },
        { {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        EXPECT_EQ (PatchLibrary::listedNames (c.paths), c.shown);
    }
}

TEST_F (PanelFixture, ARefreshOverNestedFoldersReportsOnlyTrueDuplicatesAndInvalidFiles)
{
    makeLibrary ({ "Pad" });

    // 15 more files of the patch "Pad", one other patch and one file that is no patch.
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE (test::writeFixturePatch (env.user, test::FixturePatch ("Pad")).moveFileTo (env.user.getChildFile ("Copy " + juce::String (i) + ".xml")));
    test::writeFixturePatch (env.user, test::FixturePatch ("Gamma"));
    test::writeTextFile (env.user.getChildFile ("Broken.xml"), "<patch><metadata name=\"x\"/></patch>");

    // The parent of a listed folder is listed too: its files are scanned once.
    env.manager->getDirectoryList().add (env.user.getParentDirectory());
    open();
    press (panel().refreshButton);
    waitForJob();

    const auto& entries = env.manager->getLibrary().getLibrary();
    // All files of "Pad" collapse into one entry, and "Gamma" is the other.
    EXPECT_EQ (entries.getNumChildren(), 2);
    EXPECT_EQ (rowTexts (panel().getCollectionList()), (juce::StringArray { "ALL", "Dunmoor" }));
    EXPECT_EQ (patches(), (juce::StringArray { "Gamma", "Pad" }));

    ASSERT_EQ (browser->getAlertManager().getNumAlerts(), 2);
    // alert() reaches just the topmost alert, so the duplicates alert lying below it is fetched by
    // index.
    auto* duplicates = dynamic_cast<gui::AlertWithButtons*> (browser->getAlertManager().getAlert (0));
    ASSERT_NE (duplicates, nullptr);
    const auto message = duplicates->getMessage();
    EXPECT_TRUE (message.startsWith ("15 patch(es) with identical Name and Collection detected.\nOnly one version"));
    // The names are the last paragraph of the message, after the final blank line.
    const auto names = message.fromLastOccurrenceOf ("\n\n", false, false);
    EXPECT_EQ (juce::StringArray::fromTokens (names, ",", {}).size(), 12); // eleven names and "..."
    EXPECT_TRUE (names.endsWith (", ..."));

    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getMessage(), "1 invalid patch(es) detected.\nWould you like to move these files to trash?\n\nBroken, ");
    // The invalid files alert is on top and is answered first. "No" leaves the file where it is
    // and uncovers the duplicates alert for "Close".
    answer ("No");
    EXPECT_TRUE (env.user.getChildFile ("Broken.xml").existsAsFile());
    answer ("Close");
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
}

TEST_F (PanelFixture, YesMovesTheInvalidFilesToTheTrash)
{
    // The trash is the home folder's: a temporary one stands in for it.
    const juce::TemporaryFile home;
    const auto trash = home.getFile().getChildFile (".local/share/Trash/files");
    // On Linux, JUCE moves a file to this folder only if it already exists, and it finds the home
    // folder through HOME.
    ASSERT_TRUE (trash.createDirectory());
    // The environment belongs to the whole process, so the old value is kept and put back before
    // the results are checked.
    const juce::String previousHome (std::getenv ("HOME"));
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    makeLibrary ({ "Pad" });
    test::writeTextFile (env.user.getChildFile ("Broken.xml"), "<patch><metadata name=\"x\"/></patch>");
    open();
    panel().refreshFromPatchFiles();
    waitForJob();
    answer ("Yes");

    setenv ("HOME", previousHome.toRawUTF8(), 1);
    EXPECT_FALSE (env.user.getChildFile ("Broken.xml").exists());
    // Exactly one file may arrive here: the valid patch must not be moved along with the broken
    // one.
    EXPECT_EQ (trash.getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
    // TemporaryFile deletes its target with a plain delete, which cannot remove a folder that has
    // contents.
    home.getFile().deleteRecursively();
}

} // namespace
} // namespace korvane::upb
