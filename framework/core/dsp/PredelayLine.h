#pragma once

#include <vector>

namespace korvane::dsp
{

/** The reverb's input delay of up to one second, in whole samples. */
class PredelayLine
{
public:
    /** Sizes the ring for one second and clears it; not for the audio thread. */
    void setSampleRate (float newSampleRate);

    void reset() noexcept;

    /** Delays in into out (which may be the same array) by the given samples, 0..one second. */
    void process (const float* in, float* out, int numSamples, int delaySamples) noexcept;

    /** True when the whole ring holds +0: +0 input then gives +0 output. */
    bool isSilent() const noexcept { return zeroRun >= capacity; }

    /** Moves a silent line on by numSamples of +0 input. */
    void skipSilence (int numSamples) noexcept;

    int getMaximumDelay() const noexcept { return maximumDelay; }
    std::size_t getBufferBytes() const noexcept { return ring.capacity() * sizeof (float); }

private:
    std::vector<float> ring;
    int capacity = 0;
    int writeIndex = 0;
    float sampleRate = 0.0f;
    int maximumDelay = 0;
    int zeroRun = 0;   // samples since the last input that was not +0
};

} // namespace korvane::dsp
