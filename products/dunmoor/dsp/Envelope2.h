#pragma once

#include "dunmoor/dsp/EnvelopeCore.h"

namespace Dunmoor::DSP
{

/** An ADSR with linear segments: the level moves by a fixed step per sample, so each segment
    spans its range in exactly its time. The output is the level times the velocity gain;
    a fade state drops the level to 0 within the fade time. The times follow
    max (minimum, multiplier * x^6 * scale); derived classes give the minimum and fade times.
*/
class Linear_Envelope : public EnvelopeCore<Linear_Envelope>
{
public:
    Linear_Envelope (float attackMultiplier, float decayReleaseMultiplier) noexcept;
    virtual ~Linear_Envelope() = default;

    /** Idle at level 0, velocity gain at its target; the segments are re-derived for the
        new rate from the stored parameter values. */
    virtual void setSampleRate (float rate) noexcept;

    virtual void setAttack (float x) noexcept;
    virtual void setDecay (float x) noexcept;
    virtual void setSustain (float x) noexcept;
    virtual void setRelease (float x) noexcept;

    virtual float getNextSample() noexcept;

    void processAttack() noexcept;
    void processDecay() noexcept;
    void processSustain() noexcept;
    void processRelease() noexcept;

    virtual float getFadeTime() const noexcept = 0;
    virtual float getMinimumAttackTime() const noexcept = 0;
    virtual float getMinimumDecayTime() const noexcept = 0;
    virtual float getMinimumReleaseTime() const noexcept = 0;

    float attackTime (float x) const noexcept;
    float decayTime (float x) const noexcept;
    float releaseTime (float x) const noexcept;

    float getAttackStep() const noexcept      { return attackStep; }
    float getDecayStep() const noexcept       { return decayStep; }
    float getReleaseStep() const noexcept     { return releaseStep; }

private:
    float stepFor (float seconds) const noexcept;
    void deriveSegments() noexcept;

    float attackMultiplier, decayReleaseMultiplier;
    float attackStep = 0.0f;
    float decayStep = 0.0f;
    float releaseStep = 0.0f;
};

/** The modulation envelope: linear, attack 15 ms to 6.5 s, decay and release 15 ms to
    12.5 s. The filter and oscillator stages read it. */
class Envelope2 final : public Linear_Envelope
{
public:
    Envelope2() noexcept : Linear_Envelope (6.5f, 12.5f) {}

    float getFadeTime() const noexcept override            { return 0.0005f; }
    float getMinimumAttackTime() const noexcept override   { return 0.015f; }
    float getMinimumDecayTime() const noexcept override    { return 0.015f; }
    float getMinimumReleaseTime() const noexcept override  { return 0.015f; }
};

} // namespace Dunmoor::DSP
