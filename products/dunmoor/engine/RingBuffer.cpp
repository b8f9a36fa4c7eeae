/*
 * Stores one mono signal in both channels of a circular buffer, and publishes the new write
 * position only after the samples are in place.
 */
#include "dunmoor/engine/RingBuffer.h"

#include <algorithm>
#include <cstring>

namespace Dunmoor
{

// The length is declared before the data, so the allocation already uses the clamped value; the
// trailing () zeroes it.
RingBuffer::RingBuffer (int newLength)
    : length (std::max (1, newLength)),
      data (new float[static_cast<size_t> (channels * length)]())
{
}

RingBuffer::~RingBuffer() = default;

const float* RingBuffer::getChannel (int channel) const noexcept
{
    if (channel < 0 || channel >= numChannels)
        return nullptr;

    return data.get() + static_cast<size_t> (channel * length);
}

void RingBuffer::write (const float* source, int startSample, int numSamples) noexcept
{
    if (source == nullptr || numSamples <= 0)
        return;

    // More than fits: only the last `length` samples can survive anyway.
    const auto count = std::min (numSamples, length);
    const auto* from = source + startSample + (numSamples - count);
    const auto position = writePosition.load (std::memory_order_relaxed);
    const auto first = std::min (count, length - position);
    // With length 8 and position 6, five samples split into 2 at the end and 3 at the start,
    // leaving position 3.
    const auto rest = count - first;

    for (int c = 0; c < numChannels; ++c)
    {
        auto* channel = data.get() + static_cast<size_t> (c * length);
        std::memcpy (channel + position, from, sizeof (float) * static_cast<size_t> (first));

        if (rest > 0)
            std::memcpy (channel, from + first, sizeof (float) * static_cast<size_t> (rest));
    }

    // The release store pairs with the acquire load in getWritePosition().
    writePosition.store ((position + count) % length, std::memory_order_release);
}

} // namespace Dunmoor
