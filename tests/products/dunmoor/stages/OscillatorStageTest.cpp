/*
 * Renders the oscillator stage into scratch memory and measures the signal, instead of comparing
 * it with stored audio. A test sets parameters on the rig, builds a stage that takes them in, sets
 * a pitch, and then reads numbered scratch blocks: 2 is the mix, 3 and 4 the two main oscillators,
 * 5 the sub and 6 the noise. Frequency, duty cycle and edge counts come from one second of sound
 * at 48 kHz. Where two stages are compared sample by sample, their random start values are first
 * made equal.
 */
#include "OscillatorTestRig.h"

#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace dunmoor_osc_test
{
namespace
{

// The stages render at most this many samples at a time, and longer signals are joined from
// several blocks.
constexpr int blockSize = 64;

class OscillatorStageTest : public ::testing::Test
{
protected:
    // Parameters have to be set on the rig before this call, because settle is what brings them
    // into the new stage. The stage writes into the memory passed in, which must outlive it.
    std::unique_ptr<Osc> makeStage (Scratch& memory, float rate = 48000.0f)
    {
        auto stage = std::make_unique<Osc> (rig.state(), &rig.xmodUnit, rig.macros, tables());
        stage->setSampleRate (rate);
        stage->setBlocks (memory.oscillatorBlocks());
        stage->setReferenceFrequency (440.0f);
        settle (*stage);
        return stage;
    }

    // Lets queued host changes and their short ramps arrive.
    static void settle (Osc& stage)
    {
        // 16 * 64 = 1024 samples, about 21 ms at 48 kHz.
        for (int i = 0; i < 16; ++i)
            stage.processQueuedParameters (blockSize);
    }

    // Renders numSamples and returns what the stage wrote into one scratch block.
    std::vector<float> render (Osc& stage, Scratch& memory, int block, int numSamples)
    {
        std::vector<float> out;
        out.reserve (static_cast<size_t> (numSamples));

        // The stage overwrites its scratch block on each pass, so the samples are copied out
        // before the next one. The last pass is shortened when the length is no multiple of 64.
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const auto n = std::min (blockSize, numSamples - done);
            stage.process (n);
            out.insert (out.end(), memory[block], memory[block] + n);
        }

        return out;
    }

    // The test framework makes a new fixture for each test, so parameter changes do not carry over
    // from one test to another. Within a test they do, which is why the case loops set again what
    // they vary.
    Rig rig;
    Scratch scratch;
};

TEST_F (OscillatorStageTest, PitchOfEveryOscillatorFollowsNoteRangeSemitoneAndDetune)
{
    struct Case
    {
        int block;            // 3 osc 1, 4 osc 2, 5 sub
        int waveform;
        float pitch;
        float range, semitone, detune, subOct;
        float velocityAmount; // oscillator 2 fine-tune contribution at velocity 1
        // Offset from the played pitch. Range and semitone count whole semitones, detune
        // hundredths. In the last case 0.40 of detune plus 1 of velocity is held at 0.5, and 12 +
        // 5 + 0.5 gives 17.5.
        float expectedSemitones;
    };

    const Case cases[] {
        { 3, 0, 57.0f, 1, 0, 0, 0, 0, 0.0f },       // saw, 220 Hz
        { 3, 1, 69.0f, 1, 0, 0, 0, 0, 0.0f },       // sine, 440 Hz
        { 3, 2, 45.0f, 1, 0, 0, 0, 0, 0.0f },       // pulse, 110 Hz
        { 3, 0, 93.5f, 1, 0, 0, 0, 0, 0.0f },       // fractional pitch
        { 5, 0, 57.0f, 1, 0, 0, 0, 0, -12.0f },     // sub one octave down
        { 5, 1, 57.0f, 1, 0, 0, 1, 0, -24.0f },     // and two
        { 4, 0, 57.0f, 1, 0, 0, 0, 0, 0.0f },       // range "8": oscillator 1's pitch exactly
        { 4, 0, 57.0f, 0, 0, 0, 0, 0, -12.0f },     // "16"
        { 4, 0, 57.0f, 2, 0, 0, 0, 0, 12.0f },      // "4"
        { 4, 1, 45.0f, 3, 0, 0, 0, 0, 24.0f },      // "2"
        { 4, 0, 57.0f, 1, 7, 0, 0, 0, 7.0f },
        { 4, 0, 57.0f, 1, 0, 25, 0, 0, 0.25f },
        { 4, 0, 57.0f, 1, 0, 50, 0, 1, 0.5f },      // detune + velocity clamped at half a semitone
        { 4, 0, 57.0f, 1, 0, -50, 0, -1, -0.5f },
        { 4, 0, 57.0f, 2, 5, 40, 0, 1, 17.5f },     // semitone and range outside the clamp
    };

    for (const auto& c : cases)
    {
        // The three oscillators share the case's waveform, so whichever block the case names can
        // be measured.
        rig.set ("Osc1Waveform", static_cast<float> (c.waveform));
        rig.set ("Osc2Waveform", static_cast<float> (c.waveform));
        rig.set ("SubWaveform", static_cast<float> (c.waveform));
        rig.set ("Osc2Range", c.range);
        rig.set ("Osc2Semitone", c.semitone);
        rig.set ("Osc2Detune", c.detune);
        rig.set ("SubOct", c.subOct);

        auto stage = makeStage (scratch);
        // Velocity is no parameter of the rig, so it goes straight to the finished stage.
        stage->setVelocityAmount (Osc::osc2FineTuneDestination, c.velocityAmount);
        stage->setVelocityContribution (Osc::osc2FineTuneDestination, 1.0f);
        setPitch (*stage, c.pitch);

        const auto signal = render (*stage, scratch, c.block, 48000);
        const auto expected = noteFrequency (c.pitch + c.expectedSemitones);
        // The tolerance is relative: 5e-4 is a little under one cent, and at 220 Hz it allows 0.11
        // Hz.
        EXPECT_NEAR (crossingFrequency (signal, 48000.0), expected, expected * 5e-4)
            << "block " << c.block << " waveform " << c.waveform << " pitch " << c.pitch;
    }
}

TEST_F (OscillatorStageTest, VintageFrequencyFactorIsTheOnlyDifferenceBetweenTheOscillators)
{
    auto stage = makeStage (scratch);
    setPitch (*stage, 57.0f);
    // One percent above 220 Hz is 222.2 Hz, which is far outside the tolerance of 0.1 Hz below.
    stage->getOscillator (Osc::osc2).frequencyFactor = 1.01f;

    const auto o1 = render (*stage, scratch, 3, 48000);
    // One render returns a single block, so the second oscillator is measured in the second that
    // follows, with the pitch set afresh.
    setPitch (*stage, 57.0f);
    const auto o2 = render (*stage, scratch, 4, 48000);

    EXPECT_NEAR (crossingFrequency (o1, 48000.0), 220.0, 0.1);
    EXPECT_NEAR (crossingFrequency (o2, 48000.0), 222.2, 0.1);
}

TEST_F (OscillatorStageTest, PulseWidthSetsTheDutyCycle)
{
    struct Case { float source; float amount; float expectedBase; bool clamped; };
    // With source 0 the base width is half of one minus the amount: 0.5 gives 0.25. With the other
    // sources the amount is bipolar around 0.5, so 0.5 means none.
    const Case cases[] {
        { 0, 0.0f, 0.5f, false },     // "Man": 0 is a square wave
        { 0, 0.5f, 0.25f, false },
        { 0, 1.0f, 0.0f, true },      // narrowest pulse after the clamp
        { 1, 0.5f, 0.5f, false },     // a source with the amount at its centre: no modulation
        { 2, 0.5f, 0.5f, false },
    };

    for (const auto& c : cases)
    {
        rig.set ("Osc1Waveform", 2.0f);
        rig.set ("Osc1ModPwSource", c.source);
        rig.set ("Osc1ModPwAmount", c.amount);
        auto stage = makeStage (scratch);
        setPitch (*stage, 45.0f);
        // Filled after the stage is built and before rendering, with a value far from zero, so
        // that a source leaking through at zero depth would shift the measured width.
        std::fill (scratch[9], scratch[9] + Scratch::size, 0.7f);   // a source signal that would move it
        std::fill (scratch[8], scratch[8] + Scratch::size, 0.7f);

        const auto offset = stage->getOscillator (Osc::osc1).pulseWidthOffset;
        // The offset differs from stage to stage, so the expectation is taken from the stage under
        // test. In the clamped case the limit alone decides.
        const auto expected = c.clamped ? Osc::minimumPulseWidth : c.expectedBase + offset;

        const auto signal = render (*stage, scratch, 3, 48000);
        // The pulse is negative for the width part of its cycle, so the share of negative samples
        // is the duty cycle. One second at 110 Hz averages it over 110 cycles.
        const auto low = std::count_if (signal.begin(), signal.end(), [] (float v) { return v < 0.0f; });
        EXPECT_NEAR (static_cast<double> (low) / static_cast<double> (signal.size()), expected, 0.01)
            << "source " << c.source << " amount " << c.amount;
    }
}

TEST_F (OscillatorStageTest, PulseWidthModulationFollowsItsSource)
{
    rig.set ("Osc1Waveform", 2.0f);
    rig.set ("Osc1ModPwSource", 3.0f);    // envelope 1
    rig.set ("Osc1ModPwAmount", 1.0f);    // amount 0.5 per unit of the source
    auto stage = makeStage (scratch);
    setPitch (*stage, 45.0f);
    // A constant source keeps the width constant too, so it can be measured as a plain duty cycle.
    std::fill (scratch[7], scratch[7] + Scratch::size, 0.5f);

    const auto signal = render (*stage, scratch, 3, 48000);
    const auto low = std::count_if (signal.begin(), signal.end(), [] (float v) { return v < 0.0f; });
    // Source 0.5 times depth 0.5 takes 0.25 off the width. With an offset of 0.05, for example,
    // 0.5 + 0.05 - 0.25 = 0.30 of the samples are negative.
    const auto expected = 0.5 + stage->getOscillator (Osc::osc1).pulseWidthOffset - 0.25;
    EXPECT_NEAR (static_cast<double> (low) / static_cast<double> (signal.size()), expected, 0.01);
}

TEST_F (OscillatorStageTest, MixerBalancesTheOscillatorsAndAddsSubAndNoise)
{
    struct Case { float mix, sub, noise, w1, w2, wSub, wNoise; };
    // The w columns are the expected weights. The balance is a linear crossfade, 1 - mix against
    // mix, while sub and noise are added with their own levels.
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f },
        { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },
        { 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f },
        { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f },   // the sub on top, unclamped
        { 0.0f, 0.0f, 0.25f, 1.0f, 0.0f, 0.0f, 0.25f },
    };

    for (const auto& c : cases)
    {
        rig.set ("OscsMixerLevel", c.mix);
        rig.setNormalised ("SubLevel", c.sub);
        rig.set ("NoiseLevel", c.noise);
        // Five semitones keep the two oscillators apart, so that swapped weights would show.
        rig.set ("Osc2Semitone", 5.0f);
        auto stage = makeStage (scratch);
        setPitch (*stage, 50.0f);
        stage->process (blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            // The parts and the mix stem from the same process call, so the sum can be checked
            // sample by sample without knowing the waveforms.
            const auto expected = c.w1 * scratch[3][i] + c.w2 * scratch[4][i] + c.wSub * scratch[5][i] + c.wNoise * scratch[6][i];
            ASSERT_NEAR (scratch[2][i], expected, 1e-5f) << "mix " << c.mix << " sample " << i;
        }
    }
}

TEST_F (OscillatorStageTest, NoiseIsThePinkTableRepeatingEveryTableLength)
{
    rig.set ("NoiseLevel", 1.0f);
    auto stage = makeStage (scratch);
    // One table length plus 256 samples, enough to compare the start of the second round with the
    // first.
    const auto noise = render (*stage, scratch, 6, 65536 + 256);

    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ (noise[i], noise[i + 65536]) << i;

    const auto* pink = tables().getPinkNoiseTable();
    // The stage starts at a position of its own in the table, so the first sample is looked up by
    // value. A failed search would give 65536, which the next check rejects.
    const auto start = std::find (pink, pink + 65536, noise[0]) - pink;
    ASSERT_LT (start, 65536);

    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ (noise[i], pink[(static_cast<size_t> (start) + i) % 65536]);

    // Wide limits that tell a usable level from silence or a table scaled far too high. The 0.0
    // start value makes the sum run in double.
    const auto rms = std::sqrt (std::inner_product (noise.begin(), noise.begin() + 65536, noise.begin(), 0.0) / 65536.0);
    EXPECT_GT (rms, 0.05);
    EXPECT_LT (rms, 2.0);
}

TEST_F (OscillatorStageTest, HardSyncCutsOscillatorTwoAtEveryCycleOfOscillatorOne)
{
    // Resets per cycle of oscillator 1 seen in oscillator 2's saw: with sync, its own wraps
    // plus the sync reset (ceil R); without, its own wraps (R).
    struct Case { float range, semitone; bool sync; double edgesPerCycle; };
    // R is oscillator 2's frequency over oscillator 1's. Seven semitones give 2^(7/12) = 1.498:
    // with sync that is one wrap of its own plus the reset, so 2 edges, and without it 1.498 on
    // average.
    const Case cases[] {
        { 0, 0, true, 1.0 },     // R = 0.5: never wraps by itself, cut at every sync
        { 1, 0, true, 1.0 },     // R = 1
        { 1, 7, true, 2.0 },     // R = 1.498
        { 2, 0, true, 2.0 },     // R = 2
        { 0, 0, false, 0.5 },
        { 1, 7, false, 1.498 },
    };

    for (const auto& c : cases)
    {
        rig.set ("Osc2Range", c.range);
        rig.set ("Osc2Semitone", c.semitone);
        rig.set ("Osc2Sync", c.sync ? 1.0f : 0.0f);
        auto stage = makeStage (scratch);
        setPitch (*stage, 45.0f);   // 110 Hz

        const auto o2 = render (*stage, scratch, 4, 48000);
        int edges = 0;
        float lowest = 1.0f;

        // Starts at 2 because the edge test looks back two samples.
        for (size_t i = 2; i < o2.size(); ++i)
        {
            // The saw falls slowly and jumps up, by less than 0.01 per sample against a step well
            // above 0.2. A jump smoothed over several samples counts once, as only its first
            // rising sample has a non-rising one before it.
            const bool rising = o2[i] - o2[i - 1] > 0.2f;
            const bool wasRising = o2[i - 1] - o2[i - 2] > 0.2f;
            edges += rising && ! wasRising ? 1 : 0;
            lowest = std::min (lowest, o2[i]);
        }

        // One second holds 110 cycles of oscillator 1. The margin of 2 covers cycles cut off at
        // the start and end.
        EXPECT_NEAR (edges, c.edgesPerCycle * 110.0, 2.0) << "range " << c.range << " semitone " << c.semitone << " sync " << c.sync;

        if (c.sync && c.range == 0)
        {
            // The saw runs from 1 down to -1, so it has just reached 0 at half its cycle. The
            // limit of -0.1 leaves room for the correction around the edge.
            EXPECT_GT (lowest, -0.1f);   // the saw only covers t < R = 0.5 of its cycle
        }
    }
}

TEST_F (OscillatorStageTest, SubFmOfOscillatorTwoIgnoresTheSharedSubBlockOfOtherVoices)
{
    rig.set ("SubFm", 1.0f);
    rig.set ("SubWaveform", 2.0f);
    Scratch own;
    auto reference = makeStage (own);
    auto voiceA = makeStage (scratch);
    // Voices may share scratch memory because they render one after another. What voice A needs
    // from its sub for the next block must therefore not be read back from the block voice B has
    // overwritten.
    auto voiceB = makeStage (scratch);   // shares voice A's scratch memory

    for (auto* s : { reference.get(), voiceA.get() })
    {
        setPitch (*s, 40.0f);
        // Phases and sub pulse width start from random values in each stage. They are set alike
        // here, since the comparison below is exact.
        for (int i = 0; i < 3; ++i)
            s->getOscillator (i).phase = 0.0f;
        s->getOscillator (Osc::subOsc).pulseWidthOffset = 0.05f;
        // The offset was written directly into the oscillator, so the width derived from it has to
        // be worked out again. The sub follows oscillator 1's pulse width destination.
        s->recomputeDestination (Osc::osc1PulseWidthDestination);
    }

    // A pitch far from voice A's makes the foreign sub signal clearly different.
    setPitch (*voiceB, 90.0f);

    for (int block = 0; block < 20; ++block)
    {
        reference->process (blockSize);
        voiceA->process (blockSize);

        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (scratch[4][i], own[4][i]) << "block " << block << " sample " << i;

        voiceB->process (blockSize);   // overwrites the sub block before voice A's next block
    }
}

TEST_F (OscillatorStageTest, ResetStartsOneVoiceInPhaseAndVoicesIndependently)
{
    Scratch other;
    auto a = makeStage (scratch);
    auto b = makeStage (other);

    for (auto* s : { a.get(), b.get() })
    {
        // One random value of 0.04 to 0.06 serves the whole stage: oscillator 2 takes it negated
        // and the sub takes it unchanged.
        const auto c = s->getOscillator (Osc::osc1).pulseWidthOffset;
        EXPECT_GE (c, 0.04f);
        EXPECT_LE (c, 0.06f);
        EXPECT_EQ (s->getOscillator (Osc::osc2).pulseWidthOffset, -c);
        EXPECT_EQ (s->getOscillator (Osc::subOsc).pulseWidthOffset, c);

        s->resetOscillators();
        EXPECT_EQ (s->getOscillator (Osc::osc1).phase, s->getOscillator (Osc::osc2).phase);
        EXPECT_EQ (s->getOscillator (Osc::osc1).phase, s->getOscillator (Osc::subOsc).phase);
    }

    // Within a stage the phases agree after the reset, but two stages draw their own, along with
    // their own noise position and width offset.
    EXPECT_NE (a->getOscillator (Osc::osc1).phase, b->getOscillator (Osc::osc1).phase);
    EXPECT_NE (a->getNoisePosition(), b->getNoisePosition());
    EXPECT_NE (a->getOscillator (Osc::osc1).pulseWidthOffset, b->getOscillator (Osc::osc1).pulseWidthOffset);
}

TEST_F (OscillatorStageTest, PerformanceContributionsMoveTheirDestinationsWithinBounds)
{
    auto stage = makeStage (scratch);

    // LFO depth: base 0.5 (centre) plus contributions, clamped to 0..1 before the depth map.
    stage->setVelocityAmount (Osc::osc1LfoDepthDestination, 0.25f);
    stage->setVelocityContribution (Osc::osc1LfoDepthDestination, 0.5f);     // 0.25 * 0.5^2
    // Velocity acts squared: 0.25 * 0.5 * 0.5 = 0.0625. The depth is then 2 * 0.5625 - 1 = 0.125.
    EXPECT_FLOAT_EQ (stage->getOscillator (Osc::osc1).lfoDepth, 2.0f * (0.5f + 0.0625f) - 1.0f);
    EXPECT_FLOAT_EQ (stage->getOscillator (Osc::subOsc).lfoDepth, stage->getOscillator (Osc::osc1).lfoDepth);

    stage->setAftertouchAmount (Osc::osc1LfoDepthDestination, 1.0f);
    stage->setAftertouchContribution (Osc::osc1LfoDepthDestination, 1.0f);
    // The velocity part is still there, so the sum is 0.5 + 0.0625 + 1 = 1.5625. It is clamped to
    // 1 before the map, which gives a depth of exactly 1.
    EXPECT_FLOAT_EQ (stage->getOscillator (Osc::osc1).lfoDepth, 1.0f);

    // Sub FM: 0 + wheel 0.4 * 0.5.
    stage->setControlWheelAmount (Osc::subFmDestination, 0.4f);
    stage->setControlWheelContribution (Osc::subFmDestination, 0.5f);
    EXPECT_FLOAT_EQ (stage->getBank().subFmAmount, 0.2f);

    // Mixer and noise read their contributions each block.
    stage->setControlWheelAmount (Osc::mixDestination, 2.0f);
    stage->setControlWheelContribution (Osc::mixDestination, 1.0f);
    // A contribution of 2 * 1 goes beyond the range, and the balance stops at 1.
    EXPECT_FLOAT_EQ (stage->getMixBalance(), 1.0f);

    // Fine tune takes no wheel contribution.
    stage->setControlWheelAmount (Osc::osc2FineTuneDestination, 1.0f);
    stage->setControlWheelContribution (Osc::osc2FineTuneDestination, 1.0f);
    EXPECT_FLOAT_EQ (stage->getOscillator (Osc::osc2).pitchOffset, 0.0f);

    // Out-of-range destinations are ignored.
    stage->setVelocityAmount (Osc::numDestinations, 1.0f);
    stage->setVelocityContribution (-1, 1.0f);
    // Reading is guarded like writing: an index past the end gives 0.
    EXPECT_EQ (stage->getVelocityContribution (Osc::numDestinations), 0.0f);
}

TEST_F (OscillatorStageTest, SampleRateChangeBehavesLikeConstructionAtThatRate)
{
    rig.set ("Osc1Waveform", 2.0f);
    rig.set ("Osc2Sync", 1.0f);
    rig.set ("Osc2Semitone", 7.0f);
    Scratch other;
    auto changed = makeStage (scratch, 44100.0f);
    setPitch (*changed, 48.0f);
    changed->process (blockSize);
    // The stage has already rendered a block at 44100 Hz, so anything derived from the old rate
    // and kept would show against the fresh stage.
    changed->setSampleRate (96000.0f);

    auto fresh = makeStage (other, 96000.0f);

    for (auto* s : { changed.get(), fresh.get() })
    {
        setPitch (*s, 48.0f);

        for (int i = 0; i < 3; ++i)
        {
            // Jitter state and width offset are made equal in both stages, which leaves the sample
            // rate handling as the thing compared.
            s->getOscillator (i).jitterState = 0.0f;
            s->getOscillator (i).pulseWidthOffset = 0.05f;
        }

        s->recomputeDestination (Osc::osc1PulseWidthDestination);
    }

    for (int block = 0; block < 50; ++block)
    {
        changed->process (blockSize);
        fresh->process (blockSize);

        // The oscillator blocks are compared, but not noise or mix, as the noise positions of the
        // two stages are not matched.
        for (int b = 3; b <= 5; ++b)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (scratch[b][i], other[b][i]) << "block " << b << " sample " << block * blockSize + i;
    }
}

TEST_F (OscillatorStageTest, ZeroGlideLengthJumpsToTheTargetAndZeroReferenceIsSilentlyConstant)
{
    auto stage = makeStage (scratch);
    auto& o1 = stage->getOscillator (Osc::osc1);
    o1.currentPitch = 40.0f;
    o1.glideTarget = 70.0f;
    o1.glideCounter = 0;
    // Infinity times a counter of 0 is NaN, so a plain interpolation with this step would not
    // arrive at 70.
    o1.glideStep = std::numeric_limits<float>::infinity();   // 1 / 0 from the voice
    stage->setGlideLength (0.0f);
    stage->process (1);
    EXPECT_EQ (o1.currentPitch, 70.0f);

    // With a reference of 0 the oscillator frequencies are 0 and the phases stand still. Sync is
    // switched on as well, because a ratio of two zero frequencies would be NaN, and settle is
    // needed to bring the switch into the stage.
    stage->setReferenceFrequency (0.0f);
    rig.set ("Osc2Sync", 1.0f);
    settle (*stage);
    stage->process (blockSize);

    for (int i = 1; i < blockSize; ++i)
        ASSERT_EQ (scratch[3][i], scratch[3][0]);

    // Covers the mix and the three oscillators, where a NaN from either zero case would end up.
    for (int b = 2; b <= 5; ++b)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (scratch[b][i]));
}

} // namespace
} // namespace dunmoor_osc_test
