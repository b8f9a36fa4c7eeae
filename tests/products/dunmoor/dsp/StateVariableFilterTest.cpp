#include "FilterMeasurement.h"

#include "dunmoor/dsp/StateVariableFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using Dunmoor::DSP::StateVariableFilter;
using dunmoor_test::gainDb;
using dunmoor_test::toDb;

namespace
{

StateVariableFilter makeFilter (double sampleRate, float frequency, float resonance)
{
    StateVariableFilter f;
    f.setSampleRate (sampleRate);
    f.setFrequency (frequency);
    f.setResonance (resonance);
    return f;
}

/** |H| of the analogue second-order high-pass at f / fc = x with quality Q. */
double highPassDb (double x, double q)
{
    const double x2 = x * x;
    return toDb (x2 / std::sqrt ((1.0 - x2) * (1.0 - x2) + x2 / (q * q)));
}

/** The normalised knob value that puts the cutoff at hz (inverse of 20 + 7480 x^4). */
float knobFor (double hz) { return static_cast<float> (std::pow ((hz - 20.0) / 7480.0, 0.25)); }

} // namespace

TEST (StateVariableFilter, CutoffAndQFollowTheirLaws)
{
    struct Case { float frequency; double cutoff; float resonance; double q; };
    const Case cases[] = {
        { 0.0f, 20.0, 0.0f, 0.707 },
        { 1.0f, 7500.0, 1.0f, 10.0 },
        { 0.5f, 487.5, 0.5f, 0.707 + 9.293 * 0.5 },
        { 1.0f, 7500.0, 1.5f, 10.0 },   // above the range: limited
        { 0.0f, 20.0, -0.5f, 0.707 },
    };

    for (const auto& c : cases)
    {
        const auto f = makeFilter (48000.0, c.frequency, c.resonance);
        EXPECT_NEAR (f.getCutoff(), c.cutoff, 1.0e-9) << c.frequency;
        EXPECT_NEAR (f.getQ(), c.q, 1.0e-6) << c.resonance;
    }
}

TEST (StateVariableFilter, KeyTrackingMovesTheCutoffTowardsTheNoteMultiple)
{
    struct Case { int note; float amount; float frequency; float keyFactor; double effective; };
    const float knob1000 = knobFor (1000.0);
    const Case cases[] = {
        { 60, 1.0f, knob1000, 8.0f, 7500.0 },                 // 8 kHz, limited to 7.5 kHz
        { 36, 1.0f, knob1000, 2.0f, 2000.0 },
        { 48, 0.5f, knob1000, 4.0f, 0.5 * 4000.0 + 0.5 * 1000.0 },
        { 60, 0.0f, knob1000, 1.0f, 1000.0 },                 // no tracking: the note does nothing
        { 0, 1.0f, 0.0f, 0.25f, 20.0 },                       // limited below at 20 Hz
    };

    for (const auto& c : cases)
    {
        auto f = makeFilter (48000.0, c.frequency, 0.0f);
        f.setKeyTracking (c.note, c.amount);
        EXPECT_FLOAT_EQ (f.getKeyFactor(), c.keyFactor) << "note " << c.note;
        EXPECT_NEAR (f.getEffectiveCutoff(), c.effective, 1.0e-3 * c.effective) << "note " << c.note << ", amount " << c.amount;
    }
}

TEST (StateVariableFilter, MeasuredResponseIsASecondOrderHighPass)
{
    struct Case { double sampleRate; double cutoff; float resonance; double q; };
    const Case cases[] = {
        { 48000.0, 1000.0, 0.0f, 0.707 },
        { 48000.0, 200.0, 1.0f, 10.0 },
        { 96000.0, 487.5, 0.0f, 0.707 },
        { 22050.0, 7500.0, 0.0f, 0.707 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, cutoff " << c.cutoff << ", Q " << c.q);
        auto f = makeFilter (c.sampleRate, knobFor (c.cutoff), c.resonance);
        auto run = [&f] (float x) { return f.processSample (x); };

        // The bilinear transform with pre-warping puts the cutoff exactly at fc.
        EXPECT_NEAR (gainDb (run, c.sampleRate, c.cutoff), toDb (c.q), 0.05);

        if (c.cutoff < 0.2 * c.sampleRate)
        {
            EXPECT_NEAR (gainDb (run, c.sampleRate, c.cutoff / 2.0), highPassDb (0.5, c.q), 0.3);
            EXPECT_NEAR (gainDb (run, c.sampleRate, c.cutoff / 8.0), highPassDb (0.125, c.q), 0.3);
            EXPECT_NEAR (gainDb (run, c.sampleRate, std::min (0.2 * c.sampleRate, 8.0 * c.cutoff)), 0.0, 0.2);
        }
    }
}

TEST (StateVariableFilter, ProcessWorksInPlaceAndResetClearsTheStates)
{
    auto f = makeFilter (48000.0, 0.5f, 0.0f);
    float block[64];

    for (auto& s : block)
        s = 1.0f;

    f.audio = block;
    f.process (64);

    // A step into a high-pass: the first sample passes, then the output decays below it.
    EXPECT_GT (block[0], 0.9f);
    EXPECT_LT (block[63], block[0]);
    EXPECT_NE (f.getLowPass(), 0.0f);

    f.reset();
    EXPECT_EQ (f.processSample (0.0f), 0.0f);
    EXPECT_EQ (f.getLowPass(), 0.0f);

    f.process (0);   // nothing happens for an empty block
    EXPECT_EQ (f.getHighPass(), 0.0f);
}
