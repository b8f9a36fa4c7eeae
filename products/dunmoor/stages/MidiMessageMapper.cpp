#include "dunmoor/stages/MidiMessageMapper.h"

namespace Dunmoor::Stages
{

MidiMessageMapper::MidiMessageMapper (korvane::AudioProcessorBase& ownerToUse)
    : owner (ownerToUse)
{
}

void MidiMessageMapper::addMapping (const juce::String& destinationId, AmountCallback amountCallback, ApplyFunction apply)
{
    const size_t index = applyFunctions.size();
    indices[destinationId] = index;
    amountParameters.push_back (std::make_unique<korvane::RampedQueueableParameter>());
    applyFunctions.push_back (std::move (apply));
    amounts.push_back (0.0f);

    auto& parameter = *amountParameters.back();

    owner.initialiseParameter (parameter,
                               [this, index, callback = std::move (amountCallback)] (float amount)
                               {
                                   amounts[index] = amount;

                                   if (callback)
                                       callback (amount);
                               },
                               destinationId);

    amounts[index] = parameter.getTarget();

    // The key order of the map, kept as a plain list so the audio thread walks an array.
    visitOrder.clear();

    for (const auto& entry : indices)
        visitOrder.push_back (entry.second);
}

void MidiMessageMapper::applyValue (float x)
{
    for (const auto index : visitOrder)
        if (amounts[index] != 0.0f && applyFunctions[index])
            applyFunctions[index] (x);
}

void MidiMessageMapper::resetDestinations()
{
    applyValue (0.0f);
}

float MidiMessageMapper::getAmount (const juce::String& destinationId) const
{
    const auto found = indices.find (destinationId);
    return found != indices.end() ? amounts[found->second] : 0.0f;
}

} // namespace Dunmoor::Stages
