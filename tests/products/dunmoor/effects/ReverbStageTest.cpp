/*
 * Tests the reverb at three levels: the stage driven by host parameters, a single tank, and the
 * bare network. The stage tests share a fixture that applies settings, lets them settle and clears
 * the tail, so that a measurement starts from an empty network. Most then isolate the wet signal
 * by subtracting the input, or compare two instances fed the same samples. Several comparisons are
 * exact, so a change that alters rounding or the order of state updates can fail them even if it
 * sounds the same.
 */
#include "EffectFixture.h"

#include "dunmoor/effects/Reverb.h"
#include "dunmoor/effects/ReverbStage.h"
#include "core/dsp/ReverbTank.h"
#include "dunmoor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace dunmoor_effects_test;
namespace Ids = Dunmoor::ParameterIds;
using Dunmoor::Stages::ReverbStage;

using Settings = std::initializer_list<std::pair<const char*, float>>;

/** A reverb stage switched on, its settings in place before it is built (at 44.1 kHz, then
    prepared for the host rate, as the processor does). */
struct ReverbFixture
{
    explicit ReverbFixture (Settings settings = {}, float rate = 44100.0f)
    {
        host.set (Ids::ReverbState, 1.0f);

        for (const auto& [id, value] : settings)
            host.set (id, value);

        // The settings are already in the host here; the real rate follows through
        // setSampleRate(), and settle() comes last because it renders at that rate.
        stage = std::make_unique<ReverbStage> (host.parameters, 44100.0f, &host.tempoUnits[0], nullptr);
        stage->setSampleRate (rate);
        settle();
    }

    /** Delivers pending parameter changes and lets their ramps finish, then silences the tail. */
    void settle()
    {
        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        render (*stage, silence);
        // The reset has to follow the render, which is what delivers the pending changes.
        stage->reset();
    }

    // Renders an impulse in place and subtracts the input again. This leaves the wet part alone
    // because the stage adds its wet signal to an unscaled dry one. With one channel the stage
    // runs in mono.
    juce::AudioBuffer<float> wetImpulseResponse (int length, int channels = 2)
    {
        auto in = impulse (channels, length);
        auto out = in;
        render (*stage, out);

        for (int c = 0; c < channels; ++c)
            out.addFrom (c, 0, in, c, 0, length, -1.0f);

        return out;
    }

    // Declared before the stage, which is built from its parameters and tempo units, and so
    // destroyed after it.
    EffectHost host;
    std::unique_ptr<ReverbStage> stage;
};

// Index of the sample with the largest magnitude. The strict comparison keeps the earliest of
// equal peaks, and a silent or empty channel gives 0.
int peakIndex (const juce::AudioBuffer<float>& b, int c)
{
    int best = 0;

    for (int i = 1; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (c, i)) > std::abs (b.getSample (c, best)))
            best = i;

    return best;
}

// With decay 0 the wet signal is the predelayed input passed once through line 0
// (7 ms x (1 + 9 size), -0.5 ms on the left and +0.5 ms on the right) and scaled by 0.35.
TEST (ReverbStage, WithoutDecayOnlyLineZeroSpeaks)
{
    // The third case, traced: line zero is 7 ms x 5.5 = 38.5 ms and the predelay 0.25 x 96000 =
    // 24000 samples, so the peaks belong at 24000 + 3648 = 27648 on the left and 24000 + 3744 =
    // 27744 on the right. The response is 38400 samples long and holds both.
    struct Case { float size; float predelay; float rate; };
    const Case cases[] = {
        { 0.0f, 0.0f,  44100.0f },
        { 1.0f, 0.0f,  48000.0f },
        { 0.5f, 0.25f, 96000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size << " predelay " << c.predelay << " rate " << c.rate);
        ReverbFixture f ({ { Ids::ReverbDecay, 0.0f }, { Ids::ReverbSize, c.size }, { Ids::ReverbPredelay, c.predelay } },
                         c.rate);

        // Uses the values read back from the host, not those in the case table, so the expectation
        // rests on what the parameter holds.
        const double lineZero = 0.007 * (1.0 + 9.0 * f.host.plain (Ids::ReverbSize));
        const double predelaySamples = std::floor (f.host.plain (Ids::ReverbPredelay) * c.rate);
        const auto wet = f.wetImpulseResponse (static_cast<int> (c.rate * 0.4));

        const double left = predelaySamples + (lineZero - 0.0005) * c.rate;
        const double right = predelaySamples + (lineZero + 0.0005) * c.rate;
        EXPECT_NEAR (peakIndex (wet, 0), left, 1.0);
        EXPECT_NEAR (peakIndex (wet, 1), right, 1.0);
        EXPECT_NEAR (std::abs (wet.getSample (0, peakIndex (wet, 0))), 0.35, 0.15);

        // Nothing before the line's delay, and nothing comes back after it.
        EXPECT_LT (energy (wet, 0, 0, static_cast<int> (left) - 3), 1.0e-12);
        // Leaves 50 ms after the right peak before the remaining energy has to be below a
        // thousandth of what came earlier.
        const int after = static_cast<int> (right) + static_cast<int> (0.05 * c.rate);
        EXPECT_LT (energy (wet, 0, after, wet.getNumSamples()), 1.0e-3 * energy (wet, 0, 0, after));
    }
}

// Makes two checks for each decay: the energy falls along one tail, and a fixed late window holds
// more energy than it did with the previous, smaller decay. The cases must therefore stay in
// ascending order.
TEST (ReverbStage, TailDecaysAndLastsLongerWithMoreDecay)
{
    struct Case { float decay; };
    const Case cases[] = { { 0.3f }, { 0.6f }, { 0.9f } };
    double previousLateEnergy = 0.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decay);
        ReverbFixture f ({ { Ids::ReverbDecay, c.decay }, { Ids::ReverbSize, 0.5f } });
        const int window = 22050;   // half a second
        const auto wet = f.wetImpulseResponse (7 * window);

        // Half-second windows a second apart: the tail only falls.
        double previous = energy (wet, 0, window, 2 * window);
        EXPECT_GT (previous, 0.0);

        // Compares window 1 with 3 and then 3 with 5, that is 0.5 s, 1.5 s and 2.5 s into the
        // response. It stops once the energy is down to 1e-20, where a further fall would mean
        // nothing.
        for (int w = 3; w < 7 && previous > 1.0e-20; w += 2)
        {
            const double e = energy (wet, 0, w * window, (w + 1) * window);
            EXPECT_LT (e, previous) << "window " << w;
            previous = e;
        }

        const double late = energy (wet, 0, 2 * window, 3 * window);
        // The first case is compared with 0, so it just needs some energy between 1 s and 1.5 s.
        EXPECT_GT (late, previousLateEnergy);
        previousLateEnergy = late;
    }
}

TEST (ReverbStage, PresetsSetTheStoredValues)
{
    // Predelay, size, decay, mod frequency, mod depth, damping, mix.
    const float stored[ReverbStage::numPresets][7] = {
        { 0.07999999821186066f, 0.0f, 0.429999977350235f, 1.919999957084656f, 0.3499999940395355f, 0.2799999713897705f, 0.5f },
        { 0.0f, 0.199999988079071f, 0.3599999845027924f, 0.7099999785423279f, 0.2800000011920929f, -0.2800000309944153f, 0.5f },
        { 0.07999999821186066f, 0.6100000143051147f, 0.449999988079071f, 1.409999966621399f, 0.25f, -0.4800000190734863f, 0.4899999797344208f },
        { 0.09999999403953552f, 0.699999988079071f, 0.5899999737739563f, 1.079999923706055f, 0.2800000011920929f, 0.2099999189376831f, 0.4799999892711639f },
        { 0.01999999955296516f, 0.3499999940395355f, 0.9799999594688416f, 2.43999981880188f, 0.1499999910593033f, -0.2100000381469727f, 0.5099999904632568f },
    };
    // Must keep the column order of stored, since both are indexed by the same k.
    const char* ids[7] = { Ids::ReverbPredelay, Ids::ReverbSize, Ids::ReverbDecay, Ids::ReverbModFreq,
                           Ids::ReverbModDepth, Ids::ReverbDamping, Ids::ReverbMix };

    ReverbFixture f;

    // Counts down so that preset 0 is loaded last; the checks after the loop expect its index and
    // decay to survive the invalid load.
    for (int p = ReverbStage::numPresets - 1; p >= 0; --p)
    {
        f.stage->loadPreset (p);
        EXPECT_EQ (f.stage->getPresetIndex(), p);

        for (int k = 0; k < 7; ++k)
            EXPECT_NEAR (f.host.plain (ids[k]), stored[p][k], 2.0e-6f) << "preset " << p << " " << ids[k];
    }

    f.stage->loadPreset (7);   // not a preset: nothing changes
    EXPECT_EQ (f.stage->getPresetIndex(), 0);
    EXPECT_NEAR (f.host.plain (Ids::ReverbDecay), stored[0][2], 2.0e-6f);
}

TEST (ReverbStage, LoadedPresetReachesTheSound)
{
    // Ratio of the energy in the second half second to that in the first. Dividing by the early
    // energy takes out the presets' different mix levels, so the results compare tail length.
    auto lateEnergyAfter = [] (int preset)
    {
        ReverbFixture f;
        f.stage->loadPreset (preset);
        // The preset is loaded after the fixture has settled, so its values need another pass to
        // arrive and finish their ramps before the impulse.
        f.settle();
        const auto wet = f.wetImpulseResponse (44100);
        return energy (wet, 0, 22050, 44100) / energy (wet, 0, 0, 22050);
    };

    // "largest" keeps a long tail, "slapback" barely any.
    EXPECT_GT (lateEnergyAfter (4), 100.0 * lateEnergyAfter (0));
}

// Feeds the same noise to two stages that differ only in the level change on B. A keeps the
// default mix, which has to give the same gain as B's starting value of 1 for the ratio of their
// wet signals to be B's gain.
TEST (ReverbStage, LevelChangeRampsAcrossTheNextSubBlock)
{
    ReverbFixture a ({ { Ids::ReverbDecay, 0.5f } });
    ReverbFixture b ({ { Ids::ReverbDecay, 0.5f } });
    const int n = 32, changeBlock = 40, numBlocks = 48;

    auto input = noise (2, numBlocks * n, 11, 0.5f);
    juce::AudioBuffer<float> blockA (2, n), blockB (2, n);

    // The level's host value ramps in 4 steps (two in the first pass after the change); each
    // sub-block then ramps linearly from the previous sub-block's level to its own.
    b.host.set (Ids::ReverbMix, 0.25f);
    const float target = b.host.plain (Ids::ReverbMix);
    b.host.set (Ids::ReverbMix, 1.0f);
    const float delta = (target - 1.0f) / 4.0f;
    // With a target of 0.25, delta is -0.1875 and the levels are 1, 0.625, 0.4375, 0.25 and 0.25.
    // The repeated last entry gives the blocks after the ramp a constant gain.
    const float levels[] = { 1.0f, 1.0f + 2.0f * delta, 1.0f + 3.0f * delta, target, target };
    int checked = 0;

    for (int k = 0; k < numBlocks; ++k)
    {
        if (k == changeBlock)
            b.host.set (Ids::ReverbMix, 0.25f);

        for (int c = 0; c < 2; ++c)
        {
            blockA.copyFrom (c, 0, input, c, k * n, n);
            blockB.copyFrom (c, 0, input, c, k * n, n);
        }

        a.stage->process (0, n, blockA);
        b.stage->process (0, n, blockB);

        // Block 39 gives step 0 and a constant 1, block 40 gives step 1 and the ramp from 1 to
        // 0.625, and from block 43 on step stays at 4. The max keeps the index valid at step 0.
        const int step = std::clamp (k - changeBlock + 1, 0, 4);
        const float from = levels[std::max (0, step - 1)];
        const float to = levels[step];

        // Both networks hold the same state, so B's wet over A's is B's gain.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                const float wetA = blockA.getSample (c, i) - input.getSample (c, k * n + i);
                const float wetB = blockB.getSample (c, i) - input.getSample (c, k * n + i);

                // A tiny wet sample would make the quotient mostly rounding error from the
                // subtraction above.
                if (std::abs (wetA) < 1.0e-3f)
                    continue;

                // The ramp divides by n, so the new level is reached at the first sample of the
                // next block. In block 40, sample 16 expects 1 - 0.375 x 16 / 32 = 0.8125.
                const float expected = from + (to - from) * static_cast<float> (i) / static_cast<float> (n);
                EXPECT_NEAR (wetB / wetA, expected, 1.0e-3f) << "block " << k << " channel " << c << " sample " << i;
                ++checked;
            }
    }

    // Guards against the skip above emptying the test: more than half of the 3072 samples must
    // have been compared.
    EXPECT_GT (checked, numBlocks * n);
}

// Compares exactly while a long tail runs inside the network, so neither a trace of wet signal nor
// a rescaled dry path would pass.
TEST (ReverbStage, LevelZeroPassesTheInputUnchanged)
{
    ReverbFixture f ({ { Ids::ReverbMix, 0.0f }, { Ids::ReverbDecay, 0.9f }, { Ids::ReverbSize, 0.7f } });
    auto signal = noise (2, 20000, 5);
    const auto dry = signal;
    render (*f.stage, signal);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (signal.getSample (c, i), dry.getSample (c, i)) << c << " " << i;
}

TEST (ReverbStage, MonoRunsTheLeftTankOnly)
{
    ReverbFixture mono ({ { Ids::ReverbDecay, 0.7f } });
    ReverbFixture stereo ({ { Ids::ReverbDecay, 0.7f } });
    mono.stage->setSampleRate (44100.0f);     // forgets the filters the stereo settling set
    stereo.stage->setSampleRate (44100.0f);

    auto one = noise (1, 8000, 9);
    auto two = noise (2, 8000, 9);
    // Gives both stages the same left input whatever order noise() fills its channels in. The
    // right input differs, so equal left outputs also show that the right channel does not reach
    // the left.
    two.copyFrom (0, 0, one, 0, 0, 8000);
    render (*mono.stage, one);
    render (*stereo.stage, two);

    double difference = 0.0;

    for (int i = 0; i < 8000; ++i)
    {
        ASSERT_EQ (one.getSample (0, i), two.getSample (0, i)) << i;
        difference += std::abs (two.getSample (1, i) - two.getSample (0, i));
    }

    EXPECT_GT (difference, 1.0);
    // A negative cutoff marks filters that have not been set since setSampleRate().
    EXPECT_LT (mono.stage->getNetwork().getRightTank().getLowPassCutoff(), 0.0f);   // never processed
}

TEST (ReverbTank, DampingSetsTheLoopFilters)
{
    struct Case { float damping; float highPass; float lowPass; };
    // The expected cutoffs follow squares: the low-pass is 20 + 19980 x (1 + d)^2 for negative
    // damping d, and the high-pass 20 + 1980 x d^2 for positive. So -0.5 gives 4995 + 20 = 5015
    // and 0.5 gives 495 + 20 = 515. The last case shows that damping above 1 acts like 1.
    const Case cases[] = {
        { -1.0f, 20.0f, 20.0f },
        { -0.5f, 20.0f, 5015.0f },
        { 0.0f, 20.0f, 20000.0f },
        { 0.5f, 515.0f, 20000.0f },
        { 1.0f, 2000.0f, 20000.0f },
        { 3.0f, 2000.0f, 20000.0f },
    };

    auto tank = std::make_unique<korvane::dsp::ReverbTank>();
    tank->setSampleRate (48000.0f);
    std::vector<float> signal (64, 0.0f), gain (64, 0.5f), mod (64, 0.0f);

    for (const auto& c : cases)
    {
        // The cutoffs are updated inside process(), so a block has to run before they are read,
        // even though its signal is silent.
        tank->process (signal.data(), 0.5f, gain.data(), mod.data(), c.damping, 0.0f, 64);
        EXPECT_NEAR (tank->getHighPassCutoff(), c.highPass, 1.0e-2f) << c.damping;
        EXPECT_NEAR (tank->getLowPassCutoff(), c.lowPass, 1.0e-1f) << c.damping;
    }
}

// A stage prepared again for another rate sounds like one built for that rate: the filter
// coefficients, line lengths and predelay follow the new rate.
TEST (ReverbStage, SampleRateChangeRecomputesTheNetwork)
{
    const Settings settings = { { Ids::ReverbDamping, 0.7f }, { Ids::ReverbDecay, 0.8f },
                                { Ids::ReverbSize, 0.4f }, { Ids::ReverbPredelay, 0.2f } };
    ReverbFixture changed (settings, 44100.0f);
    auto warmUp = noise (2, 4096, 1);
    render (*changed.stage, warmUp);
    // Beyond the new rate, this call has to drop the noise left in the lines: the other stage has
    // heard nothing but silence, and the outputs must be equal.
    changed.stage->setSampleRate (96000.0f);

    ReverbFixture fresh (settings, 96000.0f);

    auto a = noise (2, 48000, 2);
    auto b = a;
    render (*changed.stage, a);
    render (*fresh.stage, b);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
}

} // namespace

// A silent network skips its +0 input; one fed -0 (which it must process) writes the same +0
// into its lines. After the same burst, both sound the same, bit for bit: the skip moved every
// line, head and the sweep on exactly as processing would. Stereo and mono.
TEST (Reverb, SkippingSilenceSoundsExactlyLikeProcessingIt)
{
    constexpr int block = 256;
    // 15872 samples, about a third of a second at 48 kHz.
    constexpr int silence = 62 * block;   // longer than the lines and the predelay
    constexpr int sound = 24 * block;

    for (const bool stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        Dunmoor::DSP::Reverb skipping, processing;
        skipping.setSampleRate (48000.0f);
        processing.setSampleRate (48000.0f);

        std::vector<float> positiveZeros (block, 0.0f), negativeZeros (block, -0.0f);
        std::vector<float> outL (block), outR (block), otherL (block), otherR (block);
        std::vector<float> burst (static_cast<size_t> (sound), 0.0f);
        juce::Random random (17);

        // Noise between -0.6 and 0.6 for the first 1536 samples; the other 4608 stay +0, so the
        // comparison also covers the tail.
        for (int i = 0; i < sound / 4; ++i)
            burst[static_cast<size_t> (i)] = random.nextFloat() * 1.2f - 0.6f;

        // Both networks go through this one call, so their settings cannot drift apart. In mono
        // the right input and output are null and the right buffers stay unused.
        const auto run = [&] (const float* in, float* l, float* r, Dunmoor::DSP::Reverb& reverb)
        { reverb.process (in, stereo ? in : nullptr, 0.03f, 0.8f, 0.7f, 1.0f, 0.3f, 0.4f, l, stereo ? r : nullptr, block); };

        for (int done = 0; done < silence; done += block)
        {
            run (positiveZeros.data(), outL.data(), outR.data(), skipping);
            run (negativeZeros.data(), otherL.data(), otherR.data(), processing);
        }

        for (int done = 0; done < sound; done += block)
        {
            run (burst.data() + done, outL.data(), outR.data(), skipping);
            run (burst.data() + done, otherL.data(), otherR.data(), processing);
            // Compares bits, since == would accept -0 for +0.
            ASSERT_EQ (std::memcmp (outL.data(), otherL.data(), sizeof (float) * block), 0) << done;

            if (stereo)
            {
                ASSERT_EQ (std::memcmp (outR.data(), otherR.data(), sizeof (float) * block), 0) << done;
            }
        }

        // Shows that the tail still sounds in the last block, so the matches were not between two
        // silent outputs.
        EXPECT_GT (std::abs (outL[block / 2]), 0.0f);
    }
}
