#pragma once

#include "dunmoor/stages/ModulationTargets.h"

#include "core/bindings/RampedQueueableParameter.h"
#include "core/processing/AudioProcessorBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Dunmoor::Stages
{

/** The destinations of one performance control: per destination an amount binding and a
    plain route record that says where the control's value goes.

    Destinations are visited in the order of their IDs as strings; a destination whose amount
    is 0 is skipped, so its contribution stays the 0 its amount change computed. The receiver
    turns amounts and values into modulation. The routes live in one block sized when the
    mapper is built; nothing allocates after the last mapping is added.
*/
class MidiMessageMapper
{
public:
    enum class Curve : std::uint8_t
    {
        linear,
        square
    };

    /** Where one mapping sends the control: a destination with its curve, or (macroIndex 0 or
        above) the velocity or aftertouch term of that macro. */
    struct Route
    {
        ModulationDestination destination = ModulationDestination::filterFreq;
        Curve curve = Curve::linear;
        std::int8_t macroIndex = -1;
    };

    /** Receives what the mapper's bindings and the control deliver (same thread as the owner). */
    class Receiver
    {
    public:
        virtual ~Receiver() = default;

        /** A new amount for the route, already stored in the mapper. */
        virtual void mappingAmountChanged (ModulationSource source, const Route& route, float amount) = 0;

        /** The control's value x for a route whose amount is not 0. */
        virtual void mappingValueApplied (ModulationSource source, const Route& route, float amount, float x) = 0;
    };

    /** capacity is the number of mappings that will be added. */
    MidiMessageMapper (korvane::AudioProcessorBase& owner, Receiver& receiver, ModulationSource source, size_t capacity);

    /** Binds the mapping's amount binding to the ID through the owner (message thread, while
        the owner is built). Every delivered amount goes to the receiver. */
    void addMapping (const char* destinationId, Route route);

    /** Hands x to every route in ID order, skipping amounts of 0. */
    void applyValue (float x);

    /** Hands 0 to every route, skipping amounts of 0. */
    void resetDestinations();

    /** The amount last delivered to the destination (its host value at first); 0 for an
        unknown ID. */
    float getAmount (const juce::String& destinationId) const;

    /** The amount of the destination with this insertion index. */
    float getAmount (size_t index) const noexcept { return slots[index].amount; }

    size_t size() const noexcept { return count; }

private:
    // The binding's callback captures only the slot, so it stays inside the binding; the
    // mapper pointer takes what would be padding.
    struct Slot
    {
        korvane::RampedQueueableParameter amountBinding;
        float amount = 0.0f;
        Route route;
        std::uint8_t visit = 0; // the index of the slot in this place of the ID order
        MidiMessageMapper* mapper = nullptr;
    };

    void amountDelivered (Slot& slot, float amount);

    korvane::AudioProcessorBase& owner;
    Receiver& receiver;
    std::unique_ptr<Slot[]> slots;
    size_t capacity;
    size_t count = 0;
    ModulationSource source;

    JUCE_DECLARE_NON_COPYABLE (MidiMessageMapper)
};

} // namespace Dunmoor::Stages
