/*
 * Filters two channels in place with one set of coefficients and a separate pair of state values
 * per channel. setTarget only stores the goal; process moves the cutoff towards it once per chunk
 * of up to 16 samples, recomputes the coefficients and runs both channels over that chunk. prepare
 * must come first, so that the coefficients match the sample rate.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace velotone
{

/** A stereo resonant low-pass (topology-preserving state-variable form), stable for every
    cutoff below Nyquist and every resonance. The cutoff glides towards its target in steps
    every few samples, so automation does not zipper.

    Audio thread; no allocation. */
class LowPassFilter final
{
public:
    void prepare (double rate) noexcept
    {
        sampleRate = rate;
        reset();
        // Jumps straight to the target, so playback does not begin with a sweep.
        currentCutoff = targetCutoff;
        updateCoefficients();
    }

    void reset() noexcept
    {
        for (auto& s : state)
            s[0] = s[1] = 0.0f;
    }

    /** cutoff in Hz, resonance 0 ... 1 */
    void setTarget (float cutoff, float resonance) noexcept
    {
        targetCutoff = cutoff;
        // Resonance 0 gives damping 2.0, 0.5 gives 1.05 and 1 gives 0.1; it stays above zero, so
        // the filter keeps losing energy.
        damping = 2.0f - 1.9f * std::clamp (resonance, 0.0f, 1.0f);
    }

    void process (float* left, float* right, int n) noexcept
    {
        for (int start = 0; start < n; start += controlInterval)
        {
            const int count = std::min (controlInterval, n - start);
            // Each step covers a fifth of the remaining distance: from 1000 towards 2000 Hz the
            // cutoff goes to 1200, then 1360.
            currentCutoff += (targetCutoff - currentCutoff) * glide;
            updateCoefficients();
            run (state[0], left + start, count);
            run (state[1], right + start, count);
        }

        // Clears tiny leftovers, which would decay into denormal numbers and slow the processor
        // down during silence.
        for (auto& s : state)
            for (auto& v : s)
                if (std::abs (v) < 1.0e-20f)
                    v = 0.0f;
    }

private:
    static constexpr int controlInterval = 16;
    static constexpr float glide = 0.2f;

    void updateCoefficients() noexcept
    {
        // tan() grows without bound towards Nyquist, so the cutoff stops at 45% of the rate: 19845
        // Hz at 44.1 kHz, below the default 20000.
        const auto limited = std::clamp (currentCutoff, 10.0f, static_cast<float> (sampleRate * 0.45));
        g = static_cast<float> (std::tan (3.14159265358979 * limited / sampleRate));
        a1 = 1.0f / (1.0f + g * (g + damping));
    }

    void run (float (&s)[2], float* data, int count) const noexcept
    {
        float s1 = s[0];
        float s2 = s[1];

        for (int i = 0; i < count; ++i)
        {
            const float v1 = a1 * (s1 + g * (data[i] - s2));
            const float v2 = s2 + g * v1;
            // Trapezoidal integrator update: the new state is twice the output minus the old
            // state.
            s1 = 2.0f * v1 - s1;
            s2 = 2.0f * v2 - s2;
            data[i] = v2;
        }

        s[0] = s1;
        s[1] = s2;
    }

    double sampleRate = 44100.0;
    float targetCutoff = 20000.0f;
    float currentCutoff = 20000.0f;
    float damping = 2.0f;
    float g = 0.0f;
    float a1 = 1.0f;
    float state[2][2] {};
};

} // namespace velotone
