#include "MacroTestRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using Rig = korvane::test::MacroRig<>;

/** Runs the rig's blocks on a thread of its own, as the audio thread does. */
template <typename Body>
void onAudioThread (Body body)
{
    std::thread audio (body);
    audio.join();
}

TEST (MacroHandover, ApplyingMappingsOnTheAudioThreadAllocatesNothing)
{
    Rig rig;
    rig.map ("macro1", "cutoff", 0.5f);
    rig.map ("macro1", "mix", 0.25f);
    rig.map ("macro2", "drive", -0.5f);
    rig.map ("macro2", "mode", 0.5f);

    // The audio thread takes over the processing once, outside the counted part.
    onAudioThread ([&rig] { rig.runBlocks(); });

    rig.processor.setNormalised ("macro1", 0.75f);
    rig.processor.setNormalised ("macro2", 0.5f);
    rig.processor.macro ("macro1").setMappingAmount ("cutoff", 0.25f);
    rig.processor.macro ("macro2").removeMapping ("drive");

    std::size_t allocations = 1;

    onAudioThread ([&rig, &allocations]
    {
        korvane::test::AllocationCounter counter;
        rig.runBlocks();

        for (int v = 0; v < Rig::numVoices; ++v)
        {
            auto& macro = rig.voice (v).macro1;
            macro.aftertouchDepth = 0.5f;
            macro.aftertouchValue = 0.5f;
            macro.applyMappings();
            rig.voice (v).macro2.applyMappings();
        }

        rig.runBlocks();
        allocations = counter.allocations();
    });

    EXPECT_EQ (allocations, 0u);

    // What the audio thread applied: the latest copy, with the removed mapping cleared.
    EXPECT_NEAR (rig.voice (2).cutoff.macroOffset, (0.25f + 0.75f) * 0.25f, 1.0e-6f);
    EXPECT_NEAR (rig.shared.mix.macroOffset, 0.75f * 0.25f, 1.0e-6f);
    EXPECT_EQ (rig.voice (1).drive.macroOffset, 0.0f);
    EXPECT_NEAR (rig.voice (2).cutoffValue, 10.0f * (0.2f + 0.25f), 1.0e-4f);
}

TEST (MacroHandover, MappingEditsDuringAudioProcessingEndOnTheFinalMappings)
{
    // The message thread keeps editing while the audio thread keeps applying; a copy freed or
    // refilled under the audio thread would show up here under the sanitizers, and a removed
    // mapping re-applied from a stale copy would leave an offset behind.
    Rig rig;
    rig.processor.setNormalised ("macro1", 1.0f);
    auto& macro = rig.processor.macro ("macro1");
    onAudioThread ([&rig] { rig.runBlocks(); });

    std::atomic<bool> running { true };
    std::thread audio ([&rig, &running]
    {
        while (running.load())
        {
            rig.runBlocks (1);

            for (int v = 0; v < Rig::numVoices; ++v)
                rig.voice (v).macro1.applyMappings();
        }
    });

    for (int i = 0; i < 400; ++i)
    {
        rig.map ("macro1", "cutoff", 0.001f * static_cast<float> (i));
        rig.map ("macro1", "drive", -0.001f * static_cast<float> (i));

        if (i % 3 == 0)
            macro.removeMapping ("drive");

        if (i % 7 == 0)
            macro.clearMappings();
    }

    macro.removeMapping ("drive");
    rig.map ("macro1", "cutoff", 0.3f);

    running.store (false);
    audio.join();
    onAudioThread ([&rig] { rig.runBlocks(); });

    for (int v = 0; v < Rig::numVoices; ++v)
        EXPECT_NEAR (rig.voice (v).cutoff.macroOffset, 0.3f, 1.0e-6f) << "voice " << v;

    EXPECT_EQ (rig.voice (0).drive.macroOffset, 0.0f);
    EXPECT_EQ (rig.voice (1).drive.macroOffset, 0.0f);
}

} // namespace
