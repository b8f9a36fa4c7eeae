#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace velotone::tools
{

/** What an AIFF file written by writeAiff holds: 16-bit frames, interleaved, and optionally
    the instrument chunk's zone and sustain loop (with its two markers). */
struct AiffContents
{
    int numChannels = 1;
    double sampleRate = 44100.0;
    std::vector<std::int16_t> frames; ///< interleaved
    bool hasInstrument = false;
    int baseNote = 60;
    int detuneCents = 0;
    int lowNote = 0, highNote = 127, lowVelocity = 1, highVelocity = 127;
    std::uint32_t loopStart = 0, loopEnd = 0; ///< no loop when equal
};

/** A complete AIFF file: FORM/AIFF with COMM, MARK and INST (when hasInstrument) and SSND. */
juce::MemoryBlock writeAiff (const AiffContents& contents);

} // namespace velotone::tools
