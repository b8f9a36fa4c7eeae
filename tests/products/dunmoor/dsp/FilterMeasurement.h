#pragma once

#include <cmath>

namespace dunmoor_test
{

/** The steady-state gain in dB of a linear per-sample process at one frequency: a sine is run
    through it until the transient has died down, then the output's component at that
    frequency is taken over whole periods (a single DFT bin). */
template <typename Process>
double gainDb (Process&& process, double sampleRate, double frequency, double amplitude = 1.0,
               double settleSeconds = 0.25)
{
    constexpr double twoPi = 6.283185307179586;
    const double w = twoPi * frequency / sampleRate;
    const auto settle = static_cast<int> (settleSeconds * sampleRate);
    const auto periods = std::max (1.0, std::floor (0.1 * frequency));
    const auto measured = static_cast<int> (std::round (periods * sampleRate / frequency));

    double re = 0.0, im = 0.0;

    for (int i = 0; i < settle + measured; ++i)
    {
        const double phase = w * i;
        const double y = static_cast<double> (process (static_cast<float> (amplitude * std::sin (phase))));

        if (i >= settle)
        {
            re += y * std::sin (phase);
            im += y * std::cos (phase);
        }
    }

    const double outputAmplitude = 2.0 * std::sqrt (re * re + im * im) / measured;
    return 20.0 * std::log10 (outputAmplitude / amplitude);
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }

} // namespace dunmoor_test
