#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl
{

/** A decoded AIFF sample: 16-bit mono or stereo frames as floats in -1 ... 1, planar (all
    frames of channel 0, then those of channel 1), with the zone and loop of its instrument
    chunk when it has one. */
struct AiffSample
{
    int numChannels = 0;
    double sampleRate = 0.0;
    std::uint32_t numFrames = 0;
    std::vector<float> samples;

    int baseNote = 60;
    int detuneCents = 0;
    int lowNote = 0;
    int highNote = 127;
    int lowVelocity = 1;
    int highVelocity = 127;

    /** The sustain loop, in frames: [loopStart, loopEnd). No loop when loopEnd <= loopStart. */
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;

    bool hasLoop() const noexcept { return loopEnd > loopStart; }
    const float* channel (int index) const noexcept { return samples.data() + static_cast<std::size_t> (index) * numFrames; }
};

/** Sane limits on top of the checks against the file's own data: the frames of one sample
    (about 25 minutes at 44.1 kHz) and the size of a file holding that many stereo frames. */
inline constexpr std::uint32_t maximumFrames = 64u * 1024u * 1024u;
inline constexpr std::uint32_t maximumFileBytes = 4u * maximumFrames + 64u * 1024u;

/** Decodes an AIFF file held in memory. Throws kvl::Exception on anything but a complete,
    16-bit, mono or stereo file: every chunk size, count and offset is checked before use.
    A loop whose markers are missing or out of range is dropped, not trusted.
    Any thread but the audio thread (it allocates). */
AiffSample readAiff (const void* data, std::size_t size);

} // namespace kvl
