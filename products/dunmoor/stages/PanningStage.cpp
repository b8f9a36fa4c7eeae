/*
 * Turns a voice's index and three parameters into a stereo position and applies it as a pair of
 * gains. Parameter callbacks only move the pan target; advanceSlew() picks that target up, moves
 * the slew position toward it and publishes the block's start and end pans, which applyPanLaw()
 * then reads. So advanceSlew() has to run once before applyPanLaw() in each block, with the same
 * sample count.
 */
#include "dunmoor/stages/PanningStage.h"

#include "dunmoor/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace Dunmoor::Stages
{

PanningStage::PanningStage (juce::AudioProcessorValueTreeState& state, korvane::MacroManager& macros, int index)
    : voiceIndex (index)
{
    setValueTreeState (&state);
    setMacroManager (&macros);
    initialiseParameters();

    slewTime = defaultSlewTime;
    slewTarget = 0.0f;
    slewPosition = 0.0;
    slewRate = 0.0;
}

// The last two callbacks ignore their own value, because a change in either only decides whether
// the stored spread applies.
void PanningStage::initialiseParameters()
{
    initialiseParameter (spread, [this] (float value) { updatePanTarget (value); }, ParameterIds::PanSpreadType);
    initialiseParameter (unisonDetune, [this] (float) { reevaluateSpread(); }, ParameterIds::UnisonDetune);
    initialiseParameter (keyboardMode, [this] (float) { reevaluateSpread(); }, ParameterIds::KeyboardMode);
}

void PanningStage::reevaluateSpread()
{
    updatePanTarget (spread.getTarget());
}

void PanningStage::updatePanTarget (float spreadAmount)
{
    if (! std::isfinite (spreadAmount))
        return;

    // Poly mode, or any mode with a unison stack, fans the voices out.
    const bool spreads = unisonDetune.getTarget() > 0.0f || keyboardMode.getTarget() == 0.0f;
    // The second modulo keeps negative indices inside the table: -1 gives slot 7, 9 gives slot 1.
    // With a spread of 0.5, voice 3 lands at 0.5 * 0.4 = 0.2.
    const auto slot = static_cast<size_t> (((voiceIndex % 8) + 8) % 8);

    panTarget = spreads ? spreadAmount * spreadTable[slot] : 0.0f;
}

void PanningStage::setSampleRate (float newSampleRate)
{
    // The negated comparison also rejects NaN, and a zero rate would divide by zero below.
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;

    const float oldSampleRate = getSampleRate();
    Dunmoor::Processing::AudioProcessorBase::setSampleRate (newSampleRate);
    slewRate *= static_cast<double> (oldSampleRate) / static_cast<double> (newSampleRate);
}

void PanningStage::setSlewTime (float seconds) noexcept
{
    slewTime = std::isfinite (seconds) ? std::max (0.0f, seconds) : defaultSlewTime;
}

void PanningStage::startSlew (bool voiceWasIdle)
{
    if (voiceWasIdle || slewTime == 0.0f)
    {
        slewPosition = panTarget;
        slewRate = 0.0;
    }
    else
    {
        // Pan units per sample: slewTime covers a distance of 1.0, so shorter moves finish sooner.
        // At 0.01 s and 48000 Hz the rate is 1/480, and a move of 0.4 takes 192 samples.
        slewRate = 1.0 / (static_cast<double> (slewTime) * static_cast<double> (getSampleRate()));
    }

    slewTarget = panTarget;
}

void PanningStage::advanceSlew (int numSamples)
{
    if (slewTime == 0.0f)
    {
        slewRate = 0.0;
        slewPosition = panTarget;
    }
    else
    {
        slewRate = 1.0 / (static_cast<double> (slewTime) * static_cast<double> (getSampleRate()));
    }

    slewTarget = panTarget;
    previousPan = pan;

    if (slewRate != 0.0 && numSamples > 0)
    {
        const double step = numSamples * slewRate;
        const double target = slewTarget;

        if (slewPosition < target)
            slewPosition = std::min (slewPosition + step, target);
        else if (slewPosition > target)
            slewPosition = std::max (slewPosition - step, target);

        // Exact comparison works because min and max return the target itself once a step would
        // overshoot.
        if (slewPosition == target)
            slewRate = 0.0;
    }

    pan = juce::jlimit (-1.0f, 1.0f, static_cast<float> (slewPosition));
}

void PanningStage::park()
{
    slewTime = defaultSlewTime;
    slewTarget = 0.0f;
    slewPosition = 0.0;
    slewRate = 0.0;
}

void PanningStage::applyPanLaw (const float* mono, float* left, float* right, int numSamples) const noexcept
{
    if (numSamples <= 0)
        return;

    const float startLeft = 1.0f - previousPan;
    const float startRight = 1.0f + previousPan;
    const float endLeft = 1.0f - pan;
    const float endRight = 1.0f + pan;

    if (startLeft == endLeft && startRight == endRight)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = mono[i] * startLeft;
            right[i] = mono[i] * startRight;
        }

        return;
    }

    const float leftStep = (endLeft - startLeft) / static_cast<float> (numSamples);
    const float rightStep = (endRight - startRight) / static_cast<float> (numSamples);

    // The ramp stops one step short of the end gain, which the next block starts on. From pan 0 to
    // 0.2 over 4 samples, the right gain runs 1, 1.05, 1.1, 1.15. The left buffer must not be the
    // mono buffer, since mono[i] is read again after left[i] is written.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<float> (i);
        left[i] = mono[i] * (startLeft + t * leftStep);
        right[i] = mono[i] * (startRight + t * rightStep);
    }
}

} // namespace Dunmoor::Stages
