/*
 * Reduces a render to a coarse spectrum over time, so that tests can compare how sounds are
 * balanced rather than their exact samples. soundPicture appends sixteen band levels per frame to
 * one flat vector, and pictureDistance averages the differences between two such vectors entry by
 * entry.
 */
#include "support/SoundPicture.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane::test
{

std::vector<float> soundPicture (const juce::AudioBuffer<float>& render, double sampleRate)
{
    constexpr int order = 11, size = 1 << order;
    constexpr size_t numBands = 16;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann);
    std::vector<float> frames, data (2 * size);
    std::array<int, numBands + 1> edges {};
    const int lastChannel = render.getNumChannels() - 1;

    for (size_t b = 0; b <= numBands; ++b)
    {
        const auto hertz = 40.0 * std::pow (400.0, static_cast<double> (b) / numBands);
        // Bin 0, the constant offset, is left out: at 96 kHz 40 Hz falls at bin 0.85 and is raised
        // to 1.
        edges[b] = std::max (1, static_cast<int> (hertz * size / sampleRate));
    }

    // Frames do not overlap, and a remainder shorter than 2048 samples is dropped.
    for (int start = 0; start + size <= render.getNumSamples(); start += size)
    {
        // The transform works in place and overwrites the buffer, whose second half must be there
        // as its workspace.
        std::fill (data.begin(), data.end(), 0.0f);
        for (int i = 0; i < size; ++i)
            data[static_cast<size_t> (i)] = 0.5f * (render.getSample (0, start + i) + render.getSample (lastChannel, start + i));

        window.multiplyWithWindowingTable (data.data(), size);
        fft.performFrequencyOnlyForwardTransform (data.data());

        for (size_t b = 0; b < numBands; ++b)
        {
            double energy = 0.0;
            // Low edges can coincide, as the first three do at bin 1 at 96 kHz; each band still
            // takes at least one bin.
            for (int k = edges[b]; k < std::max (edges[b + 1], edges[b] + 1); ++k)
                energy += static_cast<double> (data[static_cast<size_t> (k)]) * data[static_cast<size_t> (k)];
            frames.push_back (static_cast<float> (std::max (-90.0, 10.0 * std::log10 (energy + 1e-12))));
        }
    }

    return frames;
}

double pictureDistance (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs (a[i] - b[i]);
    return sum / static_cast<double> (a.size());
}

double decibels (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1e-12));
}

} // namespace korvane::test
