#pragma once

namespace Dunmoor::DSP
{

/** Rational approximation of tanh (x), accurate to a few 1e-4 up to |x| of about 3; beyond
    that it keeps rising slowly instead of flattening. */
inline float fastTanh (float x) noexcept
{
    const float q = x * x;
    return x * (((q + 378.0f) * q + 17325.0f) * q + 135135.0f)
             / (((28.0f * q + 3150.0f) * q + 62370.0f) * q + 135135.0f);
}

/** Rational approximation of tan (w) for 0 <= w < pi / 2; its pole sits near pi / 2, past
    which it turns negative. */
inline float fastTan (float w) noexcept
{
    const float s = w * w;
    return w * (((s - 378.0f) * s + 17325.0f) * s - 135135.0f)
             / (((28.0f * s - 3150.0f) * s + 62370.0f) * s - 135135.0f);
}

/** The low-pass filter stage's output saturation: tanh (0.3 x), so small signals leave at
    0.3 times their level. */
inline float saturate (float x) noexcept
{
    return fastTanh (0.3f * x);
}

} // namespace Dunmoor::DSP
