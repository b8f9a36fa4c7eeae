#pragma once

#include "velotone/kvl/AiffReader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velotone
{

/** One sample ready to play: planar float frames, each channel between guard frames so that
    interpolation may read a little past either end of the playable frames without a check
    (reverse playback rounds to just below the first frame). A looped sample
    ends at its loop end and its guard frames repeat the loop start, so playback wraps without
    a click; a one-shot sample's guard frames are silent.

    Immutable once made; made on the message thread, read by the audio thread. */
struct Sample final
{
    static constexpr std::uint32_t guardFrames = 4;

    int numChannels = 1;
    double sampleRate = 44100.0;
    std::uint32_t numFrames = 0; ///< playable frames, without the guard
    std::uint32_t loopStart = 0;
    bool looped = false;
    std::vector<float> data;

    std::uint32_t stride() const noexcept { return guardFrames + numFrames + guardFrames; }

    /** The first playable frame of a channel; guardFrames more lie on either side. */
    const float* channel (int index) const noexcept
    {
        return data.data() + static_cast<std::size_t> (index) * stride() + guardFrames;
    }
    std::uint32_t loopLength() const noexcept { return numFrames - loopStart; }
};

std::shared_ptr<const Sample> makeSample (const kvl::AiffSample& decoded);

} // namespace velotone
