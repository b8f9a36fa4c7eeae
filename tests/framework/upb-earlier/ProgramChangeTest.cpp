/*
 * Feeds MIDI blocks with program changes to a patch manager and its receiver, and checks which
 * patch loads. Processing a block at most leaves an update pending; the load follows when the
 * message loop is pumped, so the tests look at the pending flag before pumping and at the current
 * patch after it. The shared environment writes three patches and names four slots in the
 * manager's property tree. Other tests edit or replace that tree, count allocations during
 * processing, or run blocks on a second thread while slots change.
 */
#include "EarlierPatchTestSupport.h"

#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

namespace korvane::test
{
namespace
{

// Events get sample positions 0, 1, 2 and so on in list order, so the last pair given is also the
// last event in the block. Channels count from 1 and programs from 0, as JUCE expects.
juce::MidiBuffer programChanges (const std::vector<std::pair<int, int>>& channelAndProgram)
{
    juce::MidiBuffer midi;
    int sample = 0;

    for (const auto& [channel, program] : channelAndProgram)
        midi.addEvent (juce::MidiMessage::programChange (channel, program), sample++);

    return midi;
}

// The index is the zero-based child position, which is the program number: program 0 reads child
// 0. ValueTree objects are handles to shared data, so setting the property on the temporary
// returned by getChild changes the manager's own tree.
void assign (KVJuce_UniversalPatchManager& manager, int slotIndex, const juce::String& name)
{
    manager.getBrowserProperties()->getChildWithName (ids::ProgChangeSlots).getChild (slotIndex).setProperty (ids::assigned_patch, name, nullptr);
}

struct ProgramChangeEnvironment : EarlierPatchEnvironment<>
{
    ProgramChangeEnvironment()
    {
        // The files are written before the manager is made, so they are in the factory folder when
        // it starts. "Deleted Since" below gets no file, which gives one slot whose name matches
        // no patch.
        for (const auto& [name, cutoff] : std::vector<std::pair<const char*, const char*>> { { "First", "100" }, { "Second", "200" }, { "Third", "300" } })
            writeFixturePatch (factory, { name, { { "Cutoff", cutoff } } });

        makeManager();
        assign (*manager, 0, "First");
        assign (*manager, 1, "Second");
        assign (*manager, 2, "Third");
        assign (*manager, 3, "Deleted Since");
    }

    // Processing only leaves an update pending; pumping the message loop afterwards lets the load
    // happen before the caller checks anything.
    void play (juce::MidiBuffer& midi)
    {
        manager->processMidi (midi, 64);
        pumpMessagesFor (20);
    }

    // Inside this body midi is an lvalue, so the call picks the reference overload above and does
    // not recurse.
    void play (juce::MidiBuffer&& midi) { play (midi); }
};

TEST (EarlierProgramChange, TheLastAssignedProgramOfABlockLoadsOnTheMessageThread)
{
    struct Case
    {
        const char* label;
        std::vector<std::pair<int, int>> changes;
        juce::String loaded;  // empty: nothing loads
    };

    // In the fourth case program 2 points at "Third", but program 60 comes later and its slot is
    // free, so nothing loads: the earlier assigned change is not used as a fallback.
    const std::vector<Case> cases {
        { "program 0 on channel 1 loads slot 1", { { 1, 0 } }, "First" },
        { "the channel is ignored", { { 16, 1 } }, "Second" },
        { "the last change wins", { { 1, 1 }, { 3, 2 } }, "Third" },
        { "the last change wins even when its slot is free", { { 1, 2 }, { 1, 60 } }, "" },
        { "a free slot loads nothing", { { 1, 60 } }, "" },
        { "a name no entry has loads nothing", { { 1, 3 } }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Each case needs a new environment, because a patch that is already current is not loaded
        // again and a leftover from the previous case would change the result.
        ProgramChangeEnvironment env;
        env.listener.events.clear();

        env.play (programChanges (c.changes));

        EXPECT_EQ (env.manager->getCurrentPatchName(), c.loaded);
        // One load gives the listener exactly two events. A case that loads nothing must give
        // none, not merely keep the current name.
        EXPECT_EQ (env.listener.events.size(), c.loaded.isEmpty() ? 0u : 2u);
    }
}

TEST (EarlierProgramChange, TheCurrentPatchIsNotReloadedAndTheMidiStaysUnchanged)
{
    ProgramChangeEnvironment env;
    env.play (programChanges ({ { 1, 1 } }));
    ASSERT_EQ (env.manager->getCurrentPatchName(), "Second");
    env.listener.events.clear();

    // Program 60 comes last and its slot is free, so the block must neither load a patch nor clear
    // the selected mark of "Second".
    auto midi = programChanges ({ { 2, 1 }, { 5, 60 } });
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.5f), 7);
    // A MidiBuffer copy has its own bytes, so this stays as it was whatever processing does to
    // midi.
    const auto before = midi;
    env.play (midi);

    EXPECT_TRUE (env.listener.events.empty());
    EXPECT_TRUE (static_cast<bool> (env.library().findEntry ("Second")[ids::selected])) << "a free slot leaves the mark alone";

    // The loop below advances b along with a and tests only a against its end, so equal counts
    // have to be asserted first.
    ASSERT_EQ (midi.getNumEvents(), before.getNumEvents());

    for (auto a = midi.begin(), b = before.begin(); a != midi.end(); ++a, ++b)
    {
        EXPECT_EQ ((*a).samplePosition, (*b).samplePosition);
        EXPECT_EQ (juce::MemoryBlock ((*a).data, (size_t) (*a).numBytes), juce::MemoryBlock ((*b).data, (size_t) (*b).numBytes));
    }
}

TEST (EarlierProgramChange, SlotEditsReachTheAudioSideAndItAllocatesNothing)
{
    ProgramChangeEnvironment env;
    auto& receiver = env.manager->getProgramChangeReceiver();
    // Programs 9 and 10 read children 9 and 10, which are slots 10 and 11 when counted from one.
    auto midi = programChanges ({ { 1, 9 }, { 1, 10 } });

    {
        // The scope holds nothing but the processing call; the block was built before it, so its
        // allocations are not counted.
        AllocationCounter counter;
        receiver.processMidi (midi);
        EXPECT_EQ (counter.allocations(), 0u);
    }

    EXPECT_FALSE (receiver.isUpdatePending()) << "slots 10 and 11 are free";

    // Child 10 belongs to program 10, the last event of the block, so this single edit turns the
    // same block from ignored into a pending update.
    assign (*env.manager, 10, "Third");
    receiver.processMidi (midi);
    EXPECT_TRUE (receiver.isUpdatePending());
    pumpMessagesFor (20);
    EXPECT_EQ (env.manager->getCurrentPatchName(), "Third");

    // The name "Empty" marks a slot as free. Writing it back must stop the next block from
    // triggering an update.
    assign (*env.manager, 10, "Empty");
    receiver.processMidi (midi);
    EXPECT_FALSE (receiver.isUpdatePending());
}

TEST (EarlierProgramChange, AProgramWithoutASlotTriggersAnUpdateThatLoadsNothing)
{
    auto props = std::make_shared<juce::ValueTree> (ids::UPB_Props);
    juce::ValueTree slots (ids::ProgChangeSlots);
    // The table has a single slot, so program 0 finds a free slot while program 5 lies beyond its
    // end. The two are told apart: the free slot triggers no update, the missing one does and
    // reaches the callback.
    slots.appendChild (juce::ValueTree ("Slot1").setProperty (ids::assigned_patch, "Empty", nullptr), nullptr);
    props->appendChild (slots, nullptr);

    KVJuce_UPB_ProgChangeReciever receiver (props);
    juce::StringArray names;
    receiver.loadCallback = [&] (juce::String name) { names.add (name); };

    receiver.processMidi (programChanges ({ { 1, 0 } }));
    EXPECT_FALSE (receiver.isUpdatePending());

    receiver.processMidi (programChanges ({ { 1, 5 } }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return names.size() == 1; }));
    EXPECT_EQ (names, juce::StringArray ({ "" }));

    // With the whole table gone even program 0 has no slot, so it now behaves as program 5 did
    // above.
    props->removeChild (slots, nullptr);
    receiver.processMidi (programChanges ({ { 1, 0 } }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return names.size() == 2; }));
    EXPECT_EQ (names[1], "");
}

// The audio side runs against slot edits, slot-list replacement and folder-list moves on the
// message thread; it must only ever see the atomic snapshot.
TEST (EarlierProgramChange, TheAudioSideRunsWhileTheMessageThreadEditsTheSlots)
{
    ProgramChangeEnvironment env;
    auto& receiver = env.manager->getProgramChangeReceiver();
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        // The block is built once, outside the loop. Program 127 is its last event, although the
        // edits below change child 5.
        auto midi = programChanges ({ { 1, 5 }, { 1, 6 }, { 1, 127 } });

        while (running)
        {
            receiver.processMidi (midi);
            ++blocks;
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        assign (*env.manager, 5, round % 2 == 0 ? "First" : "Empty");
        env.manager->getBrowserProperties();

        // In rounds 0, 50, 100 and 150 the whole slot list is taken out and put back, so the audio
        // thread also runs while no list is attached.
        if (round % 50 == 0)
        {
            auto props = env.manager->getBrowserProperties();
            auto slots = props->getChildWithName (ids::ProgChangeSlots);
            props->removeChild (slots, nullptr);
            props->appendChild (slots, nullptr);
        }

        pumpMessagesFor (1);
    }

    // The flag must be cleared before the join, as the thread leaves its loop only when it reads
    // false.
    running = false;
    audio.join();
    // This comes after the join, when no further block can trigger an update. One left over from
    // the thread would otherwise spoil the final pending check.
    receiver.cancelPendingUpdate();

    EXPECT_GT (blocks.load(), 0);
    assign (*env.manager, 5, "Empty");
    assign (*env.manager, 6, "Empty");
    assign (*env.manager, 127, "Empty");
    receiver.processMidi (programChanges ({ { 1, 5 }, { 1, 6 }, { 1, 127 } }));
    EXPECT_FALSE (receiver.isUpdatePending()) << "the snapshot follows the last edits";
}

TEST (EarlierProgramChange, AuditionNotesAreMergedBeforeTheReceiverSeesTheBlock)
{
    ProgramChangeEnvironment env;
    // The note is set on the keyboard state, not in the block. The empty buffer passed below must
    // come back holding it, which shows that processMidi merges the keyboard into the caller's
    // buffer.
    env.manager->getAuditionKeyboard().noteOn (1, env.manager->auditionNote, 0.5f);

    juce::MidiBuffer midi;
    env.manager->processMidi (midi, 64);

    ASSERT_EQ (midi.getNumEvents(), 1);
    const auto message = (*midi.begin()).getMessage();
    EXPECT_TRUE (message.isNoteOn());
    EXPECT_EQ (message.getNoteNumber(), 60);
}

} // namespace
} // namespace korvane::test
