/*
 * Runs an echo line over a ring buffer: each sample is read behind the write head, mixed back into
 * the input through a damping filter, and written. The setters only move the read head or change
 * its speed and gains; process does the audio work for one sample. processPair does the same for
 * two cross-coupled lines, working on local copies of their state that are stored back at the end,
 * so neither line may be changed while it runs.
 */
#include "dunmoor/effects/FeedbackDelay.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Dunmoor::DSP
{

namespace
{
    // Works as a mask because historySize is a power of two: index -1 becomes 262143 and 262145
    // becomes 1, so the neighbours of a position near either end need no branch.
    constexpr int wrapMask = FeedbackDelay::maximumDelay;
    constexpr double maximumFeedback = 0.97;

    /** The read at the head (cubic while the time glides), then the head and the glide moved
        on: one place for the single line and the pair loop, which must give the same bits. */
    [[gnu::always_inline]] inline double readAndAdvance (const double* h, bool interpolating, double& readPosition,
                                                           double& readIncrement, float& glideCounter, float glideLength) noexcept
    {
        double read;

        if (interpolating)
        {
            // The cubic runs through the two middle points: f = 0 gives y1 and f approaching 1
            // gives y2, so the output stays continuous when the head crosses into the next sample.
            const int i = static_cast<int> (readPosition);   // never negative
            const double f = readPosition - i;
            const double y0 = h[(i - 1) & wrapMask];
            const double y1 = h[i & wrapMask];
            const double y2 = h[(i + 1) & wrapMask];
            const double y3 = h[(i + 2) & wrapMask];
            const double a0 = y3 - y2 - y0 + y1;
            const double a1 = y0 - y1 - a0;
            const double a2 = y2 - y0;
            read = ((a0 * f + a1) * f + a2) * f + y1;
            readPosition += readIncrement;
        }
        else
        {
            // Without interpolation the head moves by whole steps and readIncrement is ignored,
            // which is why setDelay does not glide in this mode.
            read = h[static_cast<int> (readPosition) & wrapMask];
            readPosition += 1.0;
        }

        // Once the glide has run its length the head returns to normal speed from wherever it is,
        // and keeps any fractional position.
        if (glideCounter >= glideLength)
            readIncrement = 1.0;
        else
            glideCounter += 1.0f;

        return read;
    }
}

FeedbackDelay::FeedbackDelay()
    : history (static_cast<double*> (std::calloc (static_cast<std::size_t> (historySize), sizeof (double))))
{
    // calloc reports failure by returning null instead of throwing, so the constructor turns that
    // into an exception.
    if (history == nullptr)
        throw std::bad_alloc();
}

void FeedbackDelay::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Ten milliseconds: 441 samples at 44100 Hz, 480 at 48000 Hz. It must be set before setDelay,
    // which applies it.
    minimumDelay = newSampleRate * 0.01;
    setDelay (static_cast<int> (delaySamples));
}

double FeedbackDelay::getCurrentDelay() const noexcept
{
    const double write = static_cast<double> (writePosition);
    // A read head numerically above the write head is still on the previous lap: write 10 and read
    // 262000 give 10 + 262144 - 262000 = 154 samples.
    return readPosition > write ? write + historySize - readPosition : write - readPosition;
}

void FeedbackDelay::setDelay (int samples)
{
    if (minimumDelay >= samples)
        samples = static_cast<int> (minimumDelay);

    samples = std::min (samples, maximumDelay);

    // With the write head at 10 and a delay of 441 the target is -431, which wraps to 261713.
    int target = writePosition - samples;

    while (target < 0)
        target += historySize;

    // Measured from where the head really is, so a change made during a glide starts from the
    // current position. Positive means the new delay is shorter and the head has to run faster.
    const double d = getCurrentDelay() - samples;

    if (! interpolating || noGlide)
    {
        readPosition = target;
        readIncrement = 1.0;
    }
    else
    {
        const double length = glideLength;
        // The speed is two to the power of the change over the glide length: 600 samples shorter
        // with a length of 6000 gives about 1.07, 600 longer about 0.93.
        const double m = std::exp2 (d / length);

        // A change of a full glide length or more would need a speed an octave or more away from
        // normal, so the head jumps instead.
        if (d >= length || d <= -length || m > 2.0 || m < 0.5)
        {
            readPosition = target;
            readIncrement = 1.0;
        }
        else
        {
            readIncrement = m;   // the head keeps its place and changes speed
        }
    }

    // This holds the requested delay even while the head is gliding; getCurrentDelay gives the
    // actual distance.
    delaySamples = samples;
    glideCounter = 0.0f;
}

void FeedbackDelay::setDelayImmediate (double samples)
{
    const double whole = std::floor (samples);
    // Only the ring's limits apply here, not minimumDelay. The head sits on the whole sample while
    // delaySamples keeps the fraction: 500.25 places it 500 behind and stores 500.25.
    const int n = static_cast<int> (std::clamp (whole, 1.0, static_cast<double> (maximumDelay)));

    int position = writePosition - n;

    while (position < 0)
        position += historySize;

    readPosition = position;
    readIncrement = 1.0;
    glideCounter = 0.0f;
    delaySamples = n + (samples - whole);
}

void FeedbackDelay::setFeedback (double amount)
{
    amount = std::clamp (amount, 0.0, maximumFeedback);

    // One path carries the gain and the other is zeroed, so they never add up. Switching
    // crossfeedOn takes effect at the next call of this method.
    if (crossfeedOn)
    {
        crossFeedback = amount;
        feedback = 0.0;
    }
    else
    {
        feedback = amount;
        crossFeedback = 0.0;
    }
}

void FeedbackDelay::setDamping (double amount)
{
    damping = std::clamp (amount, static_cast<double> (dampingMin), static_cast<double> (dampingMax));
    // The two weights sum to one, so damping dulls the repeats without changing the level of a
    // steady signal. At damping 1 the input no longer reaches the history.
    oneMinusDamping = 1.0 - damping;
}

void FeedbackDelay::process (float input, float& output) noexcept
{
    // The heads are wrapped before use because the previous call may have left them at or past the
    // end. One subtraction is enough, since a glide moves the read head by less than two samples.
    if (readPosition >= historySize)
        readPosition -= historySize;

    if (writePosition >= historySize)
        writePosition -= historySize;

    const double* const h = history.get();
    written = true;

    // lastRead has to be updated before the feedback sum: crossSource points at it by default, and
    // a paired line reads it too.
    lastRead = readAndAdvance (h, interpolating, readPosition, readIncrement, glideCounter, glideLength);

    // Both feedback terms are subtracted: each repeat is inverted relative to the previous one.
    const double w = (input - feedback * lastRead - crossFeedback * *crossSource) * oneMinusDamping
                   + damping * writeState;
    writeState = w;
    history[static_cast<size_t> (writePosition)] = w;

    output = static_cast<float> (output + outputLevel * lastRead);
    ++writePosition;
}

/** A line's moving state as locals: stores into the history could alias the members, which
    would keep every one of them in memory between samples. */
struct FeedbackDelay::Running
{
    explicit Running (FeedbackDelay& line) noexcept
        : h (line.history.get()), readPosition (line.readPosition), readIncrement (line.readIncrement),
          writeState (line.writeState), lastRead (line.lastRead), writePosition (line.writePosition),
          glideCounter (line.glideCounter), feedback (line.feedback), crossFeedback (line.crossFeedback),
          damping (line.damping), oneMinusDamping (line.oneMinusDamping), outputLevel (line.outputLevel),
          glideLength (line.glideLength), interpolating (line.interpolating)
    {
    }

    // Only what step changes goes back; the gains, damping and glide length are constant copies
    // for the whole run.
    void storeInto (FeedbackDelay& line) const noexcept
    {
        line.readPosition = readPosition;
        line.readIncrement = readIncrement;
        line.writeState = writeState;
        line.lastRead = lastRead;
        line.writePosition = writePosition;
        line.glideCounter = glideCounter;
    }

    // process, operation for operation.
    void step (float input, double cross, float& output) noexcept
    {
        if (readPosition >= historySize)
            readPosition -= historySize;

        if (writePosition >= historySize)
            writePosition -= historySize;

        lastRead = readAndAdvance (h, interpolating, readPosition, readIncrement, glideCounter, glideLength);

        const double w = (input - feedback * lastRead - crossFeedback * cross) * oneMinusDamping
                       + damping * writeState;
        writeState = w;
        h[writePosition] = w;

        output = static_cast<float> (output + outputLevel * lastRead);
        ++writePosition;
    }

    double* const h;
    double readPosition, readIncrement, writeState, lastRead;
    int writePosition;
    float glideCounter;
    const double feedback, crossFeedback, damping, oneMinusDamping, outputLevel;
    const float glideLength;
    const bool interpolating;
};

void FeedbackDelay::processPair (FeedbackDelay& left, FeedbackDelay& right, const float* inL, const float* inR,
                                 float* outL, float* outR, int n) noexcept
{
    // Local copies are valid only for two distinct lines that read each other. With any other
    // wiring a crossSource could point at a member that goes stale during the run, so the samples
    // go through process one by one.
    if (left.crossSource != &right.lastRead || right.crossSource != &left.lastRead || &left == &right)
    {
        for (int i = 0; i < n; ++i)
        {
            left.process (inL[i], outL[i]);
            right.process (inR[i], outR[i]);
        }

        return;
    }

    Running l (left), r (right);
    left.written = right.written = true;

    for (int i = 0; i < n; ++i)
    {
        l.step (inL[i], r.lastRead, outL[i]);   // the right line's read of the sample before
        r.step (inR[i], l.lastRead, outR[i]);   // the left line's read of this sample
    }

    l.storeInto (left);
    r.storeInto (right);
}

void FeedbackDelay::clearHistory() noexcept
{
    // Skipping an unwritten ring saves filling 2 MiB and keeps its untouched pages from becoming
    // resident.
    if (written)
        std::fill (history.get(), history.get() + historySize, 0.0);

    written = false;
}

} // namespace Dunmoor::DSP
