#pragma once

#include "dunmoor/editor/SectionPanel.h"
#include "dunmoor/editor/panels/ModulationSegmentDisplay.h"
#include "dunmoor/widgets/LockOverlay.h"
#include "dunmoor/widgets/Slider.h"
#include "dunmoor/widgets/ToggleButton.h"

#include <array>

namespace Dunmoor
{
class Parameters;
}

namespace Dunmoor::Panels
{

/** Pitch bend, aftertouch, mod wheel and velocity: each source's destination and the amount
    it sends there; the amount knob follows the chosen destination. A padlock keeps the bend
    range through patch loads. Message thread. */
class ModulationPanel : public SectionPanel
{
public:
    ModulationPanel (Dunmoor::Parameters& parameters, juce::ValueTree& perInstanceSettings, Layout::Rect designBounds);

    void lockPitchBendRange (bool locked);
    void resized() override;

    Components::Slider& getVelocityAmount() noexcept { return velocityAmount; }
    Components::Slider& getAftertouchAmount() noexcept { return aftertouchAmount; }
    Components::Slider& getControlAmount() noexcept { return controlAmount; }
    Components::ModulationSegmentDisplay& getVelocityDestination() noexcept { return velocityDestination; }
    Components::ToggleButton& getPadlock() noexcept { return padlock; }
    Components::LockOverlay& getLockOverlay() noexcept { return lockOverlay; }

private:
    Dunmoor::Parameters& parameters;
    Components::ToggleButton padlock;
    Components::LockOverlay lockOverlay;
    Components::Slider bendRange;
    Components::SegmentDisplay bendDestination;
    Components::Slider aftertouchAmount;
    Components::ModulationSegmentDisplay aftertouchDestination;
    Components::Slider controlAmount;
    Components::ModulationSegmentDisplay controlDestination;
    Components::Slider velocityAmount;
    Components::ModulationSegmentDisplay velocityDestination;
    std::array<korvane::AsyncAudioParameterListener, 3> destinationListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};

} // namespace Dunmoor::Panels
