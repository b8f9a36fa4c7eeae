#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace korvane
{

/** An asynchronous updater whose handler is an assignable function.

    The owner assigns `callback` before triggering an update with the base's
    triggerAsyncUpdate(); the callback then runs on the message thread.
*/
class AsyncUpdater : public juce::AsyncUpdater
{
public:
    AsyncUpdater() = default;

    std::function<void()> callback;

    void handleAsyncUpdate() override;

private:
    JUCE_DECLARE_NON_COPYABLE (AsyncUpdater)
};

} // namespace korvane
