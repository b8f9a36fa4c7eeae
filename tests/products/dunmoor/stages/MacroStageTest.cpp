/*
 * Checks how a macro's own value and its sequencer lane add up and reach a mapped parameter as an
 * offset. Tests map a macro to the Vintage parameter, change the macro or the lane, run blocks and
 * then read the offset from the voice's target. Lane values are set per voice, while macro values
 * and mappings are set on the rig for all its voices. Nothing arrives until a block has run.
 */
#include "ModulationStagesRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{

using dunmoor_test::StagesRig;

float offsetOf (StagesRig& rig, int voice) { return rig.voice (voice).target.vintage.macroOffset.load(); }

TEST (MacroStage, MacroValueAndSequencerLaneReachEveryVoicesMappedBinding)
{
    struct Case
    {
        const char* name;
        const char* macroId;
        int macroIndex;
        float macroValue, lane, amount;
    };

    // The id and the index must name the same macro, the id counting from 1 and the index from 0.
    // The expected offset is the sum times the amount, so the third row gives (0.25 + 0.5) * 0.45
    // = 0.3375.
    const Case cases[] = {
        { "macro 1 alone",        "macro1", 0, 0.5f, 0.0f,  0.4f },
        { "macro 1 with lane",    "macro1", 0, 0.5f, 0.25f, 0.4f },
        { "macro 2 with lane",    "macro2", 1, 0.25f, 0.5f, 0.45f },
        { "lane alone, negative", "macro2", 1, 0.0f, 0.5f,  -0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StagesRig rig (4);
        rig.set ("Vintage", 0.5f);   // leaves room for negative amounts
        rig.processBlocks();
        rig.map (c.macroId, "Vintage", c.amount);
        rig.set (c.macroId, c.macroValue);

        for (int v = 0; v < 4; ++v)
            rig.voice (v).macro.setSequencerMacroValue (c.lane, c.macroIndex, 0);

        rig.processBlocks();

        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR (offsetOf (rig, v), (c.macroValue + c.lane) * c.amount, 1.0e-6f) << "voice " << v;
    }
}

TEST (MacroStage, AnImmediateLaneValueActsAtTheNextBlockAndARampInBlockSteps)
{
    StagesRig rig (1);
    rig.map ("macro1", "Vintage", 1.0f);
    rig.processBlocks();
    auto& stage = rig.voice().macro;

    stage.setSequencerMacroValue (0.5f, 0, 0);
    // Even a value without a ramp waits for the next block, so the offset has not moved yet.
    EXPECT_EQ (offsetOf (rig, 0), 0.0f);
    rig.processBlocks (1, 32);
    EXPECT_FLOAT_EQ (offsetOf (rig, 0), 0.5f);

    // From 0.5 to 0.1 over 100 samples, in blocks of 32: 3 partial steps, then the target.
    stage.setSequencerMacroValue (0.1f, 0, 100);
    // Each block covers 32 of the 100 samples, so the first lands at 0.5 - 0.128 = 0.372. The
    // fourth passes sample 100 and stops at the target, and the fifth holds it. The mapping amount
    // is 1, so lane and offset share these values.
    const float expected[] = { 0.5f - 0.4f * 0.32f, 0.5f - 0.4f * 0.64f, 0.5f - 0.4f * 0.96f, 0.1f, 0.1f };

    for (const float e : expected)
    {
        rig.processBlocks (1, 32);
        EXPECT_NEAR (offsetOf (rig, 0), e, 1.0e-5f);
        EXPECT_NEAR (stage.getMacro (0).sequencerModulation, e, 1.0e-5f);
    }

    // A ramp to the value the lane already stands at changes nothing.
    stage.setSequencerMacroValue (0.1f, 0, 64);
    EXPECT_EQ (stage.getLane (0).getCurrentValue(), 0.1f);
    EXPECT_FALSE (stage.getLane (0).isSmoothing());
}

TEST (MacroStage, MappingsAreAppliedOnlyWhenAValueChanges)
{
    StagesRig rig (1);
    rig.map ("macro1", "Vintage", 0.5f);
    rig.set ("macro1", 0.5f);
    rig.voice().macro.setSequencerMacroValue (0.2f, 0, 0);
    rig.processBlocks (8);

    auto& target = rig.voice().target;
    ASSERT_NEAR (target.vintage.macroOffset.load(), 0.35f, 1.0e-6f);

    struct Step
    {
        const char* name;
        std::function<void (StagesRig&)> change;
        bool applies;
    };

    // The steps run on one rig and build on each other, so their order matters. The fourth changes
    // a lane whose macro has no mapping, and thus delivers nothing.
    const Step steps[] = {
        { "nothing",                       [] (StagesRig&) {},                                                  false },
        { "lane set to its value",         [] (StagesRig& r) { r.voice().macro.setSequencerMacroValue (0.2f, 0, 0); }, false },
        { "macro moved to its own value",  [] (StagesRig& r) { r.set ("macro1", 0.5f); },                      false },
        { "other macro's lane",            [] (StagesRig& r) { r.voice().macro.setSequencerMacroValue (0.7f, 1, 0); }, false },
        { "new lane value",                [] (StagesRig& r) { r.voice().macro.setSequencerMacroValue (0.3f, 0, 0); }, true },
        { "new macro value",               [] (StagesRig& r) { r.set ("macro1", 0.6f); },                      true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.change (rig);
        // Cleared after the change and before the blocks, so the count holds only what the blocks
        // deliver.
        target.deliveries = 0;
        rig.processBlocks (6);   // the offset's 4-step ramp has arrived after these
        EXPECT_EQ (target.deliveries > 0, step.applies);

        // Once applied, further blocks with the same values re-apply nothing.
        target.deliveries = 0;
        rig.processBlocks (2);
        EXPECT_EQ (target.deliveries, 0);
    }

    EXPECT_NEAR (target.vintage.macroOffset.load(), (0.6f + 0.3f) * 0.5f, 1.0e-6f);
}

TEST (MacroStage, LaneInputsOutsideTheInterfaceAreIgnored)
{
    StagesRig rig (1);
    auto& stage = rig.voice().macro;
    stage.setSequencerMacroValue (0.4f, 0, 0);
    stage.setSequencerMacroValue (0.9f, 2, 0);
    stage.setSequencerMacroValue (0.9f, -1, 0);
    // Sent to lane 0 after a valid 0.4, so the check below shows that NaN does not replace the
    // stored value.
    stage.setSequencerMacroValue (std::numeric_limits<float>::quiet_NaN(), 0, 0);
    stage.setSequencerMacroValue (0.6f, 1, -5);   // a negative length jumps
    rig.processBlocks (1);

    EXPECT_EQ (stage.getMacro (0).sequencerModulation, 0.4f);
    EXPECT_EQ (stage.getMacro (1).sequencerModulation, 0.6f);
}

} // namespace
