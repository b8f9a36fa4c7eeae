#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace Dunmoor::DSP
{

/** One channel of the stereo echo: a ring of written samples read by a cubic-interpolating
    head, with a damped, inverting feedback path from its own output or from another line's.

    A time change smaller than the glide length bends the read speed for glideLength samples
    instead of jumping, which gives the tape-like pitch bend of the repeats.
*/
class FeedbackDelay
{
public:
    static constexpr int historySize = 262144;
    static constexpr int maximumDelay = historySize - 1;

    FeedbackDelay();

    /** Also re-places the current delay for the new minimum. */
    void setSampleRate (double newSampleRate);

    /** Sets the delay in samples, gliding to it when the change is small enough. */
    void setDelay (int samples);

    /** Places the read head at once, on a whole sample. */
    void setDelayImmediate (double samples);

    /** Clamped to 0..0.97; goes to the cross path while crossfeed is on. */
    void setFeedback (double amount);
    void setDamping (double amount);

    /** One sample: adds outputLevel times the delayed value to output. */
    void process (float input, float& output) noexcept;

    /** n samples of two lines whose cross paths read each other (left.crossSource is
        &right.lastRead and the other way round), left before right in every sample: the same
        bits as calling process on each in turn, with the running state held in registers. */
    static void processPair (FeedbackDelay& left, FeedbackDelay& right, const float* inL, const float* inR,
                             float* outL, float* outR, int n) noexcept;

    /** Zeroes the history (nothing to do while nothing has been written since the last
        time); positions, glide and feedback memories stay. */
    void clearHistory() noexcept;

    bool interpolating = true;
    double sampleRate = 44100.0;
    float dampingMin = 0.0f;
    float dampingMax = 1.0f;

    /** Bytes of delay history held (memory accounting). */
    std::size_t getBufferBytes() const noexcept { return static_cast<std::size_t> (historySize) * sizeof (double); }

private:
    struct Running;
    struct FreeDeleter
    {
        void operator() (double* p) const noexcept { std::free (p); }
    };

    // Zeroed by the allocator, so a page of it becomes resident only once the line writes there.
    std::unique_ptr<double[], FreeDeleter> history;
    bool written = false;

public:
    double readPosition = 0.0;
    int writePosition = 10;
    double delaySamples = 10.0;
    double minimumDelay = 441.0;
    double writeState = 0.0;
    double feedback = 0.0;
    double damping = 0.0;
    double oneMinusDamping = 1.0;
    float glideLength = 6000.0f;
    float glideCounter = 0.0f;
    double readIncrement = 1.0;
    double outputLevel = 1.0;
    bool noGlide = true;
    double lastRead = 0.0;
    const double* crossSource = &lastRead;
    double crossFeedback = 0.0;
    bool crossfeedOn = false;

    /** The delay the read head currently sits at, in samples. */
    double getCurrentDelay() const noexcept;

    double getHistorySample (int index) const noexcept { return history[static_cast<std::size_t> (index & maximumDelay)]; }
};

} // namespace Dunmoor::DSP
