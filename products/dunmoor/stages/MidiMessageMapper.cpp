/*
 * Binds one control's amounts to host parameters and passes amounts and control values on to a
 * receiver. Slots stay in insertion order, while a separate visit list gives the order by ID in
 * which applyValue() walks them.
 */
#include "dunmoor/stages/MidiMessageMapper.h"

#include <limits>

namespace Dunmoor::Stages
{

MidiMessageMapper::MidiMessageMapper (korvane::AudioProcessorBase& ownerToUse, Receiver& receiverToUse,
                                      ModulationSource sourceToUse, size_t capacityToUse)
    : owner (ownerToUse),
      receiver (receiverToUse),
      slots (std::make_unique<Slot[]> (capacityToUse)),
      capacity (capacityToUse),
      source (sourceToUse)
{
    // Slot indices are stored in the visit list as 8-bit numbers.
    jassert (capacity <= std::numeric_limits<std::uint8_t>::max());
}

void MidiMessageMapper::addMapping (const char* destinationId, Route route)
{
    jassert (count < capacity);

    if (count >= capacity)
        return;

    const size_t index = count++;
    auto& slot = slots[index];
    slot.route = route;
    slot.mapper = this;

    // The callback keeps a pointer to the slot. That holds because the array is allocated once at
    // full capacity and its slots never move.
    owner.initialiseParameter (slot.amountBinding,
                               [target = &slot] (float amount) { target->mapper->amountDelivered (*target, amount); },
                               destinationId);

    slot.amount = slot.amountBinding.getTarget();

    // Keep the visit list in ID order: the new index goes in before the first larger ID.
    const auto& id = slot.amountBinding.getParameterId();
    // The visit field belongs to the place in the list, not to the slot that holds it. With "B"
    // and "C" in slots 0 and 1, adding "A" as slot 2 turns the list 0, 1 into 2, 0, 1.
    size_t place = index;

    while (place > 0 && id < slots[slots[place - 1].visit].amountBinding.getParameterId())
    {
        slots[place].visit = slots[place - 1].visit;
        --place;
    }

    slots[place].visit = static_cast<std::uint8_t> (index);
}

void MidiMessageMapper::amountDelivered (Slot& slot, float amount)
{
    slot.amount = amount;
    receiver.mappingAmountChanged (source, slot.route, amount);
}

void MidiMessageMapper::applyValue (float x)
{
    for (size_t i = 0; i < count; ++i)
    {
        const auto& slot = slots[slots[i].visit];

        if (slot.amount != 0.0f)
            receiver.mappingValueApplied (source, slot.route, slot.amount, x);
    }
}

void MidiMessageMapper::resetDestinations()
{
    applyValue (0.0f);
}

float MidiMessageMapper::getAmount (const juce::String& destinationId) const
{
    for (size_t i = 0; i < count; ++i)
        if (slots[i].amountBinding.getParameterId() == destinationId)
            return slots[i].amount;

    return 0.0f;
}

} // namespace Dunmoor::Stages
