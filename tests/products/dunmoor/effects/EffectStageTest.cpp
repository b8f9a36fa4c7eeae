#include "DistortionChorusRig.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{

namespace Ids = Dunmoor::ParameterIds;

/** Through the effect interface alone, as the processor calls it: a stage switched off leaves
    the buffer as it was; switched on by the host, the next calls drain the switch and the
    settings from the stage's own queues and change the sound. */
template <typename Rig>
void checkInterface (Rig& rig, const char* stateId, std::initializer_list<std::pair<const char*, float>> settings)
{
    korvane::EffectStage& stage = rig.stage;
    juce::AudioBuffer<float> buffer (2, 4096), dry (2, 4096);
    dunmoor_test::fillNoise (buffer, 0, 4096, 5u);
    dry.makeCopyOf (buffer);

    rig.processor.set (stateId, 0.0f);

    for (int start = 0; start < 2048; start += 32)
        stage.process (start, 32, buffer);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (buffer.getSample (c, i), dry.getSample (c, i)) << "channel " << c << ", sample " << i;

    for (const auto& [id, value] : settings)
        rig.processor.set (id, value);

    rig.processor.set (stateId, 1.0f);

    for (int start = 2048; start < 4096; start += 32)
        stage.process (start, 32, buffer);

    double difference = 0.0;

    for (int c = 0; c < 2; ++c)
        for (int i = 3072; i < 4096; ++i)
            difference += std::abs (buffer.getSample (c, i) - dry.getSample (c, i));

    EXPECT_GT (difference, 1.0);
}

} // namespace

TEST (DunmoorEffectStage, DistortionAndChorusDrainTheirOwnQueuesAndKeepOffStill)
{
    {
        SCOPED_TRACE ("distortion");
        dunmoor_test::DistortionRig rig (48000.0f, 512);
        checkInterface (rig, Ids::DistortionState, { { Ids::DistortionDrive, 0.9f }, { Ids::DistortionMix, 1.0f } });
    }
    {
        SCOPED_TRACE ("chorus");
        dunmoor_test::ChorusRig rig (48000.0f, 512);
        checkInterface (rig, Ids::ChorusState, { { Ids::ChorusDepth, 0.8f }, { Ids::ChorusMix, 1.0f } });
    }
}
