/*
 * Drives the low-pass filter and the stereo delay with extreme settings at several sample rates
 * and checks that the output stays finite, bounded and free of vanishingly small values, with no
 * memory allocated while audio runs. signals() supplies the inputs, sweep() pushes one through a
 * processor and gathers a Result, and expectBounded() judges it.
 */
#include "velotone/dsp/LowPassFilter.h"
#include "velotone/dsp/StereoDelay.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{
struct Signal
{
    const char* what;
    std::function<float (int, std::mt19937&)> sample;
};

const std::vector<Signal>& signals()
{
    static const std::vector<Signal> list {
        { "silence", [] (int, std::mt19937&) { return 0.0f; } },
        { "full-scale noise", [] (int, std::mt19937& r) { return std::uniform_real_distribution<float> (-1.0f, 1.0f) (r); } },
        { "full-scale square", [] (int i, std::mt19937&) { return (i / 37) % 2 == 0 ? 1.0f : -1.0f; } },
        { "impulse then silence", [] (int i, std::mt19937&) { return i == 0 ? 1.0f : 0.0f; } },
    };
    return list;
}

struct Result
{
    bool finite = true, denormal = false;
    float peak = 0.0f;
    std::size_t allocations = 0;
};

/** Runs a stereo block process over two seconds of a signal, in blocks of 97 samples. */
template <typename Process>
Result sweep (double rate, const Signal& signal, Process process)
{
    // A new generator with a fixed seed gives each sweep the same noise.
    std::mt19937 random (3);
    Result result;
    const int total = static_cast<int> (rate * 2.0);
    std::vector<float> left (97), right (97);

    // Blocks stay whole, so the run may pass total: 44100 samples take 455 blocks, which is 44135
    // samples.
    for (int position = 0; position < total; position += 97)
    {
        // The index counts from the start of the run, not of the block, so the impulse comes once
        // and the square wave carries on across block edges.
        for (int i = 0; i < 97; ++i)
            left[(size_t) i] = right[(size_t) i] = signal.sample (position + i, random);

        {
            // The counter lives only around process, which keeps the signal generator out of the
            // count.
            korvane::test::AllocationCounter counter;
            process (left.data(), right.data(), 97);
            result.allocations += counter.allocations();
        }

        for (const auto* channel : { &left, &right })
            for (const auto v : *channel)
            {
                result.finite = result.finite && std::isfinite (v);
                // 1.0e-30 is far above the smallest normal float, about 1.2e-38, so a decaying
                // tail is caught before it turns denormal.
                result.denormal = result.denormal || (v != 0.0f && std::abs (v) < 1.0e-30f);
                // A NaN does not raise the peak, as std::max keeps its first argument when the
                // comparison is false; the finite flag is what reports it.
                result.peak = std::max (result.peak, std::abs (v));
            }
    }

    return result;
}

void expectBounded (const Result& r, float limit)
{
    EXPECT_TRUE (r.finite);
    EXPECT_FALSE (r.denormal);
    EXPECT_LT (r.peak, limit);
    EXPECT_EQ (r.allocations, 0u);
}
} // namespace

TEST (VelotoneDspBounds, LowPassFilterStaysBounded)
{
    struct Setting
    {
        float cutoff, resonance;
    };

    // 1.0e6 Hz lies above half of each rate, and 20000 Hz above half of 22050, so the filter also
    // meets cutoffs beyond the range it can represent.
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
        for (const auto& setting : { Setting { 10.0f, 0.0f }, Setting { 20000.0f, 1.0f }, Setting { 1.0e6f, 1.0f }, Setting { 500.0f, 1.0f } })
            for (const auto& signal : signals())
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, cutoff " + juce::String (setting.cutoff) + ", resonance "
                              + juce::String (setting.resonance) + ", " + signal.what);
                velotone::LowPassFilter filter;
                filter.setTarget (setting.cutoff, setting.resonance);
                filter.prepare (rate);
                expectBounded (sweep (rate, signal, [&] (float* l, float* r, int n) { filter.process (l, r, n); }), 40.0f);
            }
}

TEST (VelotoneDspBounds, DelayStaysBounded)
{
    struct Setting
    {
        float seconds, feedback, mix;
    };

    // At feedback 0.95 the repeats of a full-scale input add up to at most 1 / (1 - 0.95) = 20,
    // under the limit of 25. The settings of 1.0 and 5.0 ask for more than a stable loop allows.
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
        for (const auto& setting : { Setting { 0.0f, 0.95f, 1.0f }, Setting { 2.0f, 1.0f, 1.0f }, Setting { 100.0f, 5.0f, 5.0f }, Setting { 0.3f, 0.5f, 0.0f } })
            for (const auto& signal : signals())
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, time " + juce::String (setting.seconds) + ", feedback "
                              + juce::String (setting.feedback) + ", " + signal.what);
                velotone::StereoDelay delay;
                delay.prepare (rate);
                delay.setTarget (setting.seconds, setting.feedback, setting.mix);
                // Feedback is limited below one, so even a square wave cannot grow without bound.
                expectBounded (sweep (rate, signal, [&] (float* l, float* r, int n) { delay.process (l, r, n); }), 25.0f);
            }
}
