#pragma once

#include "core/bindings/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane
{

/** The envelope every cross-modulated destination carries for itself.

    Attack, decay, slope and release are linear and advance sample by sample. After the decay
    the level falls from the slope start to 0 over the slope time (or holds when that time is
    very long); a release may begin at any point. Seven sub-parameters of the destination drive
    it (IDs = destination ID + "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl",
    "EnvRelease", "EnvAmp", "EnvVelo"); times arrive in beats. Output: amount x velocity
    factor x level.

    One text for every family: ModulatorBase is the family's modulator base, TempoUnit its
    tempo unit. Each family names its form XAdsr (core/xmod/XAdsr.h) and compiles it once.
*/
template <typename ModulatorBase, typename TempoUnit>
class XAdsrT : public ModulatorBase
{
    using ModulatorBase::amount;
    using ModulatorBase::enabled;
    using ModulatorBase::sampleRate;
    using ModulatorBase::triggered;
    using ModulatorBase::passLengthToSamples;
    using ModulatorBase::secondsToSamples;

public:
    enum Stage
    {
        idle = 0,
        attack = 1,
        decay = 2,
        slope = 3,
        release = 4
    };

    /** Slope times from here on hold the level at the slope start. */
    static constexpr float holdingSlopeTime = 1998.0f;

    /** The sub-parameters in binding order. */
    enum SubParameterIndex
    {
        attackIndex = 0,
        decayIndex,
        slopeTimeIndex,
        slopeStartIndex,
        releaseIndex,
        amountIndex,
        velocityIndex
    };

    XAdsrT (Parameter& owner, TempoUnit& unit);
    ~XAdsrT() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix) override;

    // Every destination reads its envelope every pass, so this lives here to be inlined.
    float getNextValue() override
    {
        // amount x velocity factor, kept since its inputs change only with a note or a setting.
        return outputActive ? outputScale * static_cast<float> (level) : 0.0f;
    }

    void setSampleRate (float newSampleRate) override;

    // Every destination steps its envelope every pass, mostly one holding its level: that
    // case is settled here, inline.
    void advance (float numSamples) override { advanceSamples (passLengthToSamples (numSamples)); }

    /** advance with the pass already converted to whole samples (passLengthToSamples), for an
        owner that steps several modulators by one pass. */
    void advanceSamples (int passSamples) noexcept
    {
        if (! enabled)
            return;

        // At least one sample, so a pass of 0 still moves the envelope.
        const int count = std::max (1, passSamples);

        // A level that holds (sustain, idle) and no stage change in this pass.
        if (holding && samplesLeft > count)
        {
            samplesLeft -= count;
            return;
        }

        stepLevel (count);
    }

    void reset() override;
    void updateTimebasedParameters() override;

    /** Starts the attack from the current level and marks the envelope triggered. */
    void startNote (float noteVelocity);

    /** Releases from the current level; only attack, decay and slope react. */
    void releaseNote();

    /** While idle or in the attack: the attack climbs from 0 over the samples it has left. */
    void restartAttackFromSilence() noexcept;

    Stage getStage() const noexcept           { return stage; }
    double getLevel() const noexcept          { return level; }
    double getStep() const noexcept           { return step; }
    int getSamplesLeft() const noexcept       { return samplesLeft; }
    float getVelocity() const noexcept        { return velocity; }
    float getVelocitySensitivity() const noexcept { return velocitySensitivity; }
    float getAttackTime() const noexcept      { return attackTime; }
    float getDecayTime() const noexcept       { return decayTime; }
    float getSlopeStart() const noexcept      { return slopeStart; }
    float getSlopeTime() const noexcept       { return slopeTime; }
    float getReleaseTime() const noexcept     { return releaseTime; }

private:
    void applySubParameter (int index, float value) override;

    /** count samples of the linear stages, changing stage where one ends. */
    void stepLevel (int count) noexcept;
    void changeStage() noexcept;
    void setAmount (float newAmount);
    /** Whether stepping leaves the level as it is: a zero step, but for -0 + +0. Kept with
        every change of level or step. */
    void updateHolding() noexcept
    {
        holding = step == 0.0 && ! (level == 0.0 && std::signbit (level) && ! std::signbit (step));
    }

    void updateOutputScale() noexcept
    {
        outputActive = ! (std::abs (amount) <= amountThreshold);
        outputScale = amount * ((velocity - 1.0f) * velocitySensitivity + 1.0f);
    }
    float beatsInSeconds (float beats) const noexcept { return static_cast<float> (ModulatorBase::beatsToSeconds (beats, *timeUnit)); }

    static constexpr int noStageChange = std::numeric_limits<int>::max();
    static constexpr float amountThreshold = 0.01f;

    TempoUnit* timeUnit;
    float attackTime = 0.01f;
    float decayTime = 0.1f;
    float slopeStart = 0.85f;
    float slopeTime = 4.0f;
    float releaseTime = 0.25f;
    double level = 0.0;
    double step = 0.0;
    int samplesLeft = noStageChange;
    Stage stage = idle;
    bool holding = true;

    float velocity = 0.0f;
    float velocitySensitivity = 0.0f;
    float outputScale = 0.0f;
    bool outputActive = false;
};

} // namespace korvane
