/*
 * Checks the audition note and program changes, first on the separate processors and then through
 * a patch manager. BlockRunner stands in for the audio callback: it merges the keyboard state into
 * a block and records the notes that come out, while pumping the message loop lets time pass and
 * updates arrive. Program change tests write slots into the shared property tree, process a block,
 * check the pending state and then pump so that the callback or the load can run. One test runs
 * both processors together and counts allocations.
 */
#include "PatchTestSupport.h"
#include "support/AllocationCounter.h"
#include "upb/BrowserProperties.h"

namespace korvane::upb
{
namespace
{

using test::pumpMessagesFor;
using test::pumpMessagesUntil;

struct NoteEvent
{
    bool on;
    int note;
    int channel;
    float velocity;
    // The time is when the block was run, not when the note was changed, so it is only as fine as
    // the interval between blocks.
    juce::uint32 atMs;
};

/** Plays the audio side: merges the keyboard state into a block and keeps what came out. */
struct BlockRunner
{
    explicit BlockRunner (AuditionProcessor& a) : audition (a) { midi.ensureSize (4096); }

    void runBlock()
    {
        // The buffer is reused, so it has to be emptied first or the notes of the previous block
        // would be recorded again.
        midi.clear();
        // The final argument tells JUCE to add notes set directly on the keyboard state to the
        // buffer. Without it the audition notes would not show up here.
        audition.keyboardState.processNextMidiBuffer (midi, 0, 512, true);

        for (const auto event : midi)
        {
            const auto m = event.getMessage();
            if (m.isNoteOnOrOff())
                events.push_back ({ m.isNoteOn(), m.getNoteNumber(), m.getChannel(), m.getFloatVelocity(), juce::Time::getMillisecondCounter() });
        }
    }

    // Alternates about 2 ms of message loop with one block, so a note change made on the message
    // thread is recorded soon after it happens.
    void pumpFor (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (ms);
        while (juce::Time::getMillisecondCounter() < end)
        {
            pumpMessagesFor (2);
            runBlock();
        }
    }

    // Only a reference is held, so the processor must outlive the runner.
    AuditionProcessor& audition;
    juce::MidiBuffer midi;
    std::vector<NoteEvent> events;
};

TEST (AuditionTest, ALoadWithAuditionOnPlaysOneSecondNote)
{
    test::PatchEnvironment<> env;
    const auto file = test::writeFixturePatch (env.user, { "Listen", {} });
    auto& manager = env.makeManager();
    BlockRunner audio (manager.getAudition());

    manager.loadPatchFile (file); // audition off: silent
    audio.runBlock();
    EXPECT_TRUE (audio.events.empty());

    manager.getAudition().setAuditionActive (true);
    // Taken before the load, so the measured length also includes the time the load takes.
    const auto loadedAt = juce::Time::getMillisecondCounter();
    manager.loadPatchFile (file);
    audio.runBlock();

    ASSERT_EQ (audio.events.size(), 1u);
    EXPECT_TRUE (audio.events[0].on);
    EXPECT_EQ (audio.events[0].note, 60);
    EXPECT_EQ (audio.events[0].channel, 1);
    // MIDI carries velocity in 7 bits, so 0.5 cannot come back exactly. The nearest steps, 63/127
    // (about 0.496) and 64/127 (about 0.504), both lie within one step of it.
    EXPECT_NEAR (audio.events[0].velocity, 0.5f, 1.0f / 127.0f);

    // 1300 ms leaves room for the latest note-off accepted below, 1150 ms after the load.
    audio.pumpFor (1300);
    ASSERT_EQ (audio.events.size(), 2u);
    EXPECT_FALSE (audio.events[1].on);
    EXPECT_EQ (audio.events[1].note, 60);
    EXPECT_NEAR (static_cast<double> (audio.events[1].atMs - loadedAt), 1000.0, 150.0);
    EXPECT_FALSE (manager.getAudition().isNotePlaying());
}

TEST (AuditionTest, ASecondLoadEndsTheFirstNoteBeforeStartingItsOwn)
{
    AuditionProcessor audition;
    BlockRunner audio (audition);
    audition.setAuditionActive (true);

    audition.restartNote();
    // The first note is cut off after about 300 ms, well before its second is over.
    audio.pumpFor (300);
    audition.note = 64; // the sounding note is still the one that gets the note-off
    const auto secondAt = juce::Time::getMillisecondCounter();
    audition.restartNote();
    audio.pumpFor (1300);

    // The expected order is on 60, off 60, on 64, off 64. If the end time of the first note still
    // applied, note 64 would stop about 700 ms after the second start, outside the 850 to 1150 ms
    // allowed below.
    ASSERT_EQ (audio.events.size(), 4u);
    EXPECT_TRUE (audio.events[0].on);
    EXPECT_EQ (audio.events[0].note, 60);
    EXPECT_FALSE (audio.events[1].on);
    EXPECT_EQ (audio.events[1].note, 60);
    EXPECT_TRUE (audio.events[2].on);
    EXPECT_EQ (audio.events[2].note, 64);
    EXPECT_FALSE (audio.events[3].on);
    EXPECT_EQ (audio.events[3].note, 64);
    EXPECT_NEAR (static_cast<double> (audio.events[3].atMs - secondAt), 1000.0, 150.0);
}

TEST (AuditionTest, SwitchingOffEndsTheNoteAtOnce)
{
    AuditionProcessor audition;
    BlockRunner audio (audition);
    audition.setAuditionActive (true);
    audition.restartNote();
    audio.runBlock();

    audition.setAuditionActive (false);
    audio.runBlock();
    // Waits past the point where the note would have ended by itself, so a second note-off would
    // be recorded and break the count of two.
    audio.pumpFor (1200);

    ASSERT_EQ (audio.events.size(), 2u);
    EXPECT_FALSE (audio.events[1].on);
    EXPECT_FALSE (audition.isNotePlaying());
}

class ProgramChangeTest : public ::testing::Test
{
protected:
    // Declared before the processor because members are initialised in this order and the
    // processor is built from it. Both hold the same tree, so edits made through props reach the
    // processor.
    std::shared_ptr<juce::ValueTree> props = BrowserProperties::createDefault (juce::File ("/tmp"));
    ProgramChangeProcessor processor { props };
    std::vector<juce::String> requested;

    void SetUp() override
    {
        processor.loadCallback = [this] (const juce::String& path) { requested.push_back (path); };
    }

    // Writes both the name and the path. A name other than "Empty" makes the slot count as
    // assigned, while the path is what the callback receives.
    void assign (int slotIndex, const juce::String& path)
    {
        auto slot = props->getChildWithName ("ProgChangeSlots").getChild (slotIndex);
        slot.setProperty ("assigned_patch", juce::File (path).getFileNameWithoutExtension(), nullptr);
        slot.setProperty ("path", path, nullptr);
    }

    static juce::MidiBuffer programChanges (std::initializer_list<std::pair<int, int>> channelAndProgram)
    {
        juce::MidiBuffer midi;
        int sample = 0;
        for (const auto& [channel, program] : channelAndProgram)
            midi.addEvent (juce::MidiMessage::programChange (channel, program), sample++);
        return midi;
    }
};

TEST_F (ProgramChangeTest, ProgramNumbersSelectTheirSlotOnAnyChannel)
{
    assign (3, "/p/three.xml");
    assign (127, "/p/last.xml");

    struct Case
    {
        const char* description;
        std::initializer_list<std::pair<int, int>> events;
        const char* expectedPath; // nullptr: no update at all
    };
    // The program number is the child index, so program 127 reads the 128th child. In the last
    // case program 3 is assigned, but program 5 follows and its slot is Empty, so no update is
    // triggered at all.
    const Case cases[] = {
        { "channel 1", { { 1, 3 } }, "/p/three.xml" },
        { "channel 16", { { 16, 3 } }, "/p/three.xml" },
        { "program 127 is Slot128", { { 1, 127 } }, "/p/last.xml" },
        { "last of several wins", { { 1, 127 }, { 2, 3 } }, "/p/three.xml" },
        { "an Empty slot", { { 1, 5 } }, nullptr },
        { "an Empty slot after an assigned one", { { 1, 3 }, { 1, 5 } }, nullptr },
    };

    for (const auto& c : cases)
    {
        requested.clear();
        auto midi = programChanges (c.events);
        const auto before = midi.getNumEvents();
        processor.processMidi (midi);

        EXPECT_EQ (midi.getNumEvents(), before);
        // Checked before pumping, since delivering the update also clears the pending flag.
        EXPECT_EQ (processor.isUpdatePending(), c.expectedPath != nullptr) << c.description;
        pumpMessagesFor (5);

        if (c.expectedPath == nullptr)
            EXPECT_TRUE (requested.empty()) << c.description;
        else
            EXPECT_EQ (requested, (std::vector<juce::String> { c.expectedPath })) << c.description;
    }
}

TEST_F (ProgramChangeTest, SlotEditsAndAReplacedSlotTableAreSeen)
{
    // The same block is played before and after the edit, so the change in outcome comes from the
    // slot alone.
    auto midi = programChanges ({ { 1, 0 } });
    processor.processMidi (midi);
    EXPECT_FALSE (processor.isUpdatePending());

    assign (0, "/p/first.xml");
    processor.processMidi (midi);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! requested.empty(); }));
    EXPECT_EQ (requested.back(), "/p/first.xml");

    // A stored table of two slots replaces the defaults whole: program 2 has no slot.
    juce::ValueTree shortSlots ("ProgChangeSlots");
    for (int n = 1; n <= 2; ++n)
        shortSlots.appendChild (juce::ValueTree ("Slot" + juce::String (n), { { "assigned_patch", "P" }, { "path", "/p/short" + juce::String (n) } }), nullptr);
    // The old table goes first. getChildWithName returns the first match, so with two tables
    // present the result would depend on their order.
    props->removeChild (props->getChildWithName ("ProgChangeSlots"), nullptr);
    props->addChild (shortSlots, 0, nullptr);

    requested.clear();
    // The short table has children 0 and 1, so program 2 is the first one past its end.
    auto beyond = programChanges ({ { 1, 2 } });
    processor.processMidi (beyond);
    pumpMessagesFor (5);
    EXPECT_TRUE (requested.empty());
    EXPECT_EQ (processor.getPendingSlot(), -1);

    // Program 1 reads the second child, whose path was built as "/p/short2". This shows that the
    // new table is in use and not just that the old one is gone.
    auto second = programChanges ({ { 1, 1 } });
    processor.processMidi (second);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! requested.empty(); }));
    EXPECT_EQ (requested.back(), "/p/short2");
}

TEST (AudioPathTest, AuditionMergeAndProgramChangesDoNotAllocate)
{
    auto props = BrowserProperties::createDefault (juce::File ("/tmp"));
    // Only the name is set, and the slot still counts as assigned: the pending slot is 9 at the
    // end.
    props->getChildWithName ("ProgChangeSlots").getChild (9).setProperty ("assigned_patch", "Nine", nullptr);
    ProgramChangeProcessor programChange (props);
    AuditionProcessor audition;
    audition.setAuditionActive (true);
    // The note is started before counting begins, so the first measured block has a real note to
    // merge.
    audition.restartNote();

    juce::MidiBuffer midi;
    // Reserves storage before the measurement. Clearing a MidiBuffer keeps its storage, so the
    // blocks below can add events without growing it.
    midi.ensureSize (4096);
    const auto programNine = juce::MidiMessage::programChange (1, 9);
    const auto programEmpty = juce::MidiMessage::programChange (4, 20);

    std::size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int block = 0; block < 4; ++block)
        {
            midi.clear();
            // The empty program is placed before the assigned one, so slot 9 is the last change in
            // the block and stays the pending slot.
            midi.addEvent (programEmpty, 0);
            midi.addEvent (programNine, 1);
            audition.keyboardState.processNextMidiBuffer (midi, 0, 256, true);
            programChange.processMidi (midi);
        }
        // Read while the counter is still alive; the expectations come after its scope so that
        // their own allocations are not counted.
        allocations = counter.allocations();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (programChange.isUpdatePending());
    EXPECT_EQ (programChange.getPendingSlot(), 9);
    // The message loop is not pumped here, so the update is cancelled before the processor is
    // destroyed.
    programChange.cancelPendingUpdate();
}

class ProgramChangeLoadTest : public ::testing::Test
{
protected:
    test::PatchEnvironment<> env;

    // Points child 7 at the file and plays program 7 on channel 3. The pump at the end gives the
    // load time to finish, so callers can check the result at once.
    void assignAndPlay (PatchManager& manager, const juce::File& file)
    {
        auto slot = manager.getBrowserProperties()->getChildWithName ("ProgChangeSlots").getChild (7);
        slot.setProperty ("assigned_patch", file.getFileNameWithoutExtension(), nullptr);
        slot.setProperty ("path", file.getFullPathName(), nullptr);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (3, 7), 0);
        manager.getProgramChangeProcessor().processMidi (midi);
        pumpMessagesFor (20);
    }
};

TEST_F (ProgramChangeLoadTest, AProgramChangeLoadsTheSlotsPatchOnTheMessageThread)
{
    const auto file = test::writeFixturePatch (env.factory, { "Slotted", { { "Cutoff", 77.0 } } });
    auto& manager = env.makeManager();

    assignAndPlay (manager, file);

    EXPECT_EQ (manager.getCurrentPatchFile(), file);
    EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 77.0f);

    // The same patch again is not reloaded.
    env.listener.events.clear();
    // Writes the same slot values and plays the same program. No event may follow, because the
    // file is already the current patch.
    assignAndPlay (manager, file);
    EXPECT_TRUE (env.listener.events.empty());
}

TEST_F (ProgramChangeLoadTest, SlotsNamingUntrustedOrForeignFilesLoadNothing)
{
    // The three files fail for different reasons: one lies in a folder that is neither the factory
    // nor the user folder, one is in the factory folder but carries another name as its third
    // field, and one is never written.
    const auto outside = test::writeFixturePatch (env.root.root().getChildFile ("stray"), { "Stray", { { "Cutoff", 1.0 } } });
    const auto foreign = test::writeFixturePatch (env.factory, { "Alien", { { "Cutoff", 2.0 } }, "Tarnex" });
    const auto gone = env.factory.getChildFile ("Gone.xml");
    auto& manager = env.makeManager();

    for (const auto& file : { outside, foreign, gone })
    {
        assignAndPlay (manager, file);
        EXPECT_TRUE (env.listener.events.empty()) << file.getFullPathName();
        // The two existing files hold Cutoff 1 and 2, so a load of either would move the value
        // away from 50.
        EXPECT_FLOAT_EQ (env.processor.plain ("Cutoff"), 50.0f);
    }
}

} // namespace
} // namespace korvane::upb
