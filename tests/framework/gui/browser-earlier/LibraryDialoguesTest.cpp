/*
 * Checks the alerts raised about problem files after the library is rebuilt: their texts, their
 * buttons, their order and what an answer leads to. Most tests write patch files, make the
 * manager, rebuild the library on the test's own thread and then launch the dialogue. The files
 * must be written before the rebuild, which is what sorts them into invalid and duplicate ones.
 * Answers are given through the buttons' click handlers, followed by a short run of the message
 * loop.
 */
#include "LibraryTaskFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_LibraryDialogues.h"
#include "gui/browser-earlier/ThreadTasks.h"

#include <vector>

namespace korvane::test
{
namespace
{

using Dialogues = gui::KVJuce_UPB_LibraryDialogues;
using Answer = Dialogues::InvalidPatchAnswer;

// Both headings begin with a space because the number of files is put directly in front, and end
// in a blank line after which the names follow.
const juce::String invalidHeading = " invalid patch(es) detected.\nWould you like to move these files to trash?\n\n";
const juce::String duplicateHeading = " duplicate patch(es) detected.\nOnly one version of these patches will be available.\n\n";

TEST (EarlierLibraryDialogues, NameListsShowElevenFileNamesAtMost)
{
    struct Case
    {
        juce::StringArray paths;
        juce::String listed;
    };

    // The expected text is built along with the paths: eleven names give "P1, " up to "P11, ", and
    // a twelfth adds "..." instead of its name.
    juce::StringArray twelve, eleven;
    juce::String elevenListed;
    for (int i = 1; i <= 12; ++i)
    {
        twelve.add ("/patches/P" + juce::String (i) + ".xml");
        if (i <= 11)
        {
            eleven.add (twelve[i - 1]);
            elevenListed << "P" << i << ", ";
        }
    }

    // Each name is followed by a comma and a space, the last one included. Just the final
    // extension is removed, so "Lead.One.xml" keeps its inner dot, and a dot in a folder name is
    // not taken for an extension.
    const std::vector<Case> cases {
        { {}, "" },
        { { "/a/Bass.xml" }, "Bass, " },
        { { "C:\\Patches\\Lead.One.xml", "/a.b/NoExtension", "Plain" }, "Lead.One, NoExtension, Plain, " },
        { eleven, elevenListed },
        { twelve, elevenListed + "..." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paths.joinIntoString ("|"));
        EXPECT_EQ (Dialogues::listedNames (c.paths), c.listed);
    }
}

// Adds a library rebuild, button presses and a record of the answers to the task fixture. The
// manager has to be made before `rebuilt` is called, which dereferences it.
struct DialogueFixture : LibraryTaskFixture
{
    /** Rebuilds the library from the folders on this thread, as a finished refresh leaves it. */
    KVJuce_UPB_MDL_Manager& rebuilt()
    {
        auto& manager = *environment.manager;
        environment.library().rebuildFromFolders (nullptr, manager.getPatchFolders(), manager.getFoundFiles(), manager.legacyFilter);
        return environment.library();
    }

    // Calls the handler directly, then lets the message loop run for a moment so that work the
    // click has posted can take place.
    void press (gui::KVJuce_UPB_Alert& alert, int button)
    {
        (button == 0 ? alert.button1 : alert.button2).onClick();
        pumpMessagesFor (5);
    }

    // Passing this callback replaces the library's own answer, so a test sees which choice was
    // made without the files being moved.
    std::vector<Answer> answers;
    std::function<void (Answer)> recordAnswer = [this] (Answer a) { answers.push_back (a); };
};

// The valid patch must not be counted, which is why the number stays at 12 with thirteen files
// written.
TEST_F (DialogueFixture, TwelveInvalidFilesAreAskedAboutWithElevenNamesAndAnEllipsis)
{
    writePatch ("Good", "Keys", environment.user);
    juce::StringArray broken;
    for (int i = 1; i <= 12; ++i)
        broken.add (writeBrokenPatch ("Broken " + juce::String (i)).getFileNameWithoutExtension());

    environment.makeManager();
    auto& library = rebuilt();
    ASSERT_EQ (library.invalidFiles.size(), 12);

    EXPECT_TRUE (Dialogues::launchInvalidPatchesDialogue (alerts, library, recordAnswer));
    ASSERT_EQ (alerts.getNumAlerts(), 1);
    auto& alert = *alerts.getNewestAlert();
    EXPECT_EQ (alert.getTitle(), "WARNING");
    EXPECT_EQ (alert.button1.getButtonText(), "Yes");
    EXPECT_EQ (alert.button2.getButtonText(), "No");

    const auto message = alert.getMessage();
    ASSERT_TRUE (message.startsWith ("12" + invalidHeading)) << message;
    ASSERT_TRUE (message.endsWith (", ...")) << message;

    // The first blank line ends the heading, and the five characters dropped are the closing ",
    // ...". Splitting at commas leaves a leading space on the names, hence the trim.
    auto listed = juce::StringArray::fromTokens (message.fromFirstOccurrenceOf ("\n\n", false, false).dropLastCharacters (5), ",", {});
    listed.trim();
    EXPECT_EQ (listed.size(), 11);
    // Which eleven of the twelve files are named is left open, so each name is just looked up
    // among those written.
    for (const auto& name : listed)
        EXPECT_TRUE (broken.contains (name)) << name;
    listed.removeDuplicates (false);
    EXPECT_EQ (listed.size(), 11) << "each name once";
}

// Alpha and Beta exist in the factory folder and again in the user folder under other file names,
// while Gamma has no second version. The count is therefore 2, and the names listed are those of
// the files, not of the patches.
TEST_F (DialogueFixture, DuplicatesAreReportedUnderTheTrashQuestion)
{
    for (const auto* name : { "Alpha", "Beta", "Gamma" })
        writePatch (name, "Keys", environment.factory);
    writeFixturePatch (environment.user, { "Alpha", {}, {}, "patch", "Alpha Copy" });
    writeFixturePatch (environment.user, { "Beta", {}, {}, "patch", "Beta Copy" });
    for (const auto* name : { "X", "Y", "Z" })
        writeBrokenPatch (name);

    environment.makeManager();
    auto& library = rebuilt();
    ASSERT_EQ (library.duplicateFiles.size(), 2);

    EXPECT_TRUE (Dialogues::launchInvalidPatchesDialogue (alerts, library, recordAnswer));
    ASSERT_EQ (alerts.getNumAlerts(), 2);

    // The duplicate report is added first and so has index 0. Both alerts are fetched before
    // either is answered, because an answered alert goes away and the indexes would shift.
    auto& duplicates = *alerts.getAlert (0);
    juce::StringArray copies { "Alpha Copy", "Beta Copy" };
    EXPECT_TRUE (duplicates.getMessage().startsWith ("2" + duplicateHeading));
    for (const auto& name : copies)
        EXPECT_TRUE (duplicates.getMessage().contains (name + ", ")) << duplicates.getMessage();
    EXPECT_EQ (duplicates.button1.getButtonText(), "OK");
    EXPECT_TRUE (duplicates.button2.getButtonText().isEmpty());

    auto& question = *alerts.getAlert (1);
    EXPECT_TRUE (question.getMessage().startsWith ("3" + invalidHeading));
    for (const auto* name : { "X, ", "Y, ", "Z, " })
        EXPECT_TRUE (question.getMessage().contains (name));

    press (duplicates, 0);
    EXPECT_TRUE (answers.empty()) << "the duplicate report asks nothing";
    press (question, 0);
    EXPECT_EQ (answers, std::vector<Answer> { Answer::moveToTrash }) << "only Yes trashes";
}

// Answering No changes nothing on disk, so the second rebuild finds the same file and the question
// comes up again.
TEST_F (DialogueFixture, NoKeepsTheInvalidFilesAndTheNextRefreshAsksAgain)
{
    const auto broken = writeBrokenPatch ("Broken");
    environment.makeManager();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        auto& library = rebuilt();
        ASSERT_TRUE (Dialogues::launchInvalidPatchesDialogue (alerts, library)); // the library's own answer
        auto& question = *alerts.getNewestAlert();
        EXPECT_TRUE (question.getMessage().endsWith ("\n\nBroken, "));
        press (question, 1);
        EXPECT_TRUE (broken.existsAsFile());
        // Waits for the old alert to disappear, so that the newest alert in the next round is the
        // new question.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 0; }));
    }
}

// Both launchers return whether they showed anything. The conversion callback fails the test if it
// is run at all.
TEST_F (DialogueFixture, ACleanRebuildShowsNothing)
{
    writePatch ("Good", "Keys", environment.user);
    environment.makeManager();
    auto& library = rebuilt();

    EXPECT_FALSE (Dialogues::launchLegacyPatchesDialogue (alerts, library, [] { FAIL(); }));
    EXPECT_FALSE (Dialogues::launchInvalidPatchesDialogue (alerts, library, recordAnswer));
    EXPECT_EQ (alerts.getNumAlerts(), 0);
}

TEST_F (DialogueFixture, LegacyFilesAreOfferedForConversion)
{
    environment.makeManager();
    auto& library = environment.library();
    // The list is filled by hand instead of by a rebuild, so the two files need not exist. The
    // message gives their number but not their names.
    library.legacyFiles = { "/old/One.bank", "/old/Two.bank" };

    // The second round launches from the same list, which shows that asking does not empty it.
    for (const auto& [button, converts] : { std::pair { 0, true }, std::pair { 1, false } })
    {
        SCOPED_TRACE (button);
        int conversions = 0;
        ASSERT_TRUE (Dialogues::launchLegacyPatchesDialogue (alerts, library, [&] { ++conversions; }));
        auto& question = *alerts.getNewestAlert();
        EXPECT_EQ (question.getTitle(), "WARNING");
        EXPECT_EQ (question.getMessage(), "2 legacy patches/banks detected.\n Would you like to convert them to be compatible with this "
                                          "instrument?\n(These will be saved into your default save location).");
        EXPECT_EQ (question.button1.getButtonText(), "Yes");
        EXPECT_EQ (question.button2.getButtonText(), "No");
        press (question, button);
        EXPECT_EQ (conversions, converts ? 1 : 0);
    }
}

} // namespace
} // namespace korvane::test
