/*
 * Checks the step editor from both sides: mouse and slider input that must end up in the state
 * tree, and tree, setting or queue changes that must show in the widgets. A note is stored as one
 * number, octave times 12 plus semitone, or -1 for an empty step, and a column's octave slider and
 * note cells both present that number. Steps played or recorded on the audio side travel through
 * the stage's queues, which fill while an editor is attached and are drained by the editor,
 * normally from its timer. The last test runs both sides at once.
 */
#include "SequencerViewFixture.h"

namespace dunmoor_test
{
namespace
{
using namespace Dunmoor::SequencerComponents;
using Editor = Dunmoor::Components::Sequencer::Editor;
using Note = Dunmoor::Components::Sequencer::Note;

class StepEditorTest : public SequencerViewTest
{
protected:
    // The cells are stored from the highest semitone down, so B is index 0 and C is index 11; E,
    // semitone 4, is index 7.
    Note& cell (int step, int semitone) { return *column (step).getNotes()[11 - semitone]; }
};

TEST_F (StepEditorTest, ARangeBoundPushesOrPullsTheOtherOne)
{
    openView();

    // The rows run in turn on one view, so each starts from what the last one left. The first row
    // lifts both pitch bounds to 80; the second lowers the upper one to 30 and has to take the
    // lower one down from 80 with it.
    const struct { const char* moved; double value; const char* other; double otherAfter; } cases[] {
        { "NoteLower", 80.0, "NoteUpper", 80.0 },
        { "NoteUpper", 30.0, "NoteLower", 30.0 },
        { "GateLengthLower", 50.0, "GateLengthUpper", 100.0 },   // still below: nothing moves
        { "VelocityUpper", 10.0, "VelocityLower", 10.0 },
        { "Macro2Lower", 90.0, "Macro2Upper", 100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        auto* slider = findNamed<NotchedSlider> (editor(), c.moved);
        ASSERT_NE (slider, nullptr);
        slider->setValue (c.value, juce::sendNotificationSync);
        korvane::test::pumpMessagesFor (10);

        EXPECT_EQ (numberAt (c.moved), c.value);
        EXPECT_EQ (numberAt (c.other), c.otherAfter);
        EXPECT_EQ (findNamed<NotchedSlider> (editor(), c.other)->getValue(), c.otherAfter);
    }

    // A double-click puts the pitch pair back to 48 .. 72.
    findNamed<NotchedSlider> (editor(), "NoteUpper")->mouseDoubleClick (mouse (editor(), { 0.0f, 0.0f }));
    // Both bounds still stand at 30 from the second row, so a double-click on the upper slider
    // alone has to reset the pair.
    EXPECT_EQ (numberAt ("NoteLower"), 48.0);
    EXPECT_EQ (numberAt ("NoteUpper"), 72.0);
}

TEST_F (StepEditorTest, ThePitchButtonRandomisesNotesWithinTheRange)
{
    openView();
    tree().setProperty ("NoteLower", 60, nullptr);
    tree().setProperty ("NoteUpper", 62, nullptr);
    // triggerClick posts the click as a message instead of running it here, so nothing has changed
    // until the pump below.
    findNamed<Dunmoor::Components::Button> (editor(), "NoteRandomize")->triggerClick();
    korvane::test::pumpMessagesFor (20);

    for (int step = 1; step <= 16; ++step)
    {
        SCOPED_TRACE (step);
        EXPECT_GE (intAt ("Note_" + juce::String (step)), 60);
        // The upper bound is exclusive: a range of 60 to 62 yields 60 or 61.
        EXPECT_LT (intAt ("Note_" + juce::String (step)), 62);
    }
}

TEST_F (StepEditorTest, NoteCellsJoinOctaveAndSemitone)
{
    openView();
    auto& e = cell (2, 4);   // E of step 2, on an empty step in octave 4
    // One press does three things: it writes the note, 4 x 12 + 4 = 52, selects the cell, and sets
    // the gate length from the x position.
    e.mouseDown (mouse (e, { 32.0f, 10.0f }));
    korvane::test::pumpMessagesFor (10);
    EXPECT_EQ (intAt ("Note_2"), 52);
    EXPECT_TRUE (e.isSelected());
    EXPECT_NEAR (numberAt ("GateLength_2"), 50.0, 2.0);   // taken from the pointer

    tree().setProperty ("Note_3", 64, nullptr);
    korvane::test::pumpMessagesFor (10);
    // Note 64 is semitone 4 in octave 5. Moving the octave keeps the semitone: 2 x 12 + 4 = 28.
    column (3).getOctaveSlider().setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (intAt ("Note_3"), 28);

    // Octave 0 is not kept: the slider goes back to 4 and the note follows, 4 x 12 + 4 = 52.
    column (3).getOctaveSlider().setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (column (3).getOctaveSlider().getValue(), 4.0);
    EXPECT_EQ (intAt ("Note_3"), 52);

    // An empty step only moves its cells.
    column (5).getOctaveSlider().setValue (2.0, juce::sendNotificationSync);
    // The note must stay -1, since joining an octave to an empty step would create a note. The
    // cells still take the new octave, ready for the next press.
    EXPECT_EQ (intAt ("Note_5"), -1);
    EXPECT_EQ (cell (5, 0).octave, 2);
}

TEST_F (StepEditorTest, AShortClickOnTheGateBarRemovesTheNoteAndRemembersTheLength)
{
    openView();
    auto& e = cell (1, 4);
    e.mouseDown (mouse (e, { 45.0f, 10.0f }));
    korvane::test::pumpMessagesFor (10);
    auto& bar = e.getLengthSlider();
    ASSERT_TRUE (bar.isVisible());
    // The press sets the length from its position before anyone can tell a click from a drag. The
    // release one pixel away then counts as a click and removes the note, while the length from
    // the press stays in the tree and in rememberedLength.
    bar.mouseDown (mouse (bar, { 40.0f, 5.0f }));
    bar.mouseUp (mouse (bar, { 41.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, { 40.0f, 5.0f }));
    korvane::test::pumpMessagesFor (20);

    EXPECT_EQ (intAt ("Note_1"), -1);
    EXPECT_FALSE (e.isSelected());
    EXPECT_FALSE (bar.isVisible());
    EXPECT_EQ (column (1).getOctaveSlider().getValue(), 4.0);
    EXPECT_NEAR (bar.rememberedLength, numberAt ("GateLength_1"), 0.01);
    EXPECT_NEAR (bar.rememberedLength, 100.0 * 40.0 / bar.getWidth(), 3.0);   // the press moved it first
}

TEST_F (StepEditorTest, ACtrlStrokeSetsThePitchOfEveryCellItPasses)
{
    openView();
    auto& start = cell (1, 0);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    start.mouseDown (mouse (start, { 30.0f, 10.0f }, ctrl));

    for (int step = 2; step <= 4; ++step)
    {
        auto& c = cell (step, step);
        // The cell's centre is relative to its column, so the column's position is added to get
        // the coordinates that the editor's own drag handler works in.
        const auto at = c.getBounds().getCentre().toFloat() + c.getParentComponent()->getPosition().toFloat();
        editor().mouseDrag (mouse (editor(), at, ctrl));
    }

    // Step 1 was pressed on semitone 0 and steps 2 to 4 were crossed at semitones 2 to 4, all in
    // octave 4: 48, then 50, 51 and 52.
    EXPECT_EQ (intAt ("Note_1"), 48);
    EXPECT_EQ (intAt ("Note_2"), 50);
    EXPECT_EQ (intAt ("Note_3"), 51);
    EXPECT_EQ (intAt ("Note_4"), 52);

    editor().mouseDown (mouse (editor(), { 5.0f, 470.0f }));   // its own background: nothing
    EXPECT_EQ (intAt ("Note_1"), 48);
}

TEST_F (StepEditorTest, ScaleMenuListsOffAndTwelveRootsWithFourTypes)
{
    juce::PopupMenu menu;
    // Item ids are the scale value plus 1, since a popup menu keeps id 0 for nothing chosen. Value
    // 14 is therefore id 15.
    Editor::buildScaleMenu (menu, 14.0f);   // id 15: C# Minor

    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "OFF");
    EXPECT_FALSE (it.getItem().isTicked);

    juce::StringArray roots;
    while (it.next())
    {
        const auto& item = it.getItem();
        roots.add (item.text);
        ASSERT_NE (item.subMenu, nullptr);
        // The root is ticked along with the chosen type, so the current scale can be found without
        // opening each submenu.
        EXPECT_EQ (item.isTicked, item.text == "C#");

        juce::PopupMenu::MenuItemIterator sub (*item.subMenu);
        for (int t = 0; sub.next(); ++t)
        {
            const bool isCurrent = item.text == "C#" && t == 1;
            EXPECT_EQ (sub.getItem().isTicked, isCurrent);
            // The id is 2 + root + 12 x type, both counted from 0. C# is root 1 and Minor is type
            // 1, giving 2 + 1 + 12 = 15. The current root is already in the list, hence the - 1.
            EXPECT_EQ (sub.getItem().itemID, 2 + roots.size() - 1 + 12 * t);
        }
    }
    EXPECT_EQ (roots.joinIntoString (" "), "C C# D D# E F F# G G# A A# B");
}

TEST_F (StepEditorTest, TheQueuesWriteRecordedStepsAndLightThePlayingStep)
{
    openView();
    ASSERT_TRUE (stage().isEditorAttached());

    editor().drainQueues();   // empty: nothing changes
    EXPECT_EQ (intAt ("Note_6"), -1);

    // The stage counts steps from 0 and velocity from 0 to 1, the tree from 1 and in percent: step
    // 5 at 0.8 becomes Note_6 and a Velocity_6 of 80. The tolerance below allows for 0.8 having no
    // exact float form.
    stage().stepRecorded (5, 67, 0.8f);
    stage().stepChanged (2, true);
    editor().drainQueues();

    EXPECT_EQ (intAt ("Note_6"), 67);
    EXPECT_NEAR (numberAt ("Velocity_6"), 80.0, 1e-4);
    EXPECT_EQ (column (6).getOctaveSlider().getValue(), 5.0);
    EXPECT_TRUE (column (3).getStepNumber().getToggleState());
    // Step 3 holds no note at semitone 7; the playing mark belongs to the column's cells, not just
    // to a selected one.
    EXPECT_TRUE (cell (3, 7).isCurrentStep());

    stage().stepChanged (2, false);
    korvane::test::pumpMessagesFor (40);   // the timer drains it
    EXPECT_FALSE (column (3).getStepNumber().getToggleState());
}

TEST_F (StepEditorTest, AGoingEditorStopsTheFeedAndDropsWhatWaits)
{
    openView();
    stage().stepChanged (1, true);
    stage().stepRecorded (1, 60, 0.5f);
    // No messages are pumped after the pushes, so the timer cannot empty the queue first. Without
    // this check the zeros below could pass with nothing ever queued.
    ASSERT_GT (stage().stepChanges.getNumReady(), 0);

    view.reset();

    EXPECT_FALSE (stage().isEditorAttached());
    EXPECT_EQ (stage().stepChanges.getNumReady(), 0);
    EXPECT_EQ (stage().recordedSteps.getNumReady(), 0);

    stage().stepChanged (2, true);   // nothing is queued until an editor exists again
    EXPECT_EQ (stage().stepChanges.getNumReady(), 0);
}

TEST_F (StepEditorTest, LockingStopsRecordingAndLocksTheStepsAndTheTenParameters)
{
    openView();
    setPlain ("SeqRecord", 1.0f);
    // The checks follow without a pump, so the lock has to take effect inside this call.
    instance().setProperty (Dunmoor::SettingsIds::seqLock, true, nullptr);

    EXPECT_EQ (plain ("SeqRecord"), 0.0f);
    EXPECT_TRUE (stage().sequencerLocked.load());
    EXPECT_TRUE (stage().findStateParameter ("Note_3")->locked);
    EXPECT_TRUE (stage().findStateParameter ("StartPoint")->locked);
    // Scale is the counter-example: the lock covers chosen parameters, not the whole sequencer
    // state.
    EXPECT_FALSE (stage().findStateParameter ("Scale")->locked);

    instance().setProperty (Dunmoor::SettingsIds::seqLock, false, nullptr);
    EXPECT_FALSE (stage().sequencerLocked.load());
    EXPECT_FALSE (stage().findStateParameter ("Note_3")->locked);
    // Unlocking must not bring back the recording that the lock stopped.
    EXPECT_EQ (plain ("SeqRecord"), 0.0f);
}

TEST_F (StepEditorTest, TheViewSwitchesRowsAndAnUnknownViewChangesNothing)
{
    openView();
    auto* velocityRange = findNamed<NotchedSlider> (editor(), "VelocityUpper");
    auto* macroRange = findNamed<NotchedSlider> (editor(), "Macro1Upper");

    instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, 1, nullptr);
    EXPECT_FALSE (velocityRange->isVisible());
    EXPECT_TRUE (macroRange->isVisible());
    EXPECT_TRUE (editor().getDragHandler().isVisible());
    EXPECT_TRUE (column (1).getMacroSlider (0).isVisible());
    EXPECT_FALSE (column (1).getVelocitySlider().isVisible());

    // 2 is not a known view. It is set while the macro rows are showing, so falling back to the
    // default rows would be noticed.
    instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, 2, nullptr);
    EXPECT_TRUE (macroRange->isVisible());
    EXPECT_TRUE (column (1).getMacroSlider (0).isVisible());

    instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, 0, nullptr);
    EXPECT_TRUE (velocityRange->isVisible());
    EXPECT_FALSE (editor().getDragHandler().isVisible());
}

TEST_F (StepEditorTest, OneStrokeAcrossTheMacroAreaSetsEveryBarItPasses)
{
    openView();
    instance().setProperty (Dunmoor::SettingsIds::seqNoteMacroView, 1, nullptr);
    auto& handler = editor().getDragHandler();
    // Two macro bars for each of the 16 steps.
    ASSERT_EQ (handler.getNumTargets(), 32);

    // Across macro 1 of steps 1 to 3, near the top of the bars (design y 112..248).
    const float y = 130.0f - 104.0f;
    // The subtraction above turns design y into the handler's own y. At design y 130 the pointer
    // is (248 - 130) / 136 of the way up a bar, about 87 percent, which is why more than 80 is
    // expected below.
    const juce::Point<float> press { 20.0f, y };
    handler.mouseDown (mouse (handler, press));
    for (float x = 20.0f; x <= 200.0f; x += 4.0f)
        handler.mouseDrag (mouse (handler, { x, y }, juce::ModifierKeys::leftButtonModifier, press));
    handler.mouseUp (mouse (handler, { 200.0f, y }, juce::ModifierKeys::leftButtonModifier, press));

    for (int step = 1; step <= 3; ++step)
    {
        SCOPED_TRACE (step);
        EXPECT_GT (numberAt ("Macro1Value_" + juce::String (step)), 80.0);
        EXPECT_EQ (numberAt ("Macro2Value_" + juce::String (step)), 0.0);
    }
    EXPECT_EQ (numberAt ("Macro1Value_4"), 0.0);
}

} // namespace
} // namespace dunmoor_test

namespace dunmoor_test
{
namespace
{

/** The audio side keeps reporting steps while views come and go: it never allocates for
    them, and each new view starts from empty queues. */
TEST_F (StepEditorTest, ViewsComeAndGoWhileTheAudioThreadReportsSteps)
{
    std::atomic<bool> running { true };
    std::atomic<std::size_t> audioAllocations { 0 };
    std::atomic<int> pushes { 0 };

    // The thread captures locals by reference and must be joined before they go. Up to the join
    // the test uses EXPECT and not ASSERT, because an early return would destroy a joinable
    // std::thread, which ends the program.
    std::thread audio ([&]
    {
        // The counter lives only as long as the thread's function, so its total is handed out
        // through an atomic at the end.
        korvane::test::AllocationCounter counter;
        for (int i = 0; running.load(); ++i)
        {
            stage().stepChanged (i % 16, (i & 1) != 0);
            stage().stepRecorded (i % 16, 36 + i % 24, 0.5f);
            pushes.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));   // far busier than any pattern
        }
        audioAllocations.store (counter.allocations());
    });

    for (int round = 0; round < 30; ++round)
    {
        openView();
        korvane::test::pumpMessagesFor (1);
        // The view goes while the other thread may be in the middle of a push; detaching and
        // emptying the queues have to cope with that.
        view.reset();
        EXPECT_FALSE (stage().isEditorAttached());
    }

    running.store (false);
    audio.join();

    // Guards the next check: zero allocations would mean nothing if the thread had never pushed.
    EXPECT_GT (pushes.load(), 0);
    EXPECT_EQ (audioAllocations.load(), 0u);

    // The audio thread has ended, so anything found in the queues now would be left over from an
    // earlier view.
    openView();
    EXPECT_EQ (stage().stepChanges.getNumReady(), 0);
    EXPECT_EQ (stage().recordedSteps.getNumReady(), 0);
}

} // namespace
} // namespace dunmoor_test
