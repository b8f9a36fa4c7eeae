#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace korvane::ohm::dsp
{

/** The small numeric kernels the LFO oscillators share: polynomial sine and half-cosine
    (no tables, no library sin), a cheap 2^x, and the phase wrap.
*/
struct LfoOscMath
{
    /** Cubic approximation of sin (2 pi u) on the first quarter cycle, u in 0..0.25. */
    static double quarterSine (double u) noexcept
    {
        return 6.283185307179586 * u - 2.26548245743669 * u * u - 27.46903508512662 * u * u * u;
    }

    /** sin (2 pi x) for x in 0..1, within 0.011, built from the quarter-cycle polynomial. */
    static float sine (double x) noexcept
    {
        if (x < 0.25) return static_cast<float> (quarterSine (x));
        if (x < 0.5)  return static_cast<float> (quarterSine (0.5 - x));
        if (x < 0.75) return static_cast<float> (-quarterSine (x - 0.5));
        return static_cast<float> (-quarterSine (1.0 - x));
    }

    /** Cubic approximation of sin (pi u) for u in 0..0.5. */
    static double halfCosine (double u) noexcept
    {
        return 3.141592653589793 * u - 0.5663706143591725 * u * u - 3.4336293856408275 * u * u * u;
    }

    /** 2^x from a quadratic on the fraction, with the integer part added to the exponent
        bits. Results beyond the normal float range saturate to 0 or infinity instead of
        wrapping the exponent field.
    */
    static float exp2Approx (float x) noexcept
    {
        if (! (x > -126.0f))
            return 0.0f;

        if (! (x < 128.0f))
            return std::numeric_limits<float>::infinity();

        const auto k = static_cast<int> (std::floor (x));
        const auto f = x - static_cast<float> (k);
        const auto mantissa = 1.0f + f * (0.6666667f + f * 0.33333334f);

        std::uint32_t bits;
        std::memcpy (&bits, &mantissa, sizeof (bits));
        const auto exponent = static_cast<int> ((bits >> 23) & 0xffu) + k;

        if (exponent <= 0)
            return 0.0f;

        if (exponent >= 255)
            return std::numeric_limits<float>::infinity();

        bits = (bits & ~(0xffu << 23)) | (static_cast<std::uint32_t> (exponent) << 23);
        float result;
        std::memcpy (&result, &bits, sizeof (result));
        return result;
    }

    /** Drops the whole cycles of a phase that has reached 1. A non-finite phase restarts
        at 0 rather than poisoning every later value.
    */
    static double wrapPhase (double phase) noexcept
    {
        if (phase >= 1.0)
            phase -= std::floor (phase);

        return std::isfinite (phase) ? phase : 0.0;
    }

    /** 1 / (sample rate x period), or 0 when the product is not a positive finite number,
        so a nonsense rate or period freezes the oscillator instead of producing NaNs.
    */
    static double phaseStepFor (float sampleRate, float period) noexcept
    {
        const auto samples = static_cast<double> (sampleRate) * static_cast<double> (period);
        return (samples > 0.0 && std::isfinite (samples)) ? 1.0 / samples : 0.0;
    }
};

} // namespace korvane::ohm::dsp
