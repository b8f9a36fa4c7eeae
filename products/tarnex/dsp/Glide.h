#pragma once

#include "tarnex/dsp/EnvelopeSegment.h"

#include <cmath>

namespace Tarnex
{

/** An exponential move from one value to another over a time in seconds: the voice's pitch
    glide and the filter's cutoff smoothing. The progress segment runs from 0 to 1, aiming
    `ratio` beyond 1, and ends exactly on 1. Audio thread; nothing allocates.
*/
class Glide final
{
public:
    Glide();

    void setTime (float seconds);
    void setRatio (float newRatio);
    void setSampleRate (float newSampleRate);
    void updateCoefficient();

    /** A new move from the present value to x. */
    void setTarget (float x) noexcept;

    /** Stands still on x. */
    void jumpTo (float x) noexcept;

    /** Ends the move on its target. */
    void snap() noexcept;

    void advance (int numSamples) noexcept { progress.advance (numSamples); }

    float getValue() const noexcept { return from + progress.value() * (to - from); }
    float getTarget() const noexcept { return to; }
    bool isMoving() const noexcept { return from != to && std::abs (progress.offset) > progress.tolerance; }

    const EnvelopeSegment& getProgress() const noexcept { return progress; }

private:
    void finish() noexcept;

    float sampleRate = 44100.0f;
    float time = 0.1f;
    float from = 0.0f;
    float to = 0.0f;
    float ratio = 0.01f;
    // The last coefficient above 0 and the samples and ratio it came from.
    float coefficientSamples = 0.0f;
    float coefficientRatio = 0.0f;
    float coefficient = 0.0f;
    EnvelopeSegment progress;
};

} // namespace Tarnex
