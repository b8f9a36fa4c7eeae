/*
 * Runs the voice filter in blocks and checks its DC gain, its self-oscillation, the limits and
 * modulation of its cutoff, and its behaviour at extreme settings. FilterRig owns the scratch
 * memory that the filter works in, writes each block's input into the mix area there, and gathers
 * the output. Settings made before reset() apply at once, while a cutoff set afterwards glides, so
 * the order of these calls decides what a test measures.
 */
#include "tarnex/dsp/VoiceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Tarnex;

namespace
{

/** A filter over its own scratch area, fed sub-block by sub-block. */
struct FilterRig
{
    // The filter is handed a bare pointer to this storage, so the vector must not be resized.
    // Being declared before the filter, it is also destroyed after it.
    std::vector<float> scratch = std::vector<float> (16 * Filter::bufferSize, 0.0f);
    Filter filter;

    explicit FilterRig (float rate)
    {
        filter.setSampleRate (rate);
        filter.setScratchBuffer (scratch.data());
        filter.reset();
    }

    float* mix() { return scratch.data() + Filter::mixBuffer * Filter::bufferSize; }

    /** Runs blocks of `count` host samples, each input sample from the generator. */
    template <typename Input>
    std::vector<float> run (int blocks, int count, Input next)
    {
        std::vector<float> out;
        std::vector<float> block (static_cast<size_t> (count));

        for (int b = 0; b < blocks; ++b)
        {
            // The filter takes two mix samples for each host sample it returns. The mix is written
            // anew before each process() call, and 2 * count must fit in bufferSize or the writes
            // would run into the next buffer.
            for (int i = 0; i < 2 * count; ++i)
                mix()[i] = next();

            filter.process (block.data(), count);
            out.insert (out.end(), block.begin(), block.end());
        }

        return out;
    }
};

double rms (const std::vector<float>& v, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t i = from; i < to; ++i)
        sum += static_cast<double> (v[i]) * v[i];

    return std::sqrt (sum / static_cast<double> (to - from));
}

TEST (TarnexVoiceFilter, ResonanceZeroHasUnityGainAtDc)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        FilterRig rig (rate);
        rig.filter.setResonance (0.0f);
        rig.filter.setCutoff (2000.0f);
        // 3200 host samples of a constant, so the last one shows the settled gain.
        const auto out = rig.run (100, 32, [] { return 0.5f; });
        EXPECT_NEAR (out.back(), 0.5f, 1e-4f);
    }
}

TEST (TarnexVoiceFilter, ResonanceOneOscillatesAndTheLimiterHoldsItNearFour)
{
    FilterRig rig (48000.0f);
    rig.filter.setResonance (1.0f);
    rig.filter.setCutoff (1000.0f);

    int n = 0;
    // The counter is captured by reference and goes on across blocks, so only the very first of
    // the 38400 input samples is non-zero. The 19200 outputs last 0.4 s.
    const auto out = rig.run (600, 32, [&n] { return n++ == 0 ? 1.0f : 0.0f; });   // one impulse, then silence

    // Still ringing at full strength long after the impulse, neither dying nor growing.
    const double early = rms (out, 9600, 14400);
    const double late = rms (out, 14400, 19200);
    EXPECT_GT (late, 0.5);
    EXPECT_NEAR (late / early, 1.0, 0.05);
    // The limiter is dividing, holding the oscillation before the second section near 4: the
    // output peaks at 4 times the second section's gain at the oscillation frequency, the
    // cutoff, where s = j (k = 4.05, a = sqrt k, b = sqrt (2a)).
    EXPECT_GT (rig.filter.getLimiterEnvelope(), 1.0f);

    const double a = std::sqrt (4.05), b = std::sqrt (2.0 * a);
    // With a = 2.012 and b = 2.006 the gain is about 0.176, so the expected peak is near 0.705,
    // and the check accepts 20 percent either way.
    const double sectionGain = 1.0 / std::hypot (a + b, 2.0 + b);
    float peak = 0.0f;

    for (size_t i = 14400; i < 19200; ++i)
        peak = std::max (peak, std::abs (out[i]));

    EXPECT_NEAR (peak, 4.0 * sectionGain, 0.2 * 4.0 * sectionGain);
}

TEST (TarnexVoiceFilter, CutoffIsCappedAboveButNotBelow)
{
    struct Case
    {
        float rate, maximum;
    };

    // The maxima fit the smaller of 0.48 times the rate and 21000 Hz: 32 kHz gives 15360, while
    // 44.1 kHz would give 21168 and is held at 21000.
    for (const auto& c : { Case { 32000.0f, 15360.0f }, Case { 44100.0f, 21000.0f }, Case { 96000.0f, 21000.0f } })
    {
        SCOPED_TRACE (c.rate);
        FilterRig rig (c.rate);
        EXPECT_FLOAT_EQ (rig.filter.getMaximumCutoff(), c.maximum);
        rig.filter.setCutoff (30000.0f);
        // Puts the smoothed cutoff on its new setting. Without this the single block below would
        // catch it still gliding.
        rig.filter.reset();
        rig.run (1, 32, [] { return 0.0f; });
        EXPECT_FLOAT_EQ (rig.filter.getAppliedCutoff(), c.maximum);

        rig.filter.setCutoff (16000.0f);
        rig.filter.reset();
        rig.filter.setCutoffModulation (-10.0f);
        rig.run (1, 32, [] { return 0.0f; });
        // Ten octaves down divide by 1024, giving 15.625 Hz at each rate. At 32 kHz the setting of
        // 16000 is itself above the maximum, so the cap has to come after the modulation: capping
        // first would give 15360 / 1024 = 15.
        EXPECT_NEAR (rig.filter.getAppliedCutoff(), 16000.0f / 1024.0f, 1e-3f);
    }
}

TEST (TarnexVoiceFilter, VelocityLowersTheCutoffByUpToThreeOctaves)
{
    FilterRig rig (48000.0f);
    rig.filter.setCutoff (8000.0f);
    rig.filter.reset();

    rig.filter.setVelocityDepth (1.0f);
    rig.filter.setVelocity (1.0f);
    EXPECT_EQ (rig.filter.getVelocityTerm(), 0.0f);

    rig.filter.setVelocity (0.0f);
    rig.run (1, 32, [] { return 0.0f; });
    // Full depth at zero velocity takes off three octaves: 8000 / 8 = 1000 Hz. One block after the
    // change this is already reached, so the velocity term does not glide as the cutoff does.
    EXPECT_NEAR (rig.filter.getAppliedCutoff(), 1000.0f, 1e-2f);
}

TEST (TarnexVoiceFilter, NewCutoffGlidesOnFromTheValueReached)
{
    FilterRig rig (48000.0f);
    rig.filter.setCutoff (1000.0f);
    rig.filter.reset();
    rig.filter.setCutoff (3000.0f);
    // 640 of the roughly 2400 samples that 50 ms take at 48 kHz, so the glide is caught on its
    // way.
    rig.run (20, 32, [] { return 0.0f; });   // part of the 50 ms glide

    const float reached = rig.filter.getCutoffSmoother().getValue();
    ASSERT_GT (reached, 1000.0f);
    ASSERT_LT (reached, 3000.0f);

    rig.filter.setCutoff (500.0f);
    EXPECT_NEAR (rig.filter.getCutoffSmoother().getValue(), reached, 1e-2f);
    // The new move takes the whole time again, whatever its distance: 2400 * ln (0.01 / 1.01) / ln
    // (0.01) is about 2405.2, rounded up to 2406 samples.
    EXPECT_EQ (rig.filter.getCutoffSmoother().getProgress().length, static_cast<int> (std::ceil (0.05 * 48000 * std::log (0.01 / 1.01) / std::log (0.01))));
}

TEST (TarnexVoiceFilter, InputBoundsSweepStaysFiniteBoundedAndFreeOfDenormals)
{
    std::mt19937 random (3);
    // The mix of four full-scale channels at level 1, and far beyond it.
    std::uniform_real_distribution<float> noise (-4.0f, 4.0f);

    // The modulation is in octaves: -40 takes the cutoff far below 1 Hz, and +10 asks for 1024
    // times the setting, which at 16000 Hz runs into the cap.
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const float resonance : { 0.0f, 0.5f, 1.0f })
            for (const float cutoff : { 16.0f, 16000.0f })
                for (const float modulation : { -40.0f, 0.0f, 10.0f })
                {
                    SCOPED_TRACE (testing::Message() << rate << " " << resonance << " " << cutoff << " " << modulation);
                    FilterRig rig (rate);
                    rig.filter.setResonance (resonance);
                    rig.filter.setCutoff (cutoff);
                    rig.filter.setCutoffModulation (modulation);

                    // The levels run in this order through one filter without a reset. Silence
                    // comes last, so the state left by inputs of up to 16384 has to decay, and the
                    // subnormal check watches that tail.
                    for (const float level : { 1.0f, 4096.0f, 0.0f })
                    {
                        const auto out = rig.run (50, 64, [&] { return level * noise (random); });

                        for (const float s : out)
                        {
                            ASSERT_TRUE (std::isfinite (s));
                            ASSERT_LT (std::abs (s), 40000.0f);
                            ASSERT_FALSE (s != 0.0f && std::abs (s) < std::numeric_limits<float>::min());
                        }
                    }
                }
}

} // namespace
