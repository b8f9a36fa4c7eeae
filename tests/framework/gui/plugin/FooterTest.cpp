/*
 * Drives the footer's buttons and layout functions and checks their effect on the MIDI controller
 * map, the undo history and the alerts. The fixture joins footer, manager and alert list through
 * setMidiCCManager; failures and questions then show up as alerts that the tests count. Calling
 * onClick directly runs a handler at once, whereas triggerClick posts a message, so tests that use
 * it pump messages until the result arrives. The learning state lives in the manager's map under
 * "learn", and the footer's toggle and further buttons follow it.
 */
#include "PluginTestSupport.h"

#include "core/midi/MidiCCManager.h"
#include "gui/alerts/AlertManager.h"
#include "gui/alerts/AlertWithButtons.h"
#include "gui/plugin/PluginFooterComponent.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace korvane::gui
{
namespace
{

struct FooterFixture : ::testing::Test
{
    FooterFixture()
    {
        parent.setBounds (0, 0, 2600, 1172);
        parent.addAndMakeVisible (footer);
        // The footer takes the bottom 40 of the parent's 1172, hence its top at 1132.
        footer.setBounds (0, 1132, 2600, 40);
        alerts.setParentComponent (&parent);
        footer.setMidiCCManager (&manager, &alerts);
    }

    bool learning() const { return (bool) manager.getMap()["learn"]; }

    // Gives the text of the newest alert, or an empty string when getAlert finds none.
    juce::String lastAlertMessage() const
    {
        auto* alert = alerts.getAlert (alerts.getNumAlerts() - 1);
        return alert != nullptr ? alert->getMessage() : juce::String();
    }

    korvane::test::GuiTestProcessor processor;
    MidiCCManager manager { processor.state, "Dunmoor", "Level" };
    juce::Component parent;
    AlertManager alerts;
    // Declared last so that it is destroyed before the manager and the alert list it was given
    // pointers to.
    PluginFooterComponent footer { processor.state, true };
};

TEST_F (FooterFixture, LearnToggleIsOneUndoableStepAndFollowsTheMapSilently)
{
    auto& learn = footer.getLearnButton();
    // The casts give the list one element type, which the deduction of an initializer list needs.
    const auto furtherButtons = { (juce::Component*) &footer.getClearButton(), (juce::Component*) &footer.getLayoutsButton(),
                                  (juce::Component*) &footer.getSaveLayoutButton() };
    for (auto* b : furtherButtons)
        EXPECT_FALSE (b->isVisible());

    learn.triggerClick();
    ASSERT_TRUE (korvane::test::pumpMessagesUntil ([&] { return learning(); }));
    EXPECT_TRUE (learn.getToggleState());
    for (auto* b : furtherButtons)
        EXPECT_TRUE (b->isVisible());

    // A single undo must also bring back the toggle and hide the further buttons. No messages are
    // pumped, so this has to happen inside the call.
    processor.undoManager.undo();
    EXPECT_FALSE (learning()) << "one undo ends learning";
    EXPECT_FALSE (learn.getToggleState());
    for (auto* b : furtherButtons)
        EXPECT_FALSE (b->isVisible());

    // Written without an undo manager and from outside the footer, as a change that no click
    // caused.
    manager.getMap().setProperty ("learn", true, nullptr);
    EXPECT_TRUE (learn.getToggleState()) << "the toggle follows \"learn\"";
    EXPECT_TRUE (learning()) << "following writes nothing back";
}

TEST_F (FooterFixture, ClearAsksFirst)
{
    manager.setLearnParameter ("FilterFrequency");
    // Maps controller 74 to the parameter chosen by setLearnParameter just before, so the two
    // calls must stay in this order.
    manager.addMapping (74);
    footer.getClearButton().onClick();

    ASSERT_EQ (alerts.getNumAlerts(), 1);
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 74) << "nothing is cleared before the answer";
    dynamic_cast<AlertWithButtons*> (alerts.getAlert (0))->findButton ("Clear")->triggerClick();
    ASSERT_TRUE (korvane::test::pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 0; }));
    // A result of -1 means that no controller is mapped to the parameter.
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), -1);
}

TEST_F (FooterFixture, FailedLayoutSaveOrImportShowsItsErrorNeverSuccess)
{
    // createTempFile only picks an unused name, so the directory has to be created separately.
    const auto folder = juce::File::createTempFile ("layouts");
    folder.createDirectory();
    const auto junk = folder.getChildFile ("junk.kvcc");
    junk.replaceWithText ("not a layout");

    footer.importLayoutFrom (junk);
    ASSERT_EQ (alerts.getNumAlerts(), 1);
    EXPECT_EQ (lastAlertMessage(), "Invalid mapping file.");

    // A file where the layout folder should be: saving cannot create its folder.
    const auto blocker = folder.getChildFile ("blocker");
    blocker.replaceWithText ("x");
    footer.saveLayoutTo (blocker.getChildFile ("sub").getChildFile ("My Map.kvcc"));
    ASSERT_EQ (alerts.getNumAlerts(), 2);
    EXPECT_TRUE (lastAlertMessage().isNotEmpty());

    // The alert count went from 0 to 1 to 2 with the two failures. Here it must stay at 2, which
    // shows that success is silent.
    footer.saveLayoutTo (folder.getChildFile ("My Map.kvcc"));
    EXPECT_EQ (alerts.getNumAlerts(), 2) << "a save that worked shows nothing";
    EXPECT_TRUE (folder.getChildFile ("My Map.kvcc").existsAsFile());
    folder.deleteRecursively();
}

TEST_F (FooterFixture, LayoutMenuListsSavedLayoutsAndLoadsThem)
{
    manager.setLearnParameter ("FilterFrequency");
    manager.addMapping (20);
    ASSERT_TRUE (manager.saveLayout (manager.getLayoutFolder().getChildFile ("Studio.kvcc").getFullPathName()).isEmpty());
    // Clearing the map after the save means that the 20 checked at the end can only come from the
    // loaded file.
    manager.clearAllMappings();

    // Item ID 0 is what a popup menu returns when nothing is chosen, so it can stand for "not
    // found" here. The item is matched by the file name without its extension.
    int studio = 0;
    const auto menu = footer.createLayoutMenu();
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        items.add (it.getItem().text);
        if (it.getItem().text == "Studio")
            studio = it.getItem().itemID;
    }
    EXPECT_TRUE (items.contains ("Import Layout..."));
    EXPECT_TRUE (items.contains ("Save Layout..."));
    ASSERT_NE (studio, 0);

    footer.handleLayoutMenuResult (studio);
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 20);
}

TEST_F (FooterFixture, UndoAndRedoActOnTheParameterState)
{
    EXPECT_FALSE (footer.getUndoButton().isEnabled());
    processor.undoManager.beginNewTransaction();
    processor.state.state.setProperty ("x", 1, &processor.undoManager);
    // The undo manager announces changes through an asynchronous message, so the button's enabled
    // state is up to date only after messages have run.
    korvane::test::pumpMessagesFor (20);
    EXPECT_TRUE (footer.getUndoButton().isEnabled());

    footer.getUndoButton().onClick();
    EXPECT_FALSE (processor.state.state.hasProperty ("x"));
    footer.getRedoButton().onClick();
    EXPECT_TRUE (processor.state.state.hasProperty ("x"));
}

TEST_F (FooterFixture, ControlsLieInsideTheFooter)
{
    for (auto* child : footer.getChildren())
    {
        SCOPED_TRACE (child->getName());
        // Hidden children are skipped. Learning is off here, so the clear, layouts and save
        // buttons are among them.
        if (child->isVisible())
        {
            EXPECT_TRUE (footer.getLocalBounds().contains (child->getBounds()));
        }
    }
}

} // namespace
} // namespace korvane::gui
