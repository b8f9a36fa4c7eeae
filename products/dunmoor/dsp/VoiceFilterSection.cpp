/*
 * Forwards the virtual processSample() to the inline filterSectionSample(), so both give the same
 * result.
 */
#include "dunmoor/dsp/VoiceFilterSection.h"

namespace Dunmoor::DSP
{

float VoiceFilterSection::processSample (float x) noexcept
{
    return filterSectionSample (x);
}

} // namespace Dunmoor::DSP
