// The envelope's out-of-line part: included only by the one unit of each family that
// instantiates XAdsrT for that family (core/xmod/XAdsr.cpp, tarnex/framework/xmod/XAdsr.cpp).
#pragma once

#include "core/xmod/XAdsrT.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace xadsr_detail
{
    // A slope that runs down to 0 adds up many rounded steps and may end slightly off 0. Levels
    // below this count as silent, so the envelope goes idle instead of releasing a rounding error.
    constexpr double silentLevel = 1e-9;
}

template <typename ModulatorBase, typename TempoUnit>
XAdsrT<ModulatorBase, TempoUnit>::XAdsrT (Parameter& ownerToUse, TempoUnit& unit)
    : ModulatorBase (ownerToUse, 0.001f), timeUnit (&unit)
{
}

template <typename ModulatorBase, typename TempoUnit>
XAdsrT<ModulatorBase, TempoUnit>::~XAdsrT() = default;

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    using Kind = typename ModulatorBase::SubParameterKind;
    // The index passed here comes back in applySubParameter, so ID and index must stay paired the
    // same way in both.
    this->attachSubParameter (state, attackIndex, prefix + "EnvAttack", Kind::ramped);
    this->attachSubParameter (state, decayIndex, prefix + "EnvDecay", Kind::ramped);
    this->attachSubParameter (state, slopeTimeIndex, prefix + "EnvSusTime", Kind::ramped);
    this->attachSubParameter (state, slopeStartIndex, prefix + "EnvSusLvl", Kind::ramped);
    this->attachSubParameter (state, releaseIndex, prefix + "EnvRelease", Kind::ramped);
    this->attachSubParameter (state, amountIndex, prefix + "EnvAmp", Kind::ramped);
    this->attachSubParameter (state, velocityIndex, prefix + "EnvVelo", Kind::ramped);
}

// Beats become seconds here, at the tempo of the moment; a later tempo change reaches these times
// only through updateTimebasedParameters. A new time or slope start leaves the running stage
// alone, because its step and sample count were fixed when it began.
template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::applySubParameter (int index, float v)
{
    switch (index)
    {
        case attackIndex:       attackTime = beatsInSeconds (v); break;
        case decayIndex:        decayTime = beatsInSeconds (v); break;
        case slopeTimeIndex:    slopeTime = beatsInSeconds (v); break;
        case slopeStartIndex:   slopeStart = v; break;
        case releaseIndex:      releaseTime = beatsInSeconds (v); break;
        case amountIndex:       setAmount (v); break;
        case velocityIndex:     velocitySensitivity = v; updateOutputScale(); break;
        default:                break;
    }
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    this->setSubParameterSampleRate (newSampleRate);
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::stepLevel (int count) noexcept
{
    // Level, step and count in registers between stage changes; the members are written back
    // before a change reads them and after the pass.
    double current = level;
    double increment = step;
    int left = samplesLeft;

    for (int i = 0; i < count; ++i)
    {
        current += increment;

        // The sample that ends a stage is still counted in this pass, and the rest of the pass
        // runs with the next stage's step. With 10 samples left and a count of 64, the new stage
        // gets 54.
        if (--left <= 0)
        {
            level = current;
            samplesLeft = left;
            changeStage();
            current = level;
            increment = step;
            left = samplesLeft;
        }
    }

    level = current;
    samplesLeft = left;
    updateHolding();
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::reset()
{
    // Settings, velocity and the triggered flag survive a reset; only the level and its course are
    // cleared.
    samplesLeft = noStageChange;
    stage = idle;
    level = 0.0;
    step = 0.0;
    updateHolding();
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::updateTimebasedParameters()
{
    attackTime = beatsInSeconds (this->takeSubParameterValue (attackIndex));
    decayTime = beatsInSeconds (this->takeSubParameterValue (decayIndex));
    slopeTime = beatsInSeconds (this->takeSubParameterValue (slopeTimeIndex));
    releaseTime = beatsInSeconds (this->takeSubParameterValue (releaseIndex));
}

// Unlike activate, this sets the triggered flag without requesting the owner's ramp queue. The new
// velocity scales the output at once, even when the level carries on from an earlier note.
template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::startNote (float noteVelocity)
{
    stage = attack;
    velocity = noteVelocity;
    updateOutputScale();
    triggered = true;
    samplesLeft = secondsToSamples (attackTime, sampleRate);

    // From wherever the level is, so a retrigger does not click back to 0.
    step = (1.0 - level) / samplesLeft;
    updateHolding();
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::releaseNote()
{
    // A second release must not stretch one that is already running.
    if (stage != attack && stage != decay && stage != slope)
        return;

    // Borrows the end of the slope stage, which picks idle for a silent level and release for any
    // other.
    stage = slope;
    changeStage();
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::restartAttackFromSilence() noexcept
{
    if (stage != idle && stage != attack)
        return;

    level = 0.0;
    // Keeps the attack's end where it was: with 50 samples left, the step becomes 0.02 whatever
    // the level had reached.
    step = 1.0 / samplesLeft;
    updateHolding();
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::changeStage() noexcept
{
    switch (stage)
    {
        case attack:
            stage = decay;
            samplesLeft = secondsToSamples (decayTime, sampleRate);
            // Set exactly, which drops the rounding error the attack's steps gathered.
            level = 1.0;
            step = (static_cast<double> (slopeStart) - 1.0) / samplesLeft;
            break;

        case decay:
            stage = slope;
            // Reads the slope start again, so a change made during the decay takes effect here.
            level = slopeStart;
            samplesLeft = secondsToSamples (slopeTime, sampleRate);
            // A held level still counts down its slope time, and enters the release when that runs
            // out.
            step = slopeTime >= holdingSlopeTime ? 0.0 : -static_cast<double> (slopeStart) / samplesLeft;
            break;

        case slope:
            if (std::abs (level) < xadsr_detail::silentLevel)
            {
                level = 0.0;
                stage = idle;
                step = 0.0;
                samplesLeft = noStageChange;
            }
            else
            {
                stage = release;
                samplesLeft = secondsToSamples (releaseTime, sampleRate);
                // A release of 0.25 s at 44100 Hz takes 11025 samples, so a level of 0.5 falls by
                // 0.5 / 11025 per sample. The count is at least 1, so the division is always
                // defined.
                step = -level / samplesLeft;
            }
            break;

        case release:
            stage = idle;
            samplesLeft = noStageChange;
            level = 0.0;
            step = 0.0;
            break;

        case idle:
        default:
            samplesLeft = noStageChange;
            break;
    }

    updateHolding();
}

template <typename ModulatorBase, typename TempoUnit>
void XAdsrT<ModulatorBase, TempoUnit>::setAmount (float newAmount)
{
    amount = newAmount;
    // Updated before setEnabled, which may call into the owner. Both use the same threshold on the
    // absolute amount: 0.005 silences the output and disables the modulator, while -0.5 keeps it
    // running inverted.
    updateOutputScale();
    this->setEnabled (std::abs (newAmount) > amountThreshold);
}

} // namespace korvane
