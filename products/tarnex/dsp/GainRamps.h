#pragma once

/** Mixing helpers on float arrays whose gain moves linearly across the array: a ramp from g0
    to g1 over n samples uses g0 at sample 0 and adds (g1 - g0) / n after each sample, so the
    last sample uses g0 + (n - 1)(g1 - g0) / n. Audio thread; nothing allocates. */
namespace Tarnex::Gains
{

/** dst += g x src; a constant g0 when g0 equals g1. */
void addWithGainRamp (float* dst, const float* src, int n, float g0, float g1) noexcept;
void addWithGainRampAlways (float* dst, const float* src, int n, float g0, float g1) noexcept;
void addWithGain (float* dst, const float* src, int n, float g) noexcept;
void addSignal (float* dst, const float* src, int n) noexcept;

/** a = src x ga, b = src x gb with both gains ramping; the checking form ramps only when a
    gain changes. */
void splitWithGainRamps (float* a, float* b, const float* src, int n, float a0, float b0, float a1, float b1) noexcept;
void splitWithGainRampsAlways (float* a, float* b, const float* src, int n, float a0, float b0, float a1, float b1) noexcept;
void splitWithGains (float* a, float* b, const float* src, int n, float ga, float gb) noexcept;

/** a += src x ga, b += src x gb: splitWithGainRamps into temporaries and adding those, sample
    for sample the same arithmetic, in one pass. */
void addSplitWithGainRamps (float* a, float* b, const float* src, int n, float a0, float b0, float a1, float b1) noexcept;

/** The stretch of a stereo sum where adding +0 (a silent source's zeros times a positive gain)
    was left out, to be added once at the end. Adding +0 only turns a negative zero into a
    positive one, and a sum that cannot make a new negative zero gives the same either way: a
    positive zero, or a nonzero source that is not denormal. A source that could (with flushed
    denormals, a nearly cancelling one) adds the stretch first. Positions count from the sum's
    first sample; the stretch stays one run, so a run that would leave a gap is not taken. A
    sum known to hold no negative zero needs no pass at all. */
struct DeferredZeroAdds
{
    /** Takes [first, first + n) into the stretch unless that would leave a gap. */
    bool take (int first, int n) noexcept
    {
        if (start == end)
        {
            start = first;
            end = first + n;
            return true;
        }

        if (first > end || first + n < start)
            return false;

        start = first < start ? first : start;
        end = first + n > end ? first + n : end;
        return true;
    }

    bool isEmpty() const noexcept { return start == end; }

    /** Adds +0 over the stretch of both channels (pointers at position 0), if they may hold a
        negative zero, and empties it. */
    void apply (float* a, float* b) noexcept;

    int start = 0, end = 0;
    bool mayHoldNegativeZeros = true;
};

/** dst = g x src; a constant g0 when g0 equals g1. */
void copyWithGainRamp (float* dst, const float* src, int n, float g0, float g1) noexcept;
void copyWithGainRampAlways (float* dst, const float* src, int n, float g0, float g1) noexcept;
void copyWithGain (float* dst, const float* src, int n, float g) noexcept;
void copySignal (float* dst, const float* src, int n) noexcept;

/** dst += +0: a negative zero turns positive, everything else stays. */
void addPositiveZero (float* dst, int n) noexcept;
void clearSignal (float* dst, int n) noexcept;

/** The four coefficients of a 2 x 2 mix (a, b, c, d). */
struct Matrix
{
    float a, b, c, d;
};

/** outA = a inA + c inB, outB = d inB + b inA, the coefficients ramping from m0 to m1. The
    outputs may be the inputs. */
void matrixCrossfade (float* outA, float* outB, const float* inA, const float* inB, int n, Matrix m0, Matrix m1) noexcept;

} // namespace Tarnex::Gains
