/*
 * Loads the built Dunmoor bundle as a host does and checks its description, the sound of a note
 * and its saved state. The shared fixture finds, creates and prepares the instance in SetUp and
 * releases it in TearDown, so each test starts with a freshly loaded plugin.
 */
#include "deliverables/HostedInstrument.h"
#include "support/ScopedDataRoot.h"

namespace
{

class Vst3HostTest : public korvane::test::HostedInstrument
{
protected:
    void SetUp() override { load (DUNMOOR_VST3_BUNDLE); }

    korvane::test::ScopedDataRoot dataRoot;
};

TEST_F (Vst3HostTest, DescribesItselfAsAKorvaneInstrument)
{
    EXPECT_EQ (description().name, "Dunmoor");
    EXPECT_EQ (description().manufacturerName, "Korvane");
    EXPECT_TRUE (description().isInstrument);
    EXPECT_TRUE (description().category.contains ("Instrument"));
    EXPECT_EQ (description().numInputChannels, 0);
    EXPECT_EQ (description().numOutputChannels, 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_GT (instance->getParameters().size(), 100);
}

TEST_F (Vst3HostTest, RendersANote)
{
    const auto peak = playNote (45);
    // A non-finite sample makes the peak -1, so this lower bound catches NaN as well as silence.
    EXPECT_GT (peak, 1.0e-3f);
    EXPECT_LT (peak, 4.0f);
}

TEST_F (Vst3HostTest, StateRoundTripsThroughTheHost)
{
    auto* parameter = instance->getParameters()[0];
    ASSERT_NE (parameter, nullptr);
    const auto original = parameter->getValue();
    // At least 0.4 away from the original, so a restore that does nothing cannot pass: 0.3 becomes
    // 0.9 and 0.5 becomes 0.1.
    const auto changed = original < 0.5f ? 0.9f : 0.1f;

    parameter->setValueNotifyingHost (changed);
    const auto saved = saveState();
    ASSERT_GT (saved.getSize(), 8u);

    parameter->setValueNotifyingHost (original);
    EXPECT_FLOAT_EQ (parameter->getValue(), original);

    restoreState (saved);
    EXPECT_NEAR (parameter->getValue(), changed, 1.0e-4f);

    restoreJunk();
    EXPECT_NEAR (parameter->getValue(), changed, 1.0e-4f);
    EXPECT_GT (playNote (45), 1.0e-3f);
}

} // namespace
