/*
 * Narrows a MIDI buffer to one channel by collecting the matching events in a second buffer and
 * swapping the two.
 */
#include "dunmoor/processor/MidiChannelFilter.h"

namespace Dunmoor
{

void MidiChannelFilter::apply (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel) noexcept
{
    if (channel == 0)
        return;

    scratch.clear();

    for (const auto event : midi)
    {
        const auto status = event.numBytes > 0 ? event.data[0] : 0;

        // The low four bits count channels from 0: status 0x93 gives 3 + 1 = channel 4.
        if (status >= 0x80 && status < 0xf0 && (status & 0x0f) + 1 == channel)
            scratch.addEvent (event.data, event.numBytes, event.samplePosition);
    }

    midi.swapWith (scratch);
}

} // namespace Dunmoor
