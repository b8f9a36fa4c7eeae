#pragma once

#include "support/TestProcessor.h"
#include "tarnex/framework/tempo/TimeUnit.h"
#include "tarnex/framework/xmod/Tarn_XModParameter.h"
#include "tarnex/framework/xmod/Tarnex_XModProcessorParameterGenerator.h"
#include "tarnex/framework/xmod/Tarnex_XModdedProcessor.h"

#include <memory>
#include <vector>

namespace tarnex::test
{

/** An engine block owning Tarnex destinations, recording what their callbacks deliver. */
class XModTestBlock final : public Tarnex::Tarnex_XModdedProcessor
{
public:
    XModTestBlock (juce::AudioProcessorValueTreeState& state, korvane::ohm::mppi::TimeUnit& unit, float rate)
        : Tarnex_XModdedProcessor (&state, rate, unit)
    {
    }

    /** Binds a new destination of this type to `id`; its deliveries go to lastValues[index]. */
    Tarnex::Tarn_XModParameter& addDestination (const juce::String& id,
                                                korvane::XModParameterType type = korvane::additiveModulation,
                                                int numerator = 1, int denominator = 1)
    {
        const auto index = owned.size();
        owned.push_back (std::make_unique<Tarnex::Tarn_XModParameter> (&getTimeUnit(), numerator, denominator, type));
        lastValues.push_back (0.0f);
        deliveries.push_back (0);

        initialiseXModParameter (*owned.back(), [this, index] (float value)
        {
            lastValues[index] = value;
            ++deliveries[index];
        }, id);

        return *owned.back();
    }

    std::vector<std::unique_ptr<Tarnex::Tarn_XModParameter>> owned;
    std::vector<float> lastValues;
    std::vector<int> deliveries;
};

/** Destinations from Tarnex's generator, each a float from lo to hi with default `start`. */
inline juce::AudioProcessorValueTreeState::ParameterLayout
makeDestinationLayout (korvane::ohm::mppi::TimeUnit& unit, const juce::StringArray& ids,
                       float lo = 0.0f, float hi = 100.0f, float start = 50.0f)
{
    Tarnex::Tarnex_XModProcessorParameterGenerator generator (&unit);
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& id : ids)
    {
        auto parameters = generator.createFloatParameter (id, id, { lo, hi }, start, {}, nullptr, nullptr);
        layout.add (parameters.begin(), parameters.end());
    }

    return layout;
}

/** Sets a host parameter to a value in its own units and tells its listeners. */
inline void setPlain (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

} // namespace tarnex::test
