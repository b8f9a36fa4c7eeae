#pragma once

#include "dunmoor/dsp/EnvelopeCore.h"

namespace Dunmoor::DSP
{

/** The amplitude envelope: an ADSR whose segments approach an overshooting target
    exponentially and are cut where they reach their end level, so each lasts exactly its
    time. Attack 5 ms to 6 s, decay and release 5 ms to 9.1 s (x^6 laws); the output is the
    level times the velocity gain. A fade state drops the level to 0 within 0.5 ms.

    The voice reads `state` to decide whether it is idle, sets it to fadeState to cut the voice,
    and writes the four scale factors for its per-voice variation (then calls the setters
    again). Per sample: one multiply-add, a comparison and the gain ramp; the exponentials
    are evaluated only in the setters. No allocation; audio thread after construction.
*/
class Envelope1 final : public EnvelopeCore<Envelope1>
{
public:
    Envelope1() noexcept = default;
    virtual ~Envelope1() = default;

    /** Idle at level 0 with the minimum segment times; sustain is kept. */
    virtual void reset() noexcept;

    /** Idle at level 0, velocity gain at its target; the segments are re-derived for the
        new rate from the stored parameter values. */
    virtual void setSampleRate (float rate) noexcept;

    virtual void setAttack (float x) noexcept;
    virtual void setDecay (float x) noexcept;
    virtual void setSustain (float x) noexcept;
    virtual void setRelease (float x) noexcept;

    /** Attack from the current level. */
    virtual void noteOn() noexcept;
    /** Release, unless idle. */
    virtual void noteOff() noexcept;

    virtual float getNextSample() noexcept;

    virtual void processAttack() noexcept;
    virtual void processDecay() noexcept;
    virtual void processSustain() noexcept;
    virtual void processRelease() noexcept;

    virtual float getFadeTime() const noexcept               { return 0.0005f; }
    virtual float getMinimumAttackTime() const noexcept      { return 0.005f; }
    virtual float getMinimumDecayTime() const noexcept       { return 0.005f; }
    virtual float getMinimumReleaseTime() const noexcept     { return 0.005f; }
    /** 1 - e^-1.5 */
    virtual float getAttackTargetRatio() const noexcept      { return 0.77686984f; }
    /** e^-4.5 */
    virtual float getDecayReleaseTargetRatio() const noexcept { return 0.011108997f; }

    /** Segment times in seconds for the parameter values (scales applied). */
    float attackTime (float x) const noexcept;
    float decayTime (float x) const noexcept;
    float releaseTime (float x) const noexcept;

    float getAttackCoef() const noexcept      { return attackCoef; }
    float getDecayCoef() const noexcept       { return decayCoef; }
    float getReleaseCoef() const noexcept     { return releaseCoef; }

private:
    /** exp (-ln ((1 + r) / r) / (T * fs)): the per-sample factor that takes a segment aiming
        r beyond its end level across its whole span in T seconds. */
    float segmentCoefficient (float seconds, float ratio) const noexcept;
    void deriveAttack() noexcept;
    void deriveDecay() noexcept;
    void deriveRelease() noexcept;

    float attackTargetRatio = 0.0f;
    float decayTargetRatio = 0.0f;
    float releaseTargetRatio = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f;
    float releaseCoef = 0.0f;
    float attackBase = 0.0f, decayBase = 0.0f, releaseBase = 0.0f;
};

} // namespace Dunmoor::DSP
