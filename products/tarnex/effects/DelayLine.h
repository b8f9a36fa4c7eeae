#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace Tarnex
{

/** One channel of the stereo delay: a power-of-two ring with a guard sample, written and read
    in control chunks of 128 samples. A new delay time takes effect at a chunk boundary: a
    change the read head can cover at a rate within +-2.01 re-pitches it across one chunk
    (a glide); a larger one crossfades from the old head to the new over one chunk.

    Sizing (setSampleRate, setMaximumDelay) allocates and runs with audio stopped; every other
    call runs on the audio thread and allocates nothing.
*/
class DelayLine
{
public:
    static constexpr int chunkSize = 128;
    static constexpr double glideRateLimit = 2.01;

    enum class ReadMode
    {
        steady,
        glide,
        crossfade
    };

    DelayLine();
    virtual ~DelayLine() = default;

    /** Resizes the ring for the rate and clears it. */
    void setSampleRate (double newSampleRate);

    /** Resizes the ring for this many seconds at the current rate and clears it. */
    void setMaximumDelay (double seconds);

    /** Seconds; longer than the maximum is held at the maximum. Takes effect at the next chunk
        boundary. */
    void setDelayTime (double seconds) noexcept;

    /** Both move linearly to a new target over 128 processed samples, whatever the distance. */
    void setAmountTarget (float value) noexcept   { amount.setTargetValue (value); }
    void setFeedbackTarget (float value) noexcept { feedbackGain.setTargetValue (value); }

    /** Runs a pending clear, then (at a chunk boundary) decides the read mode for the new
        delay. Gives the samples left to the chunk's end or the ring's end, at most 128. */
    int prepareChunk() noexcept;

    /** k samples from the read heads into out. */
    void read (float* out, int k) noexcept;

    /** Writes k input samples plus the feedback of `delayed` (the read heads, possibly
        crossed with the other line) and adds the ramped amount of `delayed` to io. */
    void write (float* io, const float* delayed, int k) noexcept;

    /** Zeroes up to `count` samples of the pending clear from the write position on; the
        line fades its input in once the whole clear is done. */
    void clearPending (int count) noexcept;

    /** Puts a clear of the whole ring in front of the next chunk. */
    void requestFullClear() noexcept { pendingClear = length; }

    /** Zero ring, smoothed values on their targets, heads on the current delay time. */
    void reset() noexcept;

    /** Moves the smoothed amount and feedback on while the line is idle. */
    void advanceSmoothing (int numSamples) noexcept;

    bool isAmountZero() const noexcept;
    int getPendingClear() const noexcept         { return pendingClear; }
    bool isAtChunkStart() const noexcept         { return chunkPosition == 0; }
    ReadMode getReadMode() const noexcept        { return mode; }
    double getReadRate() const noexcept          { return rate; }
    double getDelaySamples() const noexcept      { return currentDelay; }
    double getDelayTime() const noexcept         { return delayTime; }
    double getMaximumDelaySeconds() const noexcept { return maximumDelaySeconds; }
    int getLength() const noexcept               { return length; }

private:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void resize();
    int64_t toFixed (double position) const noexcept;
    float readAt (int64_t fixed) const noexcept;

    std::vector<float> buffer;
    int length = 0;
    int mask = 0;
    int writePosition = 0;
    double sampleRate = 44100.0;
    double maximumDelaySeconds = 4.0;
    double maximumDelaySamples = 0.0;
    double delayTime = 0.5;

    Smoothed amount, feedbackGain;
    int pendingClear = 0;
    bool fadeIn = false;
    // The ring holds only zeros (none written since it was last zeroed): clearing it needs no
    // stores, only the write position's advance.
    bool ringZero = true;

    int chunkPosition = 0;
    double currentDelay = chunkSize, previousDelay = chunkSize;
    double rate = 1.0, previousRate = 1.0;
    ReadMode mode = ReadMode::steady;
};

} // namespace Tarnex
