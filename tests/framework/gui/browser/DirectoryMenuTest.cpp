/*
 * These tests open a browser on a temporary library, drive its directory menu and check the folder
 * list that the manager holds. The menu edits that list in place, so a test sees each edit at
 * once, while button clicks and alert answers take effect after the message loop has run. Library
 * files, folders and stored properties that must be there at start-up are written before open().
 * Later tests cover closing the menu, the save location label, the file count and the layout.
 */
#include "BrowserFixture.h"
#include "DesktopSupport.h"

#include "gui/alerts/AlertWithButtons.h"
#include "gui/alerts/AlertWithThread.h"

namespace korvane::upb
{
namespace
{

struct DirectoryFixture : test::BrowserFixture
{
    void open()
    {
        browser = openBrowser();
        browser->showDirectoryMenu();
    }

    DirectoryMenu& menu() { return browser->getDirectoryMenu(); }
    // Returns the manager's own list by reference, so a test that needs an earlier state must copy
    // it first.
    juce::Array<juce::File>& folders() { return env.manager->getDirectoryList(); }

    gui::AlertWithButtons* alert() { return topAlert<gui::AlertWithButtons> (*browser); }

    // triggerClick posts a message instead of calling the handler, hence the pumping. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    void answer (const juce::String& button)
    {
        ASSERT_NE (alert(), nullptr);
        alert()->findButton (button)->triggerClick();
        test::pumpMessagesFor (20);
    }

    juce::File makeFolder (const juce::String& name)
    {
        const auto folder = env.root.root().getChildFile (name);
        folder.createDirectory();
        return folder;
    }

    // Held by pointer so that a test can destroy the browser and open another one on the same
    // environment.
    std::unique_ptr<test::Browser> browser;
};

TEST_F (DirectoryFixture, RowsAreLabelledAndNestedFoldersAreRefused)
{
    makeLibrary ({ "Pad" });
    open();
    const auto one = makeFolder ("One"), two = makeFolder ("Two");
    menu().addExtraDirectory (one);
    menu().addExtraDirectory (two);

    // Rows 0 and 1 have fixed labels. Extra folders are numbered from 1, so list index 2 shows as
    // "Extra Directory 1".
    const juce::StringArray expected { "Factory Directory|  " + env.factory.getFullPathName(), "User Directory|  " + env.user.getFullPathName(),
                                       "Extra Directory 1|  " + one.getFullPathName(), "Extra Directory 2|  " + two.getFullPathName() };
    ASSERT_EQ (menu().list.getNumRows(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ (menu().list.getRowText (row), expected[row]);

    // A listed folder again: silently nothing. One inside a listed folder: refused with a warning.
    menu().addExtraDirectory (one);
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
    // The new folder lies below the listed user folder, so the list must stay at four entries.
    const auto inside = env.user.getChildFile ("Sub");
    ASSERT_TRUE (inside.createDirectory());
    menu().addExtraDirectory (inside);
    ASSERT_NE (alert(), nullptr);
    EXPECT_TRUE (alert()->getMessage().startsWith ("This directory already exists in the list or as a subfolder"));
    answer ("Close");
    EXPECT_EQ (folders().size(), 4);

    // A folder holding a listed one is taken.
    menu().addExtraDirectory (env.user.getParentDirectory());
    // The nesting check works in one direction: a folder below a listed one is refused, but the
    // parent of the user folder is appended as the fifth entry. Listed folders can therefore
    // overlap.
    EXPECT_EQ (folders().size(), 5);
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
}

TEST_F (DirectoryFixture, RemovingEmptiesTheFirstTwoRowsWhichAChosenFolderRefills)
{
    makeLibrary ({ "Pad" });
    open();
    auto& list = menu().list;
    // With no row selected there is nothing to remove or edit, so both buttons start disabled.
    EXPECT_FALSE (menu().removeButton.isEnabled());
    EXPECT_FALSE (menu().editButton.isEnabled());

    list.selectRow (1);
    EXPECT_TRUE (menu().removeButton.isEnabled());
    EXPECT_TRUE (menu().editButton.isEnabled());
    // Row 1 is blanked to an empty File instead of being erased. The size stays 2, and index 0 and
    // 1 keep their meaning as factory and user folder.
    menu().removeSelectedDirectory();
    ASSERT_EQ (folders().size(), 2);
    EXPECT_EQ (folders()[1], juce::File());
    EXPECT_TRUE (DirectoryMenu_List::isMissing (folders()[1]));

    const auto chosen = makeFolder ("Chosen");
    // The chosen folder goes into the blank slot at index 1 and is not appended, so the size is
    // still 2.
    menu().addChosenFolder (chosen);
    EXPECT_EQ (folders(), (juce::Array<juce::File> { env.factory, chosen }));

    // Extra rows go; a cancelled chooser (no folder) changes nothing.
    const auto extra = makeFolder ("Extra");
    // With no row selected and no blank slot left, the next folder is appended at index 2.
    list.deselectAllRows();
    menu().addChosenFolder (extra);
    menu().addChosenFolder (juce::File());
    ASSERT_EQ (folders().size(), 3);
    list.selectRow (2);
    // From index 2 on, removal really erases the entry: the size falls from 3 to 2.
    menu().removeSelectedDirectory();
    EXPECT_EQ (folders().size(), 2);

    // Editing replaces the selected row.
    list.selectRow (1);
    // The edit acts on the selected row, so row 1 is selected first. It changes from Chosen to
    // Extra and the size stays the same.
    menu().editChosenFolder (extra);
    EXPECT_EQ (folders(), (juce::Array<juce::File> { env.factory, extra }));
}

TEST_F (DirectoryFixture, ResetRestoresTheDefaultFoldersAfterAYes)
{
    makeLibrary ({ "Pad" });
    open();
    const auto other = makeFolder ("Other"), extra = makeFolder ("Extra");
    menu().list.selectRow (0);
    menu().editChosenFolder (other);
    menu().list.deselectAllRows();
    menu().addExtraDirectory (extra);
    // auto drops the reference, so this is a copy that later changes to the list cannot touch.
    const auto edited = folders();

    // Asking just raises the alert; the list changes when Yes is answered.
    menu().askToReset();
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getMessage(), "This will reset the Factory and User Directory back to their default locations.\nDo you want to continue?");
    answer ("No");
    EXPECT_EQ (folders(), edited);

    menu().askToReset();
    answer ("Yes");
    // The reset rewrites the first two entries and keeps the extra folder at index 2.
    EXPECT_EQ (folders(), (juce::Array<juce::File> { env.factory, env.user, extra }));
}

TEST_F (DirectoryFixture, ClosingRebuildsTheLibraryOnlyWhenTheFoldersChanged)
{
    makeLibrary ({ "Pad" });
    const auto extra = makeFolder ("Extra");
    // This patch lies outside the listed folders, so it can enter the library only once its folder
    // has been added and the library rebuilt.
    test::writeFixturePatch (extra, test::FixturePatch ("Far Away"));
    open();

    menu().closeButton.triggerClick();
    test::pumpMessagesFor (20);
    EXPECT_FALSE (menu().isVisible());
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
    // The visibility is also kept as a GUI property, which has to follow the closing.
    EXPECT_FALSE ((bool) browser->getGuiProperties()[ids::addCollectionVisible]);

    browser->getPatchLibrary().collectionMenuButton.triggerClick();
    test::pumpMessagesFor (20);
    EXPECT_TRUE (menu().isVisible());
    menu().addExtraDirectory (extra);
    menu().closeButton.triggerClick();
    // Both conditions are needed: right after the click is posted there are no alerts yet, so a
    // count of zero alone would end the wait too early. Two entries mean that "Far Away" has
    // joined "Pad".
    test::pumpMessagesUntil ([this]
    {
        return browser->getAlertManager().getNumAlerts() == 0 && env.manager->getLibrary().getLibrary().getNumChildren() == 2;
    }, 5000);
    EXPECT_TRUE (rowNames (browser->getPatchLibrary().getPatchList()).contains ("Far Away"));
}

TEST_F (DirectoryFixture, TheSaveLocationIsTheStoredFolderOnlyWhenItIsOne)
{
    makeLibrary ({ "Pad" });
    const auto stored = makeFolder ("Saved Here");
    // A ValueTree is a handle to shared data, so setting a property here changes what the next
    // browser reads.
    auto last = env.manager->getBrowserProperties()->getChildWithName (ids::lastDirectorySaved);

    struct Case { juce::String state; juce::File shown; };
    // An existing folder is shown as stored. A missing path, a path to a file, a relative path and
    // an empty text all fall back to the user folder.
    const Case cases[] {
        { stored.getFullPathName(), stored },
        { stored.getChildFile ("missing").getFullPathName(), env.user },
        { test::writeFixturePatch (stored, test::FixturePatch ("A File")).getFullPathName(), env.user },
        { "relative/path", env.user },
        { {}, env.user },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        last.setProperty ("state", c.state, nullptr);
        // Each case gets a new browser, because the stored state has to be in place before the
        // menu shows it.
        open();
        EXPECT_EQ (menu().saveLocation.getText(), "Save Location: " + c.shown.getFullPathName());
        browser.reset();
    }
}

TEST_F (DirectoryFixture, ChangeSavingDirectoryAsksTheSaveMenuAndShowsItsAnswer)
{
    makeLibrary ({ "Pad" });
    open();
    const auto chosen = makeFolder ("Elsewhere");
    // Replaces the folder dialog by a function that answers at once, so no window opens. The
    // folder is captured by value.
    browser->getSaveMenu().launchFolderChooser = [chosen] (std::function<void (const juce::File&)> answer) { answer (chosen); };

    menu().saveFolderButton.triggerClick();
    test::pumpMessagesFor (30);
    EXPECT_EQ (menu().saveLocation.getText(), "Save Location: " + chosen.getFullPathName());
}

TEST_F (DirectoryFixture, TheFileCountTakesSubfoldersAndHiddenFilesAndAMissingFolderHasNone)
{
    makeLibrary ({ "Pad" });
    const auto folder = makeFolder ("Counted");
    for (const auto* name : { "a.xml", "sub/b.xml", "sub/deeper/.c.xml", "d.txt" })
        test::writeTextFile (folder.getChildFile (name), "<patch/>");

    // Three of the four files end in .xml, including the hidden one two levels down; d.txt is not
    // counted.
    EXPECT_EQ (DirectoryMenu_List::countPatchFiles (folder), 3);
    EXPECT_EQ (DirectoryMenu_List::countPatchFiles (folder.getChildFile ("gone")), 0);
    EXPECT_EQ (DirectoryMenu_List::countPatchFiles (juce::File()), 0);

    open();
    menu().addExtraDirectory (folder);
    // The count is taken for the selected row, and row 2 is the first extra folder.
    menu().list.selectRow (2);
    menu().list.showFileCount();
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getTitle(), "Compatible Files Found");
    EXPECT_EQ (alert()->getMessage(), "3");
}

TEST_F (DirectoryFixture, EveryControlLiesInsideTheMenuAndClearOfTheOthers)
{
    makeLibrary ({ "Pad" });
    open();
    // The positions below are relative to the menu and hold for this size, so the test stops if it
    // differs.
    ASSERT_EQ (menu().getBounds(), juce::Rectangle<int> (0, 100, 1000, 350));

    juce::Array<juce::Component*> controls { &menu().closeButton, &menu().addButton, &menu().removeButton, &menu().resetButton,
                                             &menu().editButton, &menu().saveFolderButton, &menu().saveLocation, &menu().list,
                                             &menu().collections };
    for (auto* control : controls)
    {
        SCOPED_TRACE (control->getName() + " " + control->getBounds().toString());
        EXPECT_TRUE (control->isVisible());
        EXPECT_FALSE (control->getBounds().isEmpty());
        EXPECT_TRUE (menu().getLocalBounds().contains (control->getBounds()));
        // Rectangles that merely share an edge do not intersect: the list ends at x 700, just
        // where the collections begin.
        for (auto* other : controls)
            if (other != control)
                EXPECT_FALSE (other->getBounds().intersects (control->getBounds())) << other->getName();
    }

    EXPECT_EQ (menu().closeButton.getBounds(), juce::Rectangle<int> (10, 8, 50, 17));
    EXPECT_EQ (menu().collections.getBounds(), juce::Rectangle<int> (700, 0, 300, 350));
    EXPECT_EQ (menu().list.getBounds(), juce::Rectangle<int> (0, 35, 700, 280));
}

} // namespace
} // namespace korvane::upb
