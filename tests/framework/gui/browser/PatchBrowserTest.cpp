/*
 * Drives a whole browser over a small factory folder of XML patches and checks its layout, list
 * order, search, navigation, stored view state and the favourite and rename flows. Button clicks
 * and text changes arrive through the message queue, so a test pumps messages before it reads the
 * result. A patch exists as a file, as a library entry, as a list row and perhaps as the current
 * patch, and the flow tests check that these agree after a change and stay as they were after a
 * refusal.
 */
#include "BrowserFixture.h"

#include "gui/alerts/AlertWithTextbox.h"

namespace korvane::upb
{
namespace
{

using test::BrowserFixture;

TEST_F (BrowserFixture, A1000By500BrowserPlacesItsPanels)
{
    makeLibrary ({ "Init" });
    auto browser = openBrowser();

    // The bands add up to the window: 100 on top, 350 for the library and 50 for the bar make 500.
    // In the top band the macros end at x 500, where the metadata begins.
    EXPECT_EQ (browser->getMacroSection().getBounds(), juce::Rectangle<int> (150, 0, 350, 100));
    EXPECT_EQ (browser->getMetadataDisplay().getBounds(), juce::Rectangle<int> (500, 0, 500, 100));
    EXPECT_EQ (browser->getPatchLibrary().getBounds(), juce::Rectangle<int> (0, 100, 1000, 350));
    EXPECT_EQ (browser->getBottomBar().getBounds(), juce::Rectangle<int> (0, 450, 1000, 50));
    EXPECT_EQ (browser->getLogo().getBounds(), juce::Rectangle<int> (25, 0, 100, 50));

    // The library band's columns: four tag lists, the patch list and, when shown, the slots.
    auto& library = browser->getPatchLibrary();
    // Describes each visible title strip as "x+width", in child order. Strips sit at y 0, which
    // leaves out headers placed lower down.
    const auto columnXs = [&library]
    {
        juce::StringArray xs;
        for (auto* child : library.getChildren())
            if (child->isVisible() && child->getY() == 0 && dynamic_cast<ListHeader*> (child) != nullptr)
                xs.add (juce::String (child->getX()) + "+" + juce::String (child->getWidth()));
        return xs.joinIntoString (" ");
    };
    // Four columns of 185 reach x 740, and the patch list's 260 fills the rest up to 1000.
    EXPECT_EQ (columnXs(), "0+185 185+185 370+185 555+185 740+260");
    // The list starts below its 35 pixel title strip, which leaves 315 of the band's 350.
    EXPECT_EQ (library.getCollectionList().getBounds(), juce::Rectangle<int> (0, 35, 185, 315));
    library.setShowProgramChange (true);
    // With the slots shown the tag columns shrink to 151 each, so the patch list starts at 604 and
    // the slots at 604 + 226 = 830.
    EXPECT_EQ (columnXs(), "0+151 151+151 302+151 453+151 604+226 830+166");
    library.setShowProgramChange (false);

    // Every control of the bar shown in each mode lies inside it, none over another.
    auto& bar = browser->getBottomBar();
    for (auto mode : { &BottomBar::showBrowseControls, &BottomBar::showSaveControls, &BottomBar::showCloseOnly })
    {
        (bar.*mode)();
        // Starts empty for each mode, because controls of different modes may share the same
        // place. Comparing each control with the earlier ones covers every pair once.
        juce::Array<juce::Rectangle<int>> seen;
        for (auto* control : bar.getChildren())
        {
            if (! control->isVisible())
                continue;
            SCOPED_TRACE (control->getName().toStdString());
            EXPECT_FALSE (control->getBounds().isEmpty());
            EXPECT_TRUE (bar.getLocalBounds().contains (control->getBounds()));
            for (const auto& other : seen)
                EXPECT_FALSE (other.intersects (control->getBounds()));
            seen.add (control->getBounds());
        }
    }
}

TEST_F (BrowserFixture, EveryControlOfTheTopAndMiddlePanelsLiesInsideItsPanelAndClearOfTheOthers)
{
    // A patch with all its tags and an author gives the metadata labels something to show, so
    // their real sizes are tested.
    makeLibrary ({ tagged ("Long Name Of A Patch", "Dunmoor", "Keys", "Pad,Lead,", "Warm,") });
    auto browser = openBrowser();
    browser->getPatchLibrary().getPatchList().loadRow (0);

    // The columns are narrower while the slots are shown, so both widths are checked.
    for (auto show : { false, true })
    {
        browser->getPatchLibrary().setShowProgramChange (show);

        for (auto* panel : { static_cast<juce::Component*> (&browser->getMetadataDisplay()),
                             static_cast<juce::Component*> (&browser->getPatchLibrary()) })
        {
            juce::Array<juce::Component*> placed;
            for (auto* child : panel->getChildren())
            {
                // Out-of-sight tags are moved away on purpose; the white line lies over its column.
                bool clicksHere = true, clicksInside = true;
                // Fills both flags through its reference arguments. A component that takes clicks
                // neither for itself nor for its children is passed over.
                child->getInterceptsMouseClicks (clicksHere, clicksInside);
                if (! child->isVisible() || child->getBounds().isEmpty() || ! (clicksHere || clicksInside))
                    continue;

                SCOPED_TRACE (child->getBounds().toString().toStdString());
                EXPECT_TRUE (panel->getLocalBounds().contains (child->getBounds()));

                // The header buttons sit on the title strips.
                const auto isHeader = [] (juce::Component* c) { return dynamic_cast<ListHeader*> (c) != nullptr; };
                // Strips are compared with strips and the other controls with each other, so a
                // button on its strip does not count as an overlap.
                for (auto* other : placed)
                    if (isHeader (other) == isHeader (child))
                        EXPECT_FALSE (other->getBounds().intersects (child->getBounds())) << other->getBounds().toString();
                placed.add (child);
            }
            // Guards against a loop that skipped nearly everything and so proved nothing.
            EXPECT_GT (placed.size(), 8);
        }
    }
}

TEST_F (BrowserFixture, RowsAreInNaturalOrderAndAClickLoadsTheRow)
{
    // Created out of order on purpose. Natural order compares the numbers as numbers, so "Pad 2"
    // comes before "Pad 10", which plain text order would reverse.
    makeLibrary ({ "Pad 10", "Bass", "Pad 2" });
    auto browser = openBrowser();
    auto& list = browser->getPatchLibrary().getPatchList();

    EXPECT_EQ (rowNames (list), (juce::StringArray { "Bass", "Pad 2", "Pad 10" }));

    list.loadRow (2);
    EXPECT_EQ (currentName(), "Pad 10");
    EXPECT_EQ (list.getSelectedRow(), 2);
    // Loading a row also selects its entry, and that is what fills the metadata panel.
    EXPECT_EQ (browser->getMetadataDisplay().nameLabel.getText(), "Pad 10");
}

TEST_F (BrowserFixture, NextWrapsPreviousWrapsAndRandomPicksAnotherRow)
{
    makeLibrary ({ "Alpha", "Beta" });
    auto browser = openBrowser();
    auto& list = browser->getPatchLibrary().getPatchList();
    auto& bar = browser->getBottomBar();

    // Starts on the last row, "Beta", so that next has to wrap to "Alpha" and previous has to wrap
    // back.
    list.loadRow (1);
    bar.nextButton.triggerClick();
    // triggerClick posts the click as a message, so nothing has happened until the queue runs.
    test::pumpMessagesFor (10);
    EXPECT_EQ (currentName(), "Alpha");

    bar.prevButton.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_EQ (currentName(), "Beta");

    // With two rows there is just one other row to pick, which makes the random choice
    // predictable: from Beta to Alpha, to Beta, to Alpha.
    for (const auto* expected : { "Alpha", "Beta", "Alpha" })
    {
        bar.randomButton.triggerClick();
        test::pumpMessagesFor (10);
        EXPECT_EQ (currentName(), expected);
    }
}

TEST_F (BrowserFixture, ThePatchListSortsFourWays)
{
    // The last argument is the factory order: "Pad 2" is 1 and "bass" is 2, while the other two
    // have none. The lower-case "bass" shows whether case matters when sorting.
    makeLibrary ({ test::FixturePatch ("Pad 10"), test::FixturePatch ("bass", {}, "Dunmoor", "2"), test::FixturePatch ("Pad 2", {}, "Dunmoor", "1"),
                   test::FixturePatch ("Zap") });
    // Set on the library's entry before the browser opens, so the list already finds it when it
    // first fills.
    env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, "Zap").setProperty (ids::favourite, true, nullptr);
    auto browser = openBrowser();
    auto& list = browser->getPatchLibrary().getPatchList();

    // The browser properties' stored order applies at once: factory order by default.
    EXPECT_EQ (rowNames (list), (juce::StringArray { "Pad 2", "bass", "Pad 10", "Zap" }));

    struct Case { int type; juce::StringArray rows; };
    // Type 1 sorts by name ignoring case, and type 2 is its reverse. Type 3 puts favourites first
    // and type 4 the numbered patches by their number; in both, the remaining rows follow by name.
    const Case cases[] {
        { 1, { "bass", "Pad 2", "Pad 10", "Zap" } },
        { 2, { "Zap", "Pad 10", "Pad 2", "bass" } },
        { 3, { "Zap", "bass", "Pad 2", "Pad 10" } },
        { 4, { "Pad 2", "bass", "Pad 10", "Zap" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        list.setSortType (c.type);
        EXPECT_EQ (rowNames (list), c.rows);
    }
}

TEST_F (BrowserFixture, TheSearchLooksInTheChosenField)
{
    // The word "grit" is in this patch's notes but not in its name, while "Grit Bass" has it the
    // other way round. The two searches must therefore give different rows.
    test::FixturePatch noted ("Soft Pad");
    noted.notes = "a grit texture";
    makeLibrary ({ test::FixturePatch ("Grit Bass"), noted, test::FixturePatch ("Warm Pad 2") });
    auto browser = openBrowser();
    auto& library = browser->getPatchLibrary();
    // A handle to the stored choice, so each new choice can be read from it without fetching it
    // again.
    const auto option = env.manager->getBrowserProperties()->getChildWithName (ids::searchBarState);

    struct Case { int option; const char* text; juce::StringArray rows; };
    // Option 1 searches names without regard to case and option 3 searches notes. The order of the
    // cases matters: the dismissed menu, option 0, must follow a case with option 3, whose field
    // it is expected to keep. An empty text brings back all rows.
    const Case cases[] {
        { 1, "pad", { "Soft Pad", "Warm Pad 2" } },
        { 1, "GRIT", { "Grit Bass" } },
        { 1, "fixture", {} },
        { 2, "fixture", { "Grit Bass", "Soft Pad", "Warm Pad 2" } },
        { 3, "grit", { "Soft Pad" } },
        { 0, "grit", { "Soft Pad" } }, // a dismissed menu keeps the field
        { 3, "", { "Grit Bass", "Soft Pad", "Warm Pad 2" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.option) + " " + c.text);
        // The field is chosen before the text is set, so the filter runs on the new field.
        library.getSearchBar().optionChosen (c.option);
        library.getSearchBar().setText (c.text, true);
        test::pumpMessagesFor (10);
        EXPECT_EQ (rowNames (library.getPatchList()), c.rows);
        // Option 0 is not stored. The case before it chose 3, so 3 must still be there.
        EXPECT_EQ ((int) option["id"], c.option > 0 ? c.option : 3);
    }
}

TEST_F (BrowserFixture, ASecondBrowserOpensWhereTheFirstWasLeft)
{
    makeLibrary ({ "Grit Bass", "Soft Pad" });
    // The stored view state has to be missing at first, or the second browser could pick up
    // something the first one did not leave.
    ASSERT_EQ (env.manager->guiProperties, nullptr);
    {
        // The first browser lives only inside these braces, so it is gone before the second opens
        // and the state must have outlived it in the manager.
        auto first = openBrowser();
        first->getPatchLibrary().getSearchBar().setText ("pad", true);
        test::pumpMessagesFor (10);
        first->showSaveMenu();
    }

    ASSERT_NE (env.manager->guiProperties, nullptr);
    auto second = openBrowser();
    EXPECT_TRUE (second->isSaveMenuVisible());
    EXPECT_EQ (second->getPatchLibrary().getSearchBar().getText(), "pad");
    // The restored text must also be applied as a filter and not merely be shown in the search
    // bar.
    EXPECT_EQ (rowNames (second->getPatchLibrary().getPatchList()), (juce::StringArray { "Soft Pad" }));

    second->hideSaveMenu();
    // Hiding the menu updates the stored state as well, so a browser opened later would start with
    // the menu closed.
    EXPECT_FALSE ((bool) second->getGuiProperties()[ids::saveMenuVisible]);
    EXPECT_FALSE ((bool) second->getGuiProperties()[ids::addCollectionVisible]);
}

TEST_F (BrowserFixture, FillingSortingAndFilteringNeverRewriteAPatchFile)
{
    makeLibrary ({ "Grit Bass", "Soft Pad", "Bass Pluck" });
    const auto files = env.factory.findChildFiles (juce::File::findFiles, false, "*.xml");
    // Whole file contents are kept, so even a rewrite that changes nothing but formatting would be
    // noticed.
    juce::StringArray before;
    for (const auto& f : files)
        before.add (f.loadFileAsString());

    {
        // The browser is destroyed before the files are compared, so a write made while it closes
        // would show too.
        auto browser = openBrowser();
        auto& library = browser->getPatchLibrary();
        library.getSearchBar().setText ("bass", true);
        test::pumpMessagesFor (10);
        library.getSearchBar().setText ({}, true);
        test::pumpMessagesFor (10);
        library.getPatchList().refresh();
        // Loading a patch is part of the check: it marks an entry as selected, and that mark must
        // not reach the file.
        library.getPatchList().loadRow (0);
    }

    for (int i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE (files[i].getFileName().toStdString());
        EXPECT_EQ (files[i].loadFileAsString(), before[i]);
    }
}

TEST_F (BrowserFixture, InitPatchLoadsTheFactoryInitAndReportsWhenItIsMissing)
{
    makeLibrary ({ "Init", "Grit Bass" });
    auto browser = openBrowser();
    // Row 0 is "Grit Bass", which sorts before "Init", so the Init patch is not already current
    // when it is asked for.
    browser->getPatchLibrary().getPatchList().loadRow (0);
    ASSERT_EQ (currentName(), "Grit Bass");

    EXPECT_TRUE (browser->loadInitPatch());
    EXPECT_EQ (currentName(), "Init");

    // The library is not rescanned after this, so the result depends on the file being there and
    // not on an entry for it.
    env.factory.getChildFile ("Init.xml").deleteFile();
    EXPECT_FALSE (browser->loadInitPatch());
}

TEST_F (BrowserFixture, ClosingCallsTheOwnersCallbackOrHidesTheBrowser)
{
    makeLibrary ({ "Init" });
    auto browser = openBrowser();
    browser->setVisible (true);

    // Without a callback the browser hides itself.
    browser->getBottomBar().closeButton.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_FALSE (browser->isVisible());

    int closes = 0;
    // Once the owner sets a callback, closing is left to it: the browser calls it once and stays
    // visible.
    browser->onClose = [&closes] { ++closes; };
    browser->setVisible (true);
    browser->getBottomBar().closeButton.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (browser->isVisible());
}

} // namespace
} // namespace korvane::upb

namespace korvane::upb
{
namespace
{

struct FlowFixture : test::BrowserFixture
{
    void SetUp() override
    {
        // A patch named like its own folder, so the name occurs twice in its path.
        folderName = env.factory.getFileName();
        makeLibrary ({ "Alpha", "Beta", folderName.toRawUTF8() });
        browser = openBrowser();
    }

    juce::ValueTree entryNamed (const juce::String& name) { return env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, name); }

    // Gives the message of the alert on top, or an empty string when there is none or its title is
    // not WARNING. A test that looks for a text then simply fails.
    juce::String lastWarning()
    {
        auto* alert = topAlert<gui::AlertWithButtons> (*browser);
        return alert != nullptr && alert->getTitle() == "WARNING" ? alert->getMessage() : juce::String();
    }

    juce::String folderName;
    std::unique_ptr<test::Browser> browser;
};

TEST_F (FlowFixture, AHeartClickRewritesThePatchFileAndEveryCopyWithoutLoading)
{
    auto& list = browser->getPatchLibrary().getPatchList();
    list.loadRow (0);
    const auto file = env.factory.getChildFile ("Beta.xml");
    // Looked up by name, since the position of the patch named after the folder depends on that
    // folder's name.
    const auto row = rowNames (list).indexOf ("Beta");

    list.setFavourite (row, true);
    EXPECT_EQ (currentName(), "Alpha");
    // The favourite is stored in the file's metadata child as "1". The next two checks cover the
    // library entry and the list row, so a change that misses one of the three is caught.
    EXPECT_TRUE (juce::ValueTree::fromXml (file.loadFileAsString()).getChildWithName (ids::metadata)[ids::favourite].toString() == "1");
    EXPECT_TRUE ((bool) entryNamed ("Beta")[ids::favourite]);
    EXPECT_TRUE ((bool) list.getRow (row)[ids::favourite]);

    // A file that does not parse is left alone, and the heart stays as the entry is.
    file.replaceWithText ("<patch><metadata");
    // The click asks to remove the heart, but as the file cannot be updated the entry keeps its
    // old state. The list and the file would otherwise disagree.
    list.setFavourite (row, false);
    EXPECT_EQ (file.loadFileAsString(), "<patch><metadata");
    EXPECT_TRUE ((bool) entryNamed ("Beta")[ids::favourite]);
    EXPECT_TRUE (lastWarning().contains ("could not be read"));
}

TEST_F (FlowFixture, RenamingAPatchChangesOnlyItsFileName)
{
    auto& list = browser->getPatchLibrary().getPatchList();
    const auto oldFile = env.factory.getChildFile (folderName + ".xml");
    list.loadRow (rowNames (list).indexOf (folderName));
    ASSERT_EQ (currentName(), folderName);

    list.onRenamePatch = nullptr; // the list builds the path; the flow is called directly below
    // The file is replaced inside its folder. With a folder and patch both named X, X/X.xml must
    // become X/Renamed.xml; swapping the name throughout the path would change the folder too.
    const auto newPath = env.factory.getChildFile ("Renamed.xml").getFullPathName();
    browser->renamePatchFromList (oldFile.getFullPathName(), newPath);

    EXPECT_FALSE (oldFile.exists());
    EXPECT_TRUE (env.factory.getChildFile ("Renamed.xml").existsAsFile());
    // The entry must be found under the new name with the new path, and the current patch must
    // carry the new name as well.
    EXPECT_EQ (entryNamed ("Renamed")[ids::path].toString(), newPath);
    EXPECT_EQ (currentName(), "Renamed");

    // Refused: a name that is no single file name, and a name another file has.
    struct Case { juce::String path; const char* warning; };
    // The first two paths lead into other folders, one below and one above the patch's own, and
    // get the same warning as a bad character. The third would overwrite "Alpha".
    const Case refused[] {
        { env.factory.getFullPathName() + "/A/B.xml", "invalid character" },
        { env.factory.getChildFile ("..").getFullPathName() + "/Up.xml", "invalid character" },
        { env.factory.getChildFile ("Alpha.xml").getFullPathName(), "already exists" },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.path);
        // Each attempt starts from the same renamed file, so it also shows that the refusal before
        // it left the file and its entry in place.
        browser->renamePatchFromList (newPath, c.path);
        EXPECT_TRUE (lastWarning().contains (c.warning)) << lastWarning();
        EXPECT_TRUE (env.factory.getChildFile ("Renamed.xml").existsAsFile());
        EXPECT_EQ (entryNamed ("Renamed")[ids::path].toString(), newPath);
    }
}

TEST_F (FlowFixture, TheRowMenuRenamesInTheOldFilesFolder)
{
    auto& list = browser->getPatchLibrary().getPatchList();
    list.loadRow (rowNames (list).indexOf (folderName));
    juce::String newPath, oldPath;
    // Replaces the browser's own handler, so no file is renamed and the test sees the two paths as
    // the list built them. The new path comes first, the old one second.
    list.onRenamePatch = [&] (const juce::String& n, const juce::String& o) { newPath = n; oldPath = o; };

    ASSERT_NE (list.popup.findItem ("Delete Patch"), nullptr);
    ASSERT_NE (list.popup.findItem ("Show Patch File"), nullptr);
    list.popup.choose (list.popup.findItem ("Rename Patch")->itemID);
    auto* alert = topAlert<gui::AlertWithTextbox> (*browser);
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getTitle(), "RENAME PATCH");
    // Just the bare name is typed; the list adds the old file's folder and the .xml extension.
    alert->getTextEditor().setText ("New");
    alert->findButton ("Confirm")->triggerClick();
    test::pumpMessagesFor (20);

    EXPECT_EQ (oldPath, env.factory.getChildFile (folderName + ".xml").getFullPathName());
    EXPECT_EQ (newPath, env.factory.getChildFile ("New.xml").getFullPathName());
}

} // namespace
} // namespace korvane::upb
