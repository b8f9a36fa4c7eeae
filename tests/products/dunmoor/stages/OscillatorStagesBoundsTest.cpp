/*
 * Runs the oscillator and LFO stages at extreme settings and three sample rates, and checks that
 * every sample they write is finite, bounded and not subnormal, with no allocation counted while
 * they process. Each setting gets its own rig, scratch memory and pair of stages. Parameters,
 * rates, blocks, modulation amounts and pitches are set before the notes start, and the allocation
 * counter is created after that, so set-up cost stays out of the count. Both stages are given
 * scratch block 9, the LFO as its output, so the LFO runs first in each round.
 */
#include "OscillatorTestRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dunmoor_osc_test
{
namespace
{

using LFOStage = Dunmoor::Stages::LFOStage;

// Every host parameter of the two stages, their cross-modulation sub-parameters included.
bool isStageParameter (const juce::String& id)
{
    static const char* const prefixes[] { "Lfo", "Osc", "Sub", "Noise" };

    for (auto* prefix : prefixes)
        if (id.startsWith (prefix))
            return true;

    return false;
}

// A failed ASSERT returns from this function only, so each call reports its first bad sample and
// the caller goes on to the next block.
void checkBlock (const float* x, int n, float bound, const char* what)
{
    for (int i = 0; i < n; ++i)
    {
        ASSERT_TRUE (std::isfinite (x[i])) << what << " sample " << i;
        ASSERT_LE (std::abs (x[i]), bound) << what << " sample " << i;
        // Zero classifies as FP_ZERO and passes, so silence is accepted.
        ASSERT_NE (std::fpclassify (x[i]), FP_SUBNORMAL) << what << " sample " << i;
    }
}

TEST (OscillatorStagesBounds, ExtremeSettingsGiveFiniteBoundedOutputWithoutAllocating)
{
    struct Setting { const char* name; float normalised; float pitch; float contribution; float vintage; float envelope; };
    const Setting settings[] {
        { "all minimum", 0.0f, 0.0f, -1.0f, 0.75f, 0.0f },
        { "all maximum", 1.0f, 127.5f, 1.0f, 1.25f, 1.0f },
        { "all centre", 0.5f, 60.0f, 0.0f, 1.0f, 0.5f },
        { "all maximum, low note", 1.0f, 0.0f, 1.0f, 1.25f, 1.0f },
    };
    const float rates[] { 44100.0f, 48000.0f, 96000.0f };

    for (const auto rate : rates)
    {
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (juce::String (setting.name) + " at " + juce::String (rate));
            Rig rig;
            Scratch scratch;

            for (auto* p : rig.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && isStageParameter (ranged->getParameterID()))
                    ranged->setValueNotifyingHost (setting.normalised);

            // Only the rows at 1.0 exceed 0.5, so the centre row also gets the slow tempo and,
            // further down, a glide length of 1.
            rig.lfoUnit.tempo = setting.normalised > 0.5f ? 300.0 : 20.0;
            Osc osc (rig.state(), &rig.xmodUnit, rig.macros, tables());
            LFOStage lfo (rig.state(), &rig.xmodUnit, &rig.lfoUnit, rig.macros, tables());
            osc.setSampleRate (rate);
            lfo.setSampleRate (rate);
            osc.setBlocks (scratch.oscillatorBlocks());
            lfo.getLFO().setOutputBlock (scratch[9]);
            osc.setReferenceFrequency (440.0f);
            osc.setGlideLength (setting.normalised > 0.5f ? 0.0f : 1.0f);

            for (int d = 0; d < Osc::numDestinations; ++d)
            {
                osc.setVelocityAmount (d, setting.contribution);
                osc.setAftertouchAmount (d, setting.contribution);
                osc.setControlWheelAmount (d, setting.contribution);
                osc.setVelocityContribution (d, 1.0f);
                osc.setAftertouchContribution (d, 1.0f);
                osc.setControlWheelContribution (d, 1.0f);
            }

            lfo.setVelocityRateContribution (setting.contribution);
            lfo.getLFO().setScales (setting.vintage, setting.vintage);
            osc.getBank().fmScale = setting.vintage;
            osc.getBank().glideFactor = setting.vintage;

            for (int i = 0; i < 3; ++i)
            {
                auto& o = osc.getOscillator (i);
                o.frequencyFactor = o.envelopeDepthScale = o.lfoDepthScale = o.pulseWidthScale = setting.vintage;
            }

            setPitch (osc, setting.pitch);
            // This has to follow setPitch, which makes target and current pitch equal with a zero
            // step. The second oscillator now heads for the mirrored pitch: from 0 to 127, or from
            // 127.5 down to -0.5.
            osc.getOscillator (Osc::osc2).glideTarget = 127.0f - setting.pitch;
            osc.getOscillator (Osc::osc2).glideStep = 0.01f;
            std::fill (scratch[7], scratch[7] + Scratch::size, setting.envelope);
            std::fill (scratch[8], scratch[8] + Scratch::size, setting.envelope);

            osc.startNote (60, 2.0f);
            lfo.startNote (60, 2.0f);
            osc.resetOscillators();

            // Forty rounds give each size ten turns, with small and large blocks alternating. 4096
            // equals Scratch::size, so a larger entry would run past the scratch arrays.
            const int blockSizes[] { 1, 8, 64, 4096 };
            korvane::test::AllocationCounter counter;

            for (int round = 0; round < 40; ++round)
            {
                const auto n = blockSizes[round % 4];
                osc.processQueuedParameters (n);
                lfo.processQueuedParameters (n);
                lfo.process (n);
                osc.process (n);

                checkBlock (scratch[9], n, 1.0f, "lfo");

                for (int b = 3; b <= 5; ++b)
                    checkBlock (scratch[b], n, 3.0f, "oscillator");

                checkBlock (scratch[6], n, 2.0f, "noise");
                // 12 lies above 3 x 3 + 2 = 11, the sum of the limits just used for the three
                // oscillators and the noise.
                checkBlock (scratch[2], n, 12.0f, "mix");
            }

            lfo.advanceIdle (4096);
            // Read after advanceIdle, so the idle path must not allocate either.
            EXPECT_EQ (counter.allocations(), 0u);
            EXPECT_GE (lfo.getLFO().getPhase(), 0.0f);
            EXPECT_LT (lfo.getLFO().getPhase(), 65536.0f);
        }
    }
}

} // namespace
} // namespace dunmoor_osc_test
