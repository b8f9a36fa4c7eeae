#pragma once

#include "tarnex/dsp/EnvelopeSegment.h"

#include <limits>

namespace Tarnex
{

/** The voice's ADSR: four exponential segments rendered sample by sample. The attack aims past
    1 and ends on crossing it, the decay ends on crossing the sustain level, the sustain holds,
    the release ends on crossing 0; every segment starts from the present level, so re-attacks
    and releases never jump. Audio thread; nothing allocates.
*/
class Envelope final
{
public:
    enum Stage : int
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    Envelope();

    void setSampleRate (float rate);
    void setAttack();
    void setDecay();
    void setSustainLevel (float level);
    void setReleaseTime (float seconds);

    void noteOn();
    void noteOff();

    /** n samples of the envelope into out. */
    void render (float* out, int n);

    /** Moves past every finished segment. */
    void advanceStage();

    int getStage() const noexcept          { return stage; }
    float getCurrentValue() const noexcept { return currentValue; }
    void setCurrentValue (float value) noexcept { currentValue = value; }
    const EnvelopeSegment& segment (int which) const noexcept { return segments[which]; }

    float attackTime = 0.005f;
    float attackShape = 1.5f;
    float decayTime = 0.05f;
    float releaseOvershoot = 0.001f;

private:
    /** exp (ln (ratio) / samples), the per-sample factor that shrinks a distance by ratio, kept
        with its inputs: every modulated pass asks again, with the same ratio and often the
        same length. 0 for lengths that are not above 0. */
    struct Coefficient
    {
        float get (double newRatio, double newSamples) noexcept;

        double ratio = std::numeric_limits<double>::quiet_NaN();
        double logRatio = 0.0;
        double samples = std::numeric_limits<double>::quiet_NaN();
        float value = 0.0f;
    };

    void start (int newStage);
    void restartIfRunning (int which);

    float sampleRate = 44100.0f;
    float sustainLevel = 0.75f;
    float releaseTime = 0.1f;
    float currentValue = 0.0f;
    int stage = idle;

    // Indexed by stage; the idle slot is never run.
    EnvelopeSegment segments[5];
    Coefficient coefficients[5];
};

} // namespace Tarnex
