/*
 * Covers saving and restoring the mappings of all declared macros as one tree. getState is checked
 * to return a detached copy, and setState to restore it exactly, as an undoable edit. Further
 * tests feed setState trees that are partial, invalid or hold damaged amounts, then check which
 * mappings survive and what reaches the voices. mappingTree builds such input directly, without
 * going through a macro.
 */
#include "MacroTestRig.h"

#include "core/macros/MacroTreeIds.h"

#include <gtest/gtest.h>

namespace
{

using korvane::test::MacroTestProcessor;
namespace ids = korvane::MacroTreeIds;

// Amounts are var and go into the tree unchecked, so a test can store what setMappingAmount would
// have limited, such as 7.5 or a piece of text. Children keep the order of the list.
juce::ValueTree mappingTree (const juce::String& macroId, std::initializer_list<std::pair<const char*, juce::var>> mappings)
{
    juce::ValueTree macro (macroId);
    macro.setProperty (ids::name, "Saved " + macroId, nullptr);

    for (const auto& [id, amount] : mappings)
        macro.appendChild (juce::ValueTree (ids::mapping, { { ids::id, id }, { ids::amount, amount } }), nullptr);

    return macro;
}

TEST (MacroState, GetStateHoldsEveryDeclaredMacroInOrder)
{
    MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    processor.macro ("macro2").addMapping ("mix");
    processor.macro ("macro2").setMappingAmount ("mix", 0.25f);

    const auto state = manager.getState();

    EXPECT_EQ (state.getType(), ids::macroData);
    ASSERT_EQ (state.getNumChildren(), 2) << "macro3 and macro4 are not declared";
    EXPECT_EQ (state.getChild (0).getType().toString(), juce::String ("macro1"));
    EXPECT_EQ (state.getChild (1).getType().toString(), juce::String ("macro2"));
    EXPECT_TRUE (state.getChild (1).isEquivalentTo (processor.macro ("macro2").mappings));

    // A copy, not the live tree.
    processor.macro ("macro2").clearMappings();
    // The live tree has just been emptied, so the one remaining child shows that the saved state
    // shares no data with it.
    EXPECT_EQ (state.getChild (1).getNumChildren(), 1);
}

TEST (MacroState, SetStateRestoresBothMacrosExactlyAfterOtherEdits)
{
    MacroTestProcessor processor;
    korvane::MacroManager manager { processor.state };
    auto& macro1 = processor.macro ("macro1");
    auto& macro2 = processor.macro ("macro2");

    macro1.addMapping ("mix");
    macro1.setMappingAmount ("mix", 0.4f);
    macro1.addMapping ("cutoff");
    macro1.setMappingAmount ("cutoff", -0.1f);
    macro2.addMapping ("drive");
    macro2.setMappingAmount ("drive", 0.3f);
    const auto saved = manager.getState().createCopy();

    // These edits cover a removed mapping, a changed amount and a replaced set, so the restore has
    // to add, alter and delete to match the saved tree.
    macro1.removeMapping ("mix");
    macro1.setMappingAmount ("cutoff", 0.7f);
    macro2.clearMappings();
    macro2.addMapping ("steps");

    // Separates the restore from the edits above. If they shared a transaction, the undo below
    // could take the "steps" mapping away along with the restore.
    processor.undoManager.beginNewTransaction();
    manager.setState (saved);

    EXPECT_TRUE (macro1.mappings.isEquivalentTo (saved.getChild (0)));
    EXPECT_TRUE (macro2.mappings.isEquivalentTo (saved.getChild (1)));
    EXPECT_TRUE (manager.getState().isEquivalentTo (saved));

    // The restore went through the undo manager, as one step here.
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_TRUE (macro2.getMapping ("steps").isValid());
}

// Pairs an input for setState with the number of mappings each macro should hold afterwards.
struct PartialStateCase
{
    const char* name;
    juce::ValueTree macroData;
    int expectedMacro1Mappings;   // macro1 starts with one mapping, "mix"
    int expectedMacro2Mappings;   // macro2 starts with none
};

TEST (MacroState, MacrosTheStateLacksAndChildrenOfUnknownTypeAreLeftAlone)
{
    const auto data = [] (std::initializer_list<juce::ValueTree> children)
    {
        juce::ValueTree tree (ids::macroData);

        // A JUCE tree node can have only one parent, so a copy is appended and the caller's tree
        // stays free.
        for (const auto& child : children)
            tree.appendChild (child.createCopy(), nullptr);

        return tree;
    };

    // A macro missing from the data differs from one present without children: the first keeps its
    // mapping, the second loses it. Comparing "empty macro_data" with "empty macro1 clears it"
    // shows both outcomes, 1 and 0.
    const PartialStateCase cases[] = {
        { "empty macro_data",           data ({}),                                                               1, 0 },
        { "only macro2",                data ({ mappingTree ("macro2", { { "cutoff", 0.5 } }) }),                1, 1 },
        { "undeclared and unknown",     data ({ mappingTree ("macro3", { { "cutoff", 0.5 } }),
                                                mappingTree ("macro9", { { "cutoff", 0.5 } }),
                                                mappingTree ("Mapping", {}) }),                                  1, 0 },
        { "invalid tree",               juce::ValueTree(),                                                       1, 0 },
        { "empty macro1 clears it",     data ({ mappingTree ("macro1", {}) }),                                   0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MacroTestProcessor processor;
        korvane::MacroManager manager { processor.state };
        processor.macro ("macro1").addMapping ("mix");

        manager.setState (c.macroData);

        EXPECT_EQ (processor.macro ("macro1").mappings.getNumChildren(), c.expectedMacro1Mappings);
        EXPECT_EQ (processor.macro ("macro2").mappings.getNumChildren(), c.expectedMacro2Mappings);
    }
}

TEST (MacroState, RestoredMappingsReachTheVoicesAndDamagedAmountsAreTamed)
{
    korvane::test::MacroRig<> rig;
    // With the macro fully up, each offset equals the amount as it was taken from the state.
    rig.processor.setNormalised ("macro1", 1.0f);
    rig.runBlocks();

    juce::ValueTree data (ids::macroData);
    data.appendChild (mappingTree ("macro1", { { "cutoff", 7.5 },              // beyond 1: taken as 1
                                              { "drive", "not a number" },     // reads as 0
                                              { "noSuchParameter", 0.5 } }),   // skipped
                      nullptr);
    // getChild returns a handle to the same node, so this append changes data itself.
    data.getChild (0).appendChild (juce::ValueTree ("Stray"), nullptr);          // no id: skipped
    rig.manager.setState (data);
    rig.runBlocks();

    for (int v = 0; v < 4; ++v)
    {
        EXPECT_NEAR (rig.voice (v).cutoff.macroOffset, 1.0f, 1.0e-6f) << "voice " << v;
        // Host value 0.2 plus offset 1 makes 1.2, which is clamped to 1 and delivered as 10.
        EXPECT_FLOAT_EQ (rig.voice (v).cutoffValue, 10.0f) << "clamped by the binding";
    }

    // Voice 0 does register "drive", so the 0 comes from the unreadable amount and not from a
    // missing binding.
    EXPECT_EQ (rig.voice (0).drive.macroOffset, 0.0f);
}

} // namespace
