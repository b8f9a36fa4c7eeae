/*
 * Builds the process's saw tables once and counts the builds. The constructor writes the naive saw
 * into the last level of the store, has the mapper derive the others from it, and sets the guards
 * last, because both earlier steps fill only the 4096 samples proper.
 */
#include "tarnex/dsp/SawTables.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <complex>
#include <vector>

namespace korvane::ohm::dsp
{

namespace
{
    std::atomic<int> storesBuilt { 0 };

    // 2^12 = 4096: must follow the table size, as the buffers below are sized by that.
    constexpr int fftOrder = 12;

    // A cubic read at index 0 needs t[-1], and one at 4095 needs t[4096] and t[4097].
    void setGuards (std::int16_t* table) noexcept
    {
        table[-1] = table[WavetableData::tableSize - 1];
        table[WavetableData::tableSize] = table[0];
        table[WavetableData::tableSize + 1] = table[1];
    }
}

const WavetableData& WavetableData::get()
{
    // A function-local static: two instances created at once on different threads still
    // build it exactly once.
    static const WavetableData data;
    return data;
}

int WavetableData::buildCount() noexcept
{
    return storesBuilt.load();
}

WavetableData::WavetableData()
{
    auto* const naive = store.data() + levelOffset (numLevels - 1);

    for (int i = 0; i < tableSize; ++i)
    {
        // Equals 8i - 16384, so the saw climbs from -16384 to 16376 in exact integers. The store
        // index is turned back by 64: the jump falls between 4031 and 4032, and index 0 holds
        // -15872.
        const float value = (2.0f / tableSize * static_cast<float> (i) - 1.0f) * 16384.0f;
        naive[(i - 64 + tableSize) % tableSize] = static_cast<std::int16_t> (static_cast<int> (value));
    }

    WavetableMipMapper().build (store.data());

    for (int m = 0; m < numLevels; ++m)
        setGuards (store.data() + levelOffset (m));

    ++storesBuilt;
}

void WavetableMipMapper::build (std::int16_t* store) const
{
    constexpr int n = WavetableData::tableSize;
    using Complex = std::complex<float>;

    juce::dsp::FFT fft (fftOrder);
    std::vector<Complex> signal (n), spectrum (n), work (n), output (n);

    const auto* naive = store + WavetableData::levelOffset (WavetableData::numLevels - 1);

    for (int k = 0; k < n; ++k)
        signal[static_cast<size_t> (k)] = Complex (static_cast<float> (naive[k]), 0.0f);

    fft.perform (signal.data(), spectrum.data(), false);

    // Clears bin b on both sides of the spectrum, so the inverse stays real.
    const auto clearReal = [&spectrum] (int b)
    {
        for (const int index : { b, (n - b) % n })
            spectrum[static_cast<size_t> (index)].real (0.0f);
    };

    const auto clearImaginary = [&spectrum] (int b)
    {
        for (const int index : { b, (n - b) % n })
            spectrum[static_cast<size_t> (index)].imag (0.0f);
    };

    int top = n / 2;

    // Must run downwards, since each level cuts further into the spectrum the previous one left.
    // For level 11, top is 2048 and half 1024: bins 1025 to 2047 go, and 1024 keeps its real part.
    for (int m = WavetableData::numLevels - 2; m >= 0; --m)
    {
        const int half = top / 2;

        for (int b = half + 1; b < top; ++b)
        {
            clearReal (b);
            clearImaginary (b);
        }

        // The previous level kept this bin's real part as its last harmonic; here it goes too. At
        // level 0, top is 1 and half 0, which leaves the mean alone.
        clearReal (top);
        clearImaginary (half);

        work = spectrum;
        fft.perform (work.data(), output.data(), true);   // JUCE's inverse divides by n

        auto* level = store + WavetableData::levelOffset (m);

        // The cast drops the fraction towards zero rather than rounding.
        for (int k = 0; k < n; ++k)
            level[k] = static_cast<std::int16_t> (static_cast<int> (output[static_cast<size_t> (k)].real()));

        top = half;
    }
}

} // namespace korvane::ohm::dsp
