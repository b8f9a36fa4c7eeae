#pragma once

#include "dunmoor/dsp/VelocityGain.h"

#include <algorithm>

namespace Dunmoor::DSP
{

/** What the voice's two envelopes have in common: the states and fields the voice reads and
    writes, the velocity gain, the fade and the per-sample state machine. Only the segment
    shapes differ, so Derived supplies processAttack, processDecay and processRelease (and
    the setters and minimum times that reset() uses); the calls are resolved statically, so
    a final Derived costs no virtual call per sample.
*/
template <typename Derived>
class EnvelopeCore
{
public:
    enum State : int { idleState = 0, attackState = 1, decayState = 2, sustainState = 3, releaseState = 4, fadeState = 5 };

    /** Idle at level 0 with the minimum segment times; sustain is kept. */
    void reset() noexcept
    {
        auto& self = static_cast<Derived&> (*this);
        state = idleState;
        level = 0.0f;
        // The minimum times passed as parameter values give the minimum segment times.
        self.setAttack (self.getMinimumAttackTime());
        self.setDecay (self.getMinimumDecayTime());
        self.setRelease (self.getMinimumReleaseTime());
    }

    /** Attack from the current level. */
    void noteOn() noexcept
    {
        state = attackState;
    }

    /** Release, unless idle. */
    void noteOff() noexcept
    {
        if (state != idleState)
            state = releaseState;
    }

    /** Square of the note velocity; re-derives the velocity gain target. */
    void setVelocityTerm (float squaredVelocity) noexcept  { velocityGain.setVelocityTerm (squaredVelocity); }
    /** The velocity parameter; re-derives the velocity gain target. */
    void setVelocityAmount (float amount) noexcept         { velocityGain.setVelocityAmount (amount); }

    /** Start of the block that the envelope stage fills. */
    float* output = nullptr;
    int state = idleState;
    float level = 0.0f;

    float attackScale = 1.0f;
    float decayScale = 1.0f;
    float sustainScale = 1.0f;
    float releaseScale = 1.0f;

    /** Idle at level 0, or in sustain at the sustain level, with the velocity gain at rest:
        every sample until the next event is holdingSample(), so a block of them can be
        filled without stepping the machine. */
    bool isHolding() const noexcept
    {
        return ! velocityGain.isRamping()
            && ((state == idleState && level == 0.0f) || (state == sustainState && level == sustainLevel));
    }

    /** Idle at level 0 with the velocity gain at rest: nothing moves until the next note. */
    bool isAtRest() const noexcept { return state == idleState && isHolding(); }

    /** What advance() returns while the envelope holds (the resting gain times the level). */
    float holdingSample() const noexcept { return velocityGain.getTargetValue() * (state == idleState ? 0.0f : level); }

    /** numSamples consecutive samples of the envelope into out: getNextSample without a call
        per sample, and one fill while the envelope holds. */
    void render (float* out, int numSamples) noexcept
    {
        if (isHolding())
        {
            std::fill (out, out + numSamples, holdingSample());
            return;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = advance();
    }

    float getSampleRate() const noexcept      { return sampleRate; }
    float getSustainLevel() const noexcept    { return sustainLevel; }
    float getAttack() const noexcept          { return attack; }
    float getDecay() const noexcept           { return decay; }
    float getSustain() const noexcept         { return sustain; }
    float getRelease() const noexcept         { return release; }
    float getFadeStep() const noexcept        { return fadeStep; }
    const VelocityGain& getVelocityGain() const noexcept { return velocityGain; }

protected:
    EnvelopeCore() noexcept = default;
    ~EnvelopeCore() = default;

    /** max (minimum, multiplier * x^6 * scale): a segment time in seconds. */
    static float segmentTime (float minimum, float multiplier, float x, float scale) noexcept
    {
        const float cube = x * x * x;
        return std::max (minimum, multiplier * (cube * cube) * scale);
    }

    /** Idle at level 0 at the new rate, the fade step for fadeSeconds, the velocity gain at
        its target. The segments are left to Derived. */
    void prepare (float rate, float fadeSeconds) noexcept
    {
        sampleRate = rate;
        state = idleState;
        level = 0.0f;
        fadeStep = rate > 0.0f ? 1.0f / (fadeSeconds * rate) : 1.0f;
        velocityGain.setSampleRate (rate);
    }

    void holdSustain() noexcept
    {
        if (level != sustainLevel)
            level = sustainLevel;
    }

    /** One step of the state machine; returns the level times the velocity gain. */
    float advance() noexcept
    {
        auto& self = static_cast<Derived&> (*this);

        switch (state)
        {
            case attackState:  self.processAttack(); break;
            case decayState:   self.processDecay(); break;
            case sustainState: self.processSustain(); break;
            case releaseState: self.processRelease(); break;

            case fadeState:
                if (level > 0.0f)
                    level -= fadeStep;

                level = std::max (0.0f, level);

                if (level == 0.0f)
                    self.reset();
                break;

            case idleState:
            default:
                level = 0.0f;
                break;
        }

        return velocityGain.getNextValue() * level;
    }

    float sampleRate = 0.0f;
    float sustainLevel = 0.0f;
    float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;
    float fadeStep = 0.0f;
    VelocityGain velocityGain;
};

} // namespace Dunmoor::DSP
