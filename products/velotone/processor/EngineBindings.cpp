/*
 * Turns the engine's parameter table into host parameters and carries their values to the engine.
 * createParameterLayout() builds the host side from the toggle and continuous rows; text rows get
 * no host parameter. EngineBindings walks the same table and ties each of those ids to
 * PlaybackEngine::setValue(), while pushAllValues() hands the engine the whole set at once.
 */
#include "velotone/processor/EngineBindings.h"

#include "velotone/engine/PlaybackEngine.h"
#include "velotone/processor/ParameterTexts.h"

namespace velotone
{

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : engineParameters)
    {
        const juce::ParameterID id { row.id, 1 };

        if (row.kind == ParameterKind::toggle)
        {
            layout.add (std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue >= 0.5f));
        }
        else if (row.kind == ParameterKind::continuous)
        {
            juce::NormalisableRange<float> range (row.minimum, row.maximum);

            // The skew puts skewCentre at the middle of the host's 0 to 1 travel. A row with 0
            // here stays linear.
            if (row.skewCentre > 0.0f)
                range.setSkewForCentre (row.skewCentre);

            // The texts carry the unit, so the label stays empty (a host would show it twice).
            const auto attributes = juce::AudioParameterFloatAttributes()
                                        .withStringFromValueFunction ([&row] (float v, int length) {
                                            // Both text functions keep a reference to the row, so
                                            // the table must outlive the parameters. A length of 0
                                            // or less means no limit.
                                            const auto text = valueToText (row, v);
                                            return length > 0 ? text.substring (0, length) : text;
                                        })
                                        .withValueFromStringFunction ([&row] (const juce::String& t) { return textToValue (row, t); });
            layout.add (std::make_unique<juce::AudioParameterFloat> (id, row.name, range, row.defaultValue, attributes));
        }
    }

    return layout;
}

EngineBindings::EngineBindings (juce::AudioProcessorValueTreeState& state, PlaybackEngine& target) : engine (target)
{
    setValueTreeState (&state);

    for (const auto& row : engineParameters)
    {
        if (row.kind == ParameterKind::text)
            continue;

        const auto parameter = row.parameter;
        // The slot is the parameter's own enum value, not its position in the table, so a text row
        // leaves its slot unused. The callback holds this, so the object must stay where it was
        // built.
        initialiseParameter (bindings[static_cast<std::size_t> (parameter)],
                             [this, parameter] (float v) { engine.setValue (parameter, v); }, row.id);
    }
}

void EngineBindings::pushAllValues()
{
    // Writes straight to the engine past the queue, in plain units rather than 0 to 1. An id the
    // state doesn't hold is skipped.
    for (const auto& row : engineParameters)
        if (row.kind != ParameterKind::text)
            if (const auto* value = valueTreeState->getRawParameterValue (row.id))
                engine.setValue (row.parameter, value->load());
}

} // namespace velotone
