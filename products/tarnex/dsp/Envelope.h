#pragma once

#include "tarnex/dsp/EnvelopeSegment.h"

#include <limits>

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
    void start (int newStage);

    float sampleRate = 44100.0f;
    float sustainLevel = 0.75f;
    float releaseTime = 0.1f;
    float currentValue = 0.0f;
    int stage = idle;

    // Indexed by stage; the idle slot is never run.
    EnvelopeSegment segments[5];

    // The last coefficient of each stage with its inputs: a sustain change resets the decay
    // with an unchanged time, and exp and log are a large part of a modulated setter's cost.
    struct Coefficient
    {
        float get (double newRatio, double newSamples) noexcept;

        double ratio = std::numeric_limits<double>::quiet_NaN();
        double samples = 0.0;
        float value = 0.0f;
    };

    Coefficient memoised[5];
};
