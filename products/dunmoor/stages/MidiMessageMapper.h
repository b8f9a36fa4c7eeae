#pragma once

#include "core/bindings/RampedQueueableParameter.h"
#include "core/processing/AudioProcessorBase.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Dunmoor::Stages
{

/** The destinations of one performance control: per destination an amount binding and an
    apply function that receives the control's value.

    Destinations are visited in the order of their IDs as strings; a destination whose amount
    is 0 is skipped, so its contribution stays the 0 its amount callback computed.
*/
class MidiMessageMapper
{
public:
    using ApplyFunction = std::function<void (float)>;
    using AmountCallback = std::function<void (float)>;

    explicit MidiMessageMapper (korvane::AudioProcessorBase& owner);

    /** Binds a new amount binding to the ID through the owner (message thread, while the
        owner is built). The amount callback receives each delivered amount. */
    void addMapping (const juce::String& destinationId, AmountCallback amountCallback, ApplyFunction apply);

    /** Calls every destination's apply function with x, skipping amounts of 0. */
    void applyValue (float x);

    /** Calls every destination's apply function with 0, skipping amounts of 0. */
    void resetDestinations();

    /** The amount last delivered to the destination's callback (its host value at first);
        0 for an unknown ID. */
    float getAmount (const juce::String& destinationId) const;

    /** The amount of the destination with this insertion index. */
    float getAmount (size_t index) const noexcept { return amounts[index]; }

    size_t size() const noexcept { return applyFunctions.size(); }

private:
    korvane::AudioProcessorBase& owner;
    std::map<juce::String, size_t> indices;
    std::vector<std::unique_ptr<korvane::RampedQueueableParameter>> amountParameters;
    std::vector<ApplyFunction> applyFunctions;
    std::vector<float> amounts;
    std::vector<size_t> visitOrder;

    JUCE_DECLARE_NON_COPYABLE (MidiMessageMapper)
};

} // namespace Dunmoor::Stages
