/*
 * Runs TableLfo on a simple index rule and checks its rate, peak, scaling and phase range. The
 * oscillator takes the rule as a template argument: WrappedIndex turns a phase into two table
 * indices and a blend fraction. Each Lfo gets its sample rate before it is run.
 */
#include "core/dsp/TableLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

/** The plainest rule: 2048 points per cycle, the last point blending into the first. */
struct WrappedIndex
{
    static korvane::dsp::TablePoint at (float phase) noexcept
    {
        // Phase 2047.5 / 2048 gives position 2047.5: k = 2047, the next index wraps to 0 and the
        // blend is 0.5.
        const float position = phase * 2048.0f;
        const auto k = static_cast<std::size_t> (position) & 2047u;
        return { k, (k + 1) & 2047u, position - std::floor (position) };
    }
};

using Lfo = korvane::dsp::TableLfo<double, WrappedIndex>;

int risingZeroCrossings (const std::vector<float>& x)
{
    // The earlier sample must be strictly negative, so a run that starts at 0 does not count its
    // start.
    int count = 0;

    for (std::size_t i = 1; i < x.size(); ++i)
        count += (x[i - 1] < 0.0f && x[i] >= 0.0f) ? 1 : 0;

    return count;
}

} // namespace

TEST (TableLfo, RunsASineOfTheAskedRateAndScaleAtEveryRate)
{
    struct Case { float sampleRate, hz, scale; };
    const Case cases[] = { { 44100.0f, 1.0f, 1.0f }, { 48000.0f, 3.5f, 0.002f }, { 96000.0f, 7.0f, 1.0f },
                           { 22050.0f, 0.25f, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz rate, " << c.hz << " Hz sweep");
        Lfo lfo;
        lfo.setSampleRate (c.sampleRate);

        // Four whole seconds: one sweep cycle or more each second, crossing upwards once a cycle.
        std::vector<float> out (static_cast<std::size_t> (4.0f * c.sampleRate) + 1);
        lfo.process (c.hz, c.scale, out.data(), static_cast<int> (out.size()));

        // A crossing at either end of the run may go uncounted. At 0.25 Hz the four seconds hold a
        // single cycle, so the tolerance there is as large as the count.
        EXPECT_NEAR (risingZeroCrossings (out), 4.0f * c.hz, 1.0f);

        float peak = 0.0f;
        for (auto v : out)
            peak = std::max (peak, std::abs (v));

        // The tolerance grows with the scale, so a sweep of 0.002 is held as tightly as one of 1.
        EXPECT_NEAR (peak, c.scale, c.scale * 1.0e-5f);
        EXPECT_GE (lfo.getPhase(), 0.0f);
        EXPECT_LT (lfo.getPhase(), 1.0f);
    }
}

TEST (TableLfo, UnscaledEqualsScaledByOneAndThePhaseWrapsBothWays)
{
    Lfo plain, scaled, backwards;

    for (auto* l : { &plain, &scaled, &backwards })
        l->setSampleRate (1000.0f);

    std::vector<float> a (3000), b (3000), c (3000);
    plain.process (13.0f, a.data(), 3000);
    scaled.process (13.0f, 1.0f, b.data(), 3000);
    backwards.process (-13.0f, c.data(), 3000);

    EXPECT_EQ (a, b);

    // Running backwards is the sine mirrored in time: the same values with opposite sign.
    for (std::size_t i = 1; i < c.size(); i += 97)
        EXPECT_NEAR (c[i], -a[i], 1.0e-3f) << "sample " << i;

    // WrappedIndex casts the position to an unsigned type, which is undefined for values of -1 or
    // below, so a falling phase must wrap back into range.
    EXPECT_GE (backwards.getPhase(), 0.0f);
    EXPECT_LT (backwards.getPhase(), 1.0f);
}
