#pragma once

#include "dunmoor/widgets/SegmentDisplay.h"

#include "core/listeners/AsyncAudioParameterListener.h"

#include <memory>
#include <vector>

namespace Dunmoor::Components
{

/** A destination display whose menu shows, beside each destination, the amount this source
    already sends there (" (35%)"). It follows every destination's amount parameter.
    Message thread; the amount parameters may change on any thread. */
class ModulationSegmentDisplay : public SegmentDisplay
{
public:
    /** An amount listener: the amount in whole percent (-100..100) of one destination. */
    class ModAmountListener : public korvane::AsyncAudioParameterListener
    {
    public:
        void parameterValueChanged (int parameterIndex, float newValue) override;
        static float toPercent (float normalisedValue) noexcept;
    };

    /** The click mode is not used: the display opens its menu from its corner. */
    ModulationSegmentDisplay (const juce::String& paramID, juce::AudioProcessorValueTreeState& state, int type, int mode,
                              const juce::StringArray& amountIds);

    /** The amount, in percent, of a destination (an index from the range's minimum). */
    int getAmount (int destination) const noexcept;
    /** The menu with the amounts beside the destinations. */
    juce::PopupMenu createModulationMenu();
    void showPopupMenu() override;

private:
    std::vector<std::unique_ptr<ModAmountListener>> amountListeners;
    std::vector<int> amounts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSegmentDisplay)
};

} // namespace Dunmoor::Components
