#include "dunmoor/dsp/Envelope2.h"

#include <algorithm>

namespace Dunmoor::DSP
{

namespace
{
    float sixthPower (float x) noexcept
    {
        const float cube = x * x * x;
        return cube * cube;
    }
}

Linear_Envelope::Linear_Envelope (float attackTimeMultiplier, float decayReleaseTimeMultiplier) noexcept
    : attackMultiplier (attackTimeMultiplier), decayReleaseMultiplier (decayReleaseTimeMultiplier)
{
}

void Linear_Envelope::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    state = idleState;
    level = 0.0f;
    fadeStep = rate > 0.0f ? 1.0f / (getFadeTime() * rate) : 1.0f;
    velocityGain.setSampleRate (rate);

    // The steps were derived for the old rate; re-derive them from the stored values.
    deriveSegments();
}

float Linear_Envelope::attackTime (float x) const noexcept
{
    return std::max (getMinimumAttackTime(), attackMultiplier * sixthPower (x) * attackScale);
}

float Linear_Envelope::decayTime (float x) const noexcept
{
    return std::max (getMinimumDecayTime(), decayReleaseMultiplier * sixthPower (x) * decayScale);
}

float Linear_Envelope::releaseTime (float x) const noexcept
{
    return std::max (getMinimumReleaseTime(), decayReleaseMultiplier * sixthPower (x) * releaseScale);
}

float Linear_Envelope::stepFor (float seconds) const noexcept
{
    const float samples = seconds * sampleRate;
    return samples > 0.0f ? 1.0f / samples : 1.0f;
}

void Linear_Envelope::deriveSegments() noexcept
{
    attackStep = stepFor (attackTime (attack));
    decayStep = stepFor (decayTime (decay));
    sustainLevel = sustain * sustainScale;
    releaseStep = stepFor (releaseTime (release));
}

void Linear_Envelope::setAttack (float x) noexcept
{
    attack = x;
    attackStep = stepFor (attackTime (x));
}

void Linear_Envelope::setDecay (float x) noexcept
{
    decay = x;
    decayStep = stepFor (decayTime (x));
}

void Linear_Envelope::setSustain (float x) noexcept
{
    sustain = x;
    sustainLevel = x * sustainScale;
}

void Linear_Envelope::setRelease (float x) noexcept
{
    release = x;
    releaseStep = stepFor (releaseTime (x));
}

void Linear_Envelope::reset() noexcept
{
    state = idleState;
    level = 0.0f;
    // The minimum times passed as parameter values give the minimum segment times.
    setAttack (getMinimumAttackTime());
    setDecay (getMinimumDecayTime());
    setRelease (getMinimumReleaseTime());
}

void Linear_Envelope::noteOn() noexcept
{
    state = attackState;
}

void Linear_Envelope::noteOff() noexcept
{
    if (state != idleState)
        state = releaseState;
}

void Linear_Envelope::processAttack() noexcept
{
    level += attackStep;

    if (level >= 1.0f)
    {
        level = 1.0f;
        state = decayState;
    }
}

void Linear_Envelope::processDecay() noexcept
{
    level -= decayStep;

    if (level <= sustainLevel)
    {
        level = sustainLevel;
        state = sustainState;
    }
}

void Linear_Envelope::processSustain() noexcept
{
    if (level != sustainLevel)
        level = sustainLevel;
}

void Linear_Envelope::processRelease() noexcept
{
    level -= releaseStep;

    if (level <= 0.0f)
    {
        state = idleState;
        level = 0.0f;
    }
}

float Linear_Envelope::getNextSample() noexcept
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
