/*
 * Mixes, copies and splits sample blocks under gains that are constant or move linearly across the
 * block. The plain ramp functions compare start and end gain and hand over to a constant-gain loop
 * when they are equal, while the Always forms run the ramp loop regardless. A block length of zero
 * or less leaves the buffers untouched throughout.
 */
#include "tarnex/dsp/GainRamps.h"

#include <algorithm>
#include <cstring>

namespace Tarnex::Gains
{

void addWithGainRampAlways (float* dst, const float* src, int n, float g0, float g1) noexcept
{
    if (n <= 0)
        return;

    // Dividing by n, not n - 1, leaves the end gain to the first sample of a following block: from
    // 0 to 1 over 4 samples the gains are 0, 0.25, 0.5 and 0.75, and a next block starting at 1
    // continues evenly.
    const float step = (g1 - g0) / static_cast<float> (n);
    float g = g0;

    for (int i = 0; i < n; ++i, g += step)
        dst[i] += g * src[i];
}

void addWithGainRamp (float* dst, const float* src, int n, float g0, float g1) noexcept
{
    if (g0 == g1)
        addWithGain (dst, src, n, g0);
    else
        addWithGainRampAlways (dst, src, n, g0, g1);
}

void addWithGain (float* dst, const float* src, int n, float g) noexcept
{
    for (int i = 0; i < n; ++i)
        dst[i] += g * src[i];
}

void addSignal (float* dst, const float* src, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        dst[i] += src[i];
}

void splitWithGainRampsAlways (float* a, float* b, const float* src, int n, float a0, float b0, float a1, float b1) noexcept
{
    if (n <= 0)
        return;

    const float stepA = (a1 - a0) / static_cast<float> (n);
    const float stepB = (b1 - b0) / static_cast<float> (n);
    float ga = a0, gb = b0;

    for (int i = 0; i < n; ++i, ga += stepA, gb += stepB)
    {
        // Read before either output is written, so a or b may be the same buffer as src.
        const float x = src[i];
        a[i] = x * ga;
        b[i] = x * gb;
    }
}

void splitWithGainRamps (float* a, float* b, const float* src, int n, float a0, float b0, float a1, float b1) noexcept
{
    // Both pairs must be steady; if only one gain moves, the ramp loop serves both, with a step of
    // 0 for the other.
    if (a0 == a1 && b0 == b1)
        splitWithGains (a, b, src, n, a0, b0);
    else
        splitWithGainRampsAlways (a, b, src, n, a0, b0, a1, b1);
}

void splitWithGains (float* a, float* b, const float* src, int n, float ga, float gb) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float x = src[i];
        a[i] = x * ga;
        b[i] = x * gb;
    }
}

void addSplitWithGainRamps (float* a, float* b, const float* src, int n, float a0, float b0, float a1, float b1) noexcept
{
    if (n <= 0)
        return;

    if (a0 == a1 && b0 == b1)
    {
        for (int i = 0; i < n; ++i)
        {
            const float x = src[i];
            a[i] += x * a0;
            b[i] += x * b0;
        }

        return;
    }

    const float stepA = (a1 - a0) / static_cast<float> (n);
    const float stepB = (b1 - b0) / static_cast<float> (n);
    float ga = a0, gb = b0;

    for (int i = 0; i < n; ++i, ga += stepA, gb += stepB)
    {
        const float x = src[i];
        a[i] += x * ga;
        b[i] += x * gb;
    }
}

// Performs the postponed additions of zero on the range from start to end in both buffers. They
// matter only where a negative zero may be present, and the range is emptied either way, so a
// second call does nothing.
void DeferredZeroAdds::apply (float* a, float* b) noexcept
{
    if (mayHoldNegativeZeros)
    {
        addPositiveZero (a + start, end - start);
        addPositiveZero (b + start, end - start);
    }

    start = end = 0;
}

void addPositiveZero (float* dst, int n) noexcept
{
    // Adding 0.0f turns -0.0f into 0.0f and leaves other numbers as they are. Floating-point
    // options that ignore the sign of zero could remove this loop.
    for (int i = 0; i < n; ++i)
        dst[i] = dst[i] + 0.0f;
}

void copyWithGainRampAlways (float* dst, const float* src, int n, float g0, float g1) noexcept
{
    if (n <= 0)
        return;

    const float step = (g1 - g0) / static_cast<float> (n);
    float g = g0;

    for (int i = 0; i < n; ++i, g += step)
        dst[i] = g * src[i];
}

void copyWithGainRamp (float* dst, const float* src, int n, float g0, float g1) noexcept
{
    if (g0 == g1)
        copyWithGain (dst, src, n, g0);
    else
        copyWithGainRampAlways (dst, src, n, g0, g1);
}

void copyWithGain (float* dst, const float* src, int n, float g) noexcept
{
    for (int i = 0; i < n; ++i)
        dst[i] = g * src[i];
}

void copySignal (float* dst, const float* src, int n) noexcept
{
    // memmove allows overlapping buffers. The test on n also keeps a negative count from becoming
    // a huge size_t.
    if (n > 0 && dst != src)
        std::memmove (dst, src, sizeof (float) * static_cast<size_t> (n));
}

void clearSignal (float* dst, int n) noexcept
{
    if (n > 0)
        std::fill (dst, dst + n, 0.0f);
}

void matrixCrossfade (float* outA, float* outB, const float* inA, const float* inB, int n, Matrix m0, Matrix m1) noexcept
{
    if (n <= 0)
        return;

    const float scale = 1.0f / static_cast<float> (n);
    // Here a and d carry each input to its own output, b carries inA to outB and c carries inB to
    // outA. Going from {1, 0, 0, 1} to {0, 1, 1, 0} over 2 samples, the second sample uses 0.5 for
    // all four, so both outputs get the average.
    const Matrix step { (m1.a - m0.a) * scale, (m1.b - m0.b) * scale, (m1.c - m0.c) * scale, (m1.d - m0.d) * scale };
    Matrix m = m0;

    for (int i = 0; i < n; ++i)
    {
        // Both inputs are read first, so the outputs may replace them in place.
        const float x = inA[i], y = inB[i];
        outA[i] = m.a * x + m.c * y;
        outB[i] = m.d * y + m.b * x;
        m.a += step.a;
        m.b += step.b;
        m.c += step.c;
        m.d += step.d;
    }
}

} // namespace Tarnex::Gains
