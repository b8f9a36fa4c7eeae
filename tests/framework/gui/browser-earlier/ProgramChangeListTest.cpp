/*
 * Tests the list of 128 program-change slots: how patches dragged from the patch list, or slots
 * dragged within it, are assigned, moved and cleared, and which patch an incoming MIDI program
 * change then loads. Drops are delivered straight to a slot's row component with the description
 * string a real drag would carry. A drop on free slots takes effect at once, while one that would
 * overwrite an assigned slot waits for an alert, which the tests answer by calling its button
 * callbacks. Slot indices count from 0 but slot names from 1, so index 4 is "Slot5".
 */
#include "BrowserPatchesFixture.h"

#include "gui/browser-earlier/KVJuce_UPB_Alert.h"
#include "gui/browser-earlier/KVJuce_UPB_AlertManager.h"
#include "gui/browser-earlier/KVJuce_UPB_PatchList.h"
#include "gui/browser-earlier/KVJuce_UPB_ProgramChangeList.h"
#include "gui/browser-earlier/PatchListboxRowComponent.h"
#include "gui/browser-earlier/ProgramChangeListRowComponent.h"
#include "support/MouseEvents.h"
#include "DesktopSupport.h"

namespace korvane::test
{
namespace
{

using gui::KVJuce_UPB_Alert;
using gui::KVJuce_UPB_PatchList;
using gui::KVJuce_UPB_ProgramChangeList;
using gui::PatchListboxRowComponent;
using gui::ProgramChangeListRowComponent;
using SourceDetails = juce::DragAndDropTarget::SourceDetails;

// The alert's answers in button order: button1, button2, button3. The middle one also switches the
// overwrite question off for later drops.
enum Answer { confirm = 0, confirmAndHide = 1, cancel = 2 };

/** Five fixture patches in a patch list in program-change mode, and the slot list beside it. */
struct ProgramChangeListTest : BrowserPatchesFixture
{
    ProgramChangeListTest()
    {
        makeManager ({ { "P1" }, { "P2" }, { "P3" }, { "P4" }, { "P5" } });
        patchList = std::make_unique<KVJuce_UPB_PatchList> (std::make_shared<juce::ValueTree> (ids::GUIProperties),
                                                            *environment.manager, library(), alerts);
        owner.addAndMakeVisible (*patchList);
        patchList->setBounds (0, 0, 300, 400);

        // Added in this order and not sorted, so row n holds patch P(n+1); the tests use these row
        // numbers throughout.
        for (const auto* name : { "P1", "P2", "P3", "P4", "P5" })
            patchList->addEntry (name, library().findEntry (name)[ids::path].toString(), 0, -1);

        patchList->programChangeMode = true;
        patchList->updateContent();

        slotList = std::make_unique<KVJuce_UPB_ProgramChangeList> (alerts, *environment.manager);
        owner.addAndMakeVisible (*slotList);
        slotList->setBounds (300, 0, 300, 400);
    }

    // The rows are built on the slot list, so they go first; both lists go before the alert
    // manager and patch manager they were given.
    ~ProgramChangeListTest() override
    {
        slotRows.clear();
        slotList.reset();
        patchList.reset();
    }

    // The row has to be in view, since the patch list keeps components only for visible rows.
    PatchListboxRowComponent& patchRow (int row)
    {
        auto* component = dynamic_cast<PatchListboxRowComponent*> (patchList->getComponentForRowNumber (row));
        EXPECT_NE (component, nullptr);
        return *component;
    }

    /** The drop target of a slot, as the list makes it for that row. */
    ProgramChangeListRowComponent& slotRow (int slot)
    {
        // Without an existing component to reuse, the list makes a new one that the caller owns.
        // Each call therefore yields a separate row object for the slot, kept alive in slotRows
        // until the test ends.
        auto* row = dynamic_cast<ProgramChangeListRowComponent*> (slotList->refreshComponentForRow (slot, false, nullptr));
        EXPECT_NE (row, nullptr);
        slotRows.emplace_back (row);
        return *row;
    }

    // A Ctrl click toggles, so marking the same row twice removes the mark again.
    void mark (int row)
    {
        patchRow (row).mouseDown (makeMouseEvent (patchRow (row), { 5.0f, 5.0f },
                                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    }

    // Goes directly to itemDropped(), without the interest check or the hover that precede it in a
    // real drag.
    void drop (const juce::String& description, juce::Component& source, int slot)
    {
        slotRow (slot).itemDropped (SourceDetails (description, &source, {}));
    }

    void dropPatch (int patchRowNumber, int slot) { drop ("ProgramChange", patchRow (patchRowNumber), slot); }

    juce::ValueTree slot (int index) const { return slotList->slots.getChild (index); }
    juce::String patchIn (int index) const { return slot (index)[ids::assigned_patch].toString(); }
    juce::String pathIn (int index) const { return slot (index)[ids::path].toString(); }
    juce::String pathOf (const juce::String& name) { return library().findEntry (name)[ids::path].toString(); }

    // True while the list still asks before overwriting an assigned slot.
    bool warns() const
    {
        return slotList->browserProperties->getChildWithName (ids::ProgChangeOverwriteState)[ids::state];
    }

    // An alert that has been answered may still be the newest one until it is removed, so closed
    // alerts count as none.
    KVJuce_UPB_Alert* openAlert()
    {
        auto* alert = alerts.getNewestAlert();
        return alert != nullptr && ! alert->isClosed ? alert : nullptr;
    }

    // Waits until the alert is showing, then runs the button's callback directly, so the answer
    // has taken effect when this returns. A failed ASSERT leaves only this helper, not the calling
    // test.
    void answer (Answer a)
    {
        auto* alert = openAlert();
        ASSERT_NE (alert, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return alert->isVisible(); }));
        (a == confirm ? alert->button1 : a == confirmAndHide ? alert->button2 : alert->button3).onClick();
    }

    gui::KVJuce_UPB_AlertManager alerts { &owner };
    std::unique_ptr<KVJuce_UPB_PatchList> patchList;
    std::unique_ptr<KVJuce_UPB_ProgramChangeList> slotList;
    std::vector<std::unique_ptr<ProgramChangeListRowComponent>> slotRows;
};

TEST_F (ProgramChangeListTest, AFreshListShows128EmptySlotsInOrder)
{
    // MIDI has 128 program numbers, 0 to 127, and each has its own slot.
    EXPECT_EQ (slotList->getNumRows(), 128);
    ASSERT_EQ (slotList->slots.getNumChildren(), 128);

    for (int i = 0; i < 128; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (slot (i).getType().toString(), "Slot" + juce::String (i + 1));
        EXPECT_EQ (patchIn (i), "Empty");
        EXPECT_FALSE (slotList->isSlotAssigned (i));
    }

    EXPECT_EQ (slotList->getRowHeight(), 35);
    EXPECT_EQ (slotList->getViewport()->getScrollBarThickness(), 9);

    // Rows are reused and take their number; a row beyond the slots has no component.
    auto& row = slotRow (3);
    EXPECT_EQ (row.rowNumber, 3);
    EXPECT_EQ (row.dragDescription, "Reorder");
    // Passing the existing component back returns the same object with its number changed, as a
    // ListBox does when it scrolls.
    EXPECT_EQ (slotList->refreshComponentForRow (7, false, &row), &row);
    EXPECT_EQ (row.rowNumber, 7);

    // The next call deletes the component it is handed, so the test has to give up ownership first
    // or it would be deleted twice. The reference row must not be used after that.
    slotRows.back().release();
    EXPECT_EQ (slotList->refreshComponentForRow (128, false, &row), nullptr) << "and the old one is deleted";
}

TEST_F (ProgramChangeListTest, RowsTakeOnlyPatchAndSlotDragsAndLightUpWhileOneHovers)
{
    auto& row = slotRow (0);
    row.setSize (200, 35);

    // The description has to match exactly: another case, an empty string or a number is refused.
    for (const auto& [description, accepted] : std::vector<std::pair<juce::var, bool>> {
             { "ProgramChange", true }, { "ProgramChangeMulti", true }, { "Reorder", true },
             { "Patch", false }, { "", false }, { 5, false }, { "programchange", false } })
    {
        SCOPED_TRACE (description.toString());
        EXPECT_EQ (row.isInterestedInDragSource (SourceDetails (description, &patchRow (0), {})), accepted);
    }

    // Paints the row onto a transparent image and reads the middle of its 200 x 35 pixels, so an
    // alpha of 0 means the row drew nothing there.
    const auto centre = [&row]
    {
        juce::Image image (juce::Image::ARGB, row.getWidth(), row.getHeight(), true);
        juce::Graphics g (image);
        row.paintEntireComponent (g, false);
        return image.getPixelAt (100, 17);
    };

    const SourceDetails hover ("ProgramChange", &patchRow (0), {});
    EXPECT_EQ (centre().getAlpha(), 0) << "the list draws the row itself";

    // The expected colour goes through the same kind of image, so both values carry the same
    // rounding; 0x40 of 0xff is about a quarter.
    juce::Image expected (juce::Image::ARGB, 1, 1, true);
    juce::Graphics (expected).fillAll (lookAndFeel.styleSheet->getHighlightColour().withAlpha ((juce::uint8) 0x40));

    row.itemDragEnter (hover);
    EXPECT_EQ (centre(), expected.getPixelAt (0, 0)) << "the highlight colour at a quarter";
    row.itemDragExit (hover);
    EXPECT_EQ (centre().getAlpha(), 0);

    row.itemDragEnter (hover);
    // No itemDragExit() is sent here, so the drop itself has to end the highlight.
    row.itemDropped (hover);
    EXPECT_FALSE (row.isHighlighted);
    EXPECT_EQ (patchIn (0), "P1");
}

TEST_F (ProgramChangeListTest, OnePatchFillsAFreeSlotAtOnceAndAnAssignedOneAfterAsking)
{
    dropPatch (1, 4);
    EXPECT_EQ (openAlert(), nullptr) << "a free slot needs no question";
    EXPECT_EQ (patchIn (4), "P2");
    EXPECT_EQ (pathIn (4), pathOf ("P2"));
    // The slot data changes at once, but the list box is redrawn later through an asynchronous
    // update.
    EXPECT_TRUE (slotList->isUpdatePending());

    dropPatch (2, 4);
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getTitle(), "WARNING");
    EXPECT_EQ (alert->button1.getButtonText(), "OK");
    EXPECT_EQ (alert->button2.getButtonText(), "OK & Hide");
    EXPECT_EQ (alert->button3.getButtonText(), "Cancel");
    EXPECT_EQ (patchIn (4), "P2") << "nothing changes before the answer";

    // Cancel leaves both the slot and the overwrite question as they were.
    answer (cancel);
    EXPECT_EQ (patchIn (4), "P2");
    EXPECT_TRUE (warns());

    dropPatch (2, 4);
    answer (confirm);
    EXPECT_EQ (patchIn (4), "P3");
    EXPECT_TRUE (warns()) << "OK alone keeps asking";

    dropPatch (3, 4);
    answer (confirmAndHide);
    EXPECT_EQ (patchIn (4), "P4");
    EXPECT_EQ (pathIn (4), pathOf ("P4"));
    EXPECT_FALSE (warns());

    dropPatch (4, 4);
    EXPECT_EQ (openAlert(), nullptr) << "never asked again";
    EXPECT_EQ (patchIn (4), "P5");
    EXPECT_EQ (slotList->pendingSlot, 4);
}

TEST_F (ProgramChangeListTest, ADropWaitingForItsAnswerAssignsWhatWasDroppedWhateverHappensToTheRow)
{
    struct Case { const char* what; std::function<void (ProgramChangeListTest&)> meanwhile; };

    // Each case disturbs the drag source between the drop and the answer, so the patch must be
    // taken when it is dropped. Removing the patch list has to come last, because every case needs
    // it for its own drops.
    const std::vector<Case> cases {
        { "the row shows another patch", [] (ProgramChangeListTest& t) { t.patchRow (0).update (4); } },
        { "the patch list is gone", [] (ProgramChangeListTest& t) { t.patchList.reset(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Undoes the previous round, which left P1 in this slot; the drop of P3 below would
        // otherwise ask first.
        slotList->clearSlot (9);
        slotList->browserProperties->getChildWithName (ids::ProgChangeOverwriteState).setProperty (ids::state, true, nullptr);
        dropPatch (2, 9);                       // P3, free: assigned at once
        dropPatch (0, 9);                       // P1 over it: asks
        ASSERT_NE (openAlert(), nullptr);

        c.meanwhile (*this);
        answer (confirm);

        EXPECT_EQ (patchIn (9), "P1");
        EXPECT_EQ (pathIn (9), pathOf ("P1"));

        // Gives row 0 its own patch back for the next round; after the second case there is no
        // list left to restore.
        if (patchList != nullptr)
            patchRow (0).update (0);
    }
}

TEST_F (ProgramChangeListTest, FivePatchesDroppedOnSlot126FillTheLastThreeSlots)
{
    for (int row = 0; row < 5; ++row)
        mark (row);

    ASSERT_EQ (patchList->countMultiDrag(), 5);
    // Fetched before the drop, because a successful drop clears the marks this tree is built from.
    const auto order = patchList->getMultiDragTree();

    // A row without a slot takes nothing and leaves the marks.
    ProgramChangeListRowComponent pastTheEnd (*slotList);
    // The highest slot index is 127, so this row lies just past the end.
    pastTheEnd.rowNumber = 128;
    pastTheEnd.itemDropped (SourceDetails ("ProgramChangeMulti", &patchRow (2), {}));
    pastTheEnd.itemDropped (SourceDetails ("ProgramChange", &patchRow (2), {}));
    EXPECT_EQ (patchList->countMultiDrag(), 5);
    EXPECT_EQ (slotList->slots.getNumChildren(), 128);

    // Index 125 is Slot126. The first three patches go to indices 125, 126 and 127, and the other
    // two are left out.
    drop ("ProgramChangeMulti", patchRow (2), 125);

    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_EQ (patchIn (124), "Empty");

    for (int j = 0; j < 3; ++j)
    {
        SCOPED_TRACE (j);
        const auto name = order.getChild (j).getType().toString();
        EXPECT_EQ (patchIn (125 + j), name);
        EXPECT_EQ (pathIn (125 + j), pathOf (name));
    }

    EXPECT_EQ (slotList->slots.getNumChildren(), 128) << "the two left over make no slot";
    EXPECT_EQ (patchList->countMultiDrag(), 0) << "the marks are cleared";
    EXPECT_TRUE (slotList->isUpdatePending());
}

TEST_F (ProgramChangeListTest, SeveralPatchesOverOneAssignedSlotAskOnceBeforeAnySlotChanges)
{
    struct Case { Answer answer; bool assigned; bool stillWarns; };

    for (const auto c : { Case { cancel, false, true }, Case { confirm, true, true }, Case { confirmAndHide, true, false } })
    {
        SCOPED_TRACE (c.answer);
        // The rounds share one list, so the slots of the last round are emptied and the question,
        // which "OK & Hide" turns off, is turned on again.
        slotList->clearAllSlots();
        slotList->browserProperties->getChildWithName (ids::ProgChangeOverwriteState).setProperty (ids::state, true, nullptr);
        // The drop covers indices 10 to 12 and only 11 is taken, so one assigned slot among free
        // ones must hold back the whole drop.
        dropPatch (4, 11);  // P5 in the middle of the target range

        for (int row = 0; row < 3; ++row)
            mark (row);

        drop ("ProgramChangeMulti", patchRow (0), 10);
        ASSERT_NE (openAlert(), nullptr);
        EXPECT_EQ (alerts.getNumAlerts(), 1) << "one question for the whole drop";
        EXPECT_EQ (patchIn (10), "Empty");
        EXPECT_EQ (patchIn (11), "P5");

        answer (c.answer);
        EXPECT_EQ (patchIn (10), c.assigned ? "P1" : "Empty");
        EXPECT_EQ (patchIn (11), c.assigned ? "P2" : "P5");
        EXPECT_EQ (patchIn (12), c.assigned ? "P3" : "Empty");
        EXPECT_EQ (warns(), c.stillWarns);

        // Marks toggle, so any left over after a cancelled drop would be removed, not set, by the
        // next round's clicks.
        patchList->clearMultiDrag();
        // Closed alerts go away through the message loop; waiting for that keeps the count of one
        // alert true in the next round.
        pumpMessagesUntil ([&] { return alerts.getNumAlerts() == 0; });
    }
}

TEST_F (ProgramChangeListTest, MovingASlotCarriesItsPatchAndFreesTheSource)
{
    dropPatch (2, 2);  // Slot3 holds P3
    // Index 9 is free, so the move happens without a question.
    drop ("Reorder", slotRow (2), 9);

    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_EQ (patchIn (9), "P3");
    EXPECT_EQ (pathIn (9), pathOf ("P3"));
    EXPECT_EQ (patchIn (2), "Empty");
    EXPECT_EQ (pathIn (2), "");
    EXPECT_EQ (slot (2).getType().toString(), "Slot3");
    EXPECT_EQ (slot (9).getType().toString(), "Slot10") << "slots keep their names";

    // Onto itself: still asked first, and nothing changes whatever the answer.
    drop ("Reorder", slotRow (9), 9);
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->button1.getButtonText(), "Overwrite");
    EXPECT_EQ (alert->button2.getButtonText(), "Overwrite and Hide");
    // Source and target are the same slot here, so freeing the source after the copy would lose
    // P3.
    answer (confirm);
    EXPECT_EQ (patchIn (9), "P3");
    EXPECT_EQ (pathIn (9), pathOf ("P3"));

    // Onto an assigned slot, cancelled: both keep their patches.
    dropPatch (0, 0);
    drop ("Reorder", slotRow (0), 9);
    answer (cancel);
    EXPECT_EQ (patchIn (0), "P1");
    EXPECT_EQ (patchIn (9), "P3");

    // Confirmed after the dragged row was reused for another slot: the dropped slot still moves.
    auto& source = slotRow (0);
    drop ("Reorder", source, 9);
    // Simulates the list reusing the row while the alert is open. The move must use index 0, noted
    // at the drop, and not the row's number at the time of the answer.
    source.rowNumber = 40;
    answer (confirm);
    EXPECT_EQ (patchIn (9), "P1");
    EXPECT_EQ (patchIn (0), "Empty");
    EXPECT_EQ (patchIn (40), "Empty");
}

TEST_F (ProgramChangeListTest, AMovedSlotIsDraggedAsItsPatchNameInWhiteOnBlack)
{
    auto& row = slotRow (0);
    row.setSize (240, 30);
    const auto image = row.createDragImage ("P1");

    // RGB has no alpha channel, so the drag image is opaque.
    EXPECT_EQ (image.getFormat(), juce::Image::RGB);
    EXPECT_EQ (image.getBounds(), row.getLocalBounds());

    // Looks along the middle line of the 30-pixel height; any nearly white pixel in the first 60
    // columns counts as part of the name.
    int white = 0;
    for (int x = 0; x < 60; ++x)
        white += image.getPixelAt (x, 15).getBrightness() > 0.9f ? 1 : 0;

    EXPECT_GT (white, 0) << "the name at the left";
    EXPECT_EQ (image.getPixelAt (200, 15), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (200, 2), juce::Colours::black);
}

TEST_F (ProgramChangeListTest, ClearResetsOnlyItsSlotAndKeepsTheRowNames)
{
    dropPatch (0, 0);
    dropPatch (1, 1);
    dropPatch (2, 2);

    auto& row = slotRow (1);
    bool cleared = false;

    // Runs the item's action without opening the menu, so no display is needed. The flag makes the
    // test fail if there is no "Clear" item.
    for (juce::PopupMenu::MenuItemIterator it (row.popupMenu); it.next();)
    {
        if (it.getItem().text == "Clear")
        {
            it.getItem().action();
            cleared = true;
        }
    }

    ASSERT_TRUE (cleared);
    EXPECT_EQ (patchIn (0), "P1");
    EXPECT_EQ (patchIn (1), "Empty");
    EXPECT_EQ (pathIn (1), "");
    EXPECT_EQ (slot (1).getType().toString(), "Slot2");
    EXPECT_EQ (patchIn (2), "P3");

    // Clearing resets what the slots hold but keeps the 128 children and their names, which give
    // each slot its number.
    slotList->clearAllSlots();

    for (int i = 0; i < 128; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (slot (i).getType().toString(), "Slot" + juce::String (i + 1));
        EXPECT_FALSE (slotList->isSlotAssigned (i));
    }
}

TEST_F (ProgramChangeListTest, APopupClickLightsTheRowUntilItsMenuCloses)
{
    if (! canUseDesktop())
        GTEST_SKIP() << "needs a display";

    // Puts the fixture's owner component on the desktop so that the popup menu can really open.
    ScopedDesktopComponent window (owner);
    auto& row = slotRow (0);
    slotList->addAndMakeVisible (row);
    row.setBounds (0, 0, 200, 35);

    row.mouseDown (makeMouseEvent (row, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_FALSE (row.isHighlighted) << "a plain click opens nothing";

    // The menu opens as a window of its own, so a rise in the number of desktop components shows
    // that it is there.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    row.mouseDown (makeMouseEvent (row, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (row.isHighlighted);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windows; })) << "the menu opens";

    // Dismissing chooses no item, yet the highlight must still end; that happens through the
    // message loop, hence the wait.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! row.isHighlighted; })) << "whatever the menu's result";
    EXPECT_EQ (patchIn (0), "Empty");
}

TEST_F (ProgramChangeListTest, AProgramChangeAfterASlotEditLoadsThatSlotsPatch)
{
    auto& manager = *environment.manager;
    // Program numbers count from 0 like the slot indices, so program 5 addresses Slot6.
    const auto programChange = [&] (int program)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (3, program), 0);
        manager.processMidi (midi, 64);
    };

    dropPatch (3, 5);  // Slot6: P4
    programChange (5);
    // The patch is not loaded inside processMidi() but later, through the message loop.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return manager.getCurrentPatchName() == "P4"; }));

    dropPatch (1, 7);                  // Slot8: P2
    drop ("Reorder", slotRow (5), 1);  // P4 moves to Slot2
    // Loading P2 in between makes sure that P4 below comes from its new slot and is not left over
    // from the first program change.
    programChange (7);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return manager.getCurrentPatchName() == "P2"; }));
    programChange (1);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return manager.getCurrentPatchName() == "P4"; }));

    // A cleared slot and a vacated one load nothing.
    dropPatch (2, 1);  // Slot2: P3, then cleared
    // Program 1 now points at a cleared slot, and program 5 at the one P4 was moved out of.
    slotList->clearSlot (1);
    programChange (1);
    programChange (5);
    // There is no event to wait for when nothing should load, so messages are pumped for a fixed
    // time before checking that P4 is still current.
    pumpMessagesFor (50);
    EXPECT_EQ (manager.getCurrentPatchName(), "P4");
}

} // namespace
} // namespace korvane::test
