/*
 * Tests how a ramped binding moves from its current value to a new host value. A host change only
 * sets the target; the value then advances one step with each getNextValue or update call, and
 * update passes it to the callback. The ramp length follows the sample rate set after attaching,
 * and the last step lands on the target exactly. The tests also cover a macro offset added to the
 * host value and input that is not a number.
 */
#include "BindingTestProcessor.h"

#include "core/bindings/RampedParameter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

using korvane::test::BindingTestProcessor;
using korvane::test::makeFloatParameter;

struct RampedBindingFixture : testing::Test
{
    // "level" is continuous, while "steps" has an interval of 1, so it shows whether the binding
    // snaps to the host's steps.
    static std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters()
    {
        std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
        list.push_back (makeFloatParameter ("level"));
        list.push_back (makeFloatParameter ("steps", 0.0f, 1.0f));
        return list;
    }

    // The callback is set before attaching, so it is in place for the attached value, which the
    // first update delivers.
    void attach (const juce::String& id, std::optional<float> rateBeforeAttach = {})
    {
        binding.setCallback ([this] (float v) { delivered.push_back (v); }, id);

        if (rateBeforeAttach)
            binding.setSampleRate (*rateBeforeAttach);

        binding.attachToValueTreeParameter (processor.state, id);
    }

    // Declared before the binding and so destroyed after it, which keeps the host parameters alive
    // while the binding detaches.
    BindingTestProcessor processor { parameters() };
    korvane::RampedParameter binding;
    std::vector<float> delivered;
};

TEST_F (RampedBindingFixture, RampLengthFollowsTheOwnersRateOnlyAfterAttaching)
{
    struct Case { const char* name; std::optional<float> rateBefore; std::optional<float> rateAfter; int steps; };
    // The last case shows that a rate given before attaching has no effect: the ramp keeps 4
    // steps, not the 9 of 96 kHz.
    const Case cases[] = {
        { "48 kHz",                          {},        48000.0f, 4 },
        { "44.1 kHz",                        {},        44100.0f, 4 },
        { "96 kHz",                          {},        96000.0f, 9 },
        { "96 kHz before attaching only",    96000.0f,  {},       4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        korvane::RampedParameter ramped;
        ramped.setCallback (nullptr, "level");

        if (c.rateBefore)
            ramped.setSampleRate (*c.rateBefore);

        ramped.attachToValueTreeParameter (processor.state, "level");

        if (c.rateAfter)
            ramped.setSampleRate (*c.rateAfter);

        // 7 is not reached exactly by adding 7/9 nine times in float.
        processor.setNormalised ("level", 0.7f);

        float previous = 0.0f;

        // The steps before the last must rise strictly between 0 and 7; with 4 steps they are
        // 1.75, 3.5 and 5.25.
        for (int i = 1; i < c.steps; ++i)
        {
            const float v = ramped.getNextValue();
            EXPECT_GT (v, previous) << "step " << i;
            EXPECT_LT (v, 7.0f) << "step " << i;
            previous = v;
        }

        EXPECT_EQ (ramped.getNextValue(), 7.0f) << "the last step lands exactly on the target";

        for (int i = 0; i < 50; ++i)
            ASSERT_EQ (ramped.getNextValue(), 7.0f) << "no change pending: the target stays";

        // Back to 0, so the next case's binding attaches at 0 and ramps over the full distance
        // again.
        processor.setNormalised ("level", 0.0f);
    }
}

TEST_F (RampedBindingFixture, NewTargetMidRampRestartsFromTheCurrentValue)
{
    attach ("level");
    binding.setSampleRate (48000.0f);

    processor.setNormalised ("level", 0.8f);
    EXPECT_FLOAT_EQ (binding.getNextValue(), 2.0f);
    EXPECT_FLOAT_EQ (binding.getNextValue(), 4.0f);

    // The first ramp goes 8 / 4 = 2 per step and stands at 4 here. The new one takes a full 4
    // steps from there, so each is -1.
    processor.setNormalised ("level", 0.0f);
    const float expected[] = { 3.0f, 2.0f, 1.0f };

    for (float e : expected)
        EXPECT_FLOAT_EQ (binding.getNextValue(), e);

    EXPECT_EQ (binding.getNextValue(), 0.0f);
    EXPECT_EQ (binding.getRamp().remaining, 0);
}

TEST_F (RampedBindingFixture, UpdateDeliversOnlyWhileAChangeIsPendingOrARampRuns)
{
    processor.setNormalised ("level", 0.5f);
    attach ("level");
    binding.setSampleRate (48000.0f);

    binding.update (32.0f);
    binding.update (32.0f);
    ASSERT_EQ (delivered, std::vector<float> { 5.0f }) << "the attached value arrives once";

    processor.setNormalised ("level", 0.9f);
    EXPECT_EQ (delivered.size(), 1u) << "a host change alone delivers nothing";

    // From 5 to 9 in 4 steps gives 6, 7, 8 and 9. The last two updates find nothing to do, which
    // makes 5 deliveries with the first.
    for (int i = 0; i < 6; ++i)
        binding.update (32.0f);

    ASSERT_EQ (delivered.size(), 5u);
    EXPECT_FLOAT_EQ (delivered[1], 6.0f);
    EXPECT_EQ (delivered.back(), 9.0f);
}

TEST_F (RampedBindingFixture, MacroOffsetIsAddedBeforeConversionAndClamped)
{
    struct Case { float offset; float host; float expectedTarget; };
    const Case cases[] = {
        {  0.25f, 0.9f, 10.0f },   // the sum is clamped to 1
        {  0.25f, 0.5f,  7.5f },   // not snapped to the host's whole-number interval
        { -0.5f,  0.2f,  0.0f },   // clamped to 0
        {  0.0f,  0.3f,  3.0f },
    };

    attach ("steps");

    for (const auto& c : cases)
    {
        // Set before the host value, so that the change that follows computes its target with this
        // offset: 0.5 + 0.25 = 0.75 gives 7.5.
        binding.macroOffset = c.offset;
        processor.setNormalised ("steps", c.host);
        EXPECT_FLOAT_EQ (binding.getTarget(), c.expectedTarget) << "offset " << c.offset << ", host " << c.host;
    }
}

TEST_F (RampedBindingFixture, ValuesThatAreNotNumbersAreIgnored)
{
    processor.setNormalised ("level", 0.4f);
    attach ("level");

    // Calls the listener method directly, so the values reach the binding without passing through
    // the host parameter.
    binding.parameterValueChanged (0, std::numeric_limits<float>::quiet_NaN());
    binding.parameterValueChanged (0, std::numeric_limits<float>::infinity());

    EXPECT_FLOAT_EQ (binding.getTarget(), 4.0f);
}

} // namespace
