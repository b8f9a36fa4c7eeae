/*
 * Checks how a sequencer lane, held in each voice's macro1, combines with the macro value. The
 * first test writes the lane and aftertouch by hand after the blocks have run and re-applies the
 * mappings itself; the second sets the lane first and leaves the work to the block run. Results
 * are read as macroOffset on a per-voice target (cutoff) and a shared one (mix).
 */
#include "MacroTestRig.h"

#include "dunmoor/macros/MacroParameter.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using Rig = korvane::test::MacroRig<Dunmoor::MacroParameter>;

struct LaneCase
{
    const char* name;
    float macroValue;
    float lane;
    float amount;
    float voice3Aftertouch;   // depth 0.5
    std::array<float, Rig::numVoices> expectedVoiceOffsets;
    float expectedSharedOffset;
};

// The expected offset is (macro + lane + aftertouch * depth) * amount. With voice 3 pressed that
// is (0.5 + 0.25 + 1.0 * 0.5) * 0.4 = 0.5, while the other voices and the shared target stay at
// 0.75 * 0.4 = 0.3.
TEST (SequencerMacroLane, TheLaneAddsToTheMacroValueInEveryVoiceAndTheSharedStage)
{
    const LaneCase cases[] = {
        { "lane with the macro",          0.5f, 0.25f,  0.4f, 0.0f, { 0.3f, 0.3f, 0.3f, 0.3f }, 0.3f },
        { "lane and voice 3 aftertouch",  0.5f, 0.25f,  0.4f, 1.0f, { 0.3f, 0.3f, 0.3f, 0.5f }, 0.3f },
        { "lane alone",                   0.0f, 0.5f,  -0.2f, 0.0f, { -0.1f, -0.1f, -0.1f, -0.1f }, -0.1f },
        { "lane at 0",                    0.5f, 0.0f,   0.4f, 0.0f, { 0.2f, 0.2f, 0.2f, 0.2f }, 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        rig.map ("macro1", "cutoff", c.amount);
        rig.map ("macro1", "mix", c.amount);
        rig.processor.setNormalised ("macro1", c.macroValue);
        // Runs before the fields below are written, so the macro's new value is already in the
        // voices when applyMappings is called.
        rig.runBlocks();

        // The macro stage copies the lane in and re-applies; the sequencer sets every voice alike.
        for (int v = 0; v < Rig::numVoices; ++v)
        {
            auto& macro = rig.voice (v).macro1;
            macro.aftertouchDepth = 0.5f;
            macro.aftertouchValue = v == 3 ? c.voice3Aftertouch : 0.0f;
            macro.sequencerModulation = c.lane;
            macro.applyMappings();
        }

        for (int v = 0; v < Rig::numVoices; ++v)
            EXPECT_NEAR (rig.voice (v).cutoff.macroOffset, c.expectedVoiceOffsets[static_cast<size_t> (v)], 1.0e-6f) << "voice " << v;

        EXPECT_NEAR (rig.shared.mix.macroOffset, c.expectedSharedOffset, 1.0e-6f);
    }
}

TEST (SequencerMacroLane, TheLaneStaysAppliedWhenTheMacroMoves)
{
    Rig rig;
    rig.map ("macro1", "cutoff", 0.4f);

    for (int v = 0; v < Rig::numVoices; ++v)
        rig.voice (v).macro1.sequencerModulation = 0.25f;

    // Moving the macro after setting the lane must not drop it: without the lane the offset would
    // be 0.75 * 0.4 = 0.3 instead of 0.4.
    rig.processor.setNormalised ("macro1", 0.75f);
    rig.runBlocks();

    EXPECT_NEAR (rig.voice (1).cutoff.macroOffset, (0.75f + 0.25f) * 0.4f, 1.0e-6f);
}

} // namespace
