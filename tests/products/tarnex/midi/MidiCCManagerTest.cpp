/*
 * Tests how MIDI controllers are bound to parameters and named targets, and how their values are
 * applied. Each test builds a rig with its own properties file, binds controllers by learning or
 * directly, sends messages and reads back parameters or the mapping tree. Parameters change within
 * the call, while learned bindings and target functions arrive through the message thread, so
 * those checks pump messages first. Several tests send from a second thread that plays the audio
 * thread's part.
 */
#include "core/files/ValueTreeFile.h"
#include "products/tarnex/parameters/LayoutFixture.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/midi/MidiCCManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using korvane::MidiCCManager;
using korvane::test::pumpMessagesFor;
using korvane::test::pumpMessagesUntil;

/** Tarnex's parameters and a controller manager over a properties file of the test's own. */
struct ControllerRig
{
    // The file is prepared before the manager is created, because the manager reads its stored map
    // on construction.
    explicit ControllerRig (std::function<void (const juce::File&)> prepareFile = {})
    {
        if (prepareFile)
            prepareFile (propertiesFile);

        manager = std::make_unique<MidiCCManager> (layout.processor.state, propertiesFile, "VCFFreq");
    }

    // Binds directly, without the learn flag or a wait for messages: the parameter is chosen
    // first, then the controller is added to it. The mapping works as soon as this returns.
    void map (const juce::String& id, int cc)
    {
        manager->setLearnParameter (id);
        manager->addMapping (cc);
    }

    float normalised (const juce::String& id) { return layout.processor.normalised (id); }

    // Puts one message per number at samples 0, 1, 2 and so on, all on channel 1 with value 100.
    static juce::MidiBuffer controllers (std::initializer_list<int> numbers)
    {
        juce::MidiBuffer midi;
        int sample = 0;

        for (const int cc : numbers)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, cc, 100), sample++);

        return midi;
    }

    korvane::test::ScopedDataRoot root;
    // The random folder name keeps rigs apart, even in test runs at the same time. Nothing is
    // created on disk here, so without a prepare function the manager finds no file.
    juce::File propertiesFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("tarnex-cc-" + juce::Uuid().toString()).getChildFile ("props.xml");
    tarnex::test::LayoutFixture layout;
    std::unique_ptr<MidiCCManager> manager;

    ~ControllerRig()
    {
        // Members are destroyed after this body has run, so without the reset the manager would
        // outlive the folder of its file.
        manager.reset();
        propertiesFile.getParentDirectory().deleteRecursively();
    }
};

TEST (TarnexMidiCCManager, LearningMapsTheNextControllerAndTheLastOneWins)
{
    ControllerRig rig;
    auto tree = rig.manager->getMappingTree();
    EXPECT_EQ (tree["param"].toString(), "VCFFreq");

    // The tree is a shared handle to the manager's own data, so setting the property here switches
    // learning on in the manager.
    tree.setProperty ("learn", true, nullptr);
    ASSERT_TRUE (rig.manager->isLearning());
    rig.manager->processMidiBuffer (ControllerRig::controllers ({ 74 }));
    // The binding is made on the message thread after the buffer has been processed, hence the
    // wait.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rig.manager->getMappedController ("VCFFreq") == 74; }));

    rig.manager->processMidiBuffer (ControllerRig::controllers ({ 75 }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return rig.manager->getMappedController ("VCFFreq") == 75; }));
    // One child means that 75 replaced 74 and was not added beside it.
    EXPECT_EQ (tree.getNumChildren(), 1);

    // Learning off: controllers bind nothing more.
    tree.setProperty ("learn", false, nullptr);
    rig.manager->processMidiBuffer (ControllerRig::controllers ({ 20 }));
    // There is no event to wait for when nothing should happen, so a late binding gets 20 ms to
    // show itself.
    pumpMessagesFor (20);
    EXPECT_EQ (rig.manager->getMappedController ("VCFFreq"), 75);

    rig.manager->handleControllerMessage (1, 75, 127);
    EXPECT_FLOAT_EQ (rig.normalised ("VCFFreq"), 1.0f);
}

TEST (TarnexMidiCCManager, ControllersMoveEveryParameterBoundToThem)
{
    struct Case
    {
        int value;
        float cutoff;   // normalised
        float delayOn;  // a switch
    };

    // The switch turns at half range: 63 / 127 is about 0.496 and stays off, 64 / 127 is about
    // 0.504 and turns on. The cutoff takes the fraction as it is.
    const Case cases[] = { { 0, 0.0f, 0.0f }, { 63, 63.0f / 127.0f, 0.0f }, { 64, 64.0f / 127.0f, 1.0f }, { 127, 1.0f, 1.0f } };

    ControllerRig rig;
    rig.map ("VCFFreq", 74);
    rig.map ("DelayState", 74);
    rig.map ("VCFResonance", 10);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const float resonance = rig.normalised ("VCFResonance");
        // Sent on channel 3, while other tests use channel 1: the mapping does not depend on the
        // channel.
        rig.manager->handleControllerMessage (3, 74, c.value);
        EXPECT_FLOAT_EQ (rig.normalised ("VCFFreq"), c.cutoff);
        EXPECT_FLOAT_EQ (rig.normalised ("DelayState"), c.delayOn);
        EXPECT_FLOAT_EQ (rig.normalised ("VCFResonance"), resonance) << "another controller's parameter stays";
    }

    rig.manager->clearAllMappings();
    // The last case left the cutoff at 1.0. Were the mapping still there, the value 0 would pull
    // it down to 0.0.
    rig.manager->handleControllerMessage (1, 74, 0);
    EXPECT_FLOAT_EQ (rig.normalised ("VCFFreq"), 1.0f);
}

TEST (TarnexMidiCCManager, TargetsRunOnTheMessageThreadAndMissingOnesAreIgnored)
{
    ControllerRig rig;
    std::vector<float> held;
    rig.manager->addControllerTarget ("KeyboardHold", [&held] (float v) { held.push_back (v); });
    rig.manager->addControllerTarget ("KeyboardHold", [] (float) { FAIL() << "the first function stays"; });
    rig.map ("KeyboardHold", 64);
    // This name is neither a parameter nor a registered target. It shares controller 64 with the
    // real target, so it must not keep that one from being called.
    rig.map ("NoSuchTarget", 64);

    std::thread audio ([&]
    {
        rig.manager->handleControllerMessage (1, 64, 127);
        rig.manager->handleControllerMessage (1, 64, 0);
    });
    audio.join();

    // Reading the vector here is free of races: the functions that fill it run on this thread, and
    // it has not pumped yet.
    EXPECT_TRUE (held.empty()) << "targets wait for the message thread";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return held.size() == 2; }));
    // Both values arrive, in the order sent: 127 becomes 1.0 and 0 becomes 0.0. Merging them into
    // the latest value would lose the press.
    EXPECT_EQ (held, (std::vector<float> { 1.0f, 0.0f }));
}

TEST (TarnexMidiCCManager, AppliesControllersWithoutAllocating)
{
    ControllerRig rig;
    rig.manager->addControllerTarget ("SequencerPlayMode", [] (float) {});
    rig.map ("VCFFreq", 1);
    rig.map ("SequencerPlayMode", 1);

    // With learning on, the buffer below also takes the learning path, so that is measured too.
    rig.manager->getMappingTree().setProperty ("learn", true, nullptr);
    // Built beforehand, because filling a MidiBuffer allocates and would be counted.
    const auto block = ControllerRig::controllers ({ 1, 2 });
    // Starts at 1, so the check passes only if the thread has stored a real count of zero.
    std::size_t counted = 1;

    std::thread audio ([&]
    {
        rig.manager->handleControllerMessage (1, 1, 0);   // the first update posts JUCE's message
        korvane::test::AllocationCounter allocations;

        for (int value = 0; value < 128; ++value)
            rig.manager->handleControllerMessage (1, 1, value);

        rig.manager->processMidiBuffer (block);
        counted = allocations.allocations();
    });
    audio.join();

    EXPECT_EQ (counted, 0u);
}

TEST (TarnexMidiCCManager, ModWheelSensitivitySetsTheFactor)
{
    ControllerRig rig;
    juce::ValueTree settings ("userStateNode");
    settings.addListener (rig.manager.get());

    const std::pair<int, float> cases[] = { { 3, 0.0f }, { 0, 0.1f }, { 1, 0.25f }, { 7, 0.25f }, { 2, 1.0f } };

    for (const auto& [sensitivity, factor] : cases)
    {
        SCOPED_TRACE (sensitivity);
        // A ValueTree notifies its listeners only when a value changes. Neighbouring cases differ,
        // so each one reaches the manager. The 7 stands for a value outside the known settings and
        // gives the same 0.25 as 1.
        settings.setProperty ("modWheelSensitivity", sensitivity, nullptr);
        EXPECT_FLOAT_EQ (rig.manager->getModWheelFactor(), factor);
    }

    settings.removeListener (rig.manager.get());
}

TEST (TarnexMidiCCManager, TheMapComesBackFromThePropertiesFile)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> prepare;
        // The controller expected for the cutoff, or -1 if none is mapped.
        int mappedCutoff;
        const char* param;
    };

    // The stored map differs from a fresh one in each respect: learning is on, another parameter
    // is selected, and controller 21 is bound to the cutoff.
    const auto withMap = [] (const juce::File& file)
    {
        juce::ValueTree props ("props");
        juce::ValueTree map ("MIDICC", { { "learn", true }, { "param", "VCAGain" } });
        map.appendChild (juce::ValueTree ("MAPPING", { { "id", "VCFFreq" }, { "cc", 21 } }), nullptr);
        props.appendChild (map, nullptr);
        ASSERT_TRUE (korvane::saveValueTreeToFile (props, file));
    };

    // A null prepare function leaves the file absent. The garbage case creates the folder itself,
    // since the rig only names it. Each unusable file must give the same result as no file: no
    // mapping, and the default parameter selected.
    const Case cases[] = {
        { "no file", nullptr, -1, "VCFFreq" },
        { "a stored map", withMap, 21, "VCAGain" },
        { "no map in the file", [] (const juce::File& f) { ASSERT_TRUE (korvane::saveValueTreeToFile (juce::ValueTree ("props"), f)); }, -1, "VCFFreq" },
        { "not a value tree", [] (const juce::File& f) { ASSERT_TRUE (f.getParentDirectory().createDirectory() && f.replaceWithText ("garbage")); }, -1, "VCFFreq" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ControllerRig rig (c.prepare);
        EXPECT_EQ (rig.manager->getMappedController ("VCFFreq"), c.mappedCutoff);
        EXPECT_EQ (rig.manager->getMappingTree()["param"].toString(), c.param);
        EXPECT_FALSE (rig.manager->isLearning()) << "learning never survives a restart";

        // A restored mapping must also move its parameter, not just be listed.
        if (c.mappedCutoff >= 0)
        {
            rig.manager->handleControllerMessage (1, c.mappedCutoff, 0);
            EXPECT_FLOAT_EQ (rig.normalised ("VCFFreq"), 0.0f);
        }
    }
}

TEST (TarnexMidiCCManager, TheAudioThreadReadsWhileTheMapChanges)
{
    ControllerRig rig;
    std::atomic<bool> stop { false };

    // Sends controllers 0 to 7 without a pause, the same eight numbers the main thread keeps
    // binding, so lookups and changes meet as often as possible.
    std::thread audio ([&]
    {
        while (! stop.load())
            for (int cc = 0; cc < 8; ++cc)
                rig.manager->handleControllerMessage (1, cc, 90);
    });

    for (int round = 0; round < 300; ++round)
    {
        // The two parameters stay on different controllers: in round 6 the cutoff gets 6 and the
        // resonance (6 + 3) % 8 = 1. Each round moves both, and each tenth one empties the map.
        rig.map ("VCFFreq", round % 8);
        rig.map ("VCFResonance", (round + 3) % 8);

        if (round % 10 == 9)
            rig.manager->clearAllMappings();

        // Runs messages that are already waiting, so their work also falls in between the audio
        // thread's reads.
        pumpMessagesFor (0);
    }

    stop.store (true);
    // The thread uses the rig, so it has to end before the rig is destroyed.
    audio.join();

    // Round 299 ended by clearing the map, so this binds into an empty one and shows that the
    // manager still works.
    rig.map ("VCFFreq", 5);
    rig.manager->handleControllerMessage (1, 5, 0);
    EXPECT_FLOAT_EQ (rig.normalised ("VCFFreq"), 0.0f);
}

} // namespace
