/*
 * Tests a binding that hands a new host value to its callback in a single step, without a ramp. On
 * attaching, it notes whether the host parameter is one of the framework's integer types, and only
 * then rounds the converted value. The attached value itself counts as a first delivery, so the
 * tests either drain it or check for it.
 */
#include "BindingTestProcessor.h"

#include "core/bindings/StaticParameter.h"
#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterInt.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using korvane::test::BindingTestProcessor;

// The numeric parameters share the range 0 to 10, so the same normalised value shows the
// difference in rounding: 0.25 is 2.5 before it. They start at 0 or false.
std::vector<std::unique_ptr<juce::RangedAudioParameter>> staticTestParameters()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    list.push_back (std::make_unique<korvane::ProcessorParameterInt> ("int", "Int", 0, 10, 0));
    list.push_back (std::make_unique<korvane::ProcessorParameterBool> ("bool", "Bool", false));
    list.push_back (korvane::test::makeFloatParameter ("float"));
    list.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "juceInt", 1 }, "JuceInt", 0, 10, 0));
    return list;
}

TEST (StaticParameter, DeliversInOneStepRoundedOnlyForIntegerHostParameters)
{
    struct Case { const char* id; bool isInteger; float normalised; float expected; };
    const Case cases[] = {
        { "int",     true,  0.25f, 3.0f },   // 2.5: halves go away from zero
        { "int",     true,  0.34f, 3.0f },
        { "bool",    true,  0.6f,  1.0f },
        { "bool",    true,  0.4f,  0.0f },
        { "float",   false, 0.25f, 2.5f },
        { "juceInt", false, 0.25f, 2.5f },   // only the framework's own integer classes round
    };

    BindingTestProcessor processor { staticTestParameters() };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised));

        std::vector<float> delivered;
        korvane::StaticParameter binding;
        binding.setCallback ([&delivered] (float v) { delivered.push_back (v); }, c.id);
        binding.setSampleRate (48000.0f);
        binding.attachToValueTreeParameter (processor.state, c.id);
        EXPECT_EQ (binding.isInteger, c.isInteger);

        // Uses up the delivery of the attached value, so that what is counted below comes from the
        // host change alone.
        binding.update (32.0f);
        delivered.clear();

        processor.setNormalised (c.id, c.normalised);
        binding.update (32.0f);
        // Nothing is pending any more, so this second update must add no delivery.
        binding.update (32.0f);

        ASSERT_EQ (delivered.size(), 1u);
        EXPECT_FLOAT_EQ (delivered[0], c.expected);

        // Back to 0, so the next case on the same parameter, such as the second "int" one, starts
        // from there.
        processor.setNormalised (c.id, 0.0f);
    }
}

TEST (StaticParameter, DeliversTheAttachedValueOnItsFirstUpdate)
{
    BindingTestProcessor processor { staticTestParameters() };
    processor.setNormalised ("int", 0.7f);

    std::vector<float> delivered;
    korvane::StaticParameter binding;
    binding.setCallback ([&delivered] (float v) { delivered.push_back (v); }, "int");
    binding.attachToValueTreeParameter (processor.state, "int");

    // No sample rate was set and the argument is zero, so the delivery must depend on neither. The
    // second call must stay silent.
    binding.update (0.0f);
    binding.update (0.0f);

    EXPECT_EQ (delivered, std::vector<float> { 7.0f });
}

} // namespace
