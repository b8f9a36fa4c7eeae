/*
 * Keeps the owner queued while its modulator is both triggered and enabled, whichever turns true
 * last, and snaps it on disabling.
 */
#include "core/xmod/ModulatorCore.h"

namespace korvane
{

void ModulatorCore::activate()
{
    triggered = true;

    if (enabled)
        owner->requestRampQueue();
}

void ModulatorCore::setEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == enabled)
        return;

    enabled = shouldBeEnabled;

    if (! enabled)
        owner->snapToTarget();
    else if (triggered)
        owner->requestRampQueue();
}

} // namespace korvane
