/*
 * Turns an analogue second-order prototype into digital coefficients, runs the saturating
 * recursion over a block and derives the limiter's timing. Choosing a type ends in the exact
 * update, but a new corner or rate written to a section has no effect until its coefficients are
 * computed again. Coefficients and signal history are separate, so retuning keeps the history.
 */
#include "tarnex/dsp/PrototypeBiquad.h"

#include "core/dsp/FloatLanes.h"

#include <algorithm>
#include <cmath>

namespace Tarnex
{

void PrototypeBiquad::setType()
{
    A0 = A2 = 1.0f;

    // The divisor, p1 for low and high pass and p2 otherwise, must not be zero.
    switch (type)
    {
        case lowPass:   B0 = 1.0f; B1 = 0.0f; B2 = 0.0f; A1 = 1.0f / p1; break;
        case highPass:  B0 = 0.0f; B1 = 0.0f; B2 = 1.0f; A1 = 1.0f / p1; break;
        case bandPass:  B0 = 0.0f; B1 = p1 / p2; B2 = 0.0f; A1 = 1.0f / p2; break;
        case peaking:
        default:        B0 = 1.0f; B1 = p1 / p2; B2 = 1.0f; A1 = 1.0f / p2; break;
    }

    updateExact();
}

// Substitutes s = k (1 - z^-1) / (1 + z^-1) and divides by d, which makes a0 one. A low pass with
// p1 = 1 at k = 1 has d = 3, so b0, b1, b2 are 1/3, 2/3, 1/3, a1 is 0 and a2 is 1/3: unity gain at
// zero frequency.
void PrototypeBiquad::applyBilinear (double k) noexcept
{
    const double kk = k * k;
    const double d = A0 + A1 * k + A2 * kk;

    b0 = static_cast<float> ((B0 + B1 * k + B2 * kk) / d);
    b1 = static_cast<float> (2.0 * (B0 - B2 * kk) / d);
    b2 = static_cast<float> ((B0 - B1 * k + B2 * kk) / d);
    a0 = 1.0f;
    a1 = static_cast<float> (2.0 * (A0 - A2 * kk) / d);
    a2 = static_cast<float> ((A0 - A1 * k + A2 * kk) / d);
}

void PrototypeBiquad::updateExact() noexcept
{
    applyBilinear (1.0 / std::tan (M_PI * static_cast<double> (cornerFrequency) / sampleRate));
}

void PrototypeBiquad::updateFast() noexcept
{
    applyFast (fastPrewarp (cornerFrequency, sampleRate));
}

float PrototypeBiquad::fastPrewarp (float corner, float rate) noexcept
{
    // tan w as w + w^3/3 + 2w^5/15, all in float.
    const float w = static_cast<float> (M_PI) * corner / rate;
    // At a quarter of the rate the result is about 1.013 where the exact one is 1, and the error
    // grows above that. The corner must not be zero, since w divides.
    const float ww = w * w;
    return 1.0f / (w * (1.0f + ww * (0.33333334f + 0.13333334f * ww)));
}

void PrototypeBiquad::applyFast (float k) noexcept
{
    const float kk = k * k;
    const float d = A0 + A1 * k + A2 * kk;

    // Four of the five divisions by d as one vector division: the same quotients, lane by lane.
    alignas (16) float q[korvane::dsp::FloatLanes::size] { B0 + B1 * k + B2 * kk,
                                                          2.0f * (B0 - B2 * kk),
                                                          B0 - B1 * k + B2 * kk,
                                                          2.0f * (A0 - A2 * kk) };
    (korvane::dsp::FloatLanes::load (q) / korvane::dsp::FloatLanes::broadcast (d)).store (q);

    b0 = q[0];
    b1 = q[1];
    b2 = q[2];
    a0 = 1.0f;
    a1 = q[3];
    a2 = (A0 - A1 * k + A2 * kk) / d;
}

void PrototypeBiquad::processSaturating (float* output, const float* input, int numSamples, float scale) noexcept
{
    const Saturation saturation (scale);
    auto local = *this;

    for (int i = 0; i < numSamples; ++i)
        output[i] = local.step (input[i], saturation);

    *this = local;
}

void PrototypeBiquad::reset() noexcept
{
    x1 = x2 = 0.0f;
    y1 = y2 = 0.0f;
}

float PeakLimiter::coefficientFor (float samples) noexcept
{
    // Below one sample the envelope jumps straight to its target, which also keeps a zero time
    // from dividing. Otherwise about 63% of a step is covered in that many samples.
    return samples < 1.0f ? 1.0f : 1.0f - std::exp (-1.0f / samples);
}

void PeakLimiter::updateCoefficients() noexcept
{
    attackCoefficient = coefficientFor (sampleRate * attackTime);
    releaseCoefficient = coefficientFor (sampleRate * releaseTime);
    holdLength = static_cast<int> (std::floor (sampleRate * holdTime + 0.5f));
}

void PeakLimiter::reset() noexcept
{
    // Starts with a full hold, as if a peak had just passed.
    holdCount = holdLength;
    envelope = 0.0f;
}

} // namespace Tarnex
