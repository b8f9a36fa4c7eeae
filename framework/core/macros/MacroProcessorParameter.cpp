/*
 * Edits a macro's mapping tree and turns changes of that tree into repeated value messages. The
 * editing methods write to the tree through the undo manager, and the private tree callbacks then
 * call resendValue, so an undo or a restore that alters an amount reaches the listeners by the
 * same path as a direct edit. Limiting an amount needs the target parameter, so setMappingAmount
 * works only once valueTreeState is set.
 */
#include "core/macros/MacroProcessorParameter.h"

#include "core/macros/MacroTreeIds.h"
#include "core/parameters/ProcessorParameterFloat.h"

#include <cmath>

namespace korvane
{

namespace
{
    float amountOf (const juce::ValueTree& mapping)
    {
        const auto amount = static_cast<float> (mapping[MacroTreeIds::amount]);
        // A damaged saved amount such as NaN would otherwise spread into whatever uses it; a
        // missing property converts to 0.
        return std::isfinite (amount) ? amount : 0.0f;
    }
}

// The parameter ID is also the type of the mapping tree, and MacroManager::restoreMacro finds the
// saved child by that type.
MacroProcessorParameter::MacroProcessorParameter (const juce::String& parameterId,
                                                  const juce::String& parameterName,
                                                  juce::NormalisableRange<float> normalisableRange,
                                                  int defaultValue,
                                                  juce::UndoManager* undo,
                                                  const juce::String& parameterLabel,
                                                  juce::AudioProcessorParameter::Category parameterCategory,
                                                  ValueToText valueToText,
                                                  TextToValue textToValue)
    : juce::AudioParameterFloat (juce::ParameterID { parameterId, 1 },
                                 parameterName,
                                 std::move (normalisableRange),
                                 static_cast<float> (defaultValue),
                                 juce::AudioParameterFloatAttributes().withLabel (parameterLabel)
                                                                      .withCategory (parameterCategory)
                                                                      .withStringFromValueFunction (std::move (valueToText))
                                                                      .withValueFromStringFunction (std::move (textToValue))),
      undoManager (undo),
      mappings (juce::Identifier (parameterId))
{
    // Set without undo and before listening, so construction leaves no undo step and sends no
    // value.
    mappings.setProperty (MacroTreeIds::name, parameterName, nullptr);
    mappings.addListener (this);
}

MacroProcessorParameter::~MacroProcessorParameter()
{
    mappings.removeListener (this);
}

void MacroProcessorParameter::addMapping (const juce::String& parameterId)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    // The mapping is completed before it is appended, so listeners see both properties at once and
    // a single undoable action covers it.
    juce::ValueTree mapping (MacroTreeIds::mapping);
    mapping.setProperty (MacroTreeIds::id, parameterId, nullptr);
    mapping.setProperty (MacroTreeIds::amount, 0, nullptr);
    mappings.appendChild (mapping, undoManager);
}

juce::ValueTree MacroProcessorParameter::getMapping (const juce::String& parameterId) const
{
    return mappings.getChildWithProperty (MacroTreeIds::id, parameterId);
}

void MacroProcessorParameter::setMappingAmount (const juce::String& parameterId, float amount)
{
    if (valueTreeState == nullptr || ! std::isfinite (amount))
        return;

    auto* target = valueTreeState->getParameter (parameterId);

    if (target == nullptr)
        return;

    // A whole-step float moves by whole steps only.
    if (auto* stepped = dynamic_cast<ProcessorParameterFloat*> (target); stepped != nullptr && stepped->range.interval == 1.0f)
    {
        // The sign is set aside because the range conversion works on 0..1. With a linear range of
        // 0 to 4, an amount of -0.3 becomes 0.3, then 1.2, snaps to 1, and returns as -0.25.
        const auto& steppedRange = stepped->range;
        const float magnitude = juce::jlimit (0.0f, 1.0f, std::abs (amount));
        const float quantised = steppedRange.convertTo0to1 (steppedRange.snapToLegalValue (steppedRange.convertFrom0to1 (magnitude)));
        amount = std::copysign (quantised, amount);
    }

    // The mapped parameter must stay inside 0..1 from where it stands now.
    const float current = target->getValue();

    // With the target at 0.7, an amount of 0.5 is cut to 0.3 and one of -0.9 to -0.7. The limit
    // holds for the target's position at this call; moving the target later does not adjust the
    // amount.
    if (amount < -current)
        amount = -current;
    else
        amount = juce::jmin (amount, 1.0f - current);

    auto mapping = getMapping (parameterId);

    if (mapping.isValid())
        mapping.setProperty (MacroTreeIds::amount, juce::jlimit (-1.0f, 1.0f, amount), undoManager);
}

float MacroProcessorParameter::getMappingAmount (const juce::String& parameterId) const
{
    const auto mapping = getMapping (parameterId);
    return mapping.isValid() ? amountOf (mapping) : 0.0f;
}

void MacroProcessorParameter::removeMapping (const juce::String& parameterId)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    // Zeroing comes first because a changed amount resends the value, while this class's
    // child-removed callback does nothing. If the target cannot be found this step is skipped, but
    // the mapping is still removed. Both steps share the transaction, so one undo brings back the
    // mapping with its amount.
    setMappingAmount (parameterId, 0.0f);

    const auto mapping = getMapping (parameterId);

    if (mapping.isValid())
        mappings.removeChild (mappings.indexOf (mapping), undoManager);
}

void MacroProcessorParameter::clearMappings()
{
    // Opens no transaction of its own, so the removal joins whichever one is current.
    mappings.removeAllChildren (undoManager);
}

void MacroProcessorParameter::resendValue()
{
    // Listeners expect a normalised value, while get() returns one in range units, hence the
    // conversion. A listener that compares values sees no change, so
    // MacroParameter::handleHostValue relies on its mappingsChanged flag to apply the mappings
    // again.
    sendValueChangedMessageToListeners (range.convertTo0to1 (range.snapToLegalValue (get())));
}

void MacroProcessorParameter::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    resendValue();
}

void MacroProcessorParameter::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    // A fresh mapping has amount 0 and moves nothing yet.
    if (amountOf (child) > 0.0f)
        resendValue();
}

void MacroProcessorParameter::valueTreeRedirected (juce::ValueTree&)
{
    // Another tree now stands behind mappings, so any amount may differ and the value is sent
    // without comparing.
    resendValue();
}

} // namespace korvane
