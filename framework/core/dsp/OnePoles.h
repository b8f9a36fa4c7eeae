#pragma once

namespace korvane::dsp
{

/** The one-pole filters, tiny and allocation-free. Each product keeps its own coefficient
    rule (and, where its sound is fixed to it, its own written form of the recursion, since
    the forms round differently); the state and the step live here. */

//==============================================================================
/** A one-pole low-pass, y[n] = c x[n] + (1 - c) y[n-1]: its state and coefficient c, and the
    written forms of the step. Loops that keep the state in a register call the steps on
    locals. */
struct OnePoleLowPass
{
    float state = 0.0f;
    float coefficient = 0.0f;

    /** The state is the output: y = c x + (1 - c) y, the second product taken in double
        (`rest` is 1 - c in double). */
    static float stepOutput (float x, float& y, float c, double rest) noexcept
    {
        y = c * x + static_cast<float> (rest * static_cast<double> (y));
        return y;
    }

    /** The state is the output divided by c, which spares the input its multiply (the output
        is c s, read before the step): s = (1 - c) s + x. */
    static void stepScaled (float x, float& s, float c) noexcept
    {
        s = s * (1.0f - c) + x;
    }

    /** stepScaled for a caller that already took the output cs = c s: s = x - cs + s. */
    static void stepScaledAfterOutput (float x, float& s, float cs) noexcept
    {
        s = x - cs + s;
    }
};

//==============================================================================
/** One step of a trapezoidal (zero-delay-feedback) one-pole with integrator gain G, for any
    sample type with + - * (a float, or a register of lanes): only `state` carries from sample
    to sample; the low-pass, the high-pass and their blend lowPass + G highPass are outputs. */
template <typename T>
inline T trapezoidalOnePoleStep (T G, T v, T& state, T& lowPass, T& highPass, T& blend) noexcept
{
    const T t = G * (v - state);
    lowPass = state + t;
    state = lowPass + t;
    highPass = v - lowPass;
    blend = lowPass + G * highPass;
    return blend;
}

/** A trapezoidal one-pole that keeps its gain and its last outputs. */
struct TrapezoidalOnePole
{
    float G = 0.0f;
    float state = 0.0f;
    float highPass = 0.0f;
    float blend = 0.0f;
    float lowPass = 0.0f;

    void process (float v) noexcept { trapezoidalOnePoleStep (G, v, state, lowPass, highPass, blend); }
};

//==============================================================================
/** A first-order section in transposed direct form II: y = b0 x + s1, s1 = b1 x - a1 y, with
    normalised coefficients (a0 = 1). */
struct FirstOrderSection
{
    /** b0, b1 and a1 from three consecutive values. */
    void setCoefficients (const float* raw) noexcept
    {
        b0 = raw[0], b1 = raw[1], a1 = raw[2];
    }

    float process (float x) noexcept
    {
        const float y = x * b0 + s1;
        s1 = (x * b1) - (y * a1);
        return y;
    }

    void reset() noexcept { s1 = 0.0f; }

    float b0 = 1.0f, b1 = 0.0f, a1 = 0.0f;
    float s1 = 0.0f;
};

} // namespace korvane::dsp
