#include "velotone/processor/EngineBindings.h"

#include "velotone/engine/Lyrebank.h"

namespace velotone
{

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : engineParameters)
    {
        const juce::ParameterID id { spec.id, 1 };

        if (spec.kind == ParameterKind::toggle)
        {
            layout.add (std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f));
        }
        else if (spec.kind == ParameterKind::continuous)
        {
            juce::NormalisableRange<float> range (spec.minimum, spec.maximum);

            if (spec.skewCentre > 0.0f)
                range.setSkewForCentre (spec.skewCentre);

            layout.add (std::make_unique<juce::AudioParameterFloat> (
                id, spec.name, range, spec.defaultValue, juce::AudioParameterFloatAttributes().withLabel (spec.unit)));
        }
    }

    return layout;
}

EngineBindings::EngineBindings (juce::AudioProcessorValueTreeState& state, Lyrebank& target) : engine (target)
{
    setValueTreeState (&state);

    for (const auto& spec : engineParameters)
    {
        if (spec.kind == ParameterKind::text)
            continue;

        const auto parameter = spec.parameter;
        initialiseParameter (bindings[static_cast<std::size_t> (parameter)],
                             [this, parameter] (float v) { engine.setValue (parameter, v); }, spec.id);
    }
}

void EngineBindings::pushAllValues()
{
    for (const auto& spec : engineParameters)
        if (spec.kind != ParameterKind::text)
            if (const auto* value = valueTreeState->getRawParameterValue (spec.id))
                engine.setValue (spec.parameter, value->load());
}

} // namespace velotone
