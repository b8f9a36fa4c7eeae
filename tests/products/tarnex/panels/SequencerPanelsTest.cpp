/*
 * Exercises the area that shows either the keyboard or the step sequencer. Settings reach the
 * panel by three routes: plugin parameters for steps, length and mode, tree properties for view,
 * play mode and locks, and a queue of lamp records. The rig turns design points into component
 * hits, so the tests learn what the mouse would really meet under the stacked overlays. Clicks and
 * lamp updates need the message loop, so it is pumped before results are read. Tests that count
 * undo steps clear the history first.
 */
#include "products/tarnex/panels/PanelTestRig.h"
#include "support/MessagePump.h"

#include "tarnex/midi/MIDIMaker.h"
#include "tarnex/panels/sequencer/Tarn_Keyboard_Sequencer_Panel.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/sequencer/Sequencer.h"
#include "tarnex/widgets/KVJuce_ImageSwitch.h"
#include "tarnex/widgets/KVJuce_Slider.h"

#include <atomic>
#include <thread>

namespace tarnex::test
{
namespace
{
using namespace Tarnex;
namespace IDs = Tarnex::IDs;

// The area is a member, so it is already built when the constructor body places it and writes the
// visibility, which reaches it as a change. data() returns a ValueTree by value, but copies share
// their content, so writing through one changes the processor's data.
struct SequencerRig : PanelTestRig
{
    explicit SequencerRig (bool showSequencer = true)
    {
        place (area, { 374, 602, 1830, 520 });
        data().setProperty (IDs::isSequencerVisible, showSequencer, nullptr);
    }

    Tarn_Sequencer_Panel& sequencer() { return area.getSequencerPanel(); }
    juce::ValueTree data() { return processor.getProcessorData(); }

    /** What the mouse meets at this design point of the sequencer. */
    juce::Component* at (juce::Point<int> design)
    {
        // getComponentAt finds the topmost visible component that accepts the mouse and passes
        // over hidden or click-through ones. It gives null while the sequencer itself is hidden,
        // so tests that use it need the rig's default argument.
        return sequencer().getComponentAt (sequencer().getLocalPoint (&reference, design));
    }

    /** The design bounds of a component of the sequencer. */
    juce::Rectangle<int> designBounds (const juce::Component& c)
    {
        return reference.getLocalArea (c.getParentComponent(), c.getBounds());
    }

    template <typename Type = juce::Component>
    Type& named (const juce::String& name)
    {
        auto* found = find<Type> (sequencer(), name);

        // A missing name ends the test with that name in the message instead of a null reference.
        // The type matters as well: a step's fader and its note display share the name Step1Note,
        // and only Type tells them apart.
        if (found == nullptr)
            throw std::runtime_error (("nothing named " + name).toStdString());

        return *found;
    }

    Tarn_Keyboard_Sequencer_Panel area { state, processor, reference, selection };
};

// Names of the controls whose state is a property of the processor's tree and not a plugin
// parameter.
const juce::StringArray treeKeys { "SequencerPlayMode", "SequencerSliderView", "NoteLock", "VelocityLock", "SequencerLock" };

TEST (TarnexSequencerPanel, TheKeyboardAndTheSequencerShareOneArea)
{
    SequencerRig rig { false };
    auto* keyboard = &rig.area.getKeyboardPanel();
    auto* sequencer = &rig.sequencer();
    EXPECT_TRUE (keyboard->isVisible());
    EXPECT_FALSE (sequencer->isVisible());
    // The keyboard leaves the top 50 units free, 50 + 470 = 520, while the sequencer takes the
    // full height.
    EXPECT_EQ (keyboard->getBounds(), juce::Rectangle<int> (0, 50, 1828, 470));
    EXPECT_EQ (sequencer->getBounds(), juce::Rectangle<int> (0, 0, 1828, 520));

    for (const auto shown : { true, false, true })
    {
        SCOPED_TRACE (shown);
        rig.data().setProperty (IDs::isSequencerVisible, shown, nullptr);
        EXPECT_EQ (sequencer->isVisible(), shown);
        EXPECT_EQ (keyboard->isVisible(), ! shown);
        EXPECT_EQ (&rig.area.getKeyboardPanel(), keyboard) << "neither is rebuilt";
    }
}

TEST (TarnexSequencerPanel, EveryControlOfBothViewsIsBoundInsideThePanel)
{
    SequencerRig rig;

    for (const auto view : { 0, 1 })
    {
        SCOPED_TRACE (view);
        // View 0 shows the note faders and view 1 the velocity faders, so both have to be visited
        // to meet all of them visible.
        rig.data().setProperty (IDs::sequencerSliderView, view, nullptr);
        checkControls (rig, rig.sequencer(), treeKeys, { "" });
    }
}

TEST (TarnexSequencerPanel, TheLengthOverlayDimsTheStepsBeyondTheLength)
{
    SequencerRig rig;
    const auto& overlay = rig.sequencer().getLengthOverlay();
    EXPECT_FALSE (overlay.isVisible()) << "16 steps dim nothing";

    rig.setPlain ("SequencerLength", 8.0f);
    ASSERT_TRUE (overlay.isVisible());
    const auto dimmed = rig.designBounds (overlay);
    // Steps count from 0, so index 8 is step 9. The span runs from 26 units left of stepX (8) to
    // 26 right of stepX (15), with the box itself shifted 1 to the right.
    EXPECT_EQ (dimmed.getX(), Tarn_Sequencer_Panel::stepX (8) - 26 + 1) << "from step 9";
    EXPECT_EQ (dimmed.getWidth(), Tarn_Sequencer_Panel::stepX (15) + 26 - (Tarn_Sequencer_Panel::stepX (8) - 26));
    EXPECT_EQ (dimmed.getY(), 1192);
    EXPECT_EQ (dimmed.getHeight(), 263);

    for (int step = 0; step < 16; ++step)
    {
        SCOPED_TRACE (step);
        const auto* fader = &rig.named<KVJuce_Slider> (ParameterIDs::stepNoteIds[step]);
        // Height 1304 lies inside the overlay's span of 1192 to 1455. There a click on a dimmed
        // step must meet the overlay and a click on a live step its fader.
        const auto* hit = rig.at ({ Tarn_Sequencer_Panel::stepX (step), 1304 });
        EXPECT_EQ (hit == &overlay, step >= 8);
        EXPECT_EQ (hit == fader, step < 8);
    }

    // Collapsing changes only the vertical span. With length 12 the overlay still starts at the
    // first unused step, index 12.
    rig.data().setProperty (IDs::isExtended, false, nullptr);
    rig.setPlain ("SequencerLength", 12.0f);
    EXPECT_EQ (rig.designBounds (overlay).getY(), 822) << "the collapsed view's span";
    EXPECT_EQ (rig.designBounds (overlay).getX(), Tarn_Sequencer_Panel::stepX (12) - 26 + 1);

    rig.setPlain ("SequencerLength", 16.0f);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.getBounds().isEmpty());
}

TEST (TarnexSequencerPanel, TheArpeggiatorCoversTheStepsButNeverTheSequencerLock)
{
    SequencerRig rig;
    // Some of these points are clicked in other tests: (2133, 1249) resets, (2133, 1331) is the
    // MIDI drag button, (2133, 1413) shifts right and (907, 1169) randomises.
    const juce::Point<int> covered[] { { 987, 1304 }, { 2133, 1167 }, { 2133, 1249 }, { 2133, 1331 }, { 2133, 1413 },
                                       { 907, 1169 }, { 595, 1164 } };
    const juce::Point<int> lockSwitch { 2173, 1099 };

    // Arpeggiator mode comes first, so the two later modes also show that the overlays go away
    // again.
    for (const auto mode : { 2.0f, 0.0f, 1.0f })
    {
        SCOPED_TRACE (mode);
        rig.setPlain ("SeqArpMode", mode);
        const bool arpeggiator = mode == 2.0f;
        EXPECT_EQ (rig.sequencer().getArpeggiatorOverlay (0).isVisible(), arpeggiator);
        EXPECT_EQ (rig.sequencer().getArpeggiatorOverlay (1).isVisible(), arpeggiator);

        for (auto point : covered)
        {
            SCOPED_TRACE (point.toString());
            auto* hit = rig.at (point);
            const bool underOverlay = hit == &rig.sequencer().getArpeggiatorOverlay (0) || hit == &rig.sequencer().getArpeggiatorOverlay (1);
            EXPECT_EQ (underOverlay, arpeggiator);
        }

        EXPECT_EQ (rig.at (lockSwitch), &rig.named ("SequencerLock")) << "a lock taken in any mode can be released";
    }
}

TEST (TarnexSequencerPanel, TheSequencerLockDisablesAllButItsOwnSwitchWhichReleasesIt)
{
    SequencerRig rig;
    auto& lock = rig.named<KVJuce_ImageSwitch> ("SequencerLock");
    auto& noteFader = rig.named<KVJuce_Slider> ("Step3Note");
    rig.data().setProperty (IDs::noteLock, true, nullptr);
    EXPECT_FALSE (noteFader.isEnabled()) << "a note lock disables the note faders";
    EXPECT_TRUE (rig.sequencer().getNoteLockOverlay().isVisible());

    rig.setPlain ("SeqArpMode", 2.0f); // a lock taken in arpeggiator mode
    rig.data().setProperty (IDs::sequencerLock, true, nullptr);
    EXPECT_TRUE (rig.sequencer().getSequencerLockOverlay().isVisible());
    EXPECT_TRUE (lock.getToggleState());

    // getChildren lists direct children only. Exactly one of them, the lock's own switch, may stay
    // enabled; otherwise the lock could not be released with the mouse.
    for (auto* child : rig.sequencer().getChildren())
        EXPECT_EQ (child->isEnabled(), child == &lock) << child->getName();

    // The hit test shows that the mouse reaches the switch. triggerClick alone would not notice an
    // overlay lying on top of it.
    ASSERT_EQ (rig.at ({ 2173, 1099 }), &lock);
    lock.triggerClick();
    korvane::test::pumpMessagesFor (20);
    EXPECT_FALSE ((bool) rig.data().getProperty (IDs::sequencerLock)) << "the switch released it";
    EXPECT_FALSE (rig.sequencer().getSequencerLockOverlay().isVisible());

    for (auto* child : rig.sequencer().getChildren())
        EXPECT_TRUE (child->isEnabled()) << child->getName();

    // Leaving arpeggiator mode takes away its overlays, which would otherwise take this hit. The
    // note lock was set before the sequencer lock and must survive its release.
    rig.setPlain ("SeqArpMode", 0.0f);
    EXPECT_EQ (rig.at ({ Tarn_Sequencer_Panel::stepX (2), 1304 }), &rig.sequencer().getNoteLockOverlay())
        << "the note faders stay covered while notes are locked";
}

TEST (TarnexSequencerPanel, TheViewsSwapFadersAndLockOverlaysAndEachClickIsOneUndoStep)
{
    SequencerRig rig;
    auto& undo = *rig.state.undoManager;
    auto& seq = rig.sequencer();
    rig.data().setProperty (IDs::noteLock, true, nullptr);
    rig.data().setProperty (IDs::sequencerSliderView, 0, nullptr);
    undo.clearUndoHistory();

    const auto clickArea = [&] (int view)
    {
        auto* area = dynamic_cast<juce::Button*> (rig.at ({ view == 0 ? 735 : 847, 1369 }));
        // A failed ASSERT inside a lambda leaves only the lambda, and the test carries on. The
        // point at 735 selects the notes and the one at 847 the velocities.
        ASSERT_NE (area, nullptr);
        area->triggerClick();
        korvane::test::pumpMessagesFor (20);
    };

    const struct { bool velocitiesLocked; } cases[] { { false }, { true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocitiesLocked);
        // Notes stay locked in both cases, so the velocity overlay must depend on its own lock and
        // on the view, not on the other lock.
        rig.data().setProperty (IDs::velocityLock, c.velocitiesLocked, nullptr);
        clickArea (1);
        EXPECT_EQ ((int) rig.data().getProperty (IDs::sequencerSliderView), 1);
        EXPECT_FALSE (seq.getNoteLockOverlay().isVisible());
        EXPECT_EQ (seq.getVelocityLockOverlay().isVisible(), c.velocitiesLocked);
        EXPECT_TRUE (rig.named<KVJuce_Slider> ("Step1Velocity").isVisible());
        EXPECT_FALSE (rig.named<KVJuce_Slider> ("Step1Note").isVisible());
        EXPECT_EQ (rig.named<juce::Slider> ("SequencerSliderView").getValue(), 1.0);

        clickArea (0);
        EXPECT_TRUE (seq.getNoteLockOverlay().isVisible());
        EXPECT_FALSE (seq.getVelocityLockOverlay().isVisible());
        EXPECT_TRUE (rig.named<KVJuce_Slider> ("Step1Note").isVisible());

        // Each click was its own step.
        EXPECT_TRUE (undo.undo());
        // The clicks took the view from 0 to 1 and back to 0, so the first undo lands on 1 and the
        // second on 0. Had both clicks shared one transaction, the first undo would have found no
        // change between start and end.
        EXPECT_EQ ((int) rig.data().getProperty (IDs::sequencerSliderView), 1);
        EXPECT_TRUE (undo.undo());
        EXPECT_EQ ((int) rig.data().getProperty (IDs::sequencerSliderView), 0);
        // Undone steps remain available for redo, so the history is emptied before the next case.
        undo.clearUndoHistory();
    }

    // The switch between the two labels does the same, also as one step.
    auto& viewSwitch = rig.named<juce::Slider> ("SequencerSliderView");
    // The press alone switches the view; no release or drag is needed.
    viewSwitch.mouseDown (leftMouseOn (viewSwitch, { 40.0f, 25.0f }));
    korvane::test::pumpMessagesFor (20);
    EXPECT_EQ ((int) rig.data().getProperty (IDs::sequencerSliderView), 1);
    EXPECT_TRUE (rig.named<KVJuce_Slider> ("Step1Velocity").isVisible());
    EXPECT_TRUE (undo.undo());
    EXPECT_EQ ((int) rig.data().getProperty (IDs::sequencerSliderView), 0);
    EXPECT_TRUE (rig.named<KVJuce_Slider> ("Step1Note").isVisible());
}

TEST (TarnexSequencerPanel, ThePlayModeKnobWritesTheTreeAsOneUndoStepAndFollowsIt)
{
    SequencerRig rig;
    auto& undo = *rig.state.undoManager;
    auto& knob = rig.named<juce::Slider> ("SequencerPlayMode");
    EXPECT_EQ (knob.getMaximum(), 3.0);
    rig.data().setProperty (IDs::sequencerPlayMode, 0.0, nullptr);
    undo.clearUndoHistory();

    knob.setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ ((double) rig.data().getProperty (IDs::sequencerPlayMode), 2.0);
    // Two writes must make two undo steps: one undo goes from 3 to 2, not back to the 0 set
    // beforehand.
    knob.setValue (3.0, juce::sendNotificationSync);
    EXPECT_TRUE (undo.undo());
    EXPECT_EQ ((double) rig.data().getProperty (IDs::sequencerPlayMode), 2.0) << "one change, one undo";
    EXPECT_EQ (knob.getValue(), 2.0) << "the knob follows the tree";

    // Passing no undo manager keeps this write out of the history, and the knob still has to
    // follow.
    rig.data().setProperty (IDs::sequencerPlayMode, 1.0, nullptr);
    EXPECT_EQ (knob.getValue(), 1.0);

    // A drag across several modes is one step too.
    undo.clearUndoHistory();
    knob.mouseDown (leftMouseOn (knob, { 80.0f, 80.0f }));
    knob.mouseDrag (leftMouseOn (knob, { 80.0f, 30.0f }));
    // The drag covers 140 pixels upwards in two moves. The undo below must return to 1, the value
    // before the press, and not to a mode passed on the way.
    knob.mouseDrag (leftMouseOn (knob, { 80.0f, -60.0f }));
    knob.mouseUp (leftMouseOn (knob, { 80.0f, -60.0f }));
    ASSERT_EQ ((double) rig.data().getProperty (IDs::sequencerPlayMode), 3.0);
    EXPECT_TRUE (undo.undo());
    EXPECT_EQ ((double) rig.data().getProperty (IDs::sequencerPlayMode), 1.0);
}

TEST (TarnexSequencerPanel, TheEditsChangeTheStepsAndTheFadersFollow)
{
    SequencerRig rig;
    rig.setPlain ("SequencerLength", 16.0f);

    for (int i = 0; i < 16; ++i)
        rig.setPlain (ParameterIDs::stepNoteIds[i], (float) (40 + i));

    const auto click = [&] (juce::Point<int> design)
    {
        auto* button = dynamic_cast<juce::Button*> (rig.at (design));
        ASSERT_NE (button, nullptr) << design.toString();
        button->triggerClick();
        korvane::test::pumpMessagesFor (20);
    };

    // The notes start as 40 to 55. Shifting right wraps round: step 16's 55 moves to step 1 and
    // step 1's 40 to step 2. The shift left below brings 40 back to step 1.
    click ({ 2133, 1413 }); // shift right
    EXPECT_FLOAT_EQ (rig.plain ("Step2Note"), 40.0f);
    EXPECT_FLOAT_EQ (rig.plain ("Step1Note"), 55.0f);
    EXPECT_FLOAT_EQ ((float) rig.named<KVJuce_Slider> ("Step2Note").getValue(), 40.0f) << "the fader follows";

    click ({ 907, 1413 }); // shift left
    EXPECT_FLOAT_EQ (rig.plain ("Step1Note"), 40.0f);

    // Moved away from 60 so that the reset has something to restore. The reset also levels the
    // notes, which are compared with whatever step 1 then holds.
    rig.setPlain ("Step5Velocity", 120.0f);
    click ({ 2133, 1249 }); // reset
    EXPECT_FLOAT_EQ (rig.plain ("Step5Velocity"), 60.0f);
    EXPECT_FLOAT_EQ ((float) rig.named<KVJuce_Slider> ("Step5Velocity").getValue(), 60.0f);
    const auto root = rig.plain ("Step1Note");

    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (rig.plain (ParameterIDs::stepNoteIds[i]), root);

    click ({ 907, 1169 }); // randomise
    // One velocity other than 60 is enough. Which steps change, and by how much, is left open
    // because the result is random.
    bool changed = false;

    for (int i = 0; i < 16; ++i)
        changed = changed || rig.plain (ParameterIDs::stepVelocityIds[i]) != 60.0f;

    EXPECT_TRUE (changed);
}

TEST (TarnexSequencerPanel, StepLampsFollowTheQueueInOrderFromTheFirstTick)
{
    SequencerRig rig;
    auto& queue = rig.processor.getSequencer().getSequence().getStepStateFifo();

    // Queued with the panel's timer not yet run: the first tick applies them in order.
    for (const auto& record : { Tarn_StepState { 5, true }, { 5, false }, { 6, true }, { 16, true }, { -1, true } })
        ASSERT_TRUE (queue.push (record));

    // Taken in order, step 5 goes on and off again and step 6 stays on; in reverse order 5 would
    // end lit. Records 16 and -1 lie outside the steps 0 to 15 and must not disturb the others.
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return rig.sequencer().isStepLit (6); }, 1000));
    EXPECT_FALSE (rig.sequencer().isStepLit (5));

    queue.push ({ 3, true });
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return rig.sequencer().isStepLit (3); }, 1000)) << "lit at the next tick";
    queue.push ({ 3, false });
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return ! rig.sequencer().isStepLit (3); }, 1000));

    // Nothing left over: a drain with an empty queue changes nothing.
    rig.sequencer().drainStepStates();
    // The lamps are independent: step 3 going on and off has left step 6 lit.
    EXPECT_TRUE (rig.sequencer().isStepLit (6));
}

TEST (TarnexSequencerPanel, TheRandomiseKeyMenuOffersOffAndTwelveRoots)
{
    SequencerRig rig;
    auto& key = rig.named<Tarn_RandomiseKeyDisplay> ("SequencerRandomiseKey");
    const auto menu = key.createMenu();

    juce::StringArray top;
    int melodicUnderD = 0;

    // The iterator stays on the top level by default, so D's submenu needs a loop of its own.
    // next() has to run before getItem() can be used.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        top.add (item.text);

        if (item.text == "D" && item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
                if (sub.getItem().text == "Melodic")
                    melodicUnderD = sub.getItem().itemID;
    }

    EXPECT_EQ (top, juce::StringArray ({ "OFF", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }));
    EXPECT_EQ (melodicUnderD, 28);

    // Item IDs are the parameter's value plus one, because a PopupMenu reports 0 when it is
    // dismissed: ID 28 sets 27, and ID 1 sets 0, which is OFF.
    key.handleMenuResult (melodicUnderD);
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return rig.plain ("SequencerRandomiseKey") == 27.0f; }, 1000));
    key.handleMenuResult (0);
    // No change is expected, so there is no condition to wait for and the loop runs for a fixed
    // time instead.
    korvane::test::pumpMessagesFor (20);
    EXPECT_FLOAT_EQ (rig.plain ("SequencerRandomiseKey"), 27.0f) << "a dismissed menu changes nothing";
    key.handleMenuResult (1);
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return rig.plain ("SequencerRandomiseKey") == 0.0f; }, 1000)) << "OFF";
}

TEST (TarnexSequencerPanel, LimitDisplaysSnapToCNotesAndStepDisplaysOnlyShow)
{
    SequencerRig rig;
    auto& lower = rig.named<Tarnex_NoteDisplay> ("SequencerRandomiseLowerLimit");
    // Values go to the nearest multiple of 12, held between 24 and 120. 50 / 12 = 4.17 gives 48
    // and 54 / 12 = 4.5 rounds up to 60; 10 would give 12 and is raised to 24, 127 would give 132
    // and is lowered to 120.
    const struct { double dragged, snapped; } cases[] { { 10.0, 24.0 }, { 50.0, 48.0 }, { 54.0, 60.0 }, { 59.0, 60.0 }, { 127.0, 120.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dragged);
        EXPECT_DOUBLE_EQ (lower.snapValue (c.dragged, juce::Slider::absoluteDrag), c.snapped);
    }

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::shiftModifier;
    EXPECT_DOUBLE_EQ (lower.snapValue (50.0, juce::Slider::absoluteDrag), 50.0) << "Shift keeps the dragged value";
    // currentModifiers is shared by the whole process, so a Shift left set here would reach the
    // tests that run later.
    juce::ModifierKeys::currentModifiers = {};

    // Both start as true, so the false checked below has to come from the call.
    bool takes = true, childrenTake = true;
    rig.named<Tarnex_NoteDisplay> ("Step1Note").getInterceptsMouseClicks (takes, childrenTake);
    EXPECT_FALSE (takes || childrenTake);
    lower.getInterceptsMouseClicks (takes, childrenTake);
    EXPECT_TRUE (takes);
}

TEST (TarnexSequencerPanel, DraggingTheMidiButtonExportsThePattern)
{
    SequencerRig rig;
    auto& maker = rig.processor.getMidiMaker();
    maker.folder = rig.root.root();
    juce::File dragged;
    // The hook receives the file, which is kept for the checks below, and the export folder is the
    // rig's own.
    maker.startDrag = [&] (const juce::File& file) { dragged = file; };

    auto* button = dynamic_cast<KVJuce_ImageButton*> (rig.at ({ 2133, 1331 }));
    ASSERT_NE (button, nullptr);
    button->mouseDown (leftMouseOn (*button, { 50.0f, 50.0f }));
    // The pointer moves 30 across and 40 down, a distance of 50, far enough to count as a drag and
    // not as a click.
    button->mouseDrag (leftMouseOn (*button, { 80.0f, 90.0f }));
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return dragged != juce::File(); }, 1000));
    EXPECT_TRUE (dragged.existsAsFile());
    EXPECT_TRUE (dragged.hasFileExtension ("mid"));
}

TEST (TarnexSequencerPanel, LampsFollowAProducerOnAnotherThreadToItsLastRecords)
{
    SequencerRig rig;
    auto& queue = rig.processor.getSequencer().getSequence().getStepStateFifo();
    constexpr int records = 40000; // several times the queue: the producer waits while it is full

    // Step s ends lit exactly when s is even.
    std::atomic<bool> done { false };
    std::thread producer ([&queue, &done]
    {
        for (int i = 0; i < records; ++i)
        {
            // Until the last 16 records, whole rows go on and off in turn: i from 0 to 15 on, 16
            // to 31 off. The last 16 start at 39984, a multiple of 16, so they name each step once
            // and leave the final pattern.
            const Tarn_StepState state { i % 16, i >= records - 16 ? (i % 16) % 2 == 0 : (i / 16) % 2 == 0 };

            // push returns false while the queue is full. Room appears only when the panel drains
            // it, which happens on the thread that pumps messages.
            while (! queue.push (state))
                std::this_thread::yield();
        }

        done = true;
    });

    const auto settled = [&]
    {
        for (int step = 0; step < 16; ++step)
            if (rig.sequencer().isStepLit (step) != (step % 2 == 0))
                return false;

        return true;
    };

    // The panel drains while the producer runs; it never waits for the panel.
    korvane::test::pumpMessagesUntil ([&] { return done.load(); }, 60000);
    // Joining before the pumping would stop the draining and leave the producer waiting on a full
    // queue. Its last records may still be queued at this point, so the lamps get more time to
    // settle.
    producer.join();
    EXPECT_TRUE (korvane::test::pumpMessagesUntil (settled, 2000));
}

TEST (TarnexSequencerPanel, ANewPanelShowsTheStoredViewAndLocks)
{
    PanelTestRig rig;
    auto data = rig.processor.getProcessorData();
    // The properties are written before the panel exists, so what it shows must come from reading
    // the tree while it is built, not from a change notice. SequencerRig builds its panel first
    // and would not show this.
    data.setProperty (IDs::sequencerSliderView, 1, nullptr);
    data.setProperty (IDs::velocityLock, true, nullptr);
    data.setProperty (IDs::sequencerLock, false, nullptr);

    Tarn_Keyboard_Sequencer_Panel area { rig.state, rig.processor, rig.reference, rig.selection };
    auto& seq = area.getSequencerPanel();
    EXPECT_TRUE (seq.getVelocityLockOverlay().isVisible());
    EXPECT_FALSE (seq.getNoteLockOverlay().isVisible());
    // The velocity lock disables the visible fader, while the note fader is hidden because view 1
    // is stored.
    EXPECT_FALSE (PanelTestRig::find<KVJuce_Slider> (seq, "Step1Velocity")->isEnabled());
    EXPECT_FALSE (PanelTestRig::find<KVJuce_Slider> (seq, "Step1Note")->isVisible());
}

} // namespace
} // namespace tarnex::test
