#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace Dunmoor::DSP
{

/** An envelope's velocity gain: 1 - a + a * t^(1/3), with a the velocity parameter and t
    the square of the note velocity (so velocity^(2/3) at full amount). Changes ramp
    linearly over 5 ms, also at note-on, from the gain of the previous note. */
struct VelocityGain
{
    static constexpr double rampSeconds = 0.005;

    /** Ramp length floor (rate * 5 ms); the gain sits at its target with no ramp running. */
    void setSampleRate (float rate) noexcept
    {
        gain.reset (static_cast<double> (rate), rampSeconds);
    }

    void setVelocityTerm (float squaredVelocity) noexcept   { velocityTerm = squaredVelocity; retarget(); }
    void setVelocityAmount (float amount) noexcept          { velocityAmount = amount; retarget(); }

    float getNextValue() noexcept                           { return gain.getNextValue(); }
    float getCurrentValue() const noexcept                  { return gain.getCurrentValue(); }
    float getTargetValue() const noexcept                   { return gain.getTargetValue(); }
    bool isRamping() const noexcept                         { return gain.isSmoothing(); }

    float velocityTerm = 0.0f;
    float velocityAmount = 0.0f;
    juce::LinearSmoothedValue<float> gain;

private:
    void retarget() noexcept
    {
        const auto a = velocityAmount;
        gain.setTargetValue (1.0f - a + a * std::pow (std::max (0.0f, velocityTerm), 0.33333334f));
    }
};

} // namespace Dunmoor::DSP
