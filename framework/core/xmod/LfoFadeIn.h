#pragma once

#include "core/xmod/LfoOscBank.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

/** The fade-in of a cross-modulation LFO: the gain grows from startGain (-60 dB) to 1 over the
    fade time by the same factor every sample. Audio thread; allocates nothing. */
class LfoFadeIn
{
public:
    static constexpr float startGain = 0.001f;

    void setSampleRate (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        updateFactor();
    }

    void setTime (float seconds) noexcept
    {
        time = seconds;
        updateFactor();
    }

    /** Back to the start gain; a fade shorter than a sample starts at 1. */
    void restart() noexcept
    {
        gain = samples() < 1.0 ? 1.0 : static_cast<double> (startGain);
    }

    void advance (int numSamples) noexcept
    {
        if (gain < 1.0)
            gain = std::min (1.0, gain * ohm::dsp::LfoOscBank::integerPower (factor, numSamples));
    }

    // Once faded in, the product in double precision gives the float back unchanged.
    float apply (float value) const noexcept
    {
        return gain == 1.0 ? value : static_cast<float> (static_cast<double> (value) * gain);
    }

    float getTime() const noexcept    { return time; }
    double getGain() const noexcept   { return gain; }
    double getFactor() const noexcept { return factor; }

private:
    double samples() const noexcept { return static_cast<double> (time) * sampleRate; }

    void updateFactor() noexcept
    {
        // Grows by -60 dB / n per sample: reaches 1 after n samples.
        const double n = samples();
        factor = n < 1.0 ? 1.0 : std::exp (-std::log (static_cast<double> (startGain)) / n);
    }

    float sampleRate = 44100.0f;
    float time = 0.0f;
    double gain = 1.0;
    double factor = 1.0;
};

} // namespace korvane
