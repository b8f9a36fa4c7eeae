/*
 * Drives the menu that edits the list of patch folders, over temporary folders on disk. Row 0 is
 * the factory folder, row 1 the user folder, and rows from 2 on are extra folders; the first two
 * can be emptied or replaced but keep their place. The menu works on the manager's own folder
 * array, so the tests change or read that array directly and compare it with row texts, alerts and
 * popup items. List updates and button clicks arrive asynchronously, so a test must flush the list
 * or pump messages before it looks at the outcome.
 */
#include "CollectionsFixture.h"
#include "DesktopSupport.h"

#include "gui/browser-earlier/KVJuce_UPB_AddCollectionMenu.h"
#include "gui/browser-earlier/KVJuce_UPB_BottomBar.h"
#include "gui/browser-earlier/KVJuce_UPB_GuiState.h"

namespace korvane::test
{
namespace
{

/** A PNG of the given size, standing in for an embedded icon. */
juce::MemoryBlock iconBytes (int w, int h)
{
    // The image starts cleared and is then filled. Its size survives the PNG encoding, which lets
    // a test tell icons apart by height.
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    // Returns a copy of the bytes, so they outlive the local stream.
    return out.getMemoryBlock();
}

struct DirectoryMenuFixture : CollectionsFixture
{
    DirectoryMenuFixture()
    {
        // Replaces the real action, so "Show Folder" only records the path and opens no window on
        // the machine running the test.
        menu.directoryList.revealFolder = [this] (const juce::File& f) { revealed.add (f.getFullPathName()); };
        owner.addAndMakeVisible (menu);
        // The pixel positions expected in the layout test follow from this size of 1000 by 600.
        menu.setBounds (0, 0, 1000, 600);
        refresh();
    }

    // Runs a pending list update at once instead of waiting for the message loop; with none
    // pending it does nothing.
    void refresh() { menu.directoryList.handleUpdateNowIfNeeded(); }

    // Refreshes first, so that a row added just before exists when it is selected. A negative row
    // clears the selection.
    void select (int row)
    {
        refresh();

        if (row < 0)
            menu.directoryList.deselectAllRows();
        else
            menu.directoryList.selectRow (row);
    }

    // Creates the folder along with any missing parents, as "Extra B/Inner" may need, and leaves
    // an existing one as it is.
    juce::File folder (const juce::String& relative) const
    {
        const auto f = env.root.root().getChildFile (relative);
        f.createDirectory();
        return f;
    }

    // Hands out a reference, so changes made through it reach the menu's list. Copy it with auto
    // to keep a state for comparison.
    juce::Array<juce::File>& folders() { return env.manager->getPatchFolders(); }

    juce::StringArray rowTexts()
    {
        refresh();
        juce::StringArray texts;

        for (int row = 0; row < menu.directoryList.getNumRows(); ++row)
            texts.add (menu.directoryList.getRowText (row, false));

        return texts;
    }

    // Built after the base fixture, whose constructor creates the manager that these arguments
    // dereference.
    gui::KVJuce_UPB_AddCollectionMenu menu { *env.manager, env.manager->getPatchFolders(), env.manager->getDefaultFolders(),
                                             env.manager->getGuiState(), &library(), env.libraryFile.getFullPathName(), alerts };
    juce::StringArray revealed;
};

// The part before the first colon is the alert's title, since lastAlert() joins title and message
// with ": ". The comparison is exact, so the wording must match to the letter.
const juce::String coveredWarning = "WARNING: This directory already exists in the list or as a subfolder in a existing directory\n"
                                    "Cannot add it to the Directory list again.";

TEST_F (DirectoryMenuFixture, RowsAreLabelledByRoleAndRenumberWhenAnExtraFolderGoes)
{
    const auto extraA = folder ("Extra A"), extraB = folder ("Extra B");
    menu.addDirectory (extraA);
    menu.addDirectory (extraB);

    EXPECT_EQ (rowTexts(), juce::StringArray (juce::Array<juce::String> { juce::String ("Factory Directory|  ") + env.factory.getFullPathName(),
                                                juce::String ("User Directory|  ") + env.user.getFullPathName(),
                                                juce::String ("Extra Directory 1|  ") + extraA.getFullPathName(),
                                                juce::String ("Extra Directory 2|  ") + extraB.getFullPathName() }));
    // The second argument asks for the text with the edit marker appended.
    EXPECT_EQ (menu.directoryList.getRowText (3, true), "Extra Directory 2|  " + extraB.getFullPathName() + "   [EDIT]");

    select (2);
    menu.removeButton.triggerClick();
    // The click is only queued, so the row count changes once messages have run.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return menu.directoryList.getNumRows() == 3; }));
    // The number comes from the row's position: Extra B moves from row 3 to row 2, and so from
    // "Extra Directory 2" to "Extra Directory 1".
    EXPECT_EQ (rowTexts()[2], "Extra Directory 1|  " + extraB.getFullPathName());

    select (0);
    // Removing a factory row only clears its path. Taking the row out would shift the user folder
    // into row 0 and give it the wrong role.
    menu.directoryList.removeSelectedDirectory();
    EXPECT_EQ (rowTexts()[0], "Factory Directory|  ") << "the row stays, its path empty";
    EXPECT_EQ (folders().size(), 3);

    select (-1);
    menu.directoryList.removeSelectedDirectory();
    EXPECT_EQ (folders().size(), 3) << "no selection, no change";
}

TEST_F (DirectoryMenuFixture, AChosenFolderIsAddedOrReplacesTheSelectedRowUnlessAListedOneCoversIt)
{
    struct Case
    {
        const char* what;
        // Row to select before the folder is chosen; -1 selects none.
        int selectedRow;
        juce::String chosen;        ///< relative to the data root; "user/..." inside the user folder
        int expectedRows;
        int replacedRow;            ///< -1: appended (or refused)
        bool warned;
    };

    // Cuts off the root path so that folder() can build the same location again from a relative
    // path.
    const auto userSub = env.user.getChildFile ("Sub").getFullPathName().fromFirstOccurrenceOf (env.root.root().getFullPathName() + "/", false, false);
    const auto userParent = env.user.getParentDirectory().getFullPathName().fromFirstOccurrenceOf (env.root.root().getFullPathName() + "/", false, false);

    // Each case starts with four rows, so 5 means appended and 4 means replaced or refused. Only a
    // listed folder that contains the chosen one blocks it: a parent of the user folder is
    // appended, but "Sub" inside the user folder is refused even when the user row itself is
    // selected. Choosing the listed Extra A again changes nothing and raises no alert.
    const Case cases[] {
        { "an extra folder selected: a new extra folder", 3, "New", 5, -1, false },
        { "nothing selected: appended", -1, "New", 5, -1, false },
        { "the user folder selected: replaced", 1, "New", 4, 1, false },
        { "the user folder replaced by its own subfolder", 1, userSub, 4, -1, true },
        { "a folder inside an extra folder", 3, "Extra B/Inner", 4, -1, true },
        { "the listed folder again, in other letter case", 2, "EXTRA A", 4, -1, false },
        { "a parent of the user folder", 3, userParent, 5, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes the previous case: the extra folders are dropped and both fixed rows set back, as
        // row 1 may have been replaced. Adding the two extras then gives four rows again.
        folders().resize (2);
        folders().set (0, env.factory);
        folders().set (1, env.user);
        menu.addDirectory (folder ("Extra A"));
        menu.addDirectory (folder ("Extra B"));
        select (c.selectedRow);

        // A copy, taken after the set-up, against which the refused cases are compared.
        const auto before = folders();
        const auto chosen = folder (c.chosen);
        menu.handleChosenDirectory (chosen.getFullPathName());

        EXPECT_EQ (folders().size(), c.expectedRows);
        EXPECT_EQ (lastAlert(), c.warned ? coveredWarning : juce::String());

        // Three outcomes: the given row now holds the chosen folder, the folder was added at the
        // end, or the list is exactly as before.
        if (c.replacedRow >= 0)
            EXPECT_EQ (folders()[c.replacedRow], chosen);
        else if (c.expectedRows > before.size())
            EXPECT_EQ (folders().getLast(), chosen);
        else
            EXPECT_EQ (folders(), before);

        // An alert left open would be found by lastAlert() in the next case.
        dismissAlerts();
    }

    const auto before = folders();
    menu.handleChosenDirectory ({});
    EXPECT_EQ (folders(), before) << "a cancelled dialog";
}

TEST_F (DirectoryMenuFixture, AParentOfAListedFolderIsScannedWithoutFalseDuplicates)
{
    menu.storeDirectorySnapshot();
    select (-1);
    // The user folder can now be reached twice, as its own row and from within its parent. The
    // scan must still list each patch once and report no duplicate file.
    menu.addDirectory (env.user.getParentDirectory());
    ASSERT_EQ (folders().size(), 3);
    EXPECT_FALSE (menu.directoriesUnchanged());

    rebuild();
    auto names = env.entryNames();
    // Sorted because the order of the scan is not under test.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Key One", "Key Two", "Old Bass", "Old Lead" }));
    EXPECT_TRUE (library().duplicateFiles.isEmpty()) << library().duplicateFiles.joinIntoString (", ");
}

TEST_F (DirectoryMenuFixture, ResetRestoresTheDefaultsAndKeepsTheExtraFolders)
{
    const auto extraA = folder ("Extra A"), extraB = folder ("Extra B");
    menu.addDirectory (extraA);
    menu.addDirectory (extraB);
    // Written straight into the array to give both fixed rows a non-default state, one empty and
    // one elsewhere.
    folders().set (0, juce::File());
    folders().set (1, folder ("Elsewhere"));

    // Taken after those edits, so "unchanged" below means still edited, not back at the defaults.
    menu.storeDirectorySnapshot();
    menu.resetButton.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 1; }));
    EXPECT_EQ (lastAlert(), "WARNING: This will reset the Factory and User Directory back to their default locations.\nDo you want to continue?");
    // Button 1 is "No" and button 0 confirms. answer() returns only after the alert has closed.
    answer (1);
    EXPECT_TRUE (menu.directoriesUnchanged()) << "No";

    menu.resetButton.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 1; }));
    answer (0);
    EXPECT_EQ (folders(), (juce::Array<juce::File> { env.factory, env.user, extraA, extraB }));
    // The snapshot holds the empty factory path and "Elsewhere", so the restored defaults differ
    // from it.
    EXPECT_FALSE (menu.directoriesUnchanged());
}

TEST_F (DirectoryMenuFixture, ThePopupOffersRemoveOnlyForExtraFoldersAndShowsOrCountsTheFolder)
{
    const auto extra = folder ("Extra A");
    writeFixturePatch (extra, { "One" });
    writeFixturePatch (extra.getChildFile ("Deep/Deeper"), { "Two" });
    // The last field gives the file a name with a leading dot, which makes it a hidden file on
    // Unix-like systems.
    writeFixturePatch (extra, { "Hidden", {}, {}, "patch", ".Hidden" });
    writeTextFile (extra.getChildFile ("notes.txt"), "not counted");
    menu.addDirectory (extra);

    // Builds the popup for a row without showing it and returns its actions by item text, so a
    // test can run one as if it had been chosen.
    const auto itemsFor = [&] (int row)
    {
        select (row);
        menu.directoryList.initPopup();
        std::map<juce::String, std::function<void()>> items;

        for (juce::PopupMenu::MenuItemIterator it (menu.directoryList.popupMenu); it.next();)
            items[it.getItem().text] = it.getItem().action;

        return items;
    };

    // Only a popup click (right button or Control) opens the menu.
    const auto click = [&] (juce::ModifierKeys mods)
    {
        // Calls the list's click handler directly with a hand-made mouse event over row 2; only
        // the modifier keys vary.
        menu.directoryList.listBoxItemClicked (2, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 1.0f, 0.0f, 0.0f,
                                                                    0.0f, 0.0f, &menu.directoryList, &menu.directoryList, juce::Time(), {},
                                                                    juce::Time(), 1, false));
        // Counted before the clean-up below. A plain left click leaves the menu empty, giving 0,
        // while an extra row's menu has three items.
        const auto shown = menu.directoryList.popupMenu.getNumItems();
        // Closes the menu that was opened and empties it, so that the next click is counted from
        // zero.
        juce::PopupMenu::dismissAllActiveMenus();
        menu.directoryList.popupMenu.clear();
        return shown;
    };

    // Opening a real menu needs a desktop. Without one this part is skipped and the popup's
    // contents are still checked below.
    if (canUseDesktop())
    {
        select (2);
        EXPECT_EQ (click (juce::ModifierKeys::leftButtonModifier), 0);
        EXPECT_EQ (click (juce::ModifierKeys::rightButtonModifier), 3);
        EXPECT_EQ (click (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)), 3);
    }

    const auto userItems = itemsFor (1);
    EXPECT_EQ (userItems.count ("Remove"), 0u);
    EXPECT_EQ (userItems.size(), 2u);

    auto extraItems = itemsFor (2);
    ASSERT_EQ (extraItems.size(), 3u);

    extraItems.at ("Show Folder")();
    EXPECT_EQ (revealed, juce::StringArray (extra.getFullPathName()));

    extraItems.at ("No. of Files")();
    // The three are One, Two in Deep/Deeper and .Hidden; notes.txt is left out.
    EXPECT_EQ (lastAlert(), "Compatible Files Found: 3") << "sub-folders and hidden patch files count, other files do not";
    dismissAlerts();

    extraItems.at ("Remove")();
    EXPECT_EQ (folders().size(), 2);

    // An emptied row reveals nothing and counts nothing.
    select (0);
    // Leaves row 0 in place with an empty path. Its popup still offers both actions: showing adds
    // no path, so the record stays at one, and counting still raises an alert, with 0.
    menu.directoryList.removeSelectedDirectory();
    auto factoryItems = itemsFor (0);
    factoryItems.at ("Show Folder")();
    EXPECT_EQ (revealed.size(), 1);
    factoryItems.at ("No. of Files")();
    EXPECT_EQ (lastAlert(), "Compatible Files Found: 0");
}

TEST_F (DirectoryMenuFixture, AMenuLeftOpenOverAClosedDirectoryListDoesNothing)
{
    // A copy, so the list under test edits this array and not the manager's.
    auto directories = folders();
    directories.add (folder ("Extra B"));
    const auto before = directories;
    // Held by pointer so that it can be destroyed while its menu items live on. The array, the
    // alerts and the record of shown folders all outlive it, so any effect of a late action would
    // be seen.
    auto list = std::make_unique<gui::AddCollectionListBox> (directories, alerts);
    juce::StringArray shown;
    list->revealFolder = [&shown] (const juce::File& f) { shown.add (f.getFullPathName()); };
    list->handleUpdateNowIfNeeded();
    list->selectRow (2);
    list->initPopup();
    ASSERT_EQ (list->popupMenu.getNumItems(), 3) << "remove, show and count";

    // An open menu holds its own copy of the items; the list may go before one is chosen.
    const auto openMenu = list->popupMenu;
    list.reset();

    // Runs remove, show and count in turn. Each action has to notice that its list is gone and do
    // nothing.
    for (juce::PopupMenu::MenuItemIterator it (openMenu); it.next();)
        it.getItem().action();

    EXPECT_TRUE (shown.isEmpty());
    EXPECT_EQ (alerts.getNumAlerts(), 0) << "no file count";
    EXPECT_EQ (directories, before);
}

TEST_F (DirectoryMenuFixture, TheSaveLocationShowsTheLastSaveFolderOnlyWhileItIsAFolder)
{
    auto& properties = *env.manager->getBrowserProperties();
    auto lastSaved = properties.getOrCreateChildWithName (ids::LastDirectorySaved, nullptr);

    // An existing folder, a missing one, a plain file and a relative path. Only the first may
    // appear after the label's prefix.
    const std::pair<juce::String, juce::String> cases[] {
        { folder ("Saves").getFullPathName(), "Save Location: " + folder ("Saves").getFullPathName() },
        { env.root.root().getChildFile ("Gone").getFullPathName(), "Save Location: " },
        { writeTextFile (env.root.root().getChildFile ("plain.txt"), "x").getFullPathName(), "Save Location: " },
        { "relative/path", "Save Location: " },
    };

    for (const auto& [stored, shown] : cases)
    {
        SCOPED_TRACE (stored);
        lastSaved.setProperty (ids::state, stored, nullptr);
        // A new menu for each case, because the stored path has to be in place before the menu is
        // built and fills its label.
        gui::KVJuce_UPB_AddCollectionMenu fresh (*env.manager, folders(), env.manager->getDefaultFolders(), env.manager->getGuiState(),
                                                 &library(), env.libraryFile.getFullPathName(), alerts);
        EXPECT_EQ (fresh.saveLocationLabel.getText(), shown);
    }

    // Text set directly is shown as given, without the folder check that applies to the stored
    // path.
    menu.setSaveLocationText ("/somewhere/new");
    EXPECT_EQ (menu.saveLocationLabel.getText(), "Save Location: /somewhere/new");
}

TEST_F (DirectoryMenuFixture, ClosingHidesTheMenuAndReturnsTheBottomBarToTheModeUnderneath)
{
    auto& state = gui::KVJuce_UPB_GuiState::takeOrCreate (*env.manager);
    gui::KVJuce_UPB_BottomBar bar;
    menu.bottomBar = &bar;

    for (const bool saving : { true, false })
    {
        SCOPED_TRACE (saving ? "over the save panel" : "over the library");
        state->setProperty (gui::KVJuce_UPB_GuiState::addCollectionVisible, true, nullptr);
        // Tells closeMenu() which mode lies underneath: the save panel brings back the Save
        // button, the library the Random button, and never both.
        state->setProperty (gui::KVJuce_UPB_GuiState::saveMenuVisible, saving, nullptr);
        // Puts the bar in the menu's own mode first, so that closing has a mode to leave.
        bar.setAddCollectionMode();
        menu.setVisible (true);

        menu.closeMenu();
        EXPECT_FALSE (menu.isVisible());
        EXPECT_FALSE (static_cast<bool> (state->getProperty (gui::KVJuce_UPB_GuiState::addCollectionVisible)));
        EXPECT_EQ (bar.saveButton.isVisible(), saving);
        EXPECT_EQ (bar.randomButton.isVisible(), ! saving);
    }
}

TEST_F (DirectoryMenuFixture, TheMenuIsLaidOutInProportionsWithItsIconsFromTheLookAndFeel)
{
    // Only the folder icon is 40 pixels high, which later proves that the buttons do not share one
    // image.
    const std::map<juce::String, juce::MemoryBlock> icons {
        { "folder_icon_png", iconBytes (50, 40) }, { "exit_icon_png", iconBytes (50, 50) },
        { "plus_icon_PNG", iconBytes (50, 50) },   { "minus_icon_png", iconBytes (50, 50) },
    };
    // An unknown name yields an empty resource. The pointers lead into the map above, which must
    // therefore stay alive and unchanged while icons are loaded.
    lookAndFeel.resources = [&icons] (const char* name)
    {
        const auto it = icons.find (name);
        return it == icons.end() ? gui::Resource {} : gui::Resource { static_cast<const char*> (it->second.getData()), (int) it->second.getSize() };
    };

    // A menu made away from the browser finds the icons once it joins it.
    juce::Component browser;
    browser.setLookAndFeel (&lookAndFeel);
    // Without the fixture's look-and-feel as default, a menu with no parent cannot find the icons,
    // hence the invalid image below.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    gui::KVJuce_UPB_AddCollectionMenu joining (*env.manager, folders(), env.manager->getDefaultFolders(), env.manager->getGuiState(),
                                               &library(), env.libraryFile.getFullPathName(), alerts);
    EXPECT_FALSE (joining.addButton.getNormalImage().isValid());
    browser.addChildComponent (joining);

    for (auto* button : { &joining.folderButton, &joining.exitButton, &joining.addButton, &joining.removeButton })
        EXPECT_TRUE (button->getNormalImage().isValid());

    EXPECT_EQ (joining.folderButton.getNormalImage().getHeight(), 40) << "each button its own icon";
    // Detaches the menu and clears the look-and-feel before the locals go, then restores the
    // default that the fixture relies on.
    browser.removeChildComponent (&joining);
    browser.setLookAndFeel (nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // At 1000 by 600 the folder side takes 70% of the width (700) and the import/export side the
    // other 300. Header and footer take 10% of the height each (60), leaving 480 for the list.
    // Items are centred in their bars: a 30-high button has 15 above and below, the 36-high folder
    // button starts at 540 + 12 = 552, and the 48-high label at 540 + 6 = 546.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] {
        { &menu.header, { 0, 0, 700, 60 } },        { &menu.exitButton, { 10, 15, 50, 30 } },
        { &menu.addButton, { 150, 15, 50, 30 } },   { &menu.removeButton, { 200, 15, 50, 30 } },
        { &menu.resetButton, { 450, 15, 50, 30 } }, { &menu.directoryList, { 0, 60, 700, 480 } },
        { &menu.impExp, { 700, 0, 300, 600 } },     { &menu.border, { 0, 0, 700, 600 } },
        { &menu.footer, { 0, 540, 700, 60 } },      { &menu.folderButton, { 10, 552, 50, 36 } },
        { &menu.saveLocationLabel, { 65, 546, 625, 48 } },
    };

    for (const auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();

    // The last child is painted last, and so above its siblings.
    EXPECT_EQ (menu.getIndexOfChildComponent (&menu.border), menu.getNumChildComponents() - 1) << "the border on top";
    // Both start as true, so the check passes only if the call really turns them off.
    bool self = true, children = true;
    menu.border.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks pass through the border";

    juce::Image picture (juce::Image::ARGB, 1000, 600, true);
    {
        juce::Graphics g (picture);
        menu.paintEntireComponent (g, false);
    }
    // The point lies 3 pixels inside the right edge at 700, where list and border overlap, so the
    // border's line must be drawn over the list.
    EXPECT_EQ (picture.getPixelAt (697, 300), juce::Colours::white) << "the separator";
}

} // namespace
} // namespace korvane::test
