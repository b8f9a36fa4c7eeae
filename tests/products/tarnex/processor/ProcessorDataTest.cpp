/*
 * Exercises Tarn_ProcessorData, which keeps the processor's settings in a ValueTree and acts on
 * changes to it: tempo goes to four time units, locks go to parameters, and preset requests go to
 * a callback. DataRig builds one with those parts in reach and runs the first announcement, so
 * each test starts from settled defaults. Tempo set in the tree reaches the units only after
 * runPendingCallbacks(), while locks and presets act as soon as the property is set. Restores are
 * checked for what they accept, replace or ignore.
 */
#include "core/parameters/ProcessorParameterBase.h"
#include "products/tarnex/parameters/LayoutFixture.h"
#include "support/MessagePump.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/processor/ProcessorData.h"
#include "tarnex/processor/UserSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace Tarnex;

namespace
{
namespace IDs = Tarnex::IDs;
namespace ID = Tarnex::ParameterIDs;

struct DataRig
{
    explicit DataRig (int preferredMode = 0)
    {
        // The preferred mode must be in the settings before the data object is built, since the
        // default play mode is taken from it.
        settings.setProperty (IDs::preferredDefaultSequencerMode, preferredMode, nullptr);
        data = std::make_unique<Tarn_ProcessorData> (tree, settings, layout.processor.state,
                                                     Tarn_ProcessorData::TempoUnits { &units[0], &units[1], &units[2], &units[3] });
        // Installed before announceAll(), so that a preset load during the announcement would be
        // recorded.
        data->onReverbPreset = [this] (int n) { presets.push_back (n); };
        data->announceAll();
        data->runPendingCallbacks();
    }

    bool locked (const juce::String& id)
    {
        // The id must name an existing parameter derived from ProcessorParameterBase, as the
        // result of the cast is used directly.
        return dynamic_cast<korvane::ProcessorParameterBase*> (layout.processor.state.getParameter (id))->locked.load();
    }

    void expectTempo (double bpm)
    {
        for (auto& unit : units)
            EXPECT_DOUBLE_EQ (unit.getHostTempo(), bpm);
    }

    tarnex::test::LayoutFixture layout;
    std::array<korvane::ohm::mppi::TimeUnit, 4> units;
    juce::ValueTree tree { IDs::processorData };
    juce::ValueTree settings = Tarnex::UserSettings::createDefaults();
    std::vector<int> presets;
    // Declared last and so destroyed first, while the units, tree and settings it was given still
    // exist.
    std::unique_ptr<Tarn_ProcessorData> data;
};

TEST (TarnexProcessorData, DefaultsComeInOrderWithThePreferredPlayMode)
{
    DataRig rig (2);
    const char* keys[] = { "GlobalTempo", "isExtended", "isBrowserVisible", "ReverbLock", "DelayLock", "DistortionLock",
                           "bendRangeLock", "ReverbPreset", "SequencerSliderView", "SequencerRecord", "SequencerPlayMode", "KeyboardHold" };
    ASSERT_EQ (rig.tree.getNumProperties(), 12);

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (rig.tree.getPropertyName (i).toString(), keys[i]);

    EXPECT_EQ (static_cast<int> (rig.tree[IDs::sequencerPlayMode]), 2);
    EXPECT_TRUE (rig.presets.empty()) << "the announcement leaves the preset out";
    rig.expectTempo (120.0);
}

TEST (TarnexProcessorData, TempoFromTheEditorArrivesAtTheNextBlock)
{
    struct Case
    {
        double set;
        double expected;
    };

    // 0 changes nothing; tempos that are not usable count as 120.
    const Case cases[] = { { 90.0, 90.0 }, { 0.0, 90.0 }, { -5.0, 120.0 }, { 5000.0, 120.0 },
                           { std::numeric_limits<double>::quiet_NaN(), 120.0 }, { 174.5, 174.5 } };

    DataRig rig;
    // The units still hold 120 after this, which shows that the new tempo waits for the pending
    // callbacks.
    rig.tree.setProperty (IDs::globalTempo, 90.0, nullptr);
    rig.expectTempo (120.0);

    // The cases share one rig, so their order counts: 0 is expected to keep the 90 of the case
    // before it. The first case sets the 90 already in the tree, which a ValueTree does not
    // announce; what arrives is the change left pending above.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.set);
        rig.tree.setProperty (IDs::globalTempo, c.set, nullptr);
        rig.data->runPendingCallbacks();
        rig.expectTempo (c.expected);
    }
}

TEST (TarnexProcessorData, TheHostTempoIsAppliedAtOnceAndWrittenOnTheMessageThread)
{
    DataRig rig;
    std::thread audio ([&] { rig.data->hostTempoChanged (96.0); });
    // Joining first means the units are read only after the call has finished. No callbacks are
    // run in between, so the tempo must have been applied inside hostTempoChanged itself.
    audio.join();

    rig.expectTempo (96.0);
    EXPECT_TRUE (korvane::test::pumpMessagesUntil ([&] { return static_cast<double> (rig.tree[IDs::globalTempo]) == 96.0; }));

    // A host tempo of 0 gives 120, unlike a 0 from the editor, which keeps the current tempo.
    std::thread again ([&] { rig.data->hostTempoChanged (0.0); });
    again.join();
    rig.expectTempo (120.0);
}

TEST (TarnexProcessorData, LockSwitchesLockTheirListsAndDestinationsWholly)
{
    struct Case
    {
        // Held by reference, so the identifier must outlive the table.
        const juce::Identifier& key;
        juce::StringArray lockedIds, freeIds;
    };

    // The free ids mark where each lock ends: noteLock leaves step velocities alone, and
    // sequencerLock leaves the randomiser's limits and key. The reverb ids with a suffix show that
    // a destination's modulation parameters lock along with it.
    const Case cases[] = {
        { IDs::noteLock, { ID::stepNoteIds[0], ID::stepNoteIds[15] }, { ID::stepVelocityIds[0] } },
        { IDs::sequencerLock, { ID::Record, ID::SequencerLength, ID::stepVelocityIds[4] },
          { ID::SequencerRandomiseLowerLimit, ID::SequencerRandomiseUpperLimit, ID::SequencerRandomiseKey } },
        { IDs::reverbLock, { ID::ReverbMix, ID::ReverbDamping + ID::LfoRate, ID::ReverbDecay + ID::EnvVelo }, { ID::ReverbPredelay } },
        { IDs::bendRangeLock, { ID::BendRange }, { ID::Portamento } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.toString());
        DataRig rig;
        rig.tree.setProperty (c.key, true, nullptr);

        for (const auto& id : c.lockedIds)
            EXPECT_TRUE (rig.locked (id)) << id;

        for (const auto& id : c.freeIds)
            EXPECT_FALSE (rig.locked (id)) << id;

        rig.tree.setProperty (c.key, false, nullptr);

        for (const auto& id : c.lockedIds)
            EXPECT_FALSE (rig.locked (id)) << id;
    }
}

TEST (TarnexProcessorData, PresetsLoadOnRequestButNeverFromARestore)
{
    DataRig rig;
    rig.tree.setProperty (IDs::reverbPreset, 3, nullptr);
    // Neither -1 nor 9 asks for a preset, so the list still holds only the 3.
    rig.tree.setProperty (IDs::reverbPreset, -1, nullptr);
    rig.tree.setProperty (IDs::reverbPreset, 9, nullptr);
    EXPECT_EQ (rig.presets, std::vector<int> { 3 });

    // Edits go to a copy, because setting the property on the live tree would itself request
    // preset 2.
    auto stored = rig.tree.createCopy();
    stored.setProperty (IDs::reverbPreset, 2, nullptr);
    rig.data->restore (stored);
    EXPECT_EQ (rig.presets, std::vector<int> { 3 });
    EXPECT_EQ (static_cast<int> (rig.tree[IDs::reverbPreset]), -1);
}

TEST (TarnexProcessorData, RestoredValuesOutsideTheirRangeKeepTheCurrentOnes)
{
    struct Case
    {
        const juce::Identifier& key;
        juce::var stored;
        juce::var expected;
    };

    const juce::Identifier other ("FutureSetting");
    // Accepted values keep their form: "140" stays text and 1.5 is not rounded. A refused one
    // leaves the rig's default, such as 120 for a tempo of -3 or 0 for play mode 7. A key the
    // class does not know is carried through.
    const Case cases[] = {
        { IDs::globalTempo, 140.0, 140.0 },
        { IDs::globalTempo, "140", "140" },
        { IDs::globalTempo, -3.0, 120 },
        { IDs::globalTempo, "fast", 120 },
        { IDs::globalTempo, std::numeric_limits<double>::infinity(), 120 },
        { IDs::sequencerPlayMode, 1.5, 1.5 },
        { IDs::sequencerPlayMode, 7, 0 },
        { IDs::reverbLock, true, true },
        { IDs::reverbLock, 5, false },
        { IDs::keyboardHold, "maybe", 0 },
        { other, "kept", "kept" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.key.toString() << " = " << c.stored.toString());
        DataRig rig;
        auto stored = rig.tree.createCopy();
        stored.setProperty (c.key, c.stored, nullptr);
        rig.data->restore (stored);
        // Compared as text, so that values of different var types match: false and 0 both read
        // "0".
        EXPECT_EQ (rig.tree[c.key].toString(), c.expected.toString());
    }

    DataRig rig;
    const auto before = rig.tree.createCopy();
    rig.data->restore (juce::ValueTree ("somethingElse"));
    rig.data->restore ({});
    EXPECT_TRUE (rig.tree.isEquivalentTo (before)) << "a tree that is not processor_data changes nothing";
}

TEST (TarnexProcessorData, SubBlockAndOversamplingSettings)
{
    DataRig rig;
    EXPECT_EQ (rig.data->getSubBlockSamples(), 32);

    // Setting 9 lies past the last choice and gives the same 64 samples as 3. The getter follows a
    // change to the settings without any callback being run.
    const std::pair<int, int> sizes[] = { { 0, 8 }, { 3, 64 }, { 9, 64 } };
    for (const auto& [setting, samples] : sizes)
    {
        rig.settings.setProperty ("subBlockProcessingSize", setting, nullptr);
        EXPECT_EQ (rig.data->getSubBlockSamples(), samples) << setting;
    }

    rig.settings.setProperty (IDs::distortionOversamplingFactor, 1, nullptr);
    EXPECT_EQ (rig.data->getOversamplingFactor(), 8);
}

} // namespace
