#pragma once

#include <algorithm>

namespace Tarnex
{

/** A second-order section described by an analogue prototype in s (normalised to the corner
    frequency) and turned into digital coefficients by the prewarped bilinear transform:
    exactly at set-up, or with a polynomial tangent where the voice filter recomputes it every
    sample. Direct form I, plain or with a cubic saturation inside the feedback loop.

    Audio thread (built on the message thread); nothing allocates.
*/
class PrototypeBiquad final
{
public:
    enum Type : int
    {
        lowPass = 0,    // 1 / (s^2 + s/Q + 1), Q = p1
        highPass = 1,   // s^2 / (s^2 + s/Q + 1), Q = p1
        peaking = 2,    // (s^2 + (gain/Q) s + 1) / (s^2 + s/Q + 1), gain = p1, Q = p2
        bandPass = 3    // ((gain/Q) s) / (s^2 + s/Q + 1), gain = p1, Q = p2
    };

    /** The prototype of type, p1 and p2, then the exact coefficients. */
    void setType();

    void updateExact() noexcept;
    void updateFast() noexcept;

    /** updateFast in two steps, for sections that share corner and rate: the prewarped
        1 / tan w, then the coefficients for it. */
    static float fastPrewarp (float corner, float rate) noexcept;
    void applyFast (float k) noexcept;

    /** Output may be the input buffer. */
    void process (float* output, const float* input, int numSamples) noexcept;

    float processSample (float input) noexcept;

    /** As process, with y x (1 - y^2 / (6 scale^2)) inside the recursion. */
    void processSaturating (float* output, const float* input, int numSamples, float scale) noexcept;
    float processSaturatingSample (float input, float scale) noexcept;

    void reset() noexcept;

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float a0 = 1.0f, a1 = 0.0f, a2 = 0.0f;
    float B0 = 1.0f, B1 = 1.0f, B2 = 1.0f;
    float A0 = 1.0f, A1 = 1.0f, A2 = 1.0f;
    float sampleRate = 44100.0f;
    float cornerFrequency = 1000.0f;
    int type = peaking;
    float p1 = 1.0f, p2 = 1.0f;

private:
    // y (1 - y^2 / (6 s^2)), with y held at the curve's peak (s sqrt 2) beyond it: past the
    // peak the cubic turns back and, inside the recursion, would run away.
    struct Saturation
    {
        explicit Saturation (float scale) noexcept
            : k (1.0f / (6.0f * scale * scale)), peak (scale * 1.41421356f) {}

        float operator() (float y) const noexcept
        {
            const float held = std::clamp (y, -peak, peak);
            return held * (1.0f - held * held * k);
        }

        float k, peak;
    };

    template <typename Shaper>
    float step (float x, Shaper shape) noexcept;

    void applyBilinear (double k) noexcept;

    // Named, not indexed: a loop working on a local copy keeps them in registers.
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
};

/** A peak follower with attack, hold and release: the voice filter's resonance limiter. The
    owner reads `envelope` after each follow. Audio thread. */
class PeakLimiter final
{
public:
    PeakLimiter() { updateCoefficients(); }

    void setSampleRate (float rate)      { sampleRate = rate; updateCoefficients(); }
    void setAttackTime (float seconds)   { attackTime = seconds; updateCoefficients(); }
    void setHoldTime (float seconds)     { holdTime = seconds; updateCoefficients(); }
    void setReleaseTime (float seconds)  { releaseTime = seconds; updateCoefficients(); }

    void updateCoefficients() noexcept;
    void reset() noexcept;

    /** One step for the detector value d. */
    void follow (float d) noexcept;

    float envelope = 0.0f;

private:
    static float coefficientFor (float samples) noexcept;

    float sampleRate = 44100.0f;
    float attackTime = 0.005f;
    float holdTime = 0.02f;
    float releaseTime = 0.25f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    int holdLength = 0;
    int holdCount = 0;
};

// The voice filter runs these per sample at twice the host rate: defined here to be inlined.
template <typename Shaper>
inline float PrototypeBiquad::step (float x, Shaper shape) noexcept
{
    const float y = shape (b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2));

    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

inline void PrototypeBiquad::process (float* output, const float* input, int numSamples) noexcept
{
    // A local copy: stores to output could alias the members, which would then be written and
    // read back every sample, in the recursion's path.
    auto local = *this;

    for (int i = 0; i < numSamples; ++i)
        output[i] = local.step (input[i], [] (float y) { return y; });

    *this = local;
}

inline float PrototypeBiquad::processSample (float input) noexcept
{
    return step (input, [] (float y) { return y; });
}

inline float PrototypeBiquad::processSaturatingSample (float input, float scale) noexcept
{
    return step (input, Saturation (scale));
}

inline void PeakLimiter::follow (float d) noexcept
{
    if (d > envelope)
    {
        envelope += (d - envelope) * attackCoefficient;
        holdCount = holdLength;
    }
    else if (holdCount > 0)
    {
        --holdCount;
    }
    else
    {
        envelope += (d - envelope) * releaseCoefficient;
    }
}

} // namespace Tarnex
