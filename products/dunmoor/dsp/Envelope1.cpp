/*
 * Moves an envelope level along exponential curves, level = base + level * coef, each aiming past
 * its end level and cut on reaching it. The setters turn a parameter into a segment time, then
 * into coef and base. EnvelopeCore calls the process method for the current state, and that method
 * moves the state on. setSampleRate must come first, as it supplies the rate and target ratios.
 */
#include "dunmoor/dsp/Envelope1.h"

#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
    constexpr float attackMultiplier = 6.0f;
    constexpr float decayReleaseMultiplier = 9.1f;
}

void Envelope1::reset() noexcept
{
    // The qualified name keeps this from calling itself without end. The base calls back into the
    // setters, so the stored attack, decay and release are overwritten.
    EnvelopeCore::reset();
}

void Envelope1::setSampleRate (float rate) noexcept
{
    prepare (rate, getFadeTime());
    attackTargetRatio = getAttackTargetRatio();
    decayTargetRatio = releaseTargetRatio = getDecayReleaseTargetRatio();

    // The segments were derived for the old rate; without this they would keep its times
    // until each parameter happened to be delivered again.
    deriveAttack();
    deriveDecay();
    deriveRelease();
}

float Envelope1::attackTime (float x) const noexcept
{
    return segmentTime (getMinimumAttackTime(), attackMultiplier, x, attackScale);
}

float Envelope1::decayTime (float x) const noexcept
{
    return segmentTime (getMinimumDecayTime(), decayReleaseMultiplier, x, decayScale);
}

float Envelope1::releaseTime (float x) const noexcept
{
    return segmentTime (getMinimumReleaseTime(), decayReleaseMultiplier, x, releaseScale);
}

float Envelope1::segmentCoefficient (float seconds, float ratio) const noexcept
{
    const float samples = seconds * sampleRate;

    // The negated tests catch NaN too. With a factor of 0 the base is the target itself, so the
    // segment ends on its first sample.
    if (! (samples > 0.0f) || ! (ratio > 0.0f))
        return 0.0f;

    return std::exp (-std::log ((1.0f + ratio) / ratio) / samples);
}

void Envelope1::deriveAttack() noexcept
{
    attackCoef = segmentCoefficient (attackTime (attack), attackTargetRatio);
    attackBase = (1.0f + attackTargetRatio) * (1.0f - attackCoef);
}

// The factor is sized for a fall from 1 to 0. With sustain at 0.5 the cut comes after about 85 %
// of the decay time.
void Envelope1::deriveDecay() noexcept
{
    decayCoef = segmentCoefficient (decayTime (decay), decayTargetRatio);
    decayBase = (sustainLevel - decayTargetRatio) * (1.0f - decayCoef);
}

void Envelope1::deriveRelease() noexcept
{
    releaseCoef = segmentCoefficient (releaseTime (release), releaseTargetRatio);
    releaseBase = -releaseTargetRatio * (1.0f - releaseCoef);
}

void Envelope1::setAttack (float x) noexcept
{
    attack = x;
    deriveAttack();
}

void Envelope1::setDecay (float x) noexcept
{
    decay = x;
    deriveDecay();
}

void Envelope1::setSustain (float x) noexcept
{
    sustain = x;
    sustainLevel = x * sustainScale;
    // The decay always aims at the current sustain level.
    decayBase = (sustainLevel - decayTargetRatio) * (1.0f - decayCoef);
}

void Envelope1::setRelease (float x) noexcept
{
    release = x;
    deriveRelease();
}

void Envelope1::noteOn() noexcept
{
    EnvelopeCore::noteOn();
}

void Envelope1::noteOff() noexcept
{
    EnvelopeCore::noteOff();
}

void Envelope1::processAttack() noexcept
{
    level = attackBase + level * attackCoef;

    if (level >= 1.0f)
    {
        level = 1.0f;
        state = decayState;
    }
}

void Envelope1::processDecay() noexcept
{
    level = decayBase + level * decayCoef;

    if (level <= sustainLevel)
    {
        level = sustainLevel;
        state = sustainState;
    }
}

void Envelope1::processSustain() noexcept
{
    holdSustain();
}

void Envelope1::processRelease() noexcept
{
    // The target lies below 0, so the level really crosses 0 and can be set to the exact 0 that
    // isHolding() tests for.
    level = releaseBase + level * releaseCoef;

    if (level <= 0.0f)
    {
        level = 0.0f;
        state = idleState;
    }
}

float Envelope1::getNextSample() noexcept
{
    return advance();
}

} // namespace Dunmoor::DSP
