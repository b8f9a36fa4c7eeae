#pragma once

/** A second-order section described by an analogue prototype in s (normalised to the corner
    frequency) and turned into digital coefficients by the prewarped bilinear transform:
    exactly at set-up, or with a polynomial tangent where the voice filter recomputes it every
    sample. Direct form I, plain or with a cubic saturation inside the feedback loop; the
    history index alternates instead of shifting.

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

    /** Output may be the input buffer. */
    void process (float* output, const float* input, int numSamples) noexcept;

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
    template <typename Shaper>
    float step (float x, Shaper shape) noexcept;

    void applyBilinear (double k) noexcept;

    float xHistory[2] {};
    float yHistory[2] {};
    int historyIndex = 0;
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
