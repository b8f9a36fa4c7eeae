#pragma once

#include <atomic>
#include <memory>

namespace Dunmoor
{

/** A fixed-length, two-channel float ring for display signals: the audio thread writes, the
    editor reads the samples and the write position without a lock (a display may catch a
    stretch while it is overwritten). Channel c occupies data[c * length, (c + 1) * length).
*/
class RingBuffer
{
public:
    static constexpr int channels = 2;

    /** Two channels of `length` zeros (at least 1), write position 0. */
    explicit RingBuffer (int length);
    ~RingBuffer();

    /** Copies source[startSample, startSample + numSamples) into both channels at the write
        position, wrapping at the end, and moves the position on. numSamples must not exceed
        the length; a longer write keeps only its last `length` samples. */
    void write (const float* source, int startSample, int numSamples) noexcept;

    int getLength() const noexcept              { return length; }
    int getNumChannels() const noexcept         { return numChannels; }
    int getWritePosition() const noexcept       { return writePosition.load (std::memory_order_acquire); }
    const float* getChannel (int channel) const noexcept;
    const float* getData() const noexcept       { return data.get(); }
    std::size_t getBufferBytes() const noexcept { return static_cast<std::size_t> (length * numChannels) * sizeof (float); }

private:
    const int length;
    const int numChannels = channels;
    std::unique_ptr<float[]> data;
    std::atomic<int> writePosition { 0 };

    RingBuffer (const RingBuffer&) = delete;
    RingBuffer& operator= (const RingBuffer&) = delete;
};

} // namespace Dunmoor
