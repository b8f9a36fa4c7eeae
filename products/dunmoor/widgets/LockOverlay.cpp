#include "dunmoor/widgets/LockOverlay.h"

#include "dunmoor/widgets/Colours.h"

namespace Dunmoor::Components
{

LockOverlay::LockOverlay (ToggleButton& lock, std::function<void (bool)> lockChanged, float corner)
    : padlock (lock), onLockChanged (std::move (lockChanged)), cornerSize (corner)
{
    // onStateChange sees the padlock's notified changes (and hovering); onToggleStateChanged
    // also the silent ones, which the padlock makes when its tree property is written.
    padlock.onStateChange = [this] { follow (padlock.getToggleState()); };
    padlock.onToggleStateChanged = [this] (bool locked) { follow (locked); };
    setVisible (padlock.getToggleState());
}

LockOverlay::~LockOverlay()
{
    padlock.onStateChange = nullptr;
    padlock.onToggleStateChanged = nullptr;
}

void LockOverlay::follow (bool locked)
{
    setVisible (locked);

    if (onLockChanged)
        onLockChanged (locked);
}

void LockOverlay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Colours::shade));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
}

} // namespace Dunmoor::Components
