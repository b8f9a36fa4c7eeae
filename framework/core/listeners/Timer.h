#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace korvane
{

/** A timer whose tick is an assignable function.

    The owner assigns `callback` and starts the timer with the base's interface. The callback
    returns true when the work is done: the timer then stops itself. A timer without a
    callback stops at its first tick.
*/
class Timer : public juce::Timer
{
public:
    Timer() = default;

    std::function<bool()> callback;

    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE (Timer)
};

} // namespace korvane
