/*
 * Checks a stereo chorus at two levels: the bare integer engine, fed interleaved frames at twice
 * the sample rate, and the stage around it, which is driven by parameters and adds the
 * oversampling. The engine tests mostly hold the taps still and measure impulses against gains and
 * delays worked out by hand. The stage tests compare rigs with each other, with a separate
 * oversampler or with computed figures, and so need no stored audio. Tap positions are fixed point
 * with 65536 units to a frame, and mix changes take a tenth of a second, so settled gains can be
 * measured only after the ramp has run out.
 */
#include "DistortionChorusRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using dunmoor_test::ChorusRig;
using Dunmoor::DSP::ChorusIntReference;

constexpr double pi = 3.14159265358979323846;

struct ModeFilters
{
    float inputHighPassHz, lowPassHz, outputHighPassHz, filteredTapScale;
};

// Indexed by mode minus one, so modes run from 1 to 4.
const ModeFilters modeFilters[] = {
    { 180.0f, 3000.0f, 280.0f, 0.21f },
    { 180.0f, 3000.0f, 280.0f, 0.21f },
    { 45.0f, 750.0f, 280.0f, 0.5f },
    { 45.0f, 750.0f, 560.0f, 0.5f },
};

/** A chorus whose taps stand still at the centre (no rate is ever set). */
std::unique_ptr<ChorusIntReference> makeStillChorus (float rate, int mode)
{
    auto chorus = std::make_unique<ChorusIntReference>();
    chorus->clear();
    chorus->setSampleRate (rate);
    const auto& f = modeFilters[mode - 1];
    chorus->setModeSettings (mode, f.inputHighPassHz, f.lowPassHz, f.outputHighPassHz, f.filteredTapScale);
    chorus->updateFilters();
    chorus->setDepth (0.2f);
    return chorus;
}

/** Runs pairs of silent frame pairs. */
void runSilence (ChorusIntReference& chorus, int pairs)
{
    // One pair is two stereo frames, hence four floats, and stands for one sample at the host
    // rate. The chorus keeps its state between calls, so a ramp of 4410 pairs runs as eight calls
    // of 512 and one of 314.
    std::vector<float> in (4 * 512, 0.0f), out (4 * 512);

    for (int done = 0; done < pairs; done += 512)
        chorus.process (in.data(), out.data(), std::min (512, pairs - done));
}

/** Interleaved output for one unit impulse at frame 0 on the given side. */
std::vector<float> impulseResponse (ChorusIntReference& chorus, bool left, int pairs)
{
    std::vector<float> in (static_cast<size_t> (4 * pairs), 0.0f), out (in.size());
    in[left ? 0 : 1] = 1.0f;
    chorus.process (in.data(), out.data(), pairs);
    return out;
}

// The centre is 9.5 ms at twice the rate, cut to whole frames: 837.9 becomes 837 at 44.1 kHz, and
// 48 kHz gives exactly 912.
int centreFrames (double rate) { return static_cast<int> (2.0 * 9.5 * rate / 1000.0); }

TEST (Chorus, ImpulseReachesTheTapAtTheCentreDelay)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        auto chorus = makeStillChorus (rate, 1);
        chorus->setMix (100);
        // Lets the mix ramp finish, so that the impulse meets the final gains instead of moving
        // ones.
        runSilence (*chorus, chorus->getRampLength());

        const int delay = centreFrames (rate) + 1;   // 838 frames at 44.1 kHz
        EXPECT_EQ (chorus->getCentre(), static_cast<std::uint32_t> (centreFrames (rate)) * 65536u);

        const auto out = impulseResponse (*chorus, false, delay + 200);

        // The left side hears the right input only through tap 0, at its full gain of 0.5.
        int peak = 0;

        for (int j = 0; j < delay + 400; ++j)
            if (std::abs (out[static_cast<size_t> (2 * j)]) > std::abs (out[static_cast<size_t> (2 * peak)]))
                peak = j;

        EXPECT_EQ (peak, delay);
        EXPECT_NEAR (out[static_cast<size_t> (2 * delay)], 0.5f, 1.0e-5f);

        // The right side's dry path: half the input, plus half its low-passed copy.
        const double k = 1.0 - std::exp (-2.0 * pi * 3000.0 * 0.5 / rate);
        EXPECT_NEAR (out[1], 0.5f, 1.0e-6f);

        // The low-passed half starts one frame after the dry one, which is why the exponent is j -
        // 1. At 44.1 kHz k is about 0.192, giving 0.096 at frame 1 and 0.078 at frame 2.
        for (int j = 1; j < 6; ++j)
            EXPECT_NEAR (out[static_cast<size_t> (2 * j + 1)], 0.5 * k * std::pow (1.0 - k, j - 1), 1.0e-6) << j;
    }
}

TEST (Chorus, ModesRouteTheTapsToTheirSides)
{
    // The output at the tap delay for an impulse on one side, after 1 s of settling.
    struct Case
    {
        int mode;
        bool leftImpulse;
        float left, right;
    };

    // The tap gain at full mix is 0.5. In mode 1 the opposite side gets that plain 0.5, and the
    // same side gets 0.5 x 0.21 = 0.105 inverted, 0.21 being the filtered tap scale. In mode 3 an
    // impulse on the right leaves nothing at the tap delay on either side.
    const Case cases[] = {
        { 1, true,  -0.105f, 0.5f },  { 1, false, 0.5f, -0.105f },
        { 2, true,  -0.5f,   1.0f },  { 2, false, 1.0f, -0.5f },
        { 3, true,   0.5f,   0.5f },  { 3, false, 0.0f, 0.0f },
        { 4, true,  -0.5f,   1.0f },  { 4, false, 1.0f, -0.5f },
    };

    const float rate = 48000.0f;
    const int delay = centreFrames (rate) + 1;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << (c.leftImpulse ? ", left" : ", right"));
        auto chorus = makeStillChorus (rate, c.mode);
        chorus->setMix (100);
        runSilence (*chorus, static_cast<int> (rate));

        const auto out = impulseResponse (*chorus, c.leftImpulse, delay + 10);
        // Smoothed positions settle within a fraction of a frame of the centre, not on it.
        const float tolerance = c.mode == 4 ? 0.2f : 1.0e-5f;
        EXPECT_NEAR (out[static_cast<size_t> (2 * delay)], c.left, tolerance);
        EXPECT_NEAR (out[static_cast<size_t> (2 * delay + 1)], c.right, tolerance);
    }
}

TEST (Chorus, MixZeroLeavesTheInputUntouched)
{
    auto chorus = makeStillChorus (44100.0f, 2);
    chorus->setRate (2.0f);

    std::vector<float> in (4 * 1000), out (in.size());
    std::uint32_t s = 9u;

    for (auto& x : in)
    {
        // A linear congruential generator, wrapping at 32 bits, makes the same noise on each run.
        // The top 24 bits fit a float exactly and map to the range from -1 to just below 1.
        s = s * 1664525u + 1013904223u;
        x = static_cast<float> (s >> 8) / 8388608.0f - 1.0f;
    }

    EXPECT_EQ (chorus->process (in.data(), out.data(), 1000), 0);
    EXPECT_EQ (in, out);
}

TEST (Chorus, MixRampsOverATenthOfASecond)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        auto chorus = makeStillChorus (rate, 1);
        const int length = chorus->getRampLength();
        ASSERT_EQ (length, static_cast<int> (rate / 10.0f));

        chorus->setMix (100);
        EXPECT_TRUE (chorus->isActive());
        runSilence (*chorus, length / 2);
        EXPECT_NEAR (chorus->getDryGain(), 0.75f, 1.0e-3f);
        EXPECT_NEAR (chorus->getTapGain(), 0.25f, 1.0e-3f);
        EXPECT_NEAR (chorus->getBlendGain(), 0.5f, 1.0e-3f);

        // A change mid-ramp starts a fresh full ramp from where the gains are.
        const float from = chorus->getDryGain();
        chorus->setMix (0);
        EXPECT_EQ (chorus->getRampRemaining(), length);
        runSilence (*chorus, length / 2);
        EXPECT_NEAR (chorus->getDryGain(), from + 0.5f * (1.0f - from), 1.0e-3f);

        // One call crossing the ramp's end finishes it exactly there.
        chorus->setMix (100);
        std::vector<float> in (static_cast<size_t> (4 * (length + 100)), 0.0f), out (in.size());
        EXPECT_EQ (chorus->process (in.data(), out.data(), length + 100), 1);
        EXPECT_EQ (chorus->getRampRemaining(), 0);
        // Exact comparison: the end of a ramp has to land on the target itself, without rounding
        // left over from the steps.
        EXPECT_EQ (chorus->getDryGain(), 0.5f);
        EXPECT_EQ (chorus->getTapGain(), 0.5f);
        EXPECT_EQ (chorus->getBlendGain(), 1.0f);

        // Falling to 0 turns the chorus inactive only when that ramp completes.
        chorus->setMix (0);
        runSilence (*chorus, length - 1);
        EXPECT_TRUE (chorus->isActive());
        EXPECT_EQ (chorus->process (in.data(), out.data(), 1), 0);
        EXPECT_FALSE (chorus->isActive());
        EXPECT_EQ (chorus->getDryGain(), 1.0f);
        EXPECT_EQ (chorus->getTapGain(), 0.0f);
        EXPECT_EQ (chorus->getBlendGain(), 0.0f);
    }
}

TEST (ChorusStage, ParametersSetGainsDepthAndRate)
{
    struct Case
    {
        float mix, dry, tap, blend;
        bool active;
    };

    // Dry is 1 - mix / 2 and tap is mix / 2, while blend is the square of the mix: 0.5 settles at
    // 0.25, not at the 0.5 seen half way through a linear ramp to full mix.
    const Case cases[] = {
        { 0.5f, 0.75f, 0.25f, 0.25f, true },
        { 1.0f, 0.5f, 0.5f, 1.0f, true },
        { 0.009f, 1.0f, 0.0f, 0.0f, false },   // below one percent
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        ChorusRig rig (44100.0f, 512);
        rig.set ("ChorusMix", c.mix);
        juce::AudioBuffer<float> buffer (2, 8820);
        buffer.clear();
        rig.processInBlocks (buffer, 512);

        auto& chorus = rig.stage.getChorus();
        EXPECT_FLOAT_EQ (chorus.getDryGain(), c.dry);
        EXPECT_FLOAT_EQ (chorus.getTapGain(), c.tap);
        EXPECT_FLOAT_EQ (chorus.getBlendGain(), c.blend);
        EXPECT_EQ (chorus.isActive(), c.active);
    }
}

TEST (ChorusStage, TapsSweepATriangleAtTheRate)
{
    // Depth 0 is 0.2 ms: 17.64 frames either side of the centre at twice 44.1 kHz; at 1 Hz
    // each tap travels between the bounds and back in 1 s.
    ChorusRig rig (44100.0f, 128);
    rig.set ("ChorusDepth", 0.0f);
    rig.set ("ChorusRate", 1.0f);

    auto& chorus = rig.stage.getChorus();
    EXPECT_FLOAT_EQ (chorus.getDepthFrames(), 17.64f);

    // Widened to signed 64 bits, because offsets from the centre can be negative. The depth is
    // 17.64 x 65536, cut to 1156055.
    const auto centre = static_cast<std::int64_t> (chorus.getCentre());
    const auto depth = static_cast<std::int64_t> (17.64f * 65536.0f);
    EXPECT_EQ (static_cast<std::int64_t> (chorus.getUpperBound()), centre + depth);
    EXPECT_EQ (static_cast<std::int64_t> (chorus.getLowerBound()), centre - depth);

    // A tap turns only at the end of a chunk, so it can run past a bound by up to 128 samples x 2
    // frames of increments.
    const std::int64_t overshoot = 256 * std::abs (chorus.getIncrement (0));   // one chunk of travel
    std::int64_t highest = centre, lowest = centre;
    std::vector<int> peaks;
    std::int64_t previous = centre;
    bool rising = true;

    // Blocks of one chunk, so the positions are seen where the reversals are decided.
    juce::AudioBuffer<float> buffer (2, 128);

    for (int block = 0; block < 862; ++block)   // 2.5 s
    {
        buffer.clear();
        rig.stage.processQueuedParameters (128);
        rig.process (buffer, 0, 128);

        const auto p0 = static_cast<std::int64_t> (chorus.getTapPosition (0));
        const auto p1 = static_cast<std::int64_t> (chorus.getTapPosition (1));
        ASSERT_EQ (p0 - centre, centre - p1) << "the pair moves in anti-phase";

        highest = std::max (highest, p0);
        lowest = std::min (lowest, p0);

        // The turn shows one block late, so the peak belongs to the block before. Starting with
        // rising as true relies on tap 0 moving up first; a downward start would be counted as a
        // peak at block -1.
        if (rising && p0 < previous)
            peaks.push_back (block - 1);

        rising = p0 >= previous;
        previous = p0;
    }

    EXPECT_GE (highest, centre + depth);
    EXPECT_LE (highest, centre + depth + overshoot);
    EXPECT_LE (lowest, centre - depth);
    EXPECT_GE (lowest, centre - depth - overshoot);

    // One second is 344.5 blocks of 128, so the peak distance can only come close to 44100: 344
    // blocks are 44032 samples and 345 are 44160.
    ASSERT_GE (peaks.size(), 2u);
    // 1 s, give or take the truncated increment and the chunk-wise reversal.
    EXPECT_NEAR ((peaks[1] - peaks[0]) * 128, 44100, 882);
}

TEST (ChorusStage, RateChangeRecomputesCentreBoundsAndIncrements)
{
    const auto configure = [] (ChorusRig& rig)
    {
        rig.set ("ChorusMode", 2.0f);
        rig.set ("ChorusDepth", 1.0f);
        rig.set ("ChorusRate", 3.0f);
    };

    ChorusRig changed (44100.0f, 512);
    configure (changed);
    // The parameters are already set when the rate changes, so whatever was derived from 44.1 kHz
    // has to be derived again without a new parameter change.
    changed.prepare (96000.0f, 512);

    ChorusRig fresh (96000.0f, 512);
    configure (fresh);

    auto& a = changed.stage.getChorus();
    auto& b = fresh.stage.getChorus();
    EXPECT_EQ (a.getCentre(), 1824u * 65536u);
    EXPECT_EQ (a.getCentre(), b.getCentre());
    EXPECT_EQ (a.getUpperBound(), b.getUpperBound());
    EXPECT_EQ (a.getLowerBound(), b.getLowerBound());
    EXPECT_FLOAT_EQ (a.getDepthFrames(), 384.0f);

    for (int t = 0; t < 4; ++t)
        EXPECT_EQ (a.getIncrement (t), b.getIncrement (t)) << t;

    EXPECT_EQ (a.getRampLength(), 9600);
}

TEST (ChorusStage, MixZeroChangesTheSignalOnlyByTheOversampler)
{
    const float rate = 48000.0f;
    const int length = 19200;
    juce::AudioBuffer<float> input (2, length);
    dunmoor_test::fillNoise (input, 0, length, 21u);

    ChorusRig rig (rate, 512);
    rig.set ("ChorusMode", 3.0f);
    rig.set ("ChorusDepth", 0.6f);
    rig.set ("ChorusMix", 1.0f);

    juce::AudioBuffer<float> buffer (input);
    rig.processInBlocks (buffer, 4800, 0, 4800);          // 0.1 s at full mix in one call
    rig.processor.set ("ChorusMix", 0.0f);
    // The ramp to 0 takes 4800 samples and ends near 9600, well ahead of the compared range that
    // begins at 14400.
    rig.processInBlocks (buffer, 512, 4800);              // the rest: ramp to 0, then dry

    juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    reference.initProcessing (static_cast<size_t> (length));
    juce::AudioBuffer<float> expected (input);
    // The block refers to the buffer's own memory, so going down writes the result into expected.
    // The upsampled block that going up returns is not needed, since the oversampler keeps it for
    // the way down.
    juce::dsp::AudioBlock<float> block (expected);
    reference.processSamplesUp (block);
    reference.processSamplesDown (block);

    // The last 0.1 s: well after the ramp and the oversampler's memory of the wet signal.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = length - 4800; i < length; ++i)
            ASSERT_NEAR (buffer.getSample (ch, i), expected.getSample (ch, i), 1.0e-6f) << ch << ", " << i;

    // Early on the chorus was audible.
    EXPECT_GT (std::abs (buffer.getSample (0, 3000) - expected.getSample (0, 3000))
               + std::abs (buffer.getSample (1, 4000) - expected.getSample (1, 4000)), 1.0e-3f);
}

TEST (ChorusStage, MonoBufferFeedsBothInputsAndKeepsTheRightOutput)
{
    const int length = 9600;
    juce::AudioBuffer<float> mono (1, length);
    dunmoor_test::fillNoise (mono, 0, length, 4u);
    juce::AudioBuffer<float> stereo (2, length);
    stereo.copyFrom (0, 0, mono, 0, 0, length);
    stereo.copyFrom (1, 0, mono, 0, 0, length);

    const auto render = [] (juce::AudioBuffer<float>& buffer)
    {
        ChorusRig rig (48000.0f, 512);
        rig.set ("ChorusMode", 2.0f);
        rig.set ("ChorusDepth", 0.5f);
        rig.set ("ChorusMix", 1.0f);
        rig.processInBlocks (buffer, 512);
    };

    render (mono);
    render (stereo);

    for (int i = 0; i < length; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (1, i)) << i;

    // Without a difference between the sides, the match above could not tell which output the mono
    // buffer received.
    EXPECT_NE (stereo.getSample (0, 5000), stereo.getSample (1, 5000));
}

TEST (ChorusStage, ReportsTheOversamplerLatency)
{
    const float rate = 48000.0f;
    ChorusRig rig (rate, 512);
    const float latency = rig.stage.getLatencyInSamples();
    ASSERT_GT (latency, 0.0f);

    // The delay of a low sine through the stage at mix 0 is that latency.
    const double hz = 100.0;
    juce::AudioBuffer<float> buffer (1, 9600);
    dunmoor_test::fillSine (buffer, hz, rate, 0.5f);
    rig.processInBlocks (buffer, 512);

    const double w = 2.0 * pi * hz / rate;
    double inPhase = 0.0, quadrature = 0.0;

    // Skips the first half to let the filters settle. The remaining 4800 samples hold ten whole
    // periods of 480, over which sine and cosine do not leak into each other.
    for (int i = 4800; i < 9600; ++i)
    {
        inPhase += buffer.getSample (0, i) * std::sin (w * i);
        quadrature += buffer.getSample (0, i) * std::cos (w * i);
    }

    // A sine delayed by d gives sums proportional to cos (w d) and -sin (w d), so the angle is w
    // d. This is unambiguous for delays below half a period, 240 samples.
    const double measured = std::atan2 (-quadrature, inPhase) / w;
    EXPECT_NEAR (measured, latency, 0.25);

    // This stage is constructed but never prepared, and has to report 0.
    dunmoor_test::ParameterSetProcessor processor;
    Dunmoor::Stages::ChorusStage unprepared (processor.parameters, rate, &processor.xmodUnit, nullptr);
    EXPECT_EQ (unprepared.getLatencyInSamples(), 0.0f);
}

TEST (ChorusStage, LongCallsAreProcessedInSlices)
{
    const int length = 3000;
    juce::AudioBuffer<float> input (2, length);
    dunmoor_test::fillNoise (input, 0, length, 8u);

    const auto render = [&] (int preparedBlockSize, int sliceLength)
    {
        ChorusRig rig (44100.0f, preparedBlockSize);
        rig.set ("ChorusMode", 4.0f);
        rig.set ("ChorusDepth", 0.8f);
        rig.set ("ChorusMix", 0.7f);
        juce::AudioBuffer<float> buffer (input);
        rig.processInBlocks (buffer, sliceLength);
        return buffer;
    };

    // The stage is prepared for 64 samples but gets 3000 at once, which is 46 slices of 64 and one
    // of 56. The result must equal separate calls of those sizes exactly.
    const auto oneCall = render (64, length);
    const auto reference = render (64, 64);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (oneCall.getSample (ch, i), reference.getSample (ch, i)) << ch << ", " << i;
}

} // namespace
