/*
 * Drives MidiCCManager the way a plugin would: the map is edited as a ValueTree, controller
 * messages are passed in, and the resulting parameter values or map contents are checked. Learning
 * goes through the "learn" property, then processMidiBuffer(), which notes controllers, then
 * timerCallback(), which binds them to the learn parameter. Bound controllers go through
 * handleControllerMessage(), which moves parameters directly but queues values for registered
 * targets until the pending update runs. Two tests guard the audio side: it must not allocate, and
 * it must keep working while another thread edits the map.
 */
#include "core/midi/MidiCCManager.h"

#include "TestParameters.h"
#include "support/AllocationCounter.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using korvane::MidiCCManager;
using korvane::test::ParameterHolder;

// Makes one controller event per number, in the given order. The position serves both as sample
// time and for the channel, which runs from 1 to 16 and starts over: the 17th event, at position
// 16, is on channel 1 again.
juce::MidiBuffer controllers (std::initializer_list<int> numbers)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto cc : numbers)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + position % 16, cc, 100), position);
        ++position;
    }
    return midi;
}

class MidiCCManagerTest : public ::testing::Test
{
protected:
    // Passes no undo manager, so bindings added as setup are not undo steps and a later undo()
    // reaches the edit under test.
    void addBinding (const juce::String& id, int cc)
    {
        juce::ValueTree mapping ("MAPPING");
        mapping.setProperty ("id", id, nullptr);
        mapping.setProperty ("cc", cc, nullptr);
        manager.getMap().appendChild (mapping, nullptr);
    }

    // What the editor's footer does with its learn button.
    void setLearnButton (bool on)
    {
        // Puts the button press in a transaction of its own, so undoing it does not also undo what
        // came before.
        processor.undoManager.beginNewTransaction();
        manager.getMap().setProperty ("learn", on, manager.getUndoManager());
    }

    // Declared before the manager, which uses its state and undo manager, and so destroyed after
    // it.
    ParameterHolder processor;
    MidiCCManager manager { processor.state, "Testproduct", "FilterFrequency" };
};

TEST_F (MidiCCManagerTest, StartsWithAnEmptyMapNamingTheProductAndLearnParameter)
{
    const auto map = manager.getMap();
    EXPECT_TRUE (map.hasType ("MIDICC"));
    EXPECT_EQ (map["instrument"].toString(), juce::String ("Testproduct"));
    EXPECT_EQ (map["param"].toString(), juce::String ("FilterFrequency"));
    EXPECT_FALSE (static_cast<bool> (map["learn"]));
    EXPECT_EQ (map.getNumChildren(), 0);
    EXPECT_EQ (manager.getUndoManager(), &processor.undoManager);
    // -1 means that no controller is bound to the parameter.
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), -1);
}

// The undo history grows to four steps here: learning on, 20 bound, 21 bound, learning off. The
// two undo() calls at the end take back the last two.
TEST_F (MidiCCManagerTest, LearnFollowsThePropertyAndItsUndo)
{
    manager.processMidiBuffer (controllers ({ 30 })); // before learning: ignored
    setLearnButton (true);
    EXPECT_TRUE (manager.isLearning());
    EXPECT_TRUE (manager.isTimerRunning());

    const auto before = processor.normalised ("FilterFrequency");
    manager.processMidiBuffer (controllers ({ 20 }));
    // Both controllers arrive before the timer callback runs. It binds them in order, 20 and then
    // 21, and the second replaces the first, so one mapping is left.
    manager.processMidiBuffer (controllers ({ 21 }));
    // Called by hand, so the test does not depend on a running message loop or on real time.
    manager.timerCallback();

    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 21); // the last one wins
    EXPECT_EQ (manager.getMap().getNumChildren(), 1);
    EXPECT_EQ (processor.normalised ("FilterFrequency"), before); // learning moves nothing

    setLearnButton (false);
    EXPECT_FALSE (manager.isLearning());
    EXPECT_FALSE (manager.isTimerRunning());

    // Arrives while learning is off. It must not be kept either, or the callback after the undo
    // below would bind 40.
    manager.processMidiBuffer (controllers ({ 40 }));
    manager.timerCallback();
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 21);

    // The learnt binding applies.
    manager.handleControllerMessage (1, 20, 127);
    EXPECT_EQ (processor.normalised ("FilterFrequency"), before);
    manager.handleControllerMessage (1, 21, 127);
    EXPECT_FLOAT_EQ (processor.normalised ("FilterFrequency"), 1.0f);

    // Undoing the button press turns learning on again; controllers seen while it was off
    // bind nothing.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_TRUE (manager.isLearning());
    EXPECT_TRUE (manager.isTimerRunning());
    manager.timerCallback();
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 21);

    // Each learnt controller is its own undoable step.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 20);
}

// Learning stops when its parameter changes, so a controller moved afterwards is not bound to the
// new parameter until the button is pressed again.
TEST_F (MidiCCManagerTest, ChangingTheLearnParameterStopsLearningAndBindsTheNewOne)
{
    setLearnButton (true);
    manager.processMidiBuffer (controllers ({ 74 }));
    manager.timerCallback();

    manager.setLearnParameter ("Resonance");
    EXPECT_FALSE (manager.isLearning());

    setLearnButton (true);
    // Two controllers in the same block follow the same rule as two blocks: the later one, 76, is
    // bound.
    manager.processMidiBuffer (controllers ({ 75, 76 }));
    manager.timerCallback();

    EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 74);
    EXPECT_EQ (manager.getMappedController ("Resonance"), 76);
}

// A switch turns on from 64 upwards. Resonance is value / 127, so 64 gives about 0.504. Pan, whose
// range is centred on zero, gets exactly 0.5 at 64, so that the middle of a controller reaches the
// true centre; its neighbour 63 stays at 63 / 127.
TEST_F (MidiCCManagerTest, ControllerValuesFollowTheParameterKind)
{
    struct Case
    {
        const char* id;
        int value;
        float expectedNormalised;
    };

    const Case cases[] = {
        { "Switch", 63, 0.0f },    { "Switch", 64, 1.0f },  { "Switch", 127, 1.0f },
        { "Pan", 64, 0.5f },       { "Pan", 127, 1.0f },    { "Pan", 0, 0.0f },    { "Pan", 63, 63.0f / 127.0f },
        { "Resonance", 64, 64.0f / 127.0f },                { "Resonance", 127, 1.0f },
        { "Resonance", 300, 1.0f }, { "Resonance", -5, 0.0f }, // out-of-range values are clamped
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " <- " << c.value);
        // The cases share controller 10, so the binding of the previous case has to go first.
        manager.clearAllMappings();
        addBinding (c.id, 10);
        // 0.25 is none of the expected results, so a message that had no effect cannot pass by
        // accident.
        processor.state.getParameter (c.id)->setValueNotifyingHost (0.25f);

        // Sent on channel 5 although other tests use channel 1: a binding stores no channel and
        // applies on this one too.
        manager.handleControllerMessage (5, 10, c.value);
        EXPECT_FLOAT_EQ (processor.normalised (c.id), c.expectedNormalised);
    }

    // The parameter's listeners hear it: the value-tree state's plain value follows.
    manager.clearAllMappings();
    addBinding ("Pan", 10);
    manager.handleControllerMessage (1, 10, 64);
    // Normalised 0.5 in the range -1 to 1 is plain 0.0, which differs from the default of 0.2.
    EXPECT_FLOAT_EQ (processor.plain ("Pan"), 0.0f);
}

TEST_F (MidiCCManagerTest, OneControllerMovesEveryParameterBoundToIt)
{
    addBinding ("FilterFrequency", 74);
    addBinding ("Resonance", 74);
    addBinding ("Pan", 75);
    const auto pan = processor.normalised ("Pan");

    manager.handleControllerMessage (1, 74, 127);

    EXPECT_FLOAT_EQ (processor.normalised ("FilterFrequency"), 1.0f);
    EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 1.0f);
    // Compared exactly and not within a tolerance, because Pan must not be written at all.
    EXPECT_EQ (processor.normalised ("Pan"), pan);
}

// The map is plain data that can hold anything, so bad entries have to be skipped: an unknown id,
// an empty id, a controller number above 127 and a child that is not a MAPPING.
TEST_F (MidiCCManagerTest, UnknownIdsAndForgedMappingsChangeNothingAndPrintNothing)
{
    addBinding ("NoSuchParameter", 74);
    addBinding ("", 74);
    addBinding ("Resonance", 500);
    juce::ValueTree wrongType ("SOMETHING");
    wrongType.setProperty ("id", "Resonance", nullptr);
    wrongType.setProperty ("cc", 74, nullptr);
    manager.getMap().appendChild (wrongType, nullptr);
    const auto resonance = processor.normalised ("Resonance");

    testing::internal::CaptureStdout();
    manager.handleControllerMessage (1, 74, 127);
    // 500 % 128 is 116, the number a stored 500 would turn into if it were wrapped into range.
    // Nothing may be bound there.
    manager.handleControllerMessage (1, 500 % 128, 127);
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ (processor.normalised ("Resonance"), resonance);
}

// An edit has to reach both the map and the bindings that handleControllerMessage() uses, and so
// does its undo. That is why each stage checks the stored mapping and then sends a message.
TEST_F (MidiCCManagerTest, RemovingAndClearingCanBeUndone)
{
    struct Case
    {
        const char* name;
        std::function<void (MidiCCManager&)> edit;
        int remainingAfterEdit;
    };

    const Case cases[] = {
        { "remove", [] (MidiCCManager& m) { m.removeMapping ("Resonance"); }, 1 },
        { "clear", [] (MidiCCManager& m) { m.clearAllMappings(); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases run in one fixture, so mappings and undo steps left by the previous case are
        // cleared first.
        manager.getMap().removeAllChildren (nullptr);
        processor.undoManager.clearUndoHistory();
        addBinding ("FilterFrequency", 74);
        addBinding ("Resonance", 71);

        c.edit (manager);
        EXPECT_EQ (manager.getMap().getNumChildren(), c.remainingAfterEdit);
        EXPECT_EQ (manager.getMappedController ("Resonance"), -1);

        // Starts at 0 so that a binding still active after its removal would show up as 1.
        processor.state.getParameter ("Resonance")->setValueNotifyingHost (0.0f);
        manager.handleControllerMessage (1, 71, 127);
        EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 0.0f);

        ASSERT_TRUE (processor.undoManager.undo());
        EXPECT_EQ (manager.getMappedController ("FilterFrequency"), 74);
        EXPECT_EQ (manager.getMappedController ("Resonance"), 71);

        // The restored binding applies again.
        manager.handleControllerMessage (1, 71, 127);
        EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 1.0f);
    }
}

TEST_F (MidiCCManagerTest, EditingABindingRetargetsIt)
{
    addBinding ("Resonance", 71);
    // Changes a property of an existing child. No child is added or removed, so the manager must
    // react to property changes as well.
    manager.getMap().getChild (0).setProperty ("cc", 72, nullptr);
    processor.state.getParameter ("Resonance")->setValueNotifyingHost (0.0f);

    manager.handleControllerMessage (1, 71, 127);
    EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 0.0f);
    manager.handleControllerMessage (1, 72, 127);
    EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 1.0f);
}

TEST_F (MidiCCManagerTest, AudioThreadWorkAllocatesNothing)
{
    addBinding ("FilterFrequency", 74);
    addBinding ("Resonance", 74);
    addBinding ("Switch", 74);
    setLearnButton (true);
    // Built ahead of the counter because filling a MidiBuffer allocates.
    const auto learnBlock = controllers ({ 1, 2, 3, 4 });

    std::size_t allocations = 0;
    {
        korvane::test::AllocationCounter counter;
        for (int value = 0; value < 128; ++value)
            manager.handleControllerMessage (1, 74, value);
        manager.processMidiBuffer (learnBlock);
        // Read inside the scope and checked outside it, so that the test macros cannot add to the
        // count.
        allocations = counter.allocations();
    }

    EXPECT_EQ (allocations, 0u);
    // The last value sent was 127. Reaching 1.0 proves that the loop really applied its bindings
    // and was not free of allocations for lack of work.
    EXPECT_FLOAT_EQ (processor.normalised ("FilterFrequency"), 1.0f);
}

TEST_F (MidiCCManagerTest, TheAudioThreadKeepsApplyingWhileTheMapIsEdited)
{
    // Run under the sanitizers: a binding list freed while the audio thread reads it shows here.
    addBinding ("Resonance", 71);
    std::atomic<bool> stop { false };
    std::atomic<int> applied { 0 };

    std::thread audio ([&]
    {
        while (! stop.load())
        {
            // Sweeps controller 71 through 0 to 127 again and again. Its binding is never edited,
            // while the one for 74 comes and goes.
            manager.handleControllerMessage (1, 71, applied.load() % 128);
            manager.handleControllerMessage (1, 74, 127);
            applied.fetch_add (1);
        }
    });

    // Each round adds a binding and removes it again, so the bindings change 4000 times while the
    // other thread reads them.
    for (int i = 0; i < 2000; ++i)
    {
        addBinding (i % 2 == 0 ? "FilterFrequency" : "Pan", 74);
        manager.removeMapping (i % 2 == 0 ? "FilterFrequency" : "Pan");
        if (i % 100 == 0)
            std::this_thread::yield();
    }

    // The edits may finish before the audio thread has done much. Waiting for 1000 rounds makes
    // sure that it really ran.
    while (applied.load() < 1000)
        std::this_thread::yield();

    stop.store (true);
    // The checks follow the join, so from here on one thread uses the manager and the results are
    // stable.
    audio.join();

    EXPECT_EQ (manager.getMap().getNumChildren(), 1);
    manager.handleControllerMessage (1, 71, 127);
    EXPECT_FLOAT_EQ (processor.normalised ("Resonance"), 1.0f);
}

// A registered target is a callback and not a parameter. Its values wait in a queue and are
// delivered in order when the pending update is handled, here by calling it directly.
TEST_F (MidiCCManagerTest, RegisteredTargetsReceiveValuesOnTheMessageThread)
{
    std::vector<float> received;
    manager.registerTarget ("Morph", [&] (float v) { received.push_back (v); });
    addBinding ("Morph", 5);

    manager.handleControllerMessage (1, 5, 127);
    manager.handleControllerMessage (1, 5, 0);
    // Controller 6 has no binding, so it must not add a third value.
    manager.handleControllerMessage (1, 6, 64);
    EXPECT_TRUE (received.empty());
    EXPECT_TRUE (manager.isUpdatePending());

    manager.handleUpdateNowIfNeeded();
    EXPECT_EQ (received, (std::vector<float> { 1.0f, 0.0f }));

    // A full queue drops the newest values instead of overwriting waiting ones.
    received.clear();
    // The queue holds one value less than its size. That many messages carry 127 and the remaining
    // 11 carry 0, so a 0 at the end of the received values would mean that a waiting one was
    // overwritten.
    for (int i = 0; i < MidiCCManager::callbackQueueSize + 10; ++i)
        manager.handleControllerMessage (1, 5, i < MidiCCManager::callbackQueueSize - 1 ? 127 : 0);
    manager.handleUpdateNowIfNeeded();

    ASSERT_EQ (received.size(), static_cast<size_t> (MidiCCManager::callbackQueueSize - 1));
    EXPECT_FLOAT_EQ (received.back(), 1.0f);
}

} // namespace
