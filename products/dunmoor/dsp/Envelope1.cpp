#include "dunmoor/dsp/Envelope1.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::DSP
{

namespace
{
    constexpr float attackMultiplier = 6.0f;
    constexpr float decayReleaseMultiplier = 9.1f;

    float sixthPower (float x) noexcept
    {
        const float cube = x * x * x;
        return cube * cube;
    }
}

void Envelope1::reset() noexcept
{
    state = idleState;
    level = 0.0f;
    // The minimum times passed as parameter values give the minimum segment times.
    setAttack (getMinimumAttackTime());
    setDecay (getMinimumDecayTime());
    setRelease (getMinimumReleaseTime());
}

void Envelope1::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    state = idleState;
    level = 0.0f;
    attackTargetRatio = getAttackTargetRatio();
    decayTargetRatio = releaseTargetRatio = getDecayReleaseTargetRatio();
    fadeStep = rate > 0.0f ? 1.0f / (getFadeTime() * rate) : 1.0f;
    velocityGain.setSampleRate (rate);

    // The segments were derived for the old rate; without this they would keep its times
    // until each parameter happened to be delivered again.
    deriveAttack();
    deriveDecay();
    deriveRelease();
}

float Envelope1::attackTime (float x) const noexcept
{
    return std::max (getMinimumAttackTime(), attackMultiplier * sixthPower (x) * attackScale);
}

float Envelope1::decayTime (float x) const noexcept
{
    return std::max (getMinimumDecayTime(), decayReleaseMultiplier * sixthPower (x) * decayScale);
}

float Envelope1::releaseTime (float x) const noexcept
{
    return std::max (getMinimumReleaseTime(), decayReleaseMultiplier * sixthPower (x) * releaseScale);
}

float Envelope1::segmentCoefficient (float seconds, float ratio) const noexcept
{
    const float samples = seconds * sampleRate;

    if (! (samples > 0.0f) || ! (ratio > 0.0f))
        return 0.0f;

    return std::exp (-std::log ((1.0f + ratio) / ratio) / samples);
}

void Envelope1::deriveAttack() noexcept
{
    attackCoef = segmentCoefficient (attackTime (attack), attackTargetRatio);
    attackBase = (1.0f + attackTargetRatio) * (1.0f - attackCoef);
}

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
    state = attackState;
}

void Envelope1::noteOff() noexcept
{
    if (state != idleState)
        state = releaseState;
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
    if (level != sustainLevel)
        level = sustainLevel;
}

void Envelope1::processRelease() noexcept
{
    level = releaseBase + level * releaseCoef;

    if (level <= 0.0f)
    {
        level = 0.0f;
        state = idleState;
    }
}

float Envelope1::getNextSample() noexcept
{
    switch (state)
    {
        case attackState:  processAttack(); break;
        case decayState:   processDecay(); break;
        case sustainState: processSustain(); break;
        case releaseState: processRelease(); break;

        case fadeState:
            if (level > 0.0f)
                level -= fadeStep;

            level = std::max (0.0f, level);

            if (level == 0.0f)
                reset();
            break;

        case idleState:
        default:
            level = 0.0f;
            break;
    }

    return velocityGain.getNextValue() * level;
}

} // namespace Dunmoor::DSP
