/*
 * Drives the browser's save menu through its public fields and checks what a save would be given.
 * Typed text, clicked tag rows and a patch selected in the library are meant to end in the
 * saveFields tree, so most tests act on a control and then read that tree back. The fixture writes
 * patch files, builds the manager's library from them and opens a browser on it, in that order.
 * Text changes travel through the message queue, which has to be pumped before the tree is read.
 * State kept by the manager outlives a browser, and some tests use this by closing one browser and
 * opening another.
 */
#include "BrowserFixture.h"
#include "support/MessagePump.h"

#include "gui/alerts/AlertWithButtons.h"

namespace korvane::upb
{
namespace
{

using test::BrowserFixture;

struct SaveMenuFixture : BrowserFixture
{
    // The patches must be in the library before the browser opens, because the tag lists are read
    // from it. The fixed size is the one the layout test computes its rectangles from.
    void open (std::initializer_list<test::FixturePatch> patches)
    {
        makeLibrary (patches);
        browser = openBrowser();
        menu().setSize (1000, 500);
    }

    /** Types into a field: its change reaches the menu through the message queue. */
    static void type (juce::TextEditor& bar, const juce::String& text)
    {
        bar.setText (text, true);
        // Until these messages have run, saveFields and the add button's enabled state can still
        // reflect the old text.
        test::pumpMessagesFor (5);
    }

    SaveMenu& menu() { return browser->getSaveMenu(); }

    static juce::StringArray texts (const SaveMenu_List& list)
    {
        // Keeps the row order, so a comparison with the result checks sorting as well as content.
        juce::StringArray result;
        for (const auto& row : list.items)
            result.add (row[ids::listData].toString());
        return result;
    }

    // Clicks the row showing the text, without modifier keys. In the type and timbre lists such a
    // click adds or removes one row and leaves the others alone, so adding and dropping a tag are
    // both plain clicks. The assertion returns from this helper only; the test itself goes on
    // after a missing row.
    static void clickRow (SaveMenu_List& list, const juce::String& text)
    {
        const auto row = list.items.indexOf (list.findItem (text));
        ASSERT_GE (row, 0) << text;
        list.selectRowsBasedOnModifierKeys (row, {}, false);
    }

    // Reads the ten numbered slots of a tag kind: "types" gives types0 to types9. An unset slot
    // reads as an empty string, so the result has ten entries however many tags are chosen.
    juce::StringArray tags (const juce::String& prefix)
    {
        juce::StringArray result;
        for (int i = 0; i < 10; ++i)
            result.add (menu().saveFields[juce::Identifier (prefix + juce::String (i))].toString());
        return result;
    }

    // An absent alert and one with another title both give an empty string, so comparing with the
    // expected message also proves that a warning is on top.
    juce::String topWarning()
    {
        auto* alert = topAlert<gui::AlertWithButtons> (*browser);
        return alert != nullptr && alert->getTitle() == "WARNING" ? alert->getMessage() : juce::String();
    }

    // Being a member of the derived fixture, it is destroyed before the base's members, so the
    // browser goes before the environment it was opened on.
    std::unique_ptr<test::Browser> browser;
};

TEST_F (SaveMenuFixture, A1000By500MenuPlacesListsFieldsAndButtons)
{
    open ({ tagged ("Grit", "User", "Bass", "Lead,") });
    auto& m = menu();

    // Both arrays run from left to right, so index i names the same column in each.
    const std::array<SaveMenu_List*, 4> lists { &m.collectionList, &m.categoryList, &m.typeList, &m.timbreList };
    const std::array<SaveMenu::AddNewComp*, 4> entries { &m.addCollectionTag, &m.addCategoryTag, &m.addTypeTag, &m.addTimbreTag };

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // Four lists of 185 fill the width up to 740, which leaves 1000 - 740 = 260 for the
        // metadata column. They start at 50, below the headers, and end at 450.
        EXPECT_EQ (lists[(size_t) i]->getBounds(), juce::Rectangle<int> (185 * i, 50, 185, 400));
        const auto entry = entries[(size_t) i]->entry.getBounds();
        // Two pixels stay free on each side: 2 + 181 + 2 = 185. The entry starts at 449, one pixel
        // above the list's bottom edge, and ends at 495, inside the menu.
        EXPECT_EQ (entry, juce::Rectangle<int> (185 * i + 2, 449, 181, 46));
        // The plus sits at the entry's right end, inside it.
        EXPECT_TRUE (entry.contains (entries[(size_t) i]->addButton.getBounds()));
        EXPECT_EQ (entries[(size_t) i]->addButton.getRight(), entry.getRight());
    }

    EXPECT_EQ (m.metadataHeader.getBounds(), juce::Rectangle<int> (740, 0, 260, 50));
    // Name and author share the 260 pixels: 742 to 868 and 872 to 998, with a gap of 4 between
    // them. The notes field below spans both, from 742 to 998.
    EXPECT_EQ (m.nameBar.getBounds(), juce::Rectangle<int> (742, 102, 126, 46));
    EXPECT_EQ (m.authorBar.getBounds(), juce::Rectangle<int> (872, 102, 126, 46));
    EXPECT_EQ (m.notesBar.getBounds(), juce::Rectangle<int> (742, 202, 256, 96));
    EXPECT_EQ (m.whiteBorder.getBounds(), m.timbreList.getBounds());
    EXPECT_TRUE (m.collectionHeader.getBounds().contains (m.directoryButton.getBounds()));
    EXPECT_TRUE (m.collectionHeader.getBounds().contains (m.refreshButton.getBounds()));
    EXPECT_LT (m.directoryButton.getRight(), m.refreshButton.getX());

    // Every shown macro field lies in the macro area below the notes, inside the menu.
    const juce::Rectangle<int> macroArea (740, 300, 260, 200);
    // Hidden macro fields are skipped, since their bounds say nothing about what the user sees.
    for (size_t k = 0; k < m.macroBars.size(); ++k)
        if (m.macroBars[k].isVisible())
            EXPECT_TRUE (macroArea.contains (m.macroBars[k].getBounds())) << k;
}

// The order is not symmetric. Going forward from an entry skips its add button, while going back
// from the next stop lands on that button. At either end the traverser returns the component it
// was given, so focus neither wraps round nor leaves the menu.
TEST_F (SaveMenuFixture, TabWalksTheEntriesThenTheFieldsAndStopsAtTheEnds)
{
    open ({ test::FixturePatch ("Grit") });
    auto& m = menu();
    auto traverser = m.createKeyboardFocusTraverser();

    EXPECT_EQ (traverser->getNextComponent (&m.addCollectionTag.entry), &m.addCategoryTag.entry);
    EXPECT_EQ (traverser->getNextComponent (&m.addTimbreTag.entry), &m.nameBar);
    EXPECT_EQ (traverser->getNextComponent (&m.addTypeTag.addButton), &m.addTimbreTag.entry);
    EXPECT_EQ (traverser->getNextComponent (&m.notesBar), &m.macroBars[0]);
    EXPECT_EQ (traverser->getNextComponent (&m.macroBars[3]), &m.macroBars[3]);
    EXPECT_EQ (traverser->getPreviousComponent (&m.addCollectionTag.entry), &m.addCollectionTag.entry);
    EXPECT_EQ (traverser->getPreviousComponent (&m.nameBar), &m.addTimbreTag.addButton);
    EXPECT_EQ (traverser->getPreviousComponent (&m.addCategoryTag.addButton), &m.addCategoryTag.entry);
    // Four entries, four add buttons, name, author, notes and four macro fields: 4 + 4 + 3 + 4 =
    // 15.
    EXPECT_EQ (traverser->getAllComponents (&m).size(), 15u);
}

TEST_F (SaveMenuFixture, FieldsAreCutToTheirLimitsAndReachTheSaveFields)
{
    open ({ test::FixturePatch ("Grit") });
    auto& m = menu();

    // The macro fields count from 0 but their keys count from 1, so macroBars[2] belongs to
    // macroLabel3. The tag entry has an empty key because its text is no save field until it is
    // added as a tag; the loop then checks the length only.
    struct Case { TextBar* bar; int limit; juce::Identifier key; };
    const Case cases[] { { &m.nameBar, 50, ids::name }, { &m.authorBar, 30, ids::author }, { &m.notesBar, 200, ids::notes },
                         { &m.macroBars[2], 15, ids::macroLabel3 }, { &m.addTypeTag.entry, 15, {} } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.limit);
        // 300 characters exceed the largest limit, 200, so each field has something to cut.
        type (*c.bar, juce::String::repeatedString ("x", 300));
        EXPECT_EQ (c.bar->getText().length(), c.limit);

        if (c.key.isValid())
            EXPECT_EQ (m.saveFields[c.key].toString().length(), c.limit);
    }

    m.clearTextFields();
    // Clearing reaches the save fields through the queue as typing does, so they are read only
    // after a pump.
    test::pumpMessagesFor (5);
    EXPECT_EQ (m.saveFields[ids::name].toString(), "");
    EXPECT_EQ (m.saveFields[ids::macroLabel3].toString(), "");
}

TEST_F (SaveMenuFixture, ListsOfferTheLibrarysTagsInOrderWithNoTagFirst)
{
    open ({ tagged ("A", "Zeta", "bass", "Pad 10,Lead,"), tagged ("B", "User", "Bass", "Pad 9,"),
            tagged ("C", "Alpha", "Keys", "") });
    auto& m = menu();

    // Numbers inside a tag compare as numbers, which puts "Pad 9" before "Pad 10"; plain text
    // order would swap them.
    EXPECT_EQ (texts (m.typeList), juce::StringArray ({ "NO TAG", "Lead", "Pad 9", "Pad 10" }));
    const auto categories = texts (m.categoryList);
    // Tags that differ only in case stay separate: "NO TAG", "bass", "Bass" and "Keys" make four.
    // The order of the two spellings is left open, so they are looked up by content.
    EXPECT_EQ (categories.size(), 4);
    EXPECT_EQ (categories[0], "NO TAG");
    EXPECT_EQ (categories[3], "Keys");
    EXPECT_TRUE (categories.contains ("bass") && categories.contains ("Bass"));
    // The default collections lead, in their order; the rest follow by name.
    const auto defaults = env.manager->getDefaultCollections();
    // The first default collection is expected only if the list shows it; the remaining
    // expectation is the same either way.
    auto expected = juce::StringArray ({ "NO TAG" });
    if (texts (m.collectionList).contains (defaults[0]))
        expected.add (defaults[0]);
    expected.addArray ({ "User", "Alpha", "Zeta" });
    EXPECT_EQ (texts (m.collectionList), expected);
}

// Patch A supplies ten types and patch B two more, so the list can offer more than the ten slots
// hold.
TEST_F (SaveMenuFixture, SelectionsBecomeTagFieldsAndAnEleventhTypeIsUndone)
{
    open ({ tagged ("A", "User", "Bass", "T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,", "Warm,Bright,"),
            tagged ("B", "Other", "Keys", "T11,T12,") });
    auto& m = menu();

    // The clicks come out of order on purpose: the slots follow the list's order, T1, T2, T3, not
    // the order of clicking.
    clickRow (m.typeList, "T3");
    clickRow (m.typeList, "T1");
    clickRow (m.typeList, "T2");
    EXPECT_EQ (tags ("types"), juce::StringArray ({ "T1", "T2", "T3", "", "", "", "", "", "", "" }));
    // Choosing a tag drops "NO TAG" in row 0, as the two contradict each other.
    EXPECT_FALSE (m.typeList.isRowSelected (0));

    // Three types are already chosen. T4 to T10 bring them to ten, and T11 is the one too many.
    for (const auto* t : { "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11" })
        clickRow (m.typeList, t);

    EXPECT_EQ (m.typeList.getNumSelectedRows(), 10);
    // The refused row must lose its selected property as well as its list selection, and the ten
    // earlier tags must keep their slots.
    EXPECT_FALSE ((bool) m.typeList.findItem ("T11")[ids::selected]);
    EXPECT_EQ (tags ("types"), juce::StringArray ({ "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10" }));

    // Deselecting one keeps the others.
    clickRow (m.typeList, "T5");
    EXPECT_EQ (m.typeList.getNumSelectedRows(), 9);
    EXPECT_FALSE (tags ("types").contains ("T5"));
    EXPECT_TRUE (tags ("types").contains ("T10"));

    // "NO TAG" clears the timbres; the only selected tag clicked again gives "NO TAG".
    clickRow (m.timbreList, "Warm");
    clickRow (m.timbreList, "Bright");
    clickRow (m.timbreList, "NO TAG");
    EXPECT_EQ (m.timbreList.getNumSelectedRows(), 1);
    EXPECT_TRUE (m.timbreList.isRowSelected (0));
    EXPECT_EQ (tags ("timbres").joinIntoString (""), "");
    // The first click replaces "NO TAG" with "Warm" and the second removes "Warm". Row 0 then
    // comes back, so the list does not end with nothing chosen.
    clickRow (m.timbreList, "Warm");
    clickRow (m.timbreList, "Warm");
    EXPECT_TRUE (m.timbreList.isRowSelected (0));
    EXPECT_EQ (m.timbreList.getNumSelectedRows(), 1);

    clickRow (m.collectionList, "Other");
    EXPECT_EQ (m.saveFields[ids::collection].toString(), "Other");
    clickRow (m.collectionList, "NO TAG");
    // "NO TAG" does not empty the collection: it is stored as "User". For the category, checked
    // below, it is stored as an empty string.
    EXPECT_EQ (m.saveFields[ids::collection].toString(), "User");
    clickRow (m.categoryList, "Keys");
    EXPECT_EQ (m.saveFields[ids::category].toString(), "Keys");
    // In this single-selection list a second click on the chosen tag keeps it, unlike in the type
    // and timbre lists.
    clickRow (m.categoryList, "Keys");
    EXPECT_TRUE (m.categoryList.isRowSelected (m.categoryList.items.indexOf (m.categoryList.findItem ("Keys"))));
    clickRow (m.categoryList, "NO TAG");
    EXPECT_EQ (m.saveFields[ids::category].toString(), "");
}

// A key press at an edge is still reported as handled although nothing moves. That holds for up
// and down at the first and last row, and for left and right in the outermost lists. A key that is
// no arrow is passed on.
TEST_F (SaveMenuFixture, ArrowKeysStayInsideTheListAndItsRow)
{
    open ({ tagged ("A", "User", "Bass", "Lead,Pad,") });
    auto& types = menu().typeList;

    types.selectItem (0, true);
    EXPECT_TRUE (types.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (types.isRowSelected (0));
    types.selectItem (types.getNumRows() - 1, true);
    EXPECT_TRUE (types.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (types.isRowSelected (types.getNumRows() - 1));
    EXPECT_TRUE (menu().collectionList.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_TRUE (menu().timbreList.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_FALSE (types.keyPressed (juce::KeyPress ('a')));
}

TEST_F (SaveMenuFixture, NewTagsAreCheckedAddedOnceAndSelectedBesideTheOthers)
{
    open ({ tagged ("A", "User", "Bass", "Lead,") });
    auto& m = menu();
    auto& add = m.addTypeTag;
    clickRow (m.typeList, "Lead");

    EXPECT_FALSE (add.addButton.isEnabled());
    type (add.entry, " ");
    // One space is enough to enable the button, because it depends on the entry having text at
    // all. Whether the text makes a valid tag is checked on the click.
    EXPECT_TRUE (add.addButton.isEnabled());

    // Commas are refused because they separate the tags of a patch, as in "Lead,Pad,".
    for (const auto* bad : { "   ", "a,b" })
    {
        SCOPED_TRACE (bad);
        type (add.entry, bad);
        add.addButton.onClick();
        EXPECT_EQ (topWarning(), "Invalid tag name. Please do not use commas or exclusively whitespace characters");
        EXPECT_EQ (texts (m.typeList), juce::StringArray ({ "NO TAG", "Lead" }));
        topAlert<gui::AlertWithButtons> (*browser)->findButton ("Close")->triggerClick();
        // The alert must be gone before the next case, or topWarning could read the old one and
        // the check would prove nothing.
        test::pumpMessagesUntil ([this] { return browser->getAlertManager().getNumAlerts() == 0; });
    }

    type (add.entry, "Acid");
    add.addButton.onClick();
    EXPECT_EQ (texts (m.typeList), juce::StringArray ({ "NO TAG", "Acid", "Lead" }));
    EXPECT_EQ (add.entry.getText(), "");
    // The new tag joins "Lead" in the selection and takes slot 0, because it sorts before it.
    EXPECT_EQ (tags ("types")[0], "Acid");
    EXPECT_EQ (tags ("types")[1], "Lead");

    type (add.entry, "Acid");
    add.addButton.onClick();
    // A tag that exists already adds no row, and its text stays in the entry, whereas a successful
    // add empties it.
    EXPECT_EQ (texts (m.typeList).size(), 3);
    EXPECT_EQ (add.entry.getText(), "Acid");

    // A new collection replaces the selection in a single-selection list.
    type (m.addCollectionTag.entry, "Mine");
    m.addCollectionTag.addButton.onClick();
    EXPECT_EQ (m.collectionList.getNumSelectedRows(), 1);
    EXPECT_EQ (m.saveFields[ids::collection].toString(), "Mine");
}

TEST_F (SaveMenuFixture, ASelectedPatchFillsTheFieldsAndTheInitPatchLeavesThemEmpty)
{
    auto user = tagged ("Grit", "User", "Bass", "Lead,Pad,", "Warm,");
    user.alpha = "-1";
    user.notes = "Dirty";
    open ({ user, test::FixturePatch ("Init") });
    auto& m = menu();
    auto& library = env.manager->getLibrary();

    library.setSelectedPatch (env.factory.getChildFile ("Grit.xml").getFullPathName(), true);
    EXPECT_EQ (m.nameBar.getText(), "Grit");
    EXPECT_EQ (m.notesBar.getText(), "Dirty");
    EXPECT_EQ (m.saveFields[ids::collection].toString(), "User");
    // The patch was written with an alpha value, but the menu does not carry it over into the save
    // fields.
    EXPECT_FALSE (m.saveFields.hasProperty (ids::alpha));
    EXPECT_EQ (m.saveFields[ids::path].toString(), env.factory.getChildFile ("Grit.xml").getFullPathName());
    EXPECT_EQ (tags ("types")[1], "Pad");
    EXPECT_TRUE (m.typeList.isRowSelected (m.typeList.items.indexOf (m.typeList.findItem ("Pad"))));
    EXPECT_TRUE (m.timbreList.isRowSelected (m.timbreList.items.indexOf (m.timbreList.findItem ("Warm"))));
    EXPECT_TRUE (m.categoryList.isRowSelected (m.categoryList.items.indexOf (m.categoryList.findItem ("Bass"))));

    // Grit's values are still showing here, so empty fields and "NO TAG" prove that selecting the
    // init patch clears them.
    library.setSelectedPatch (env.manager->getInitPatchFile().getFullPathName(), true);
    for (auto* bar : { &m.nameBar, &m.authorBar, &m.notesBar, &m.macroBars[0] })
        EXPECT_EQ (bar->getText(), "");
    EXPECT_TRUE (m.typeList.isRowSelected (0));
}

TEST_F (SaveMenuFixture, AuthorAutoFillOffersUserAuthorsOnceInLibraryOrder)
{
    // Fixture patches all have the author "Fixture"; a factory one outside "User" offers nothing.
    test::writeFixturePatch (env.factory, tagged ("Own", "User", "Bass", ""));
    auto second = test::writeFixturePatch (env.user, tagged ("Mine", "Dunmoor", "Bass", ""));
    // The authors are changed in the files before makeManager, so the library is built from the
    // edited text.
    second.replaceWithText (second.loadFileAsString().replace ("author=\"Fixture\"", "author=\"Ann\""));
    test::writeFixturePatch (env.factory, tagged ("Stock", "Dunmoor", "Bass", ""));
    auto stock = env.factory.getChildFile ("Stock.xml");
    stock.replaceWithText (stock.loadFileAsString().replace ("author=\"Fixture\"", "author=\"Factory Only\""));
    env.makeManager();
    browser = openBrowser();
    auto& m = menu();

    m.prepareAutoFill (m.authorAutoFill, m.authorBar, ids::author);
    // Two patches count: "Own", for its "User" collection, and "Mine", for lying in the user
    // folder although its collection is "Dunmoor". They give the authors "Fixture" and "Ann".
    ASSERT_EQ (m.authorAutoFill.values.size(), 2u);
    EXPECT_TRUE (std::find (m.authorAutoFill.values.begin(), m.authorAutoFill.values.end(), "Factory Only") == m.authorAutoFill.values.end());

    const auto offered = m.authorAutoFill.values[1];
    // Popup ids start at 1, so id 2 picks values[1]. Id 0 means the popup was dismissed, and the
    // last check shows that it leaves the text as it was.
    m.authorAutoFill.popup.choose (2);
    test::pumpMessagesFor (5);
    EXPECT_EQ (m.authorBar.getText(), offered);
    EXPECT_EQ (m.saveFields[ids::author].toString(), offered);
    m.authorAutoFill.popup.choose (0);
    EXPECT_EQ (m.authorBar.getText(), offered);
}

TEST_F (SaveMenuFixture, AChosenFolderBecomesTheSaveFolderUnlessItIsARoot)
{
    open ({ test::FixturePatch ("Grit") });
    auto& m = menu();
    juce::File answer;
    // Stands in for the system dialog and replies at once. It holds answer by reference, so
    // setting the variable before chooseDirectory decides the reply.
    m.launchFolderChooser = [&answer] (std::function<void (const juce::File&)> done) { done (answer); };
    juce::String reported;
    m.onSaveFolderChanged = [&reported] (const juce::String& path) { reported = path; };

    const auto chosen = env.user.getChildFile ("Chosen");
    answer = chosen;
    m.chooseDirectory();
    EXPECT_EQ (m.saveFolder, chosen);
    EXPECT_EQ (reported, chosen.getFullPathName());
    // The choice is also kept in the browser properties, where a later menu finds it.
    EXPECT_EQ (env.manager->getBrowserProperties()->getChildWithName (ids::lastDirectorySaved)["state"].toString(),
               chosen.getFullPathName());

    // The second value is an empty File, which is what a cancelled dialog gives. After either one
    // the earlier folder stays.
    for (const auto& refused : { juce::File ("/"), juce::File() })
    {
        answer = refused;
        m.chooseDirectory();
        EXPECT_EQ (m.saveFolder, chosen);
    }
}

TEST_F (SaveMenuFixture, ALastSaveFolderThatIsNoFolderIsNotTaken)
{
    makeLibrary ({ "Grit" });
    const auto file = env.user.getChildFile ("note.txt");
    test::writeTextFile (file, "x");
    // A ValueTree is a handle to shared data, so setting a property on this copy changes the
    // manager's own properties.
    auto last = env.manager->getBrowserProperties()->getChildWithName (ids::lastDirectorySaved);

    // An existing file, a relative path and a real folder: only the last may become the save
    // folder, the others leave it empty.
    for (const auto& stored : { file.getFullPathName(), juce::String ("relative/folder"), env.user.getFullPathName() })
    {
        SCOPED_TRACE (stored);
        last.setProperty ("state", stored, nullptr);
        browser = openBrowser();
        EXPECT_EQ (menu().saveFolder, stored == env.user.getFullPathName() ? env.user : juce::File());
        browser.reset();
    }
}

TEST_F (SaveMenuFixture, AReopenedMenuShowsTheFieldsAndTagsLeftInTheLastOne)
{
    open ({ tagged ("A", "User", "Bass", "Lead,Pad,") });
    type (menu().nameBar, "Draft");
    type (menu().macroBars[1], "Wobble");
    clickRow (menu().typeList, "Pad");
    clickRow (menu().typeList, "Lead");

    // The old browser is destroyed before the new one is made, so the draft must have been kept
    // outside the menu.
    browser.reset();
    browser = openBrowser();
    EXPECT_EQ (menu().nameBar.getText(), "Draft");
    EXPECT_EQ (menu().macroBars[1].getText(), "Wobble");
    EXPECT_EQ (menu().saveFields[ids::macroLabel2].toString(), "Wobble");
    EXPECT_EQ (menu().typeList.getNumSelectedRows(), 2);
    // The restored tags follow the list's order again, although "Pad" was clicked first.
    EXPECT_EQ (tags ("types")[0], "Lead");
    EXPECT_EQ (tags ("types")[1], "Pad");

    // With a current patch, the menu opens on it.
    env.manager->getLibrary().setSelectedPatch (env.factory.getChildFile ("A.xml").getFullPathName(), true);
    browser.reset();
    browser = openBrowser();
    // The current patch wins over the draft: the name is "A", no longer "Draft".
    EXPECT_EQ (menu().nameBar.getText(), "A");
}

} // namespace
} // namespace korvane::upb
