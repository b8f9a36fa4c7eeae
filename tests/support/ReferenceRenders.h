#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace korvane::test
{

/** Reference renders kept in a file beside a product's test: per case and rate, a hash of
    every window of an interleaved stereo render (so "bit for bit" covers every sample) and
    every strideth frame in full (so a render that may differ shows by how much). The stored
    frames are whole floats: a residual near -90 dB needs more than 16 bits of the reference,
    and a float of the reference costs no more than the 24 bits that would do. */
namespace ReferenceRenders
{
    constexpr int windowFrames = 1024;
    constexpr int storedStride = 24;   // not a multiple of any sub-block, so no block edge is missed
    constexpr double belowNinetyDbLimit = -90.0;

    enum class Tolerance
    {
        bitExact,        // the same maths in the same order
        belowNinetyDb    // a faster form or a coarser rate: the difference stays below -90 dB
    };

    /** FNV-1a over the bits of the samples. */
    std::uint64_t hashOf (const float* data, size_t count) noexcept;

    /** What the reference file keeps of one render. */
    struct Summary
    {
        int frames = 0;
        std::vector<std::uint64_t> windowHashes;
        std::vector<float> stored;   // every storedStride-th frame, both channels
    };

    /** `interleaved` holds `frames` stereo frames. */
    Summary summarise (const std::vector<float>& interleaved, int frames);

    /** How a render differs from its reference. */
    struct Difference
    {
        int firstWindow = -1;        // -1: every window hash matches
        double residualDb = -400.0;  // stored frames: difference energy over reference energy
        float largest = 0.0f;
        int largestFrame = 0;
        int largestChannel = 0;

        bool bitExact() const noexcept { return firstWindow < 0; }
    };

    Difference compare (const Summary& expected, const Summary& actual);

    /** Where the renders part and by how much, for a failure message. */
    std::string describe (const Difference& d, double rate);

    /** True when the difference is within the case's tolerance. */
    bool withinTolerance (const Difference& d, Tolerance tolerance) noexcept;

    bool write (const juce::File& file, const std::map<juce::String, Summary>& references);

    /** Empty when the file is missing or not a reference file. */
    std::map<juce::String, Summary> read (const juce::File& file);

    /** True when the environment variable `flag` is "1": the test then stores new references. */
    bool writingRequested (const char* flag);

    /** One row of a product's table: its name, its tolerance and how to render it at a rate
        (interleaved stereo). */
    struct Case
    {
        juce::String name;
        Tolerance tolerance;
        std::function<std::vector<float> (double rate)> render;
    };

    /** The reference test of a table: with KORVANE_WRITE_GOLDEN_RENDERS=1 it stores every
        case at every rate in `file` and skips; otherwise each render must be audible, differ
        from every other and stay within its tolerance of its stored reference. */
    void expectEveryCaseMatches (const juce::File& file, const std::vector<Case>& cases, std::initializer_list<double> rates);
}

} // namespace korvane::test
