/*
 * Checks the 128 program-change slots: dropping patches on them, moving and clearing them, and
 * loading a slot's patch from a MIDI message. Dropping on or moving to a filled slot opens a
 * question first, and the slots change only once it is answered and the messages have run. A
 * stored flag in the browser properties decides whether the question is asked, and several tests
 * set it directly.
 */
#include "BrowserFixture.h"

#include "gui/alerts/AlertWithButtons.h"

namespace korvane::upb
{
namespace
{

using Dropped = ProgramChange_List::DroppedPatch;

struct SlotFixture : test::BrowserFixture
{
    void SetUp() override
    {
        makeLibrary ({ "Alpha", "Beta", "Gamma" });
        browser = openBrowser();
    }

    ProgramChange_List& slots() { return browser->getPatchLibrary().getProgramChangeList(); }
    juce::String slotName (int row) { return slots().getSlot (row)[ids::assignedPatch].toString(); }
    juce::String slotPath (int row) { return slots().getSlot (row)[ids::path].toString(); }
    // Its "state" property is true while overwriting should ask, and false after "OK & Hide".
    juce::ValueTree overwriteState() { return env.manager->getBrowserProperties()->getChildWithName (ids::progChangeOverwriteState); }

    // The alert on top, or null when none is open, which is how the tests tell that nothing was
    // asked.
    gui::AlertWithButtons* question()
    {
        auto& alerts = browser->getAlertManager();
        return alerts.getNumAlerts() > 0 ? dynamic_cast<gui::AlertWithButtons*> (alerts.getAlert (alerts.getNumAlerts() - 1)) : nullptr;
    }

    void answer (const juce::String& button)
    {
        auto* alert = question();
        // A failed assertion here ends just this helper, not the test that called it.
        ASSERT_NE (alert, nullptr);
        alert->findButton (button)->triggerClick();
        test::pumpMessagesFor (20);
    }

    // The paths name no patch of the fixture: a slot keeps the name and path it is given.
    static Dropped patch (const char* name) { return { name, juce::String ("/patches/") + name + ".xml" }; }

    std::unique_ptr<test::Browser> browser;
};

TEST_F (SlotFixture, ANewSetOfSlotsIsEmptyAndAnEmptySlotTakesADropWithoutAsking)
{
    ASSERT_EQ (slots().getNumRows(), 128);
    for (int row = 0; row < 128; ++row)
        EXPECT_FALSE (slots().isSlotAssigned (row)) << row;
    // Rows count from 0 but slot types from 1, so row 127 is Slot128.
    EXPECT_EQ (slots().getSlot (127).getType().toString(), "Slot128");

    slots().assignPatches ({ patch ("Alpha") }, 4);
    EXPECT_EQ (question(), nullptr);
    EXPECT_EQ (slotName (4), "Alpha");
    EXPECT_EQ (slotPath (4), "/patches/Alpha.xml");
}

TEST_F (SlotFixture, OverwritingAsksAndOkAndHideStopsAsking)
{
    slots().assignPatches ({ patch ("Alpha") }, 2);

    slots().assignPatches ({ patch ("Beta") }, 2);
    ASSERT_NE (question(), nullptr);
    EXPECT_EQ (slotName (2), "Alpha");
    answer ("Cancel");
    EXPECT_EQ (slotName (2), "Alpha");

    // Cancel does not silence the question, so the same drop asks again. "OK & Hide" then does two
    // things: it overwrites the slot and turns off later questions.
    slots().assignPatches ({ patch ("Beta") }, 2);
    answer ("OK & Hide");
    EXPECT_EQ (slotName (2), "Beta");
    EXPECT_FALSE ((bool) overwriteState()["state"]);

    slots().assignPatches ({ patch ("Gamma") }, 2);
    EXPECT_EQ (question(), nullptr);
    EXPECT_EQ (slotName (2), "Gamma");
}

TEST_F (SlotFixture, ManyPatchesFillTheLastSlotsAndTheRestAreDropped)
{
    // Rows 125, 126 and 127 take A, B and C. D and E have no slot left, and the list must not grow
    // for them.
    slots().assignPatches ({ patch ("A"), patch ("B"), patch ("C"), patch ("D"), patch ("E") }, 125);
    EXPECT_EQ (slotName (125), "A");
    EXPECT_EQ (slotName (126), "B");
    EXPECT_EQ (slotName (127), "C");
    EXPECT_EQ (slots().getNumRows(), 128);

    slots().assignPatches ({ patch ("A") }, 128); // no such slot
    EXPECT_EQ (question(), nullptr);
}

TEST_F (SlotFixture, MovingASlotEmptiesItAndReplacesTheTarget)
{
    // With the question off, the move below runs at once.
    overwriteState().setProperty ("state", false, nullptr);
    slots().assignPatches ({ patch ("Alpha") }, 2);
    slots().assignPatches ({ patch ("Beta") }, 9);

    slots().moveSlot (2, 9);
    EXPECT_EQ (slotName (9), "Alpha");
    EXPECT_EQ (slotPath (9), "/patches/Alpha.xml");
    EXPECT_EQ (slotName (2), "Empty");
    // Just the contents move. Each tree keeps its own type, Slot10 for row 9 and Slot3 for row 2,
    // since the type tells which program it belongs to.
    EXPECT_EQ (slots().getSlot (9).getType().toString(), "Slot10");
    EXPECT_EQ (slots().getSlot (2).getType().toString(), "Slot3");

    // Onto itself: asked with the confirmation on, then nothing changes.
    overwriteState().setProperty ("state", true, nullptr);
    // Moving copies to the target and empties the source, so with both the same slot the patch
    // could be lost.
    slots().moveSlot (9, 9);
    answer ("OK");
    EXPECT_EQ (slotName (9), "Alpha");

    slots().clearSlot (9);
    EXPECT_FALSE (slots().isSlotAssigned (9));
}

TEST_F (SlotFixture, AConfirmedDropAssignsWhatWasDroppedEvenAfterTheListIsRebuilt)
{
    auto& list = browser->getPatchLibrary().getPatchList();
    slots().assignPatches ({ patch ("Old") }, 0);

    list.getListBox().selectRow (1); // "Beta", as a drag from its row carries
    std::vector<Dropped> dropped;
    // Name and path are copied into plain strings, so the pending drop does not depend on list
    // rows that may be gone when the question is answered.
    for (const auto& entry : list.getDraggedEntries())
        dropped.push_back ({ entry[ids::name].toString(), entry[ids::path].toString() });
    ASSERT_EQ (dropped.size(), 1u);
    slots().assignPatches (dropped, 0);
    ASSERT_NE (question(), nullptr);

    // The list changes under the open question: filtered, then rebuilt.
    list.setFilterText ("gamma");
    list.refresh();
    answer ("OK");

    EXPECT_EQ (slotName (0), "Beta");
    EXPECT_EQ (juce::File (slotPath (0)).getFileName(), "Beta.xml");
}

TEST_F (SlotFixture, AProgramChangeLoadsThePatchOfItsSlot)
{
    auto& list = browser->getPatchLibrary().getPatchList();
    // Uses a real entry, because its path has to lead to a file that can be loaded.
    list.getListBox().selectRow (2);
    const auto entry = list.getDraggedEntries().front();
    slots().assignPatches ({ { entry[ids::name].toString(), entry[ids::path].toString() } }, 4);
    ASSERT_EQ (slots().getSlot (4).getType().toString(), "Slot5");

    juce::MidiBuffer midi;
    // The first number is the MIDI channel, counted from 1, and the second the program, counted
    // from 0. Program 4 is therefore row 4, or Slot5.
    midi.addEvent (juce::MidiMessage::programChange (1, 4), 0);
    env.manager->getProgramChangeProcessor().processMidi (midi);
    test::pumpMessagesUntil ([this] { return currentName() == "Gamma"; }, 1000);
    EXPECT_EQ (currentName(), "Gamma");

    // An empty slot's program loads nothing.
    midi.clear();
    midi.addEvent (juce::MidiMessage::programChange (1, 0), 0);
    env.manager->getProgramChangeProcessor().processMidi (midi);
    // There is no event to wait for when nothing should load, so a fixed time is allowed for a
    // wrong load to show.
    test::pumpMessagesFor (50);
    EXPECT_EQ (currentName(), "Gamma");
}

TEST_F (SlotFixture, ThePatchListOffersItsRowsForTheSlots)
{
    auto& list = browser->getPatchLibrary().getPatchList();
    // Nothing is selected or marked yet, so there is nothing to drag.
    EXPECT_TRUE (list.getDraggedEntries().empty());
    browser->getGuiProperties().setProperty (ids::showProgChange, true, nullptr);
    EXPECT_TRUE (slots().isVisible());
    EXPECT_FALSE (slots().getBounds().intersects (list.getBounds()));

    // The button has to switch off both the visible slots and the stored flag.
    browser->getBottomBar().progChangeButton.triggerClick();
    test::pumpMessagesFor (10);
    EXPECT_FALSE (slots().isVisible());
    EXPECT_FALSE ((bool) browser->getGuiProperties()[ids::showProgChange]);
}

} // namespace
} // namespace korvane::upb
