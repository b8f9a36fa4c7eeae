/*
 * Checks korvane::dsp::ReverbTank against a scalar model of the same eight-line feedback network
 * and demands identical output bits. PlainTank takes one sample per call, while the test feeds the
 * tanks the same signals in blocks of 37, one tank through the mono call and two through the
 * stereo call. Models and tanks carry their state from call to call, so samples must arrive in
 * time order. Because bits are compared, even regrouping a float sum in PlainTank can change the
 * verdict.
 */
#include "core/dsp/ReverbTank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

/** The tank's network written plainly, one line at a time with modulo indexing: the oracle
    for the tank's vector loop (its shared write position, guard slots and wrap-arounds). */
class PlainTank
{
public:
    explicit PlainTank (float sampleRate) : rate (sampleRate)
    {
        maximumDelay = static_cast<int> (sampleRate * 1.0f);
        // Two slots more than the longest delay: at d = maximumDelay the cubic's oldest point, i -
        // 1, falls on writeIndex + 1, the oldest sample held. With one slot fewer it would wrap
        // onto the sample just written.
        capacity = maximumDelay + 2;

        for (auto& ring : rings)
            ring.assign (static_cast<size_t> (capacity), 0.0f);

        sizeScale = std::min (1.0f, static_cast<float> (maximumDelay) / sampleRate * 0.1f / 0.031f);
    }

    float process (float x, float size, float gain, float mod, float damping, float offset)
    {
        static constexpr float baseSeconds[8] = { 0.007f, 0.011f, 0.013f, 0.017f, 0.019f, 0.023f, 0.029f, 0.031f };
        const float d0 = std::clamp (damping, -1.0f, 1.0f);
        // One control drives two filters: 0.3 gives highPart 0.3 and lowPart 1, corners of about
        // 198 Hz and 20 kHz; -0.6 gives 0 and 0.4, corners of 20 Hz and about 3217 Hz.
        const float highPart = std::max (0.0f, d0), lowPart = std::min (1.0f, d0 + 1.0f);
        const float highCoefficient = 1.0f - std::exp (-(20.0f + 1980.0f * highPart * highPart) * (twoPi / rate));
        const float lowCoefficient = 1.0f - std::exp (-(20.0f + 19980.0f * lowPart * lowPart) * (twoPi / rate));
        const float s = 1.0f + 9.0f * size * sizeScale;
        const float swing = offset + mod;

        // The last outputs are mixed in a copy by three passes of sums and differences, with spans
        // 1, 2 and 4. The passes are unscaled and raise the level by the square root of 8, so a
        // gain of 0.35 gives a loop factor of about 0.99.
        auto in = taps;

        for (size_t span = 1; span < 8; span *= 2)
            for (size_t i = 0; i < 8; i += 2 * span)
                for (size_t j = i; j < i + span; ++j)
                {
                    const float a = in[j], b = in[j + span];
                    in[j] = a + b;
                    in[j + span] = a - b;
                }

        std::array<float, 8> out {};

        for (size_t k = 0; k < 8; ++k)
        {
            auto& ring = rings[k];
            ring[static_cast<size_t> (writeIndex)] = in[k] * gain + x;

            const float seconds = baseSeconds[k] * s + ((k & 1) == 0 ? swing : -swing);
            const float d = std::clamp (seconds * rate, 0.0f, static_cast<float> (maximumDelay));
            float e = static_cast<float> (writeIndex) - d;

            if (e < 0.0f)
                e += static_cast<float> (capacity);

            // A tiny negative e can round to capacity itself after the addition; the modulo in
            // at() takes that to slot 0, and an index of -1 to the last slot.
            const int i = static_cast<int> (e);
            const float f = e - static_cast<float> (i);
            const auto at = [&] (int n) { return ring[static_cast<size_t> (((n % capacity) + capacity) % capacity)]; };
            const float y0 = at (i - 1), y1 = at (i), y2 = at (i + 1), y3 = at (i + 2);
            // Catmull-Rom cubic between y1 and y2: f = 0 gives exactly y1.
            const float c1 = 0.5f * (y2 - y0);
            const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
            const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
            out[k] = ((c3 * f + c2) * f + c1) * f + y1;
        }

        writeIndex = (writeIndex + 1) % capacity;

        float y = out[0];
        highPass += (y - highPass) * highCoefficient;
        y -= highPass;
        lowPass += (y - lowPass) * lowCoefficient;
        y = lowPass;

        taps = out;
        taps[0] = y;
        return 0.35f * y;
    }

private:
    static constexpr float twoPi = 6.283185307179586f;

    float rate;
    int maximumDelay = 0, capacity = 0, writeIndex = 0;
    float sizeScale = 1.0f, highPass = 0.0f, lowPass = 0.0f;
    std::array<std::vector<float>, 8> rings;
    std::array<float, 8> taps {};
};

std::uint32_t bitsOf (float x)
{
    // Unlike ==, comparing bits tells 0 from -0.
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

} // namespace

// Several seconds, so that every line's reads and writes cross the ring's end more than once,
// with the read point swinging (modulation) and long lines held at the ring's length.
TEST (ReverbTank, MatchesAPlainNetworkBitForBitAcrossTheRingsWrapAround)
{
    struct Case { const char* name; float rate; float size; float damping; float offset; float depth; };
    const Case cases[] = {
        { "short lines, swinging", 48000.0f, 0.0f, 0.3f, 0.0005f, 0.0003f },
        { "long lines", 44100.0f, 1.0f, -0.6f, -0.0005f, 0.0003f },
        { "beyond the ring, clamped", 32000.0f, 1.0f, 0.0f, 0.9f, 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 2.6 s against a ring of one second and two samples makes the write position wrap twice.
        const int length = static_cast<int> (2.6f * c.rate);
        constexpr int block = 37;   // blocks end anywhere relative to the wrap

        std::vector<float> left (static_cast<size_t> (length)), right (left.size());
        std::vector<float> gain (left.size()), mod (left.size());

        for (size_t i = 0; i < left.size(); ++i)
        {
            const float t = static_cast<float> (i) / c.rate;
            // 4096 samples of tone, then 8192 of silence, so the decaying tail is compared as
            // well.
            const float burst = (i / 4096) % 3 == 0 ? 1.0f : 0.0f;
            left[i] = burst * std::sin (1234.5f * t) * 0.5f;
            right[i] = burst * std::sin (777.7f * t + 0.3f) * 0.5f;
            gain[i] = 0.3f + 0.05f * std::sin (3.0f * t);
            mod[i] = c.depth * std::sin (6.0f * t);
        }

        auto mono = std::make_unique<korvane::dsp::ReverbTank>();
        auto pairLeft = std::make_unique<korvane::dsp::ReverbTank>();
        auto pairRight = std::make_unique<korvane::dsp::ReverbTank>();

        for (auto* tank : { mono.get(), pairLeft.get(), pairRight.get() })
            tank->setSampleRate (c.rate);

        PlainTank plainLeft (c.rate), plainRight (c.rate);
        // The tanks overwrite their buffers, so they get copies; left and right stay intact as
        // input for the models.
        std::vector<float> monoOut = left, pairOutLeft = left, pairOutRight = right;

        for (int start = 0; start < length; start += block)
        {
            const int n = std::min (block, length - start);
            const auto at = static_cast<size_t> (start);
            mono->process (monoOut.data() + at, c.size, gain.data() + at, mod.data() + at, c.damping, c.offset, n);
            korvane::dsp::ReverbTank::process (*pairLeft, *pairRight, pairOutLeft.data() + at, pairOutRight.data() + at,
                                               c.size, gain.data() + at, mod.data() + at, c.damping, c.offset,
                                               -c.offset, n);
        }

        int mismatches = 0;

        for (size_t i = 0; i < left.size(); ++i)
        {
            const float expectedLeft = plainLeft.process (left[i], c.size, gain[i], mod[i], c.damping, c.offset);
            const float expectedRight = plainRight.process (right[i], c.size, gain[i], mod[i], c.damping, -c.offset);

            if (bitsOf (monoOut[i]) != bitsOf (expectedLeft) || bitsOf (pairOutLeft[i]) != bitsOf (expectedLeft)
                || bitsOf (pairOutRight[i]) != bitsOf (expectedRight))
            {
                // Details are printed for the first three mismatches, but the count goes on.
                if (++mismatches <= 3)
                    ADD_FAILURE() << "sample " << i << ": " << monoOut[i] << ", " << pairOutLeft[i] << ", "
                                  << pairOutRight[i] << " against " << expectedLeft << ", " << expectedRight;
            }
        }

        EXPECT_EQ (mismatches, 0);
        EXPECT_GT (std::abs (monoOut[static_cast<size_t> (length) - 100]), 0.0f);   // still ringing at the end
    }
}
