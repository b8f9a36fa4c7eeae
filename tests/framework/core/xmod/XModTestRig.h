#pragma once

#include "core/processing/AudioProcessorBase.h"
#include "core/tempo/TimeUnit.h"
#include "core/xmod/XModParameter.h"
#include "core/xmod/XModProcessorParameterGenerator.h"
#include "core/xmod/XModdedProcessor.h"
#include "support/TestProcessor.h"

#include <memory>
#include <vector>

namespace korvane::test
{

/** A stage owning cross-modulated destinations, recording what their callbacks receive. */
template <typename ProcessingBase, typename Destination>
class XModTestStage : public XModdedProcessor<ProcessingBase>
{
public:
    XModTestStage (juce::AudioProcessorValueTreeState& state, ohm::mppi::TimeUnit& unit, float rate, MacroManager* macros = nullptr)
        : XModdedProcessor<ProcessingBase> (&state, rate, &unit, macros)
    {
    }

    /** Binds a new destination to `id`; values it delivers go to lastValues[index]. */
    Destination& addDestination (const juce::String& id, std::unique_ptr<Destination> destination)
    {
        const auto index = destinations.size();
        destinations.push_back (std::move (destination));
        lastValues.push_back (0.0f);
        deliveries.push_back (0);

        this->initialiseXModParameter (*destinations.back(), [this, index] (float value)
        {
            lastValues[index] = value;
            ++deliveries[index];
        }, id, 1);

        return *destinations.back();
    }

    std::vector<std::unique_ptr<Destination>> destinations;
    std::vector<float> lastValues;
    std::vector<int> deliveries;
};

/** A layout of cross-modulated destinations made by the framework generator: each is a float
    parameter from 0 to 100 with default 50, plus its sub-parameters. */
inline juce::AudioProcessorValueTreeState::ParameterLayout
makeXModLayout (ohm::mppi::TimeUnit& unit, const juce::StringArray& destinationIds)
{
    XModProcessorParameterGenerator<XModProcessorParameterBase> generator (&unit, {});
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& id : destinationIds)
    {
        auto parameters = generator.createFloatParameter (id, id, { 0.0f, 100.0f }, 50.0f, {}, nullptr, nullptr);
        layout.add (parameters.begin(), parameters.end());
    }

    return layout;
}

/** Sets a host parameter in its own units, the way the GUI does (on the message thread). */
inline void setPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

} // namespace korvane::test
