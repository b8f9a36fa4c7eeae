#include "tarnex/framework/xmod/XAdsr.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    constexpr double silentLevel = 1e-9;
}

XAdsr::XAdsr (Parameter& ownerToUse, ohm::mppi::TimeUnit& unit)
    : Modulator (ownerToUse, 0.001f), timeUnit (&unit)
{
}

XAdsr::~XAdsr() = default;

void XAdsr::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    // Each callback captures only `this`, so it stays inside the binding's callback.
    initialiseParameter (state, attackParameter, prefix + "EnvAttack", [this] (float v) { attackTime = beatsInSeconds (v); });
    initialiseParameter (state, decayParameter, prefix + "EnvDecay", [this] (float v) { decayTime = beatsInSeconds (v); });
    initialiseParameter (state, slopeTimeParameter, prefix + "EnvSusTime", [this] (float v) { slopeTime = beatsInSeconds (v); });
    initialiseParameter (state, slopeStartParameter, prefix + "EnvSusLvl", [this] (float v) { slopeStart = v; });
    initialiseParameter (state, releaseParameter, prefix + "EnvRelease", [this] (float v) { releaseTime = beatsInSeconds (v); });
    initialiseParameter (state, amountParameter, prefix + "EnvAmp", [this] (float v) { setAmount (v); });
    initialiseParameter (state, velocityParameter, prefix + "EnvVelo", [this] (float v) { velocitySensitivity = v; });
}

void XAdsr::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto* binding : getParameters())
        binding->setSampleRate (newSampleRate);
}

void XAdsr::stepLevel (int count) noexcept
{
    // Level, step and count in registers between stage changes; the members are written back
    // before a change reads them and after the pass.
    double current = level;
    double increment = step;
    int left = samplesLeft;

    for (int i = 0; i < count; ++i)
    {
        current += increment;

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
}

void XAdsr::reset()
{
    samplesLeft = noStageChange;
    stage = idle;
    level = 0.0;
    step = 0.0;
}

void XAdsr::updateTimebasedParameters()
{
    attackTime = static_cast<float> (beatsToSeconds (attackParameter.getNextValue(), *timeUnit));
    decayTime = static_cast<float> (beatsToSeconds (decayParameter.getNextValue(), *timeUnit));
    slopeTime = static_cast<float> (beatsToSeconds (slopeTimeParameter.getNextValue(), *timeUnit));
    releaseTime = static_cast<float> (beatsToSeconds (releaseParameter.getNextValue(), *timeUnit));
}

void XAdsr::startNote (float noteVelocity)
{
    stage = attack;
    velocity = noteVelocity;
    triggered = true;
    samplesLeft = secondsToSamples (attackTime, sampleRate);

    // From wherever the level is, so a retrigger does not click back to 0.
    step = (1.0 - level) / samplesLeft;
}

void XAdsr::releaseNote()
{
    if (stage != attack && stage != decay && stage != slope)
        return;

    stage = slope;
    changeStage();
}

void XAdsr::restartAttackFromSilence() noexcept
{
    if (stage != idle && stage != attack)
        return;

    level = 0.0;
    step = 1.0 / samplesLeft;
}

void XAdsr::changeStage() noexcept
{
    switch (stage)
    {
        case attack:
            stage = decay;
            samplesLeft = secondsToSamples (decayTime, sampleRate);
            level = 1.0;
            step = (static_cast<double> (slopeStart) - 1.0) / samplesLeft;
            break;

        case decay:
            stage = slope;
            level = slopeStart;
            samplesLeft = secondsToSamples (slopeTime, sampleRate);
            step = slopeTime >= holdingSlopeTime ? 0.0 : -static_cast<double> (slopeStart) / samplesLeft;
            break;

        case slope:
            if (std::abs (level) < silentLevel)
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
}

void XAdsr::setAmount (float newAmount)
{
    amount = newAmount;
    setEnabled (std::abs (newAmount) > amountThreshold);
}

} // namespace korvane
