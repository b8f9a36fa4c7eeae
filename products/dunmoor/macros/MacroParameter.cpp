/*
 * Adds the voice's sequencer lane to the shared macro mapping.
 */
#include "dunmoor/macros/MacroParameter.h"

namespace Dunmoor
{

void MacroParameter::applyMappings()
{
    applyMappingsWithSharedTerm (sequencerModulation);
}

} // namespace Dunmoor
