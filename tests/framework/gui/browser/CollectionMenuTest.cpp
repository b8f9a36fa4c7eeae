/*
 * Tests listing, exporting and importing patch collections through the directory menu of an open
 * browser. A test makes its library, calls open(), starts an operation and reads the outcome from
 * the alert on top. Imports run behind an alert with a thread, so that one has to give way before
 * the result can be read. An alert is answered before the next step, since just the top one is
 * looked at.
 */
#include "BrowserFixture.h"
#include "DesktopSupport.h"
#include "LibraryTestFixtures.h"

#include "core/files/ValueTreeFile.h"
#include "gui/alerts/AlertWithButtons.h"
#include "gui/alerts/AlertWithThread.h"
#include "upb/CollectionFile.h"

namespace korvane::upb
{
namespace
{

struct CollectionMenuFixture : korvane::test::BrowserFixture
{
    // Needs makeLibrary() first. menu() and alert() use the browser made here, so they cannot be
    // called before this.
    void open()
    {
        browser = openBrowser();
        browser->showDirectoryMenu();
        menu().setPluginCode (0x4b76646e);
    }

    ImportExportMenu& menu() { return browser->getDirectoryMenu().collections; }
    gui::AlertWithButtons* alert() { return topAlert<gui::AlertWithButtons> (*browser); }

    // The click is delivered as a message, so a short pumping lets the alert act on it and close.
    void answer (const juce::String& button)
    {
        ASSERT_NE (alert(), nullptr);
        alert()->findButton (button)->triggerClick();
        korvane::test::pumpMessagesFor (20);
    }

    // The wait ends when no thread alert is on top, either because none is left or because a
    // result covers it. Running out of time is not reported here; the caller's checks on the alert
    // have to catch it.
    void importAndWait (const juce::File& file)
    {
        menu().startImport (file);
        korvane::test::pumpMessagesUntil ([this] { return topAlert<gui::AlertWithThread> (*browser) == nullptr; }, 5000);
    }

    // The name serves as file name and collection name and is handed to each patch as well, while
    // the instrument decides whether an import accepts the file.
    juce::File writeCollection (const juce::String& name, const juce::String& instrument, std::initializer_list<const char*> patches)
    {
        juce::ValueTree collection (ids::korvaneCollection);
        collection.setProperty (ids::name, name, nullptr);
        collection.setProperty (ids::instrument, instrument, nullptr);
        for (const auto* patch : patches)
            collection.appendChild (test::makePatch (test::PatchSpec { patch, name }), nullptr);

        const auto file = env.root.root().getChildFile ("In/" + name + ".KvdnCol");
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE (CollectionFile::write (collection, file));
        return file;
    }

    // Belongs to the derived fixture, so it is destroyed before the base's environment, whose
    // manager it uses.
    std::unique_ptr<korvane::test::Browser> browser;
};

TEST_F (CollectionMenuFixture, TheListShowsEachCollectionOnceAndExportNeedsOne)
{
    makeLibrary ({ tagged ("B", "Beta", "Bass", ""), tagged ("A", "Alpha", "Bass", ""), tagged ("C", "Beta", "Bass", "") });
    open();
    EXPECT_EQ (menu().getSuffix(), ".KvdnCol");

    juce::StringArray names;
    for (const auto& item : menu().collections)
        names.add (item[ids::listData].toString());
    juce::StringArray inLibraryOrder;
    // The expected order is taken from the library at run time, by first appearance, so the test
    // does not rely on the order in which files are read.
    for (const auto& entry : env.manager->getLibrary().getLibrary())
        inLibraryOrder.addIfNotAlreadyThere (entry[ids::collection].toString());
    EXPECT_EQ (names, inLibraryOrder);

    // Nothing has been selected yet, so this must end in the error and not in a file chooser.
    menu().exportCollection (false);
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getTitle(), "ERROR");
    EXPECT_EQ (alert()->getMessage(), "Please select a collection from the list.");
    answer ("Close");

    // The typed extension gives way to the collection suffix; the name inside is the file's.
    menu().selectedCollection = "Beta";
    const auto out = env.root.root().getChildFile ("Out");
    ASSERT_TRUE (out.createDirectory());
    EXPECT_TRUE (menu().exportTo (out.getChildFile ("Shared.txt")));
    const auto written = loadValueTreeFromFile (out.getChildFile ("Shared.KvdnCol"));
    EXPECT_EQ (written[ids::name].toString(), "Shared");
    // B and C belong to Beta; A is in Alpha and stays out.
    EXPECT_EQ (written.getNumChildren(), 2);
    // A single file shows that no "Shared.txt" was written beside it.
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (CollectionMenuFixture, ImportErrorsNameWhatTheFileSaidEvenWhenItIsGone)
{
    makeLibrary ({ tagged ("A", "Taken", "Bass", "") });
    open();

    struct Case { juce::File file; juce::String message; };
    // One case per failure. "Taken" has the right instrument, so the clash of names is the one
    // thing wrong with it.
    const Case cases[] {
        { writeCollection ("Foreign", "Tarnex", { "X" }), "The imported file belongs to a different instrument: Tarnex" },
        { writeCollection ("Taken", env.manager->getProductName(), { "X" }),
          "A collection already exists with the name: Taken\nTo avoid overwriting patches, please rename or remove the existing collection and try importing again." },
        { env.root.root().getChildFile ("nothing.KvdnCol"), "The imported file is corrupted and cannot be read." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        importAndWait (c.file);
        c.file.deleteFile(); // the message does not read it again
        ASSERT_NE (alert(), nullptr);
        EXPECT_EQ (alert()->getTitle(), "ERROR");
        EXPECT_EQ (alert()->getMessage(), c.message);
        answer ("Close");
    }

    // None of the failed imports may leave a patch file in the user folder.
    EXPECT_EQ (env.user.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (CollectionMenuFixture, AnImportEndsWithItsSummaryAndARebuild)
{
    makeLibrary ({ "Pad" });
    open();
    // The empty name makes the third patch invalid, which gives the 2 imported and 1 invalid of
    // the summary below.
    const auto file = writeCollection ("Shared", env.manager->getProductName(), { "One", "Two", "" });

    // Without a user folder nothing can be placed.
    importAndWait (file);
    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getMessage(), "Could not place the imported patches in User Directory.\n"
                                      "Please add a valid User Directory location and re-attempt the import.");
    answer ("Close");

    ASSERT_TRUE (env.user.createDirectory());
    // The same file goes in again, so the failed try must not have left the collection name taken.
    importAndWait (file);

    ASSERT_NE (alert(), nullptr);
    EXPECT_EQ (alert()->getTitle(), "SUCCESS");
    EXPECT_EQ (alert()->getMessage(), "Imported 2 patches.\n1 invalid patches found.\n0 duplicate patches found.\n"
                                      "Invalid and Duplicate patches have not been imported.");
    answer ("Close");
    // Closing the summary starts the rebuild behind another thread alert, and the library is not
    // looked at until that has gone.
    korvane::test::pumpMessagesUntil ([this] { return topAlert<gui::AlertWithThread> (*browser) == nullptr; }, 5000);
    // "Pad" was there before, and "One" and "Two" were added: 1 + 2 = 3.
    EXPECT_EQ (env.manager->getLibrary().getLibrary().getNumChildren(), 3);
    EXPECT_TRUE (env.manager->getLibrary().getLibrary().getChildWithProperty (ids::name, "Two").isValid());

    juce::StringArray names;
    // The menu was not reopened, so the rebuild itself must have refreshed its list.
    for (const auto& item : menu().collections)
        names.add (item[ids::listData].toString());
    EXPECT_TRUE (names.contains ("Shared"));
}

} // namespace
} // namespace korvane::upb
