#pragma once

#include <atomic>

namespace korvane
{

/** The part every host parameter of the products carries.

    While `locked` is set the parameter ignores setValue, and the audio-side bindings and
    listeners ignore its change notifications, so a user can freeze a value against host
    automation, the GUI and patch loading alike.
*/
struct ProcessorParameterBase
{
    std::atomic<bool> locked { false };

    /** Patch loading applies a stored value only to a parameter that is included and not locked. */
    bool includeInPatch = true;
};

} // namespace korvane
