/*
 * Exercises the mixer, filter and amplifier, partly by calling mix and applyVca on the stage and
 * partly by process runs through the module. Inputs go straight into numbered scratch buffers:
 * oscillators in 2, 3 and 7 as 16-bit integers, noise in 8 and the envelope in 11. The mix comes
 * out in 10 and the finished signal in 15. Parameters set targets that slews approach, so tests
 * that need settled values call reset first.
 */
#include "products/tarnex/stages/StageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Tarnex;

namespace
{

struct TarnexMixer : tarnex::test::StageFixture<KV_MixerStage>
{
    TarnexMixer() { module.reset(); }

    MixerStage& stage() { return module.getStage(); }
};

// The offsets of 5e-20 and -1e-20 are far below hearing yet well above the smallest normal float,
// about 1.2e-38, so they hold decaying values out of the denormal range. The other samples must be
// exactly zero.
TEST_F (TarnexMixer, SilentLevelsLeaveOnlyTheAntiDenormalOffsets)
{
    stage().mix (64);
    const float* mix = buffer (10);
    EXPECT_EQ (mix[0], 5e-20f);
    EXPECT_EQ (mix[32], -1e-20f);

    for (int i = 1; i < 64; ++i)
        ASSERT_EQ (mix[i], i == 32 ? -1e-20f : 0.0f) << i;
}

// The slew moves by 1 / 441 per sample, as 0.005 s * 88200 = 441. Step 440 must fall short and
// step 441 must land on 1 exactly, with no rounding remainder.
TEST_F (TarnexMixer, FullLevelChangeTakesFiveMillisecondsAtTwiceTheRate)
{
    set ("SawAmp", 1.0f);
    ASSERT_EQ (stage().sawLevel.target, 1.0);
    stage().mix (440);                       // 88.2 kHz: 441 samples for a change of 1
    EXPECT_LT (stage().sawLevel.current, 1.0);
    stage().mix (1);
    EXPECT_EQ (stage().sawLevel.current, 1.0);

    // Half the change takes half the time.
    set ("SawAmp", 0.5f);
    // Half the change needs 220.5 steps, hence 221.
    stage().mix (221);
    EXPECT_NEAR (stage().sawLevel.current, parameter ("SawAmp").convertFrom0to1 (parameter ("SawAmp").getValue()), 1e-6);
}

// An input of ones makes the output the gain itself. With amount 0 the envelope has no say and the
// output stays at 0.5. With amount 1 and full velocity depth it is the envelope times velocity
// squared, so 0.5 * 0.25 = 0.125 at sample 32.
TEST_F (TarnexMixer, AmplifierTakesGainAndVelocityShapedEnvelopeAmount)
{
    float* envelope = buffer (11);

    for (int i = 0; i < 64; ++i)
        envelope[i] = static_cast<float> (i) / 64.0f;

    struct Case
    {
        float amount, gain, velocityDepth, velocity;
    };

    for (const auto& c : { Case { 0.0f, 0.5f, 0.0f, 1.0f }, Case { 1.0f, 0.0f, 1.0f, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << c.amount << " " << c.gain);
        set ("VCAModAmount", c.amount);
        set ("VCAGain", c.gain);
        set ("VCAVelocity", c.velocityDepth);
        module.startNote (60, c.velocity);
        module.reset();                      // slews on their targets

        std::vector<float> out (64, 1.0f);
        stage().applyVca (out.data(), 64);

        for (int i = 0; i < 64; ++i)
        {
            const float expected = c.amount == 0.0f ? c.gain : envelope[i] * c.velocity * c.velocity;
            ASSERT_NEAR (out[static_cast<size_t> (i)], expected, 1e-5f) << i;
        }
    }
}

TEST_F (TarnexMixer, CutoffModulationMovesTheCutoffByOctavesOfItsSource)
{
    ControlStage control;                    // its first sub-block starts the LFO at phase 0
    control.setSampleRate (44100.0f);
    control.prepareSubBlock (false);
    ASSERT_EQ (control.lfoValue(), 1.0f);

    constexpr float octave = 65536.0f;       // pitch units
    const float key59 = KV_MixerStage::keyTrackingCentre;

    struct Case
    {
        const char* depth;
        float amount;
        bool sampleHoldSource;
        VoiceControls controls;
        double octaves;
    };

    // Octaves are counted from the unmodulated cutoff. An envelope of 0.2 at full depth gives 0.2
    // * 7.5 = 1.5 octaves, and a full envelope at depth 0.5 gives 3.75.
    const Case cases[] = {
        // Full key tracking: an octave of note moves the cutoff an octave, around key 59.
        { "VCFModDepth", 1.0f, false, { control, 0.0f, key59 + octave, 0.0f, 0.0f, true }, 1.0 },
        { "VCFModDepth", 1.0f, false, { control, 0.0f, key59 - 2.0f * octave, 0.0f, 0.0f, true }, -2.0 },
        { "VCFModDepth", 0.5f, false, { control, 0.0f, key59 + octave, 0.0f, 0.0f, true }, 0.5 },
        { "VCFModDepth", 1.0f, false, { control, 0.0f, key59, 0.7f, 0.0f, true }, 0.0 },
        // The sample-and-hold source: four octaves per unit of the held value.
        { "VCFModDepth", 1.0f, true, { control, 0.0f, key59 + octave, 0.25f, 0.0f, true }, 1.0 },
        // The LFO at its peak: nineteen semitones.
        { "VCFLfoModDepth", 1.0f, false, { control, 0.0f, key59 + octave, 0.0f, 0.0f, true }, 19.0 / 12.0 },
        // The envelope: seven and a half octaves at full level.
        { "VCFEnvModDepth", 1.0f, false, { control, 0.2f, key59 + octave, 0.0f, 0.0f, true }, 1.5 },
        { "VCFEnvModDepth", 0.5f, false, { control, 1.0f, key59, 0.0f, 0.0f, true }, 3.75 },
    };

    set ("VCFFreq", 400.0f);
    module.reset();                          // the cutoff on its target
    module.process (0, 32);
    // The base is measured, not assumed to be 400 Hz, so the cases test ratios alone.
    const double base = stage().filter.getAppliedCutoff();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.depth << " " << c.amount << " source " << c.sampleHoldSource);

        // The other two depths go back to 0, so nothing of the previous case leaks into this one.
        for (const auto* id : { "VCFModDepth", "VCFLfoModDepth", "VCFEnvModDepth" })
            set (id, juce::String (id) == c.depth ? c.amount : 0.0f);

        set ("VCFModSrc", c.sampleHoldSource ? 1.0f : 0.0f);
        module.updateModulation (c.controls);
        module.process (0, 32);
        EXPECT_NEAR (std::log2 (stage().filter.getAppliedCutoff() / base), c.octaves, 1e-4);
    }
}

TEST_F (TarnexMixer, SilentSubBlocksKeepTheModulationUntilEveryDepthIsOff)
{
    ControlStage control;
    const float key59 = KV_MixerStage::keyTrackingCentre;
    const VoiceControls octaveUp { control, 0.0f, key59 + 65536.0f, 0.0f, 0.0f, true };
    // With their note on the key tracking centre, the silent controls ask for no shift. A cutoff
    // that stays at twice the base therefore shows that they were not applied.
    auto silent = octaveUp;
    silent.notePitch = key59;
    silent.renders = false;

    const auto cutoffAfter = [&] (const VoiceControls& controls)
    {
        module.updateModulation (controls);
        module.process (0, 32);
        return stage().filter.getAppliedCutoff();
    };

    set ("VCFFreq", 400.0f);
    module.reset();
    const float base = cutoffAfter (silent);

    // With a depth set, only rendering sub-blocks move the cutoff.
    set ("VCFModDepth", 1.0f);
    EXPECT_NEAR (cutoffAfter (octaveUp), 2.0f * base, 1e-2f);
    EXPECT_NEAR (cutoffAfter (silent), 2.0f * base, 1e-2f);

    // Every depth off: the next sub-block returns the cutoff to its base even when silent.
    set ("VCFModDepth", 0.0f);
    EXPECT_NEAR (cutoffAfter (silent), base, 1e-3f);
}

// Half of 22050 Hz is 11025 Hz, and the limit must already show in the smoother's target, not just
// in the filter's result.
TEST_F (TarnexMixer, CutoffAboveHalfTheHostRateIsLimitedFirst)
{
    module.setSampleRate (22050.0f);
    set ("VCFFreq", 16000.0f);
    EXPECT_FLOAT_EQ (stage().filter.getCutoffSmoother().getTarget(), 11025.0f);
}

TEST_F (TarnexMixer, InputBoundsSweepStaysFiniteBoundedAndFreeOfDenormals)
{
    // The fixed seed makes the same noise on each run, so a failure can be repeated.
    std::mt19937 random (11);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    // These buffers are float memory that the stage reads as 16-bit samples with a full scale of
    // 16384.
    auto* saw = reinterpret_cast<std::int16_t*> (buffer (2));
    auto* pulse = reinterpret_cast<std::int16_t*> (buffer (3));
    auto* sub = reinterpret_cast<std::int16_t*> (buffer (7));

    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const float level : { 0.0f, 1.0f })
            for (const float resonance : { 0.0f, 1.0f })
            {
                SCOPED_TRACE (testing::Message() << rate << " " << level << " " << resonance);
                module.setSampleRate (rate);

                for (const auto* id : { "NoiseAmp", "SawAmp", "PulseAmp", "SubOscAmp", "VCAGain", "VCAModAmount" })
                    set (id, level);

                set ("VCFResonance", resonance);

                for (int block = 0; block < 40; ++block)
                {
                    // Twenty loud blocks excite the filter, then twenty silent ones let it ring
                    // out, which is when denormals would appear.
                    const bool loud = block < 20;

                    for (int i = 0; i < 128; ++i)
                    {
                        buffer (8)[i] = loud ? d (random) : 0.0f;
                        // Alternating full-scale values put the oscillator signal at the highest
                        // frequency the buffer can hold.
                        saw[i] = pulse[i] = sub[i] = static_cast<std::int16_t> (loud ? (i % 2 == 0 ? 16384 : -16384) : 0);
                        buffer (11)[i] = 1.0f;
                    }

                    module.process (0, 64);

                    for (int i = 0; i < 64; ++i)
                    {
                        const float s = buffer (15)[i];
                        ASSERT_TRUE (std::isfinite (s));
                        ASSERT_LT (std::abs (s), 16.0f);
                        ASSERT_FALSE (s != 0.0f && std::abs (s) < std::numeric_limits<float>::min());
                    }
                }
            }
}

} // namespace
