/*
 * Checks how the patch manager carries the sequencer's state tree through saving and loading, and
 * which collections it has built in. The tests rely on a ValueTree being a handle to shared data:
 * the fixture keeps a handle to the live tree, so it sees what the manager does to it. A patch
 * must hold a copy, because a tree can have only one parent.
 */
#include "dunmoor/patches/PatchManager.h"
#include "framework/upb/PatchTestSupport.h"

namespace Dunmoor
{
namespace
{

// The number of children follows steps, so a test can tell two states apart by count alone.
juce::ValueTree makeSequencerState (int steps)
{
    juce::ValueTree state ("SEQUENCER_STATE");
    state.setProperty ("rate", 4, nullptr);
    for (int i = 0; i < steps; ++i)
        state.appendChild (juce::ValueTree ("STEP", { { "index", i } }), nullptr);
    return state;
}

class DunmoorPatchManagerTest : public ::testing::Test
{
protected:
    korvane::test::PatchEnvironment<PatchManager> env;
    juce::ValueTree processorState { "STATE" };
    juce::ValueTree sequencer = makeSequencerState (5);

    // Attaches the live tree to its parent before the manager gets it, so a manager that moved it
    // elsewhere would show up in getParent().
    PatchManager& make()
    {
        auto& manager = env.makeManager();
        processorState.appendChild (sequencer, nullptr);
        manager.setSequencerState (sequencer);
        return manager;
    }
};

TEST_F (DunmoorPatchManagerTest, SavingWritesACopyOfTheSequencerLast)
{
    auto& manager = make();

    juce::ValueTree input ("IVT_State");
    input.setProperty ("name", "Pattern", nullptr);
    ASSERT_TRUE (manager.savePatch (input, env.user, false));

    const auto xml = juce::XmlDocument::parse (env.user.getChildFile ("Pattern.xml"));
    ASSERT_NE (xml, nullptr);
    const auto saved = juce::ValueTree::fromXml (*xml);

    juce::StringArray order;
    for (const auto& child : saved)
        order.add (child.getType().toString());
    EXPECT_EQ (order, (juce::StringArray { "metadata", "parameter_data", "macro_data", "SEQUENCER_STATE" }));
    EXPECT_TRUE (saved.getChildWithName ("SEQUENCER_STATE").isEquivalentTo (sequencer));

    // The live tree stays where the processor keeps it, and the current patch holds a copy.
    EXPECT_EQ (sequencer.getParent(), processorState);
    const auto inCurrent = manager.getCurrentPatch().getChildWithName ("SEQUENCER_STATE");
    EXPECT_TRUE (inCurrent.isValid());
    // ValueTree comparison goes by identity, not content, so this proves a separate tree.
    EXPECT_NE (inCurrent, sequencer);
}

TEST_F (DunmoorPatchManagerTest, LoadingReplacesTheSequencerOnlyWhenThePatchCarriesOne)
{
    auto& manager = make();

    auto withSequencer = manager.createEmptyPatch();
    withSequencer.appendChild (makeSequencerState (3), nullptr);
    manager.loadPatchFromTree (withSequencer, {});
    // Read through the fixture's old handle: 3 steps instead of 5 means the live tree was refilled
    // in place, not swapped for another.
    EXPECT_EQ (sequencer.getNumChildren(), 3);
    EXPECT_EQ (sequencer.getParent(), processorState);

    // A patch without a sequencer must leave the 3 steps from the load before.
    manager.loadPatchFromTree (manager.createEmptyPatch(), {});
    EXPECT_EQ (sequencer.getNumChildren(), 3);
}

TEST_F (DunmoorPatchManagerTest, BuiltInCollections)
{
    EXPECT_EQ (make().getDefaultCollections(), (juce::StringArray { "Dunmoor", "User" }));
}

} // namespace
} // namespace Dunmoor
