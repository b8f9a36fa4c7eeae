#pragma once

#include <vector>

namespace korvane::dsp
{

/** One delay line of the reverb tank, read at a fractional, modulated length. */
class ReverbLine
{
public:
    /** Sizes the ring for the maximum length and clears it; not for the audio thread. */
    void setSampleRate (float newSampleRate);

    void reset() noexcept;

    /** Writes x and returns the value `seconds` ago (Catmull-Rom interpolated). */
    float tick (float x, float seconds) noexcept
    {
        float* const r = ring.data();
        write (r, x);

        float d = seconds * sampleRate;
        d = d < 0.0f ? 0.0f : (d > maxDelaySamples ? maxDelaySamples : d);

        float e = static_cast<float> (writeIndex) - d;

        if (e < 0.0f)
            e += static_cast<float> (capacity);

        int k = static_cast<int> (e);
        const float f = e - static_cast<float> (k);
        k = k < capacity ? k : k - capacity;   // e rounded up onto the capacity

        const int km1 = k == 0 ? capacity - 1 : k - 1;
        const int k1 = k + 1 < capacity ? k + 1 : k + 1 - capacity;
        const int k2 = k + 2 < capacity ? k + 2 : k + 2 - capacity;

        // The read and write heads each cross a cache line every 16 samples; with sixteen
        // lines' worth of heads the hardware does not see them all coming.
        const int ahead = k + prefetchDistance < capacity ? k + prefetchDistance : k + prefetchDistance - capacity;
        const int writeAhead = writeIndex + prefetchDistance < capacity ? writeIndex + prefetchDistance
                                                                       : writeIndex + prefetchDistance - capacity;
        __builtin_prefetch (r + ahead);
        __builtin_prefetch (r + writeAhead, 1);

        const float y0 = r[km1], y1 = r[k], y2 = r[k1], y3 = r[k2];
        const float c1 = 0.5f * (y2 - y0);
        const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);

        if (++writeIndex >= capacity)
            writeIndex = 0;

        return ((c3 * f + c2) * f + c1) * f + y1;
    }

    int getMaximumDelay() const noexcept { return maximumDelay; }
    std::size_t getBufferBytes() const noexcept { return ring.capacity() * sizeof (float); }

    float maximumSeconds = 1.0f;

private:
    // The tank runs its lines' ticks side by side in vector registers.
    friend class ReverbTank;

    static constexpr int prefetchDistance = 128;

    // The ring's first slots repeat past its end, so that the four samples an interpolated
    // read takes always lie side by side in memory (one vector load, no wrap-around).
    static constexpr int guardLength = 3;

    void write (float* r, float x) const noexcept
    {
        r[writeIndex] = x;

        if (writeIndex < guardLength)
            r[capacity + writeIndex] = x;
    }

    std::vector<float> ring;
    int capacity = 0;
    int writeIndex = 0;
    float sampleRate = 0.0f;
    int maximumDelay = 0;
    float maxDelaySamples = 0.0f;
};

} // namespace korvane::dsp
