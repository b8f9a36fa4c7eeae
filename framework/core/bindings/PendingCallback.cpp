#include "core/bindings/PendingCallback.h"

#include <juce_core/juce_core.h>

namespace korvane
{

void PendingCallback::runIfPending()
{
    if (! pending.load())
        return;

    // Owners set the job before they arm it.
    jassert (job);

    if (job)
        job();

    pending.store (false);
}

} // namespace korvane
