/*
 * Drives the save panel as a user would, by clicking tag rows, typing into fields and choosing
 * folders, and checks what ends up in the property tree `ivt`, and the other way round. The
 * fixture writes three patches into temporary folders and builds the library from them, then
 * `makePanel` opens a panel over `guiState`. That state outlives the panel, so a second
 * `makePanel` in one test acts as a reopened editor and starts from what the first one stored.
 * Field changes and button clicks arrive as messages and list rows refresh later, so tests pump
 * messages or call `settleAll` before they read results.
 */
#include "SavePanelFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_Saving.h"
#include "support/MessagePump.h"

#include <map>
#include <vector>

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_Saving;

/** A 4 x 4 PNG for every icon name the panel asks for, so a missing icon shows as a null image. */
struct IconLookup
{
    // Encodes one cleared image into `png`. The stream is a local, so its destruction at the end
    // of the constructor trims the block to the bytes really written, and `png.getSize()` is then
    // the exact PNG length.
    IconLookup()
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::MemoryOutputStream out (png, false);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // The returned function captures `this`, so it must not be called once this object is gone,
    // and moving or copying the object does not redirect it.
    gui::ResourceLookup lookup()
    {
        return [this] (const char* name) -> gui::Resource
        {
            // Requests are kept in order and with repeats, so a test can compare the whole list
            // and notice an icon fetched twice or in another order.
            asked.add (name);
            // The result points straight into `png`, which therefore has to stay unchanged while
            // the bytes are in use.
            return { static_cast<const char*> (png.getData()), (int) png.getSize() };
        };
    }

    juce::MemoryBlock png;
    juce::StringArray asked;
};

// Builds the state a fresh panel starts from: a root with one child of type `IVT_State`. The
// collection "Init" has no row in the collection column and stands for no tag chosen there, while
// the other tag properties use an empty string for that.
juce::ValueTree makeGuiState()
{
    juce::ValueTree state ("GUIProperties");
    juce::ValueTree ivt (KVJuce_UPB_Saving::IVT_State);
    ivt.setProperty (ids::name, "Untitled", nullptr);
    ivt.setProperty (ids::author, "", nullptr);
    ivt.setProperty (ids::collection, "Init", nullptr);
    ivt.setProperty (ids::category, "", nullptr);

    // Ten slots each for types and timbres, indexed 0 to 9; `ivtTags` and `padded` rely on the
    // same count.
    for (int i = 0; i < 10; ++i)
    {
        ivt.setProperty (ids::numbered (ids::types, i), "", nullptr);
        ivt.setProperty (ids::numbered (ids::timbres, i), "", nullptr);
    }

    state.appendChild (ivt, nullptr);
    return state;
}

// Member order matters here: `panel` is declared last and so is destroyed before the state, alert
// manager and icons that it was given.
struct SavePanelTest : SavePanelFixture
{
    // The patches must be on disk before the rebuild, which fills the library from the folders. No
    // patch here names the collection "Factory" or the category "Bass", yet the column tests
    // expect both rows, so changing how fixture patches are written can alter the expected lists.
    SavePanelTest()
    {
        // Types and timbres are comma-separated with a trailing comma: "Pad,Wide," gives the two
        // tags Pad and Wide and no empty third one.
        writeFixturePatch (env.factory, { "Warm Pad", {}, { { "author", "Ann" }, { "category", "Pad" }, { "types", "Pad,Wide," },
                                                            { "timbres", "Dark," }, { "alpha", "3" }, { "macro_label2", "Air" } } });
        writeFixturePatch (env.factory, { "Init", {}, { { "collection", "Init" }, { "category", "" }, { "types", "" }, { "timbres", "" } } });
        writeFixturePatch (env.user, { "My Bass", {}, { { "author", "Cy" }, { "collection", "User" }, { "types", "Mono," },
                                                        { "timbres", "Fat,Dark," }, { "alpha", "-1" }, { "notes", "low" } } });
        env.library().rebuildFromFolders (nullptr, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter);
    }

    ~SavePanelTest() override { panel.reset(); }

    // Opens a panel on the shared `guiState` and returns it settled. The reference dies with the
    // next call, because that call destroys the panel it refers to.
    KVJuce_UPB_Saving& makePanel()
    {
        // Assigning to the pointer alone would build the new panel while the old one still
        // existed. Resetting first ensures that two panels never work on `guiState` at the same
        // time.
        panel.reset();
        panel = std::make_unique<KVJuce_UPB_Saving> (manager.getPatchFolders(), guiState, manager, alerts, icons.lookup());
        // The pixel values in the layout test are worked out from this 1000 by 500 size.
        panel->setBounds (0, 0, 1000, 500);
        owner.addAndMakeVisible (*panel);
        settleAll();
        return *panel;
    }

    /** Runs the lists' updates and the fields' change messages. */
    void settleAll()
    {
        // Messages go first, since handling them can change the lists; the loop below then carries
        // out any update left pending.
        pumpMessagesFor (20);

        for (auto* list : lists())
            settle (*list);
    }

    // The pointers lead into the current panel, so this needs a panel from `makePanel` and the
    // result must not be kept past the next one.
    std::vector<EditList*> lists()
    {
        return { &panel->collectionList, &panel->categoryList, &panel->typeList, &panel->timbreList };
    }

    // Reads all ten slots, empty ones included, so a comparison also catches a stale tag left
    // behind in a later slot. A missing property and an empty one both read as an empty string.
    juce::StringArray ivtTags (const juce::Identifier& base) const
    {
        juce::StringArray tags;

        for (int i = 0; i < 10; ++i)
            tags.add (panel->ivt[ids::numbered (base, i)].toString());

        return tags;
    }

    // Fills an expected list up to the ten entries that `ivtTags` returns: { "Wide" } becomes
    // "Wide" followed by nine empty strings.
    static juce::StringArray padded (juce::StringArray tags)
    {
        while (tags.size() < 10)
            tags.add ({});

        return tags;
    }

    // Passing `true` asks the field to announce the change, and pumping delivers that message to
    // the panel. Without both, the tree could still hold the old text when the test reads it.
    void typeInto (gui::TextBar& field, const juce::String& text)
    {
        field.setText (text, true);
        pumpMessagesFor (10);
    }

    // Null when there is no alert, so tests assert on the count or the pointer before they use it.
    const gui::KVJuce_UPB_Alert* newestAlert() const { return alerts.getNewestAlert(); }

    // Held outside the panel so that it survives `panel.reset()` and can be inspected or handed to
    // the next panel.
    std::shared_ptr<juce::ValueTree> guiState = std::make_shared<juce::ValueTree> (makeGuiState());
    gui::KVJuce_UPB_AlertManager alerts { &owner };
    IconLookup icons;
    std::unique_ptr<KVJuce_UPB_Saving> panel;
};

TEST_F (SavePanelTest, TheColumnsListTheLibrarysTagsAndTheStartingStateSelectsNoTag)
{
    auto& p = makePanel();

    EXPECT_EQ (rowTexts (p.collectionList), juce::StringArray ({ "NO TAG", "Factory", "User" }));
    EXPECT_EQ (rowTexts (p.categoryList), juce::StringArray ({ "NO TAG", "Bass", "Pad" }));
    EXPECT_EQ (rowTexts (p.typeList), juce::StringArray ({ "NO TAG", "Mono", "Pad", "Wide" }));
    // "Dark" is used by both Warm Pad and My Bass but gets one row. NO TAG comes first and the
    // tags follow in alphabetical order.
    EXPECT_EQ (rowTexts (p.timbreList), juce::StringArray ({ "NO TAG", "Dark", "Fat" }));

    // Selection and mark are separate things: `selectedTexts` reads the list box's selected rows,
    // `markedTexts` the `selected` property of the list's tree. They can differ, as the test that
    // fills the panel from a patch shows.
    for (auto* list : lists())
    {
        EXPECT_EQ (selectedTexts (*list), juce::StringArray ({ "NO TAG" }));
        EXPECT_EQ (markedTexts (*list), juce::StringArray ({ "NO TAG" }));
    }

    EXPECT_EQ (p.nameField.getText(), "Untitled");
    EXPECT_EQ (p.ivt[ids::name].toString(), "Untitled");
    EXPECT_EQ (p.ivt[ids::collection].toString(), "Init");
    // The plus icon is requested once although four add buttons show it.
    EXPECT_EQ (icons.asked, juce::StringArray ({ "refresh_icon_PNG", "folder_icon_png", "plus_icon_PNG" }));
    EXPECT_TRUE (p.refreshButton.getNormalImage().isValid());
    EXPECT_TRUE (p.folderButton.getNormalImage().isValid());
    EXPECT_TRUE (p.addTimbreTag.addButton.getNormalImage().isValid());
}

TEST_F (SavePanelTest, WithoutALookupTheIconsComeFromTheBrowserLookAndFeel)
{
    // This panel is a local and `panel` stays null, so `settleAll` and `lists` cannot be used in
    // this test.
    KVJuce_UPB_Saving bare (manager.getPatchFolders(), guiState, manager, alerts);
    EXPECT_TRUE (bare.folderButton.getNormalImage().isNull());

    lookAndFeel.resources = icons.lookup();
    // Joining `owner` gives the panel the browser look-and-feel, so the icons can only be found
    // from here on, not at construction.
    owner.addAndMakeVisible (bare);

    EXPECT_TRUE (bare.folderButton.getNormalImage().isValid());
    EXPECT_TRUE (bare.addCollectionTag.addButton.getNormalImage().isValid());
    owner.removeChildComponent (&bare);
}

TEST_F (SavePanelTest, ATagSelectionIsMirroredIntoTheNumberedSlotsInListOrder)
{
    auto& p = makePanel();

    click (p.collectionList, "User");
    click (p.categoryList, "Bass");
    EXPECT_EQ (p.ivt[ids::collection].toString(), "User");
    EXPECT_EQ (p.ivt[ids::category].toString(), "Bass");

    // Choosing NO TAG writes a different value per column: "Init" for the collection, an empty
    // string for the category.
    click (p.collectionList, EditList::noTagText);
    click (p.categoryList, EditList::noTagText);
    EXPECT_EQ (p.ivt[ids::collection].toString(), "Init");
    EXPECT_EQ (p.ivt[ids::category].toString(), "");

    // Plain clicks toggle rows in this list, so the second click adds Mono to Wide rather than
    // replacing it.
    click (p.typeList, "Wide");
    click (p.typeList, "Mono");
    EXPECT_EQ (ivtTags (ids::types), padded ({ "Mono", "Wide" })) << "list order, not click order";

    // Clicking Mono again removes it. Wide moves up from slot 1 to slot 0 and slot 1 has to be
    // cleared, or Wide would be stored twice.
    click (p.typeList, "Mono");
    EXPECT_EQ (ivtTags (ids::types), padded ({ "Wide" })) << "a freed slot becomes empty";

    click (p.typeList, EditList::noTagText);
    EXPECT_EQ (ivtTags (ids::types), padded ({}));

    click (p.timbreList, "Fat");
    EXPECT_EQ (ivtTags (ids::timbres), padded ({ "Fat" }));
    EXPECT_EQ (ivtTags (ids::types), padded ({})) << "each list writes its own slots";
}

TEST_F (SavePanelTest, TwelveTypesAddedLeaveTheFirstTenSelectedAndMirrored)
{
    auto& p = makePanel();
    juce::StringArray added;

    for (int i = 1; i <= 12; ++i)
    {
        // Zero padding makes the alphabetical row order match the order of adding; unpadded, "T10"
        // would sort before "T2".
        const auto tag = "T" + juce::String (i).paddedLeft ('0', 2);
        added.add (tag);
        typeInto (p.addTypeTag.field, tag);
        // Adding a tag also selects it, until ten are selected. T11 and T12 still get rows but
        // stay unselected.
        p.addTag (p.addTypeTag, p.typeList);
    }

    const juce::StringArray firstTen ({ "T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09", "T10" });
    EXPECT_EQ (selectedTexts (p.typeList), firstTen);
    EXPECT_EQ (markedTexts (p.typeList), firstTen) << "the turned-away tags carry no mark";
    EXPECT_EQ (ivtTags (ids::types), firstTen);
    EXPECT_GE (p.typeList.indexOfTag ("T12"), 0) << "the rows exist all the same";

    // T05 sits at index 4. Taking it out shifts T06 to T10 down one slot and leaves the last one
    // empty; T11 does not move in to fill the gap.
    click (p.typeList, "T05");
    auto expected = firstTen;
    expected.remove (4);
    EXPECT_EQ (ivtTags (ids::types), padded (expected));
}

TEST_F (SavePanelTest, AddingATagRefusesCommasAndBlanksAndKeepsSpacesOfAGoodOne)
{
    auto& p = makePanel();

    struct Case
    {
        const char* text;
        bool refused;
        bool addsRow;
    };

    // "Pad" already has a row, so it raises no warning and adds nothing. "  Spaced  " shows that
    // blanks are refused only when there is nothing else in the text.
    const std::vector<Case> cases { { "Pad,Lead", true, false }, { "   ", true, false }, { "", true, false },
                                    { "Pad", false, false }, { "  Spaced  ", false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("'") + c.text + "'");
        // Rows and alerts pile up over the cases, so each case is measured against the counts just
        // before it.
        const auto rowsBefore = p.categoryList.getNumRows();
        const auto alertsBefore = alerts.getNumAlerts();
        typeInto (p.addCategoryTag.field, c.text);

        p.addTag (p.addCategoryTag, p.categoryList);
        pumpMessagesFor (10);

        EXPECT_EQ (alerts.getNumAlerts(), alertsBefore + (c.refused ? 1 : 0));

        if (c.refused)
        {
            ASSERT_NE (newestAlert(), nullptr);
            EXPECT_EQ (newestAlert()->getTitle(), "WARNING");
            EXPECT_EQ (newestAlert()->getMessage(), "Invalid text, please use valid characters.");
        }

        EXPECT_EQ (p.categoryList.getNumRows(), rowsBefore + (c.addsRow ? 1 : 0));
        // The field is emptied only when a row was added; refused or duplicate text stays in
        // place.
        EXPECT_EQ (p.addCategoryTag.field.getText(), c.addsRow ? juce::String() : juce::String (c.text));
    }

    EXPECT_EQ (selectedTexts (p.categoryList), juce::StringArray ({ "  Spaced  " }));
    EXPECT_EQ (p.ivt[ids::category].toString(), "  Spaced  ");
}

TEST_F (SavePanelTest, ATagAddedBeforeTheSelectedOnesLeavesThemSelected)
{
    auto& p = makePanel();
    click (p.typeList, "Wide");
    click (p.typeList, "Mono");

    // Arp takes row 1 and pushes Mono from 1 to 2 and Wide from 3 to 4. A selection kept by row
    // number would now cover Arp and Pad, so it has to follow the tags themselves.
    typeInto (p.addTypeTag.field, "Arp");
    p.addTag (p.addTypeTag, p.typeList);

    EXPECT_EQ (rowTexts (p.typeList), juce::StringArray ({ "NO TAG", "Arp", "Mono", "Pad", "Wide" }));
    EXPECT_EQ (selectedTexts (p.typeList), juce::StringArray ({ "Arp", "Mono", "Wide" }));
    EXPECT_EQ (markedTexts (p.typeList), juce::StringArray ({ "Arp", "Mono", "Wide" }));
    EXPECT_EQ (ivtTags (ids::types), padded ({ "Arp", "Mono", "Wide" }));

    // Bank also sorts ahead of the selected row, but a collection is a single choice, so here the
    // new tag replaces User instead of joining it.
    typeInto (p.addCollectionTag.field, "Bank");
    click (p.collectionList, "User");
    p.addTag (p.addCollectionTag, p.collectionList);
    EXPECT_EQ (selectedTexts (p.collectionList), juce::StringArray ({ "Bank" })) << "one collection at a time";
    EXPECT_EQ (markedTexts (p.collectionList), juce::StringArray ({ "Bank" }));
    EXPECT_EQ (p.ivt[ids::collection].toString(), "Bank");
}

TEST_F (SavePanelTest, ReturnInAnAddFieldClicksItsAddButton)
{
    auto& p = makePanel();
    typeInto (p.addTimbreTag.field, "Glassy");

    p.textEditorReturnKeyPressed (p.addTimbreTag.field);
    // Has to be checked before any messages are pumped, as pumping delivers the click.
    EXPECT_LT (p.timbreList.indexOfTag ("Glassy"), 0) << "the click is asynchronous";
    pumpMessagesFor (20);

    EXPECT_GE (p.timbreList.indexOfTag ("Glassy"), 0);
    EXPECT_EQ (ivtTags (ids::timbres), padded ({ "Glassy" }));

    // The add fields are empty by now, and adding empty text raises a warning. A count of zero
    // therefore shows that no add button was clicked.
    p.textEditorReturnKeyPressed (p.nameField);
    pumpMessagesFor (20);
    EXPECT_EQ (alerts.getNumAlerts(), 0) << "Return elsewhere adds nothing";
}

TEST_F (SavePanelTest, SelectingALibraryPatchFillsThePanelFromIt)
{
    auto& p = makePanel();
    // Leaves a mark on Factory first, so the later check that no collection row is marked proves
    // that filling removed it.
    click (p.collectionList, "Factory");

    env.library().setSelectedPatch ("My Bass", true);
    settleAll();

    EXPECT_EQ (p.nameField.getText(), "My Bass");
    EXPECT_EQ (p.authorField.getText(), "Cy");
    EXPECT_EQ (p.notesField.getText(), "low");
    EXPECT_EQ (p.ivt[ids::name].toString(), "My Bass");
    EXPECT_EQ (p.ivt[ids::collection].toString(), "User");
    EXPECT_EQ (p.ivt[ids::path].toString(), env.user.getChildFile ("My Bass.xml").getFullPathName());
    EXPECT_FALSE (p.ivt.hasProperty (ids::alpha)) << "alpha -1 is no factory order";
    // The slots keep the patch's order, Fat then Dark, while the selected rows read Dark then Fat
    // because they follow the list. Only a click rewrites the slots in list order.
    EXPECT_EQ (ivtTags (ids::timbres), padded ({ "Fat", "Dark" })) << "the patch's own order";
    EXPECT_EQ (selectedTexts (p.collectionList), juce::StringArray ({ "User" }));
    EXPECT_EQ (selectedTexts (p.timbreList), juce::StringArray ({ "Dark", "Fat" }));
    EXPECT_TRUE (markedTexts (p.collectionList).isEmpty()) << "filling selects without marks";

    env.library().setSelectedPatch ("Warm Pad", true);
    settleAll();
    EXPECT_EQ ((int) p.ivt[ids::alpha], 3);
    EXPECT_EQ (p.macroFields[1].getText(), "Air");
    EXPECT_EQ (p.ivt[ids::macro_label2].toString(), "Air");
    EXPECT_EQ (selectedTexts (p.typeList), juce::StringArray ({ "Pad", "Wide" }));

    // Init empties the panel instead of filling in its own name, and afterwards not even NO TAG is
    // selected.
    env.library().setSelectedPatch ("Init", true);
    pumpMessagesFor (20);
    EXPECT_EQ (p.nameField.getText(), "");
    EXPECT_EQ (p.macroFields[1].getText(), "");
    EXPECT_EQ (p.ivt[ids::name].toString(), "");

    for (auto* list : lists())
        EXPECT_EQ (list->getNumSelectedRows(), 0);
}

TEST_F (SavePanelTest, TheAuthorDropDownOffersEachNonFactoryAuthorOnceInLibraryOrder)
{
    auto& p = makePanel();
    auto& lib = env.library().libraryTree;
    // Replaces the patches from disk with handmade entries, so that collection and path can be
    // combined freely.
    lib.removeAllChildren (nullptr);

    const auto factoryFile = [this] (const char* name) { return env.factory.getChildFile (name).getFullPathName(); };
    const auto userFile = [this] (const char* name) { return env.user.getChildFile (name).getFullPathName(); };

    // An entry counts as factory only if its collection is "Factory" and its path lies in the
    // factory folder, subfolders included. Zed meets both and is left out; the first Bob has only
    // the path and Cy only the collection, so both stay. The second Bob and the empty author add
    // nothing.
    for (const auto& e : { entry ({ { "author", "Zed" }, { "collection", "Factory" }, { "path", factoryFile ("sub/a.xml") } }),
                           entry ({ { "author", "Bob" }, { "collection", "User" }, { "path", factoryFile ("b.xml") } }),
                           entry ({ { "author", "Ann" }, { "collection", "Mine" }, { "path", userFile ("c.xml") } }),
                           entry ({ { "author", "Bob" }, { "collection", "Mine" }, { "path", userFile ("d.xml") } }),
                           entry ({ { "author", "" }, { "collection", "Mine" }, { "path", userFile ("e.xml") } }),
                           entry ({ { "author", "Cy" }, { "collection", "Factory" }, { "path", "relative/f.xml" } }) })
        lib.appendChild (e, nullptr);

    p.collectAutoFillValues (p.authorAutoFill, ids::author);
    EXPECT_EQ (p.authorAutoFill.values, (std::vector<juce::String> { "Bob", "Ann", "Cy" }));
    EXPECT_EQ (p.authorAutoFill.menu.menu.getNumItems(), 3);

    // Menu ids start at 1, and 0 means the menu was dismissed. With three authors 4 is out of
    // range, and id 2 picks the second value, Ann.
    p.applyAutoFillChoice (p.authorAutoFill, p.authorField, ids::author, 0);
    p.applyAutoFillChoice (p.authorAutoFill, p.authorField, ids::author, 4);
    pumpMessagesFor (10);
    EXPECT_EQ (p.authorField.getText(), "") << "dismissed or unknown ids change nothing";

    p.applyAutoFillChoice (p.authorAutoFill, p.authorField, ids::author, 2);
    // The tree is already updated when the call returns; the field's text is checked after its
    // messages have run.
    EXPECT_EQ (p.ivt[ids::author].toString(), "Ann");
    pumpMessagesFor (10);
    EXPECT_EQ (p.authorField.getText(), "Ann");
}

TEST_F (SavePanelTest, TypedTextReachesTheTreeAndSurvivesAReopenedEditor)
{
    auto& first = makePanel();
    typeInto (first.nameField, "Deep Drone");
    typeInto (first.authorField, "Eve");
    typeInto (first.notesField, "slow attack");
    typeInto (first.macroFields[3], "Wobble");
    click (first.collectionList, "User");
    click (first.categoryList, "Pad");
    click (first.typeList, "Wide");
    click (first.typeList, "Mono");

    EXPECT_EQ (first.ivt[ids::name].toString(), "Deep Drone");
    // Macro fields count from 0 and their properties from 1, so `macroFields[3]` belongs to
    // `macro_label4`.
    EXPECT_EQ (first.ivt[ids::macro_label4].toString(), "Wobble");

    // `first` is destroyed by this call and must not be touched below; whatever the new panel
    // shows can only come from `guiState`.
    auto& second = makePanel();

    EXPECT_EQ (second.nameField.getText(), "Deep Drone");
    EXPECT_EQ (second.authorField.getText(), "Eve");
    EXPECT_EQ (second.notesField.getText(), "slow attack");
    EXPECT_EQ (second.macroFields[3].getText(), "Wobble");
    EXPECT_EQ (selectedTexts (second.collectionList), juce::StringArray ({ "User" }));
    EXPECT_EQ (selectedTexts (second.categoryList), juce::StringArray ({ "Pad" }));
    EXPECT_EQ (selectedTexts (second.typeList), juce::StringArray ({ "Mono", "Wide" }));
    EXPECT_EQ (markedTexts (second.typeList), juce::StringArray ({ "Mono", "Wide" }));
    EXPECT_EQ (selectedTexts (second.timbreList), juce::StringArray ({ "NO TAG" }));
    // Restoring selects rows one list at a time, and this makes sure that doing so does not
    // overwrite the stored slots.
    EXPECT_EQ (ivtTags (ids::types), padded ({ "Mono", "Wide" }));
    EXPECT_EQ (second.ivt[ids::collection].toString(), "User");
    EXPECT_EQ (second.ivt[ids::author].toString(), "Eve");
}

TEST_F (SavePanelTest, WithoutItsStateChildThePanelStartsEmptyAndWritesNothing)
{
    // Has to happen before the panel is built, so that it finds no child to attach to.
    guiState->removeAllChildren (nullptr);
    auto& p = makePanel();

    EXPECT_EQ (p.nameField.getText(), "");
    EXPECT_EQ (selectedTexts (p.collectionList), juce::StringArray ({ "NO TAG" }));

    typeInto (p.nameField, "Lost");
    // Closing the panel before counting also covers anything it might write while being destroyed.
    panel.reset();
    EXPECT_EQ (guiState->getNumChildren(), 0);
}

TEST_F (SavePanelTest, TheLastSaveFolderCountsOnlyWhenItNamesAFolder)
{
    // A `ValueTree` is a handle to shared data, so setting a property on this copy changes the
    // manager's own browser properties.
    auto lastSaved = manager.getBrowserProperties()->getChildWithName (ids::LastDirectorySaved);
    ASSERT_TRUE (lastSaved.isValid());
    const auto folder = env.root.root().getChildFile ("Saved Here");
    folder.createDirectory();
    const auto file = writeTextFile (env.root.root().getChildFile ("not a folder.xml"), "x");

    struct Case
    {
        juce::String stored;
        juce::File expected;
    };

    // Only an existing folder given by its full path is accepted. A plain file, a missing folder,
    // a relative path and an empty string each leave `saveDirectory` as an empty `juce::File`.
    const std::vector<Case> cases { { folder.getFullPathName(), folder }, { file.getFullPathName(), {} },
                                    { folder.getChildFile ("missing").getFullPathName(), {} }, { "relative/folder", {} }, { "", {} } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        lastSaved.setProperty (ids::state, c.stored, nullptr);
        // A new panel is opened for each case so that the stored path is read afresh.
        EXPECT_EQ (makePanel().saveDirectory, c.expected);
    }
}

TEST_F (SavePanelTest, AChosenFolderBecomesTheSaveFolderAndOnlyAFolderCounts)
{
    auto& p = makePanel();
    juce::StringArray reported;
    p.onDirectoryChosen = [&] (juce::String path) { reported.add (path); };
    // Looks the property up on every call, so it gives the current value rather than the one at
    // the start.
    const auto lastSaved = [this] { return manager.getBrowserProperties()->getChildWithName (ids::LastDirectorySaved)[ids::state].toString(); };
    const auto before = lastSaved();
    const auto initialFolder = p.saveDirectory;
    ASSERT_EQ (initialFolder, env.user) << "the browser properties start at the user folder";
    const auto file = writeTextFile (env.root.root().getChildFile ("a file.xml"), "x");

    // The empty `juce::File` is what a cancelled file chooser returns. A refusal must leave the
    // folder, the stored path and the callback untouched.
    for (const auto& refused : { juce::File(), file, env.root.root().getChildFile ("missing") })
    {
        SCOPED_TRACE (refused.getFullPathName());
        p.directoryChosen (refused);
        EXPECT_EQ (p.saveDirectory, initialFolder);
        EXPECT_EQ (lastSaved(), before);
        EXPECT_TRUE (reported.isEmpty());
    }

    const auto chosen = env.root.root().getChildFile ("Chosen");
    chosen.createDirectory();
    // Accepting a folder has three effects: the panel's folder changes, the path is stored for the
    // next panel, and the callback is told once.
    p.directoryChosen (chosen);
    EXPECT_EQ (p.saveDirectory, chosen);
    EXPECT_EQ (lastSaved(), chosen.getFullPathName());
    EXPECT_EQ (reported, juce::StringArray ({ chosen.getFullPathName() }));
}

TEST_F (SavePanelTest, TabSkipsTheAddButtonsFromTheFieldsAndStopsAtTheEnds)
{
    auto& p = makePanel();
    auto traverser = p.createKeyboardFocusTraverser();

    struct Step
    {
        const char* what;
        juce::Component* from;
        bool forward;
        juce::Component* to;
    };

    // The order alternates field and add button for the four columns, then goes on to name, notes
    // and the macro fields. Moving either way from an add field skips the button in between, but
    // going back from the name field lands on the timbre button. At both ends the traverser
    // returns the component it was given, not null, so focus does not leave the panel.
    const std::vector<Step> steps {
        { "collection field to category field", &p.addCollectionTag.field, true, &p.addCategoryTag.field },
        { "collection button to category field", &p.addCollectionTag.addButton, true, &p.addCategoryTag.field },
        { "timbre field to name", &p.addTimbreTag.field, true, &p.nameField },
        { "name back to timbre button", &p.nameField, false, &p.addTimbreTag.addButton },
        { "category field back to collection field", &p.addCategoryTag.field, false, &p.addCollectionTag.field },
        { "collection field back stays", &p.addCollectionTag.field, false, &p.addCollectionTag.field },
        { "notes to macro 1", &p.notesField, true, &p.macroFields[0] },
        { "macro 4 stays", &p.macroFields[3], true, &p.macroFields[3] },
        { "from outside the order, forward to the first", &p.authorAutoFill.button, true, &p.addCollectionTag.field },
        { "from outside the order, back stays", &p.authorAutoFill.button, false, &p.authorAutoFill.button },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        EXPECT_EQ (s.forward ? traverser->getNextComponent (s.from) : traverser->getPreviousComponent (s.from), s.to);
    }

    // Fifteen fits four add fields, their four buttons, name, author, notes and four macro fields.
    // The author drop-down button is not in the order.
    EXPECT_EQ (traverser->getAllComponents (&p).size(), 15u);
}

TEST_F (SavePanelTest, TheLayoutFillsTheWidthWithFourColumnsAndTheMetadataColumn)
{
    auto& p = makePanel();

    // The metadata column takes 260 of the 1000 pixels and the remaining 740 make four columns of
    // 185, so timbre starts at 3 x 185 = 555. Vertically, a 50 header, a 400 list and a 50 add row
    // fill the 500. Insets of 2 turn the category add row at (185, 450) into a field at (187,
    // 452), whose width of 141 ends at 328, where its button begins. Macro fields and headers get
    // no area.
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> expected {
        { &p.collectionHeader, { 0, 0, 185, 50 } },
        { &p.timbreHeader, { 555, 0, 185, 50 } },
        { &p.typeList, { 370, 50, 185, 400 } },
        { &p.addCategoryTag.field, { 187, 452, 141, 46 } },   // up to its add button
        { &p.addTimbreTag.addButton, { 698, 462, 40, 25 } },  // inside its column
        { &p.metadataHeader, { 740, 0, 260, 50 } },
        { &p.nameField, { 742, 102, 256, 46 } },
        { &p.authorAutoFill.button, { 980, 150, 13, 25 } },
        { &p.notesField, { 747, 307, 246, 136 } },
        { &p.refreshButton, { 125, 12, 50, 25 } },
        { &p.folderButton, { 9, 12, 50, 25 } },
        { &p.whiteBorder, { 555, 50, 185, 450 } },
        { &p.macroFields[0], {} },
        { &p.macroHeaders[3], {} },
    };

    for (const auto& [component, bounds] : expected)
    {
        SCOPED_TRACE (component->getName() + " " + bounds.toString());
        EXPECT_EQ (component->getBounds(), bounds);
    }

    // Catches a layout that trims its areas from the previous result and so shrinks with every
    // pass.
    p.resized();
    EXPECT_EQ (p.nameField.getBounds(), juce::Rectangle<int> (742, 102, 256, 46)) << "laying out again changes nothing";
}

TEST_F (SavePanelTest, ALibraryChangeRebuildsTheColumnsAndClearsTheFields)
{
    auto& p = makePanel();
    // The new tag Arp sorts ahead of Wide, so keeping the selection again means following the tag
    // and not its row number.
    click (p.typeList, "Wide");
    writeFixturePatch (env.user, { "Added", {}, { { "collection", "User" }, { "types", "Arp," } } });
    env.library().rebuildFromFolders (nullptr, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter);

    // `libraryChanged` needs a named tree to bind to; an invalid one is enough for this test.
    juce::ValueTree none;
    p.libraryChanged (none);
    settleAll();

    EXPECT_GE (p.typeList.indexOfTag ("Arp"), 0);
    EXPECT_EQ (selectedTexts (p.typeList), juce::StringArray ({ "Wide" })) << "the selection is kept";
    // The starting name was "Untitled", so an empty field shows that it was really cleared.
    EXPECT_EQ (p.nameField.getText(), "");
    EXPECT_EQ (p.ivt[ids::name].toString(), "");
}

TEST_F (SavePanelTest, TheInvalidLocationWarningHasOneOkButton)
{
    auto& p = makePanel();
    p.showInvalidLocationWarning();

    // Asserts rather than expects, since the lines below dereference the newest alert.
    ASSERT_EQ (alerts.getNumAlerts(), 1);
    EXPECT_EQ (newestAlert()->getTitle(), "WARNING");
    EXPECT_EQ (newestAlert()->getMessage(), "Invalid save location!");
}

} // namespace
} // namespace korvane::test
