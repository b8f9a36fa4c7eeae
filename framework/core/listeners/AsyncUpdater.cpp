#include "core/listeners/AsyncUpdater.h"

namespace korvane
{

void AsyncUpdater::handleAsyncUpdate()
{
    // Triggering without a callback is a programming error of the owner.
    jassert (callback != nullptr);

    if (callback)
        callback();
}

} // namespace korvane
