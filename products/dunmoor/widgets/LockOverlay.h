#pragma once

#include "dunmoor/widgets/ToggleButton.h"

#include <functional>

namespace Dunmoor::Components
{

/** A translucent cover over a section while its padlock is on. It follows every change of the
    padlock, including silent ones (a restored state, the editor's replay of the settings), and
    reports each to onLockChanged, which sets the section parameters' lock flags. Being an
    ordinary component, it takes the clicks meant for the controls under it while shown.
    Message thread; the padlock must outlive the overlay. */
class LockOverlay : public juce::Component
{
public:
    LockOverlay (ToggleButton& padlock, std::function<void (bool)> onLockChanged, float cornerSize);
    ~LockOverlay() override;

    void paint (juce::Graphics&) override;

private:
    void follow (bool locked);

    ToggleButton& padlock;
    std::function<void (bool)> onLockChanged;
    float cornerSize = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockOverlay)
};

} // namespace Dunmoor::Components
