#include "BrowserFixture.h"
#include "support/MessagePump.h"

#include "gui/alerts/AlertWithButtons.h"
#include "gui/alerts/AlertWithThread.h"

namespace korvane::upb
{
namespace
{

/** A browser over factory patches "Alpha" and "Beta" (collection "Dunmoor") with a save-as
    chooser that answers what the test sets, so no native dialog opens. */
struct SaveFlows : test::BrowserFixture
{
    void SetUp() override
    {
        auto beta = test::FixturePatch ("Beta");
        // Gives "Beta" a factory order that later tests can remove, while "Alpha" has none.
        beta.alpha = "3";
        makeLibrary ({ test::FixturePatch ("Alpha"), beta });
        // The menu's save folder is set to this one below, and save-as refuses to start from a
        // folder that does not exist.
        env.user.createDirectory();
        browser = openBrowser();
        // Records where the chooser would open and calls back before returning, so tests need no
        // pumping between opening and choosing.
        browser->launchSaveChooser = [this] (const juce::File& start, std::function<void (const juce::File&)> done)
        {
            chooserStarts.add (start);
            done (chooserAnswer);
        };
        browser->onPatchSaved = [this] { ++saves; };
        menu().saveFolder = env.user;
    }

    /** Types into a field: its change reaches the menu through the message queue. */
    static void type (juce::TextEditor& bar, const juce::String& text)
    {
        bar.setText (text, true);
        test::pumpMessagesFor (5);
    }

    SaveMenu& menu() { return browser->getSaveMenu(); }
    // The tree the menu fills while a patch is edited. Tests read it to see what the menu itself
    // believes.
    juce::ValueTree fields() { return menu().saveFields; }

    void select (const juce::String& name)
    {
        // Selects through the library by full path, as the current patch must have a file before
        // quick save can overwrite it.
        env.manager->getLibrary().setSelectedPatch (env.factory.getChildFile (name + ".xml").getFullPathName(), true);
        ASSERT_EQ (currentName(), name);
    }

    juce::String topTitle()
    {
        auto* alert = topAlert<gui::AlertWithButtons> (*browser);
        return alert != nullptr ? alert->getTitle() : juce::String();
    }

    juce::String topMessage()
    {
        auto* alert = topAlert<gui::AlertWithButtons> (*browser);
        return alert != nullptr ? alert->getMessage() : juce::String();
    }

    /** Clicks a button of the alert on top and waits until that alert has gone. */
    void answer (const juce::String& button)
    {
        auto* alert = topAlert<gui::AlertWithButtons> (*browser);
        ASSERT_NE (alert, nullptr);
        ASSERT_NE (alert->findButton (button), nullptr) << button;
        // Counted before the click is posted, so the wait below ends when one alert fewer is open.
        const auto before = browser->getAlertManager().getNumAlerts();
        alert->findButton (button)->triggerClick();
        test::pumpMessagesUntil ([this, before] { return browser->getAlertManager().getNumAlerts() < before; });
    }

    void closeAlerts()
    {
        // Clicks the last button of the top alert until none is left, whatever that button is
        // called.
        while (browser->getAlertManager().getNumAlerts() > 0)
            answer (topAlert<gui::AlertWithButtons> (*browser)->getButton (topAlert<gui::AlertWithButtons> (*browser)->getNumButtons() - 1)->getButtonText());
    }

    std::unique_ptr<test::Browser> browser;
    juce::File chooserAnswer;
    juce::Array<juce::File> chooserStarts;
    int saves = 0;
};

TEST_F (SaveFlows, QuickSaveWithoutACurrentFileAsksForOne)
{
    ASSERT_EQ (env.manager->getCurrentPatchFile(), juce::File()) << "the fixture starts with no current file";
    type (menu().nameBar, "Fresh");
    // The answer is set before the save call, since the chooser reads it at once.
    chooserAnswer = env.user.getChildFile ("Fresh.xml");

    browser->doQuickSave();
    // With no file to overwrite, quick save falls back to the chooser, opens it a single time and
    // still reports the save.
    EXPECT_EQ (chooserStarts.size(), 1);
    EXPECT_TRUE (env.user.getChildFile ("Fresh.xml").existsAsFile());
    EXPECT_EQ (saves, 1);
}

TEST_F (SaveFlows, QuickSaveRefusesADuplicateOrAChangedName)
{
    select ("Alpha");

    struct Case { juce::String name, message; };
    // "Beta" fails both checks, but the duplicate is reported first. "Other" is free and fails
    // only for not matching the current patch. An empty name appears in the message as a single
    // space between the quotes.
    const Case cases[] {
        { "Beta", "A patch with name 'Beta' already exists in the Collection 'Dunmoor'.\nPlease choose another name" },
        { "Other", "Could not overwrite file.\nThe current patch 'Alpha' does not match 'Other'\nIf you want to create a new "
                   "patch, press Save without the Ctrl key." },
        { "", "Could not overwrite file.\nThe current patch 'Alpha' does not match ' '\nIf you want to create a new patch, "
              "press Save without the Ctrl key." },
    };

    // Kept so that the refusals can be shown to have written nothing.
    const auto before = env.factory.getChildFile ("Alpha.xml").loadFileAsString();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        type (menu().nameBar, c.name);
        browser->doQuickSave();
        EXPECT_EQ (topTitle(), "WARNING");
        EXPECT_EQ (topMessage(), c.message);
        closeAlerts();
    }

    EXPECT_EQ (env.factory.getChildFile ("Alpha.xml").loadFileAsString(), before);
    EXPECT_EQ (saves, 0);
}

TEST_F (SaveFlows, QuickSaveAsksUntilOkAndHideThenSavesInPlace)
{
    select ("Alpha");
    type (menu().notesBar, "First");

    browser->doQuickSave();
    EXPECT_EQ (topMessage(), "This action will overwrite the currently selected patch. Do you want to continue?\n"
                             "Select OK & Hide to not show this message again when this plugin is reopened.");
    answer ("Cancel");
    EXPECT_EQ (saves, 0);

    // After Cancel the question must come back; it stays away only after "OK & Hide", as the
    // second save below shows.
    browser->doQuickSave();
    answer ("OK & Hide");
    EXPECT_EQ (saves, 1);
    EXPECT_TRUE (env.factory.getChildFile ("Alpha.xml").loadFileAsString().contains ("First"));

    type (menu().notesBar, "Second");
    browser->doQuickSave();
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
    EXPECT_EQ (saves, 2);
    EXPECT_TRUE (env.factory.getChildFile ("Alpha.xml").loadFileAsString().contains ("Second"));
    // Quick save writes to the patch's own folder, although the menu's save folder is a different
    // one.
    EXPECT_FALSE (env.user.getChildFile ("Alpha.xml").exists());
}

TEST_F (SaveFlows, SaveAsChecksTheNameBeforeAndAfterTheChooser)
{
    browser->showSaveMenu();

    // A slash is refused before the chooser opens.
    type (menu().nameBar, "A/B");
    browser->doSaveAs();
    EXPECT_EQ (topMessage(), "Use of invalid character detected in patch name. Please edit your patch name.");
    EXPECT_TRUE (chooserStarts.isEmpty());
    closeAlerts();

    // The chooser's own name is checked as well: names and duplicates.
    type (menu().nameBar, "Fine");
    const std::pair<const char*, const char*> refused[] {
        { "a..b.xml", "Use of invalid character detected in patch name. Please edit your patch name." },
        { "Beta.xml", "A patch with name 'Beta' already exists in the Collection 'Dunmoor'.\nPlease choose another name" },
    };

    for (const auto& [file, message] : refused)
    {
        SCOPED_TRACE (file);
        // Duplicates are judged within a collection, so the new patch has to be in "Dunmoor" to
        // clash with the "Beta" there.
        menu().collectionList.selectItem (menu().collectionList.items.indexOf (menu().collectionList.findItem ("Dunmoor")), true);
        chooserAnswer = env.user.getChildFile (file);
        browser->doSaveAs();
        EXPECT_EQ (topMessage(), message);
        closeAlerts();
    }

    // A refusal after the chooser must come before the write, so the user folder is still empty
    // and the menu stays open for another try.
    EXPECT_EQ (env.user.findChildFiles (juce::File::findFiles, false).size(), 0);
    EXPECT_TRUE (browser->isSaveMenuVisible());
    EXPECT_EQ (saves, 0);
}

TEST_F (SaveFlows, SaveAsKeepsATrailingSpaceAndAlwaysWritesXml)
{
    browser->showSaveMenu();
    // The space is kept from the field through the suggested file to the name of the loaded patch;
    // trimming it at one step would make them differ.
    type (menu().nameBar, "Pad ");
    chooserAnswer = env.user.getChildFile ("Pad .xml");
    browser->doSaveAs();
    EXPECT_EQ (chooserStarts[0], env.user.getChildFile ("Pad .xml"));
    EXPECT_TRUE (env.user.getChildFile ("Pad .xml").existsAsFile());
    EXPECT_EQ (currentName(), "Pad ");
    EXPECT_FALSE (browser->isSaveMenuVisible());

    // The chooser's name wins over the field's.
    browser->showSaveMenu();
    type (menu().nameBar, "Other");
    // The name differs from the field and the extension is wrong. The result is patch.xml, and the
    // name field takes over "patch".
    chooserAnswer = env.user.getChildFile ("patch.txt");
    browser->doSaveAs();
    EXPECT_TRUE (env.user.getChildFile ("patch.xml").existsAsFile());
    EXPECT_FALSE (env.user.getChildFile ("patch.txt").exists());
    EXPECT_EQ (fields()[ids::name].toString(), "patch");
    EXPECT_EQ (currentName(), "patch");
    EXPECT_EQ (saves, 2);
    // Both inside the user folder: no question.
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 0);
}

TEST_F (SaveFlows, SaveAsOutsideThePatchFoldersSavesThenOffersTheFolder)
{
    // A sibling of the user folder, so it lies in no folder the browser knows. The test removes it
    // at the end.
    const auto outside = env.user.getParentDirectory().getChildFile ("Elsewhere");
    outside.createDirectory();
    env.manager->getLibrary().setSelectedPatch (env.factory.getChildFile ("Alpha.xml").getFullPathName(), true);
    browser->showSaveMenu();
    type (menu().nameBar, "Roam");
    chooserAnswer = outside.getChildFile ("Roam.xml");

    browser->doSaveAs();
    // The file is written and reported before the question is answered, so the save does not
    // depend on the folder being added.
    EXPECT_TRUE (outside.getChildFile ("Roam.xml").existsAsFile());
    EXPECT_EQ (saves, 1);
    EXPECT_FALSE (browser->isSaveMenuVisible());
    // The menu's save folder follows the place that was last saved to.
    EXPECT_EQ (menu().saveFolder, outside);
    EXPECT_EQ (topMessage(), "Could not find the directory for your newly saved patch. Would you like to add this directory "
                             "now?\n This process will rescan all patches.");

    answer ("Yes");
    EXPECT_TRUE (env.manager->getDirectoryList().contains (outside));
    // The rescan runs on the worker behind its progress alert.
    EXPECT_TRUE (test::pumpMessagesUntil ([this] { return topAlert<gui::AlertWithThread> (*browser) == nullptr; }, 5000));
    // The new patch shows up in the library only through the rescan of the added folder.
    EXPECT_TRUE (env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, "Roam").isValid());
    outside.deleteRecursively();
}

TEST_F (SaveFlows, TheSaveMenusButtonsOpenTheFolderMenuAndRescanOnTheWorker)
{
    browser->showSaveMenu();
    menu().directoryButton.triggerClick();
    EXPECT_TRUE (test::pumpMessagesUntil ([this] { return browser->getDirectoryMenu().isVisible(); }));

    // A patch written behind the browser's back shows after the refresh button's rescan.
    env.user.getChildFile ("Behind.xml").replaceWithText (env.factory.getChildFile ("Alpha.xml").loadFileAsString()
                                                             .replace ("Alpha", "Behind"));
    menu().refreshButton.triggerClick();
    // Waits for the progress alert to appear before waiting for it to go. The second wait alone
    // would be met at once, before the scan had started.
    EXPECT_TRUE (test::pumpMessagesUntil ([this] { return topAlert<gui::AlertWithThread> (*browser) != nullptr; }));
    EXPECT_TRUE (test::pumpMessagesUntil ([this] { return topAlert<gui::AlertWithThread> (*browser) == nullptr; }, 5000));
    EXPECT_TRUE (env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, "Behind").isValid());
}

TEST_F (SaveFlows, EveryMenuTakesFiftyUnitsOfTheEditorsScaleTimesTheFontScale)
{
    browser->setEditorTransform (juce::AffineTransform::scale (0.5f));
    browser->setFontScale (1.5f);
    // 50 * 0.5 * 1.5 = 37.5. Both scales must be applied, whichever menu is opened and whichever
    // scale was set last.
    const auto expected = 50.0f * 0.5f * 1.5f;

    EXPECT_FLOAT_EQ (browser->getPatchLibrary().sortPopup.itemHeight, expected);
    EXPECT_FLOAT_EQ (browser->getDirectoryMenu().list.popup.itemHeight, expected);
    EXPECT_FLOAT_EQ (menu().authorAutoFill.popup.itemHeight, expected);

    for (auto& macro : menu().macroAutoFill)
        EXPECT_FLOAT_EQ (macro.popup.itemHeight, expected);
}

TEST_F (SaveFlows, AFailedSaveRunsNothingAsIfSaved)
{
    // The chosen "folder" is a file: the write fails.
    const auto blocker = env.user.getChildFile ("blocker");
    blocker.replaceWithText ("x");
    browser->showSaveMenu();
    type (menu().nameBar, "Lost");
    chooserAnswer = blocker.getChildFile ("Lost.xml");

    browser->doSaveAs();
    EXPECT_EQ (saves, 0);
    EXPECT_TRUE (browser->isSaveMenuVisible());
    EXPECT_EQ (topTitle(), "WARNING");
    // The chosen place is outside the known folders, but the offer to add it belongs to a
    // successful save. Just the one warning may be open.
    EXPECT_FALSE (topMessage().contains ("add this directory"));
    EXPECT_EQ (browser->getAlertManager().getNumAlerts(), 1);
}

TEST_F (SaveFlows, SaveAsNeedsAnExistingSaveFolder)
{
    // This folder is never created. The check comes before the chooser, so no chooser is recorded.
    menu().saveFolder = env.user.getChildFile ("Missing");
    type (menu().nameBar, "Fine");
    browser->doSaveAs();
    EXPECT_EQ (topMessage(), "Invalid save location!");
    EXPECT_TRUE (chooserStarts.isEmpty());
}

TEST_F (SaveFlows, FavouriteAndFactoryOrderReachTheFileAndEveryCopy)
{
    select ("Beta");
    auto entry = env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, "Beta");
    // Both copies must have the property first, or its absence afterwards would prove nothing.
    ASSERT_TRUE (entry.hasProperty (ids::alpha));
    ASSERT_TRUE (fields().hasProperty (ids::alpha));
    const auto file = env.factory.getChildFile ("Beta.xml");

    // The value -1 takes the attribute away and is not written as a number. It must vanish from
    // four places: the file, the library entry, the menu's fields and the current patch.
    browser->setPatchAlphaState (-1, entry);
    EXPECT_FALSE (file.loadFileAsString().contains ("alpha="));
    EXPECT_FALSE (entry.hasProperty (ids::alpha));
    EXPECT_FALSE (fields().hasProperty (ids::alpha));
    EXPECT_FALSE (env.manager->getCurrentPatch().getChildWithName (ids::metadata).hasProperty (ids::alpha));

    browser->setPatchFavState (true, entry);
    EXPECT_TRUE (file.loadFileAsString().contains ("favourite=\"1\""));
    EXPECT_TRUE ((bool) entry[ids::favourite]);
    // The menu's fields must follow as well, because a later save from the menu starts from them.
    EXPECT_TRUE ((bool) fields()[ids::favourite]);
}

TEST_F (SaveFlows, TheInitPatchStartsFromEmptyFields)
{
    // The fixture has no Init patch, so the load fails with a message.
    EXPECT_FALSE (browser->loadInitPatch());
    EXPECT_TRUE (topMessage().startsWith ("Could not find Init patch in the factory directory."));
    closeAlerts();

    // Written after the library was built and with no rescan after it, so loading Init must not
    // depend on a library entry.
    test::writeFixturePatch (env.factory, test::FixturePatch ("Init"));
    // "Beta" fills the fields first, including its factory order, so there is something for the
    // Init patch to clear.
    select ("Beta");
    ASSERT_TRUE (fields().hasProperty (ids::alpha));

    EXPECT_TRUE (browser->loadInitPatch());
    test::pumpMessagesFor (5);
    EXPECT_EQ (currentName(), "Init");
    // The loaded patch is called "Init" but the field is empty, so the user has to choose a name
    // before saving.
    EXPECT_EQ (menu().nameBar.getText(), "");
    EXPECT_EQ (fields()[ids::name].toString(), "");
    EXPECT_FALSE (fields().hasProperty (ids::alpha));
    EXPECT_EQ (fields()[ids::favourite].toString(), "0");
    EXPECT_TRUE (menu().collectionList.isRowSelected (0));
}

TEST_F (SaveFlows, ACollectionNameWithACommaIsRefusedBeforeAnythingIsWritten)
{
    const auto before = env.factory.getChildFile ("Alpha.xml").loadFileAsString();
    // The new name comes first, the collection's present name second.
    browser->startCollectionRename ("Mine,Yours", "Dunmoor");
    EXPECT_EQ (topMessage(), "Invalid collection name. Please do not use commas.");
    // Gives a rename that was wrongly started time to run before the file and the library are
    // compared.
    test::pumpMessagesFor (50);
    EXPECT_EQ (env.factory.getChildFile ("Alpha.xml").loadFileAsString(), before);
    EXPECT_EQ (env.manager->getLibrary().getLibrary().getChildWithProperty (ids::collection, "Mine,Yours").isValid(), false);
}

} // namespace
} // namespace korvane::upb
