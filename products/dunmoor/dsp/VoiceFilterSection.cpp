#include "dunmoor/dsp/VoiceFilterSection.h"

namespace Dunmoor::DSP
{

float VoiceFilterSection::processSample (float x) noexcept
{
    return outputGain * SallenKeyFilter::processSample (x);
}

} // namespace Dunmoor::DSP
