#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Dunmoor
{

/** Keeps only the channel messages of one MIDI channel (1..16) in a buffer; channel 0 keeps
    everything. System messages never pass a channel filter. The kept events are collected in
    the scratch buffer, whose storage is then swapped with the buffer's, so nothing is
    allocated while the scratch has room. */
struct MidiChannelFilter
{
    static void apply (juce::MidiBuffer& midi, juce::MidiBuffer& scratch, int channel) noexcept;
};

} // namespace Dunmoor
