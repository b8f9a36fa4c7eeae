/*
 * Fills the lookup tables the oscillators and noise sources read. Each builder writes a fresh
 * local array and moves it into its member only once it is complete, so a failed allocation leaves
 * the earlier table in place. A rebuild frees the old array, so a pointer fetched from a getter
 * before it must not be used afterwards. The noise builder is the only one that carries state from
 * call to call, in pinkState.
 */
#include "core/dsp/Wavetables.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <random>

namespace korvane
{

namespace
{
constexpr int quarterSize = Wavetables::tableSize / 4;
constexpr int halfSize = Wavetables::tableSize / 2;

// Uniform value in [-1, 1] from one generator output.
float nextUniform (std::mt19937& generator)
{
    // The generator's 32 bits are scaled to 0..1, then stretched: 0 gives -1 and 2147483648 gives
    // 0. Conversion to float can round the largest outputs up to 4294967296, which is why 1 itself
    // is reachable.
    return static_cast<float> (generator()) * (1.0f / 4294967296.0f) * 2.0f - 1.0f;
}

// One Gaussian value (mean 0, deviation 1) by the polar method; the pair's second value is dropped.
float nextGaussian (std::mt19937& generator)
{
    for (;;)
    {
        auto u1 = nextUniform (generator);
        auto u2 = nextUniform (generator);
        auto s = u1 * u1 + u2 * u2;

        // Only points inside the unit circle are kept, so log (s) is negative and the root below
        // is real. Refusing zeros also keeps s above 0 for the logarithm and the division.
        if (s >= 1.0f || u1 == 0.0f || u2 == 0.0f)
            continue;

        float logS;

        // For example, u1 = 0.005 and u2 = 0.003 give e = -7, so they become 0.64 and 0.384 with s
        // near 0.557; logS is then -0.585 - 9.704 = -10.289, the logarithm of the original
        // 0.000034.
        if (s <= 1e-4f)
        {
            // Scale the pair up by a power of two so the small sum keeps its precision:
            // ln s = ln s' + e * 2 ln 2, and u1 * sqrt (-2 ln s / s) = u1' * sqrt (-2 ln s / s').
            int e = 0;
            std::frexp (juce::jmax (std::abs (u1), std::abs (u2)), &e);
            u1 = std::ldexp (u1, -e);
            u2 = std::ldexp (u2, -e);
            s = u1 * u1 + u2 * u2;
            logS = std::log (s) + static_cast<float> (e) * 2.0f * 0.69314718f;
        }
        else
        {
            logS = std::log (s);
        }

        return u1 * std::sqrt (-2.0f * logS / s);
    }
}
} // namespace

Wavetables::Wavetables() = default;
Wavetables::~Wavetables() = default;

Wavetables::Table Wavetables::makeTable()
{
    // The floats start uninitialised, so a builder has to write all tableSize entries.
    return Table (new float[static_cast<size_t> (tableSize)]);
}

// The triangle builder is private and not virtual, so a subclass gets that table only by calling
// this base version.
void Wavetables::createTables()
{
    createNoiseTables();
    createSineTable();
    createQuarterSineTable();
    createRampTable();
    createSquareTable();
    createPulseTable();
    createTriangleTable();
}

void Wavetables::createNoiseTables()
{
    std::mt19937 generator (5489u); // fresh on every call: the same tables on every run
    auto white = makeTable();
    auto pink = makeTable();

    // A reference to the member, not a copy: a second call repeats the white values but starts the
    // pink filter from where the last one ended.
    auto& b = pinkState;

    for (int i = 0; i < tableSize; ++i)
    {
        const auto w = 0.1f * nextGaussian (generator);
        const auto wd = static_cast<double> (w);

        b[0] = static_cast<float> (0.99886 * b[0] + 0.0555179 * wd);
        b[1] = static_cast<float> (0.99332 * b[1] + 0.0750759 * wd);
        b[2] = static_cast<float> (0.969 * b[2] + 0.153852 * wd);
        b[3] = static_cast<float> (0.8665 * b[3] + 0.3104856 * wd);
        b[4] = static_cast<float> (0.55 * b[4] + 0.5329522 * wd);
        b[5] = static_cast<float> (-0.7616 * b[5] - 0.016898 * wd);

        // b[6] still holds the previous sample's share of the white noise here, so it must be
        // updated after the sum.
        const double p = static_cast<double> (b[0]) + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362 * wd;
        b[6] = static_cast<float> (0.115926 * wd);

        white[static_cast<size_t> (i)] = w;
        pink[static_cast<size_t> (i)] = static_cast<float> (p);
    }

    whiteNoiseTable = std::move (white);
    pinkNoiseTable = std::move (pink);
}

void Wavetables::createSineTable()
{
    auto table = makeTable();

    for (int i = 0; i < tableSize; ++i)
    {
        // Dividing by tableSize leaves out the cycle's end point: entry 16384 is the peak, and the
        // value after entry 65535 is entry 0 again.
        const auto phase = static_cast<float> (i) / static_cast<float> (tableSize);
        table[static_cast<size_t> (i)] = static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * phase));
    }

    sineTable = std::move (table);
}

void Wavetables::createQuarterSineTable()
{
    auto table = makeTable();

    for (int i = 0; i < tableSize; ++i)
    {
        // The full table length covers only the rise from 0 towards 1, so entry 32768 holds sin
        // (pi / 4), about 0.7071.
        const auto phase = static_cast<float> (i) / static_cast<float> (tableSize);
        table[static_cast<size_t> (i)] = static_cast<float> (std::sin (juce::MathConstants<double>::halfPi * phase));
    }

    quarterSineTable = std::move (table);
}

void Wavetables::createRampTable()
{
    auto table = makeTable();

    // Runs from -1 through 0 at entry 32768 to just under 1.
    for (int i = 0; i < tableSize; ++i)
        table[static_cast<size_t> (i)] = static_cast<float> (i) / static_cast<float> (tableSize) * 2.0f - 1.0f;

    rampTable = std::move (table);
}

void Wavetables::createSquareTable()
{
    auto table = makeTable();

    for (int i = 0; i < tableSize; ++i)
        table[static_cast<size_t> (i)] = i < halfSize ? 1.0f : -1.0f;

    squareTable = std::move (table);
}

void Wavetables::createPulseTable()
{
    auto table = makeTable();

    for (int i = 0; i < tableSize; ++i)
        table[static_cast<size_t> (i)] = i < halfSize ? 1.0f : 0.0f;

    pulseTable = std::move (table);
}

void Wavetables::createTriangleTable()
{
    auto table = makeTable();
    auto* t = table.get();

    // Starts at its top: down to 0, down to -1, up to 0, up to 1.
    for (int k = 0; k < quarterSize; ++k)
    {
        // One pass fills all four quarters; k = 4096 gives x = 0.25 and writes 0.75, -0.25, -0.75
        // and 0.25.
        const auto x = static_cast<float> (k) / static_cast<float> (quarterSize);
        t[k] = 1.0f - x;
        t[quarterSize + k] = -x;
        t[2 * quarterSize + k] = x - 1.0f;
        t[3 * quarterSize + k] = x;
    }

    triangleTable = std::move (table);
}

} // namespace korvane
