/*
 * Moves an envelope level in straight lines by adding or subtracting a fixed step per sample. The
 * setters derive each step from a segment time and the sample rate, and the process methods clamp
 * at the end level and select the next state. The steps are 0 until setSampleRate or the setters
 * run.
 */
#include "dunmoor/dsp/Envelope2.h"

namespace Dunmoor::DSP
{

// Derives no steps here: the minimum times are pure virtual and cannot be called until the derived
// class is constructed.
Linear_Envelope::Linear_Envelope (float attackTimeMultiplier, float decayReleaseTimeMultiplier) noexcept
    : attackMultiplier (attackTimeMultiplier), decayReleaseMultiplier (decayReleaseTimeMultiplier)
{
}

void Linear_Envelope::setSampleRate (float rate) noexcept
{
    prepare (rate, getFadeTime());

    // The steps were derived for the old rate; re-derive them from the stored values.
    deriveSegments();
}

float Linear_Envelope::attackTime (float x) const noexcept
{
    return segmentTime (getMinimumAttackTime(), attackMultiplier, x, attackScale);
}

float Linear_Envelope::decayTime (float x) const noexcept
{
    return segmentTime (getMinimumDecayTime(), decayReleaseMultiplier, x, decayScale);
}

float Linear_Envelope::releaseTime (float x) const noexcept
{
    return segmentTime (getMinimumReleaseTime(), decayReleaseMultiplier, x, releaseScale);
}

// The step crosses the full range 0 to 1: 0.015 s at 48000 Hz is 720 samples, a step of about
// 0.00139. Without a positive length the step is 1, the whole range at once.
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

void Linear_Envelope::processAttack() noexcept
{
    level += attackStep;

    if (level >= 1.0f)
    {
        level = 1.0f;
        state = decayState;
    }
}

// The step ignores the sustain level, so a decay from 1 to 0.5 takes half the decay time.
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
    holdSustain();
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
    return advance();
}

} // namespace Dunmoor::DSP
