/*
 * Runs eight voices' macro, modulation and panning stages for 200 blocks at three sample rates,
 * with their parameters at one end of the range and then at the other. Controller values change
 * from block to block, and a test signal is panned in each, so that events, bend and pan law are
 * exercised together. The loop gathers running extremes and flags instead of asserting, and the
 * expectations follow once it is done. By then they cover heap use, finiteness, denormals, gain,
 * bend and contribution size.
 */
#include "ModulationStagesRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{

using dunmoor_test::StagesRig;

// NaN, infinity and subnormal values have classes of their own in fpclassify, so each of them
// gives false here.
bool isNormalOrZero (float x) { return std::fpclassify (x) == FP_NORMAL || x == 0.0f; }

/** Every parameter these stages read, at one end of its range. */
void setExtremes (StagesRig& rig, bool high)
{
    // The amounts are bipolar, so the low end is full negative modulation, not zero.
    const float amount = high ? 1.0f : -1.0f;

    for (const auto& ids : { Dunmoor::Parameters::getVelocityAmountIds(),
                             Dunmoor::Parameters::getAftertouchAmountIds(),
                             Dunmoor::Parameters::getControlWheelAmountIds() })
        for (const auto& id : ids)
            rig.set (id, amount);

    rig.set ("PanSpreadType", high ? 1.0f : 0.0f);
    rig.set ("UnisonDetune", high ? 1.0f : 0.0f);
    rig.set ("KeyboardMode", high ? 3.0f : 0.0f);
    rig.set ("PitchBendRange", high ? 48.0f : 2.0f);
    rig.set ("PitchBendDestination", high ? 3.0f : 0.0f);
    rig.set ("macro1", high ? 1.0f : 0.0f);
    rig.set ("macro2", high ? 1.0f : 0.0f);
}

TEST (ModulationStagesBounds, ExtremeSettingsGiveFiniteBoundedOutputWithoutAllocating)
{
    constexpr int voices = 8;
    constexpr int blockSize = 64;

    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        for (const bool high : { true, false })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << (high ? "high" : "low") << " settings");
            StagesRig rig (voices);

            for (int v = 0; v < voices; ++v)
                rig.voice (v).setSampleRate (rate);

            // Both macros map to the same target at full amount, so at the high settings two
            // offsets meet on one parameter.
            rig.map ("macro1", "Vintage", 1.0f);
            rig.map ("macro2", "Vintage", 1.0f);
            setExtremes (rig, high);

            std::array<float, blockSize> mono {}, left {}, right {};
            float worstRatio = 0.0f;
            bool allFinite = true;
            bool noDenormals = true;
            float maxBend = 0.0f;
            float maxContribution = 0.0f;

            // Created after the rig, the mappings and the result arrays, so that their set-up
            // stays out of the count checked after the loop.
            korvane::test::AllocationCounter counter;

            for (int block = 0; block < 200; ++block)
            {
                const float control = (block % 3) * 0.5f;   // 0, 0.5, 1

                for (int v = 0; v < voices; ++v)
                {
                    auto& stages = rig.voice (v);
                    stages.processBlock (blockSize);

                    // Note-like events come every tenth block. As 10 and 3 share no factor,
                    // control still takes its three values here: 0 at block 0, 0.5 at block 10, 1
                    // at block 20.
                    if (block % 10 == 0)
                    {
                        stages.modulation.setVelocity (control);
                        stages.modulation.resetAftertouchDestinations();
                        stages.panning.startSlew (block == 0);
                        // The last argument alternates between 0 and 1000 from one event to the
                        // next, because multiples of ten are divisible by four every second time.
                        stages.macro.setSequencerMacroValue (1.0f - control, block % 2, block % 4 == 0 ? 0 : 1000);
                    }

                    stages.modulation.setAftertouch (control);
                    stages.modulation.setControlWheel (1.0f - control);
                    // Jumps between the two ends of the 14-bit pitch wheel range on successive
                    // blocks, the hardest case for bend smoothing.
                    stages.modulation.pitchWheelMoved (block % 2 == 0 ? 0 : 16383);

                    for (int i = 0; i < blockSize; ++i)
                    {
                        maxBend = std::max (maxBend, std::abs (stages.modulation.advanceBend()));
                        // The sign flips on each sample and every seventh one is 1e-30. A gain
                        // below about 1e-8 would turn that into a subnormal, which the check below
                        // would catch. No sample is zero, so the ratios can divide by it.
                        mono[static_cast<size_t> (i)] = ((i + block + v) % 2 == 0 ? 1.0f : -1.0f) * (i % 7 == 0 ? 1.0e-30f : 1.0f);
                    }

                    stages.panning.advanceSlew (blockSize);
                    stages.panning.applyPanLaw (mono.data(), left.data(), right.data(), blockSize);

                    for (size_t i = 0; i < static_cast<size_t> (blockSize); ++i)
                    {
                        allFinite = allFinite && std::isfinite (left[i]) && std::isfinite (right[i]);
                        noDenormals = noDenormals && isNormalOrZero (left[i]) && isNormalOrZero (right[i]);
                        worstRatio = std::max ({ worstRatio, std::abs (left[i] / mono[i]), std::abs (right[i] / mono[i]) });
                    }

                    // Slots keep their last value, so this looks at the latest contribution of
                    // each pair. A NaN would lose the comparison in std::max and go unnoticed,
                    // hence the replacement by 1e9, which fails the limit.
                    for (const auto& slot : stages.targets.last)
                        if (slot.has)
                            maxContribution = std::max (maxContribution, std::isfinite (slot.contribution) ? std::abs (slot.contribution) : 1.0e9f);
                }
            }

            EXPECT_EQ (counter.allocations(), 0u);
            EXPECT_TRUE (allFinite);
            EXPECT_TRUE (noDenormals);
            // The ratio is the gain of one channel. The extra 1e-6 leaves room for a few float
            // rounding steps above 2.
            EXPECT_LE (worstRatio, 2.0f + 1.0e-6f);
            // The bend is in semitones, so its limit is the PitchBendRange chosen in setExtremes.
            EXPECT_LE (maxBend, high ? 48.0f : 2.0f);
            EXPECT_LE (maxContribution, 1.0f);

            for (int v = 0; v < voices; ++v)
            {
                const auto& stages = rig.voice (v);
                EXPECT_LE (std::abs (stages.panning.getPan()), 1.0f);
                EXPECT_TRUE (std::isfinite (stages.target.vintage.macroOffset.load()));
            }
        }
    }
}

} // namespace
