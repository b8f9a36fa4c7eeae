/*
 * Writes the state of one plugin instance to a binary block and reads it back into other
 * instances, checking what comes across and what a restore leaves alone. savedState() gives a
 * source known values and returns its block; the tests pass that block, whole or damaged, to
 * State::restore. A refused block is judged by Instance::snapshot(), taken before and after, which
 * must not differ. The fuzz test asks less: after many damaged blocks the values must still be
 * finite and within range.
 */
#include "core/files/StateBlob.h"
#include "products/tarnex/parameters/LayoutFixture.h"
#include "support/ScopedDataRoot.h"
#include "tarnex/parameters/Constants.h"
#include "tarnex/processor/PluginState.h"
#include "tarnex/processor/UserSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tarnex;

namespace
{
namespace IDs = Tarnex::IDs;
namespace ID = Tarnex::ParameterIDs;
namespace State = Tarnex::PluginState;

/** One instance's parameters, patch manager and processor settings. */
struct Instance
{
    juce::AudioProcessorValueTreeState& state() { return layout.processor.state; }

    void set (const juce::String& id, float plain)
    {
        auto* p = state().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    float plain (const juce::String& id) { return layout.processor.plain (id); }

    /** Every parameter's normalised value and every processor setting. */
    juce::String snapshot()
    {
        // Values are written with six decimals, so a smaller change in a parameter does not show
        // when two snapshots are compared.
        juce::String text;

        for (auto* p : layout.processor.getParameters())
            text << juce::String (p->getValue(), 6) << ",";

        return text + processorData.toXmlString();
    }

    // Members are built from the top down, and the order matters: layout, units and processorData
    // must exist before data and manager, which are handed references to them.
    korvane::test::ScopedDataRoot root;
    // The random name gives each instance a folder of its own, so two that are alive in one test
    // share no files.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tarnex-state-" + juce::Uuid().toString());
    tarnex::test::LayoutFixture layout;
    std::array<korvane::ohm::mppi::TimeUnit, 4> units;
    juce::ValueTree processorData { IDs::processorData };
    Tarn_ProcessorData data { processorData, Tarnex::UserSettings::createDefaults(), state(), { &units[0], &units[1], &units[2], &units[3] } };
    Tarn_PatchManager manager { state(), { folder }, { folder }, folder.getChildFile ("props.xml"), folder.getChildFile ("lib.xml") };

    ~Instance() { folder.deleteRecursively(); }
};

juce::MemoryBlock savedState()
{
    Instance source;
    source.set (ID::VCFFreq, 1234.0f);
    source.set (ID::SequencerLength, 5.0f);
    // Record on and preset 3 have to differ from the 0 and -1 that the restore test expects, or it
    // could not tell a dropped value from a restored one.
    source.set (ID::Record, 1.0f);
    source.processorData.setProperty (IDs::globalTempo, 133.0, nullptr);
    source.processorData.setProperty (IDs::reverbPreset, 3, nullptr);
    source.processorData.setProperty (IDs::noteLock, true, nullptr);

    juce::MemoryBlock block;
    State::write (source.manager, source.processorData, block);
    return block;
}

TEST (TarnexPluginState, AStateRestoresParametersAndSettingsButNeverRecordOrAPreset)
{
    const auto block = savedState();
    Instance target;
    std::vector<int> presets;
    // Set before the restore, so that a preset load caused by it would be caught in the list.
    target.data.onReverbPreset = [&presets] (int n) { presets.push_back (n); };

    ASSERT_TRUE (State::restore (block.getData(), static_cast<int> (block.getSize()), target.manager, target.data, false));

    EXPECT_NEAR (target.plain (ID::VCFFreq), 1234.0f, 1.0f);
    EXPECT_EQ (target.plain (ID::SequencerLength), 5.0f);
    EXPECT_EQ (target.plain (ID::Record), 0.0f) << "a restore does not start recording";
    EXPECT_EQ (static_cast<double> (target.processorData[IDs::globalTempo]), 133.0);
    EXPECT_EQ (static_cast<int> (target.processorData[IDs::reverbPreset]), -1);
    EXPECT_TRUE (presets.empty());
    EXPECT_TRUE (static_cast<bool> (target.processorData[IDs::noteLock]));

    // The standalone program keeps its own state.
    Instance standalone;
    const auto before = standalone.snapshot();
    // The same block was accepted above with false as the last argument; with true it is refused
    // and nothing is touched.
    EXPECT_FALSE (State::restore (block.getData(), static_cast<int> (block.getSize()), standalone.manager, standalone.data, true));
    EXPECT_EQ (standalone.snapshot(), before);
}

TEST (TarnexPluginState, BlocksThatDoNotReadChangeNothing)
{
    const auto good = savedState();
    const auto* bytes = static_cast<const char*> (good.getData());

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    // A full copy with one byte changed, so the refusal can only come from that byte.
    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock otherRoot;
    korvane::StateBlob::write (juce::ValueTree ("PARAMETERS"), otherRoot);
    juce::MemoryBlock deep;
    {
        // ValueTree copies refer to the same node, so appending to node extends the tree under
        // root. Each turn steps one level down, which leaves 200 levels below the root.
        juce::ValueTree root (IDs::state), node = root;
        for (int i = 0; i < 200; ++i) { juce::ValueTree child ("n"); node.appendChild (child, nullptr); node = child; }
        korvane::StateBlob::write (root, deep);
    }

    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (bytes, 8) },
        { "wrong magic", wrongMagic },
        { "another root", otherRoot },
        { "nested too deeply", deep },
        { "cut inside the text", juce::MemoryBlock (bytes, good.getSize() / 2) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Instance target;
        const auto before = target.snapshot();
        EXPECT_FALSE (State::restore (c.block.getData(), static_cast<int> (c.block.getSize()), target.manager, target.data, false));
        EXPECT_EQ (target.snapshot(), before);
    }
}

TEST (TarnexPluginState, FuzzedBlocksNeverCrashAndLeaveParametersInRange)
{
    const auto good = savedState();
    // The fixed seed makes a failing run repeatable.
    juce::Random random (22);
    Instance target;

    for (int round = 0; round < 300; ++round)
    {
        juce::MemoryBlock block (good);
        auto* bytes = static_cast<char*> (block.getData());
        const int edits = 1 + random.nextInt (8);

        // The edits come before the cut: the block still has its full size here, so nextInt gets a
        // positive limit and each index is inside the block.
        for (int e = 0; e < edits; ++e)
            bytes[random.nextInt (static_cast<int> (block.getSize()))] = static_cast<char> (random.nextInt (256));

        if (random.nextBool())
            block.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (block.getSize()))));

        // The result is not checked, because an edited block may still be readable. One target
        // takes all 300 blocks, so accepted changes pile up until the range checks after the loop.
        State::restore (block.getData(), static_cast<int> (block.getSize()), target.manager, target.data, false);
    }

    for (auto* p : target.layout.processor.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()) && p->getValue() >= 0.0f && p->getValue() <= 1.0f);

    const double tempo = target.processorData[IDs::globalTempo];
    EXPECT_TRUE (tempo >= 1.0 && tempo <= 999.0) << tempo;
}

} // namespace
