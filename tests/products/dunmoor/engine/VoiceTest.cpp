/*
 * Drives one voice at a time and checks pitch, glide, level, panning, vintage spread, chunked
 * rendering and release. The usual path is to set parameters on the rig, make a voice, render a
 * short block so that the parameters arrive, and only then start a note; a note started earlier
 * would use undelivered values. Results are judged either from the rendered audio, by
 * zero-crossing frequency and RMS, or from the smoothers, stages and envelopes inside the voice.
 * Sample counts matter throughout, because several tests stop rendering exactly one sample before
 * a ramp should end.
 */
#include "VoiceTestRig.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace dunmoor_voice_test;
using Osc = Dunmoor::Stages::OscillatorStage;

namespace
{
constexpr double fs = 48000.0;

// Reads the pitch the oscillator has reached at this moment of a glide, in semitones and with the
// stretch included, so it compares directly with stretched().
float oscPitch (SynthVoice& v, int index = Osc::osc1)
{
    return v.getVoice().getOscillatorStage().getOscillator (index).currentPitch;
}

// GoogleTest builds a new fixture for each test, so parameters never carry over between tests.
// They do carry over between the cases of a loop inside one test, which is why the loops set every
// parameter they vary.
class VoiceTest : public ::testing::Test
{
protected:
    Rig rig;
};

//==============================================================================
struct PitchCase
{
    int note;
    int octave;
    float reference;   // 0: no tuning sent
    // The stretched pitch, after octave shift and clamping, that the oscillator should play.
    double expectedPitch;
    double expectedReference;
};

// Measures the frequency of the rendered audio, so octave shift, clamping, stretch and tuning are
// all checked together at the output.
TEST_F (VoiceTest, RenderedNoteSoundsAtItsStretchedPitchAndCentredLevel)
{
    // Worked example: note 69 is 69 / 127 - 0.5 = 0.0433 from the middle of the range, so the
    // stretch adds 2 × 0.0433² = 0.00375 semitones and the note sounds at about 440.1 Hz. Note 10
    // two octaves down would be -14; it is clamped to 0, where the stretch is 2 × 0.5² = 0.5.
    const PitchCase cases[] = {
        { 69, 0, 0.0f, stretched (69.0), 440.0 },      // concert pitch before any tuning arrives
        { 69, 0, 432.0f, stretched (69.0), 432.0 },
        { 69, 0, -5.0f, stretched (69.0), 440.0 },     // a nonsensical tuning is ignored
        { 60, 1, 0.0f, stretched (72.0), 440.0 },
        { 10, -2, 0.0f, 0.5, 440.0 },                  // clamped to 0, then half a semitone up
        { 110, 0, 0.0f, stretched (110.0), 440.0 },
    };

    rig.useCleanSine();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "note " << c.note << " octave " << c.octave << " reference " << c.reference);
        rig.set (Ids::OctaveUpDown, static_cast<float> (c.octave));
        auto voice = rig.makeVoice (0, fs);

        if (c.reference != 0.0f)
            voice->getVoice().setReferenceFrequency (c.reference);

        render (*voice, 256);   // delivers the parameters
        // The last argument is the pitch wheel position; 8192 is the centre of its 0 to 16383
        // range, so it adds no bend.
        voice->startNote (c.note, 1.0f, nullptr, 8192);
        // The lowest case sounds at about 8.4 Hz. After the first 0.1 s is dropped, the remaining
        // 1.4 s still holds more than eleven cycles to measure.
        const auto out = render (*voice, static_cast<int> (fs * 1.5));
        const auto left = tail (out.left, static_cast<size_t> (fs * 0.1));

        const auto expected = frequencyOf (c.expectedPitch, c.expectedReference);
        // The tolerance of 0.15 % is about 2.6 cents, narrow enough to see the stretch of 0.27
        // semitones at note 110.
        EXPECT_NEAR (crossingFrequency (left, fs), expected, expected * 1.5e-3);
        EXPECT_GT (rms (left), 1.0e-3);
        EXPECT_EQ (out.left, out.right);   // voice 0 sits in the centre: both gains 1
    }
}

TEST_F (VoiceTest, NotesAboveTheMidiRangeAreClampedNeverWrapped)
{
    auto voice = rig.makeVoice (0, fs);
    render (*voice, 64);

    // Wrapping to seven bits would turn 140 into 12. Clamping gives 127, and the stretch at the
    // top of the range adds 0.5, hence the target of 127.5.
    voice->startNote (140, 1.0f, nullptr, 8192);
    EXPECT_EQ (voice->getVoice().getNote(), 127);
    EXPECT_NEAR (voice->getVoice().getOscillatorStage().getOscillator (Osc::osc1).glideTarget, 127.5f, 1e-4f);
}

TEST_F (VoiceTest, NoteZeroLeavesThePitchTargetsAlone)
{
    auto voice = rig.makeVoice (0, fs);
    render (*voice, 64);
    voice->startNote (64, 1.0f, nullptr, 8192);
    const auto target = voice->getVoice().getOscillatorStage().getOscillator (Osc::osc1).glideTarget;

    // Note 0 is also the value an idle voice reports, so it must not retune the oscillators. The
    // unisono offset of 3 gives updatePitch() a change it would otherwise apply, which makes the
    // unchanged target meaningful.
    voice->getVoice().setNote (0);
    voice->getVoice().setUnisonOffset (3.0f);
    voice->getVoice().updatePitch();
    EXPECT_EQ (voice->getVoice().getOscillatorStage().getOscillator (Osc::osc1).glideTarget, target);
}

//==============================================================================
struct GlideCase
{
    float porta;
    float vintage;
    bool sequencerWithoutSlide;   // glide length 0
};

// Plays note 60, lets it settle, then moves to 72 without a retrigger and samples the pitch
// halfway, at the end of the glide length and one sample later.
TEST_F (VoiceTest, GlideIsLinearInSemitonesAndLastsTheGlideLength)
{
    const GlideCase cases[] = {
        { 0.0f, 0.0f, false },    // 1 sample
        { 0.01f, 0.0f, false },   // 241 samples
        { 0.05f, 0.0f, false },   // 1201 samples
        { 0.01f, 1.0f, false },   // vintage glide factor: walks to start + span / f, then lands
        { 0.05f, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "porta " << c.porta << " vintage " << c.vintage << " seq " << c.sequencerWithoutSlide);
        rig.set (Ids::Porta, c.porta);
        rig.set (Ids::Vintage, c.vintage);
        auto voice = rig.makeVoice (0, fs);
        auto& v = voice->getVoice();
        render (*voice, 64);

        voice->startNote (60, 1.0f, nullptr, 8192);
        // 4096 samples outlast the longest glide here, 1201 samples, so the second glide starts
        // from a settled pitch.
        render (*voice, 4096);
        const auto start = static_cast<float> (stretched (60.0));
        ASSERT_NEAR (oscPitch (*voice), start, 1e-3f);

        if (c.sequencerWithoutSlide)
        {
            // Both lengths are cleared before the second note starts, since that note is the one
            // that must jump.
            v.setSequencerGlideLength (0);
            v.getOscillatorStage().setGlideLength (0.0f);
        }

        voice->setRetrigger (false);   // legato: only the pitch moves
        voice->startNote (72, 1.0f, nullptr, 8192);
        const auto target = static_cast<float> (stretched (72.0));

        const auto length = v.getOscillatorStage().getGlideLength();
        const auto factor = v.getOscillatorStage().getGlideFactor();

        // The length formula below would expect 1201 samples for this porta value, so the forced
        // zero length is checked separately: one rendered sample has to reach the target.
        if (c.sequencerWithoutSlide)
        {
            render (*voice, 1);
            EXPECT_EQ (oscPitch (*voice), target);
            continue;
        }

        // For porta 0.01 this is 0.01 × 0.5 × 48000 + 1 = 241 samples.
        EXPECT_FLOAT_EQ (length, c.porta * 0.5f * static_cast<float> (fs) + 1.0f);
        EXPECT_EQ (factor == 1.0f, c.vintage == 0.0f);

        // With a length of 241, half is 120 and the pitch should be near 60.00 + 12.01 × 120 / 241
        // = 65.98. A length of 1 gives half 0, and the midpoint check is skipped.
        const auto half = static_cast<int> (length) / 2;

        if (half > 0)
        {
            render (*voice, half, 1);
            EXPECT_NEAR (oscPitch (*voice), start + (target - start) * static_cast<float> (half) / (length * factor), 5e-3f);
        }

        // After the full length the pitch has covered the span divided by the factor. With vintage
        // at 1, voice 0 has the factor 1 - 0.058831 = 0.941, so it walks past the target of 72.01
        // to about 72.76.
        render (*voice, static_cast<int> (length) - half, 1);
        EXPECT_NEAR (oscPitch (*voice), start + (target - start) / factor, 5e-3f);
        EXPECT_NEAR (oscPitch (*voice, Osc::subOsc), oscPitch (*voice), 1e-6f);   // the sub follows osc 1

        // One further sample sets the pitch exactly to the target, whatever error the factor left.
        // This is why the comparison is exact here and approximate above.
        render (*voice, 1, 1);
        EXPECT_EQ (oscPitch (*voice), target);
    }
}

TEST_F (VoiceTest, AutoglideGlidesOnlyWhileAnotherKeyIsHeld)
{
    rig.set (Ids::KeyboardMode, 3.0f);
    rig.set (Ids::Porta, 0.05f);
    auto voice = rig.makeVoice (0, fs);
    korvane::NoteStack stack;
    voice->setNoteStack (&stack);
    render (*voice, 64);
    ASSERT_TRUE (voice->getVoice().isAutoglide());

    // The key goes onto the stack before startNote(), because the voice consults the stack to
    // decide whether another key is held.
    stack.add (juce::MidiMessage::noteOn (1, 48, 1.0f));
    voice->startNote (48, 1.0f, nullptr, 8192);
    EXPECT_EQ (oscPitch (*voice), static_cast<float> (stretched (48.0)));   // first key: jump

    render (*voice, 64);
    stack.add (juce::MidiMessage::noteOn (1, 55, 1.0f));
    voice->setRetrigger (false);
    voice->startNote (55, 1.0f, nullptr, 8192);
    // 64 of 1201 glide samples cover about 5 % of the seven semitones, so the pitch must have left
    // 48 but still be well over a semitone short of 55.
    render (*voice, 64);
    EXPECT_GT (oscPitch (*voice), static_cast<float> (stretched (48.0)));
    EXPECT_LT (oscPitch (*voice), static_cast<float> (stretched (55.0)) - 1.0f);   // second key: glides
}

TEST_F (VoiceTest, LegatoReleaseKeepsTheVoiceWhileAnotherKeyIsHeld)
{
    struct Case { float keyboardMode; float sequencerMode; bool retrigger; bool expectHeld; };
    // With sequencer mode 1 the keyboard mode decides. Mode 0 releases even in Single, and mode 2
    // holds even in Poly.
    const Case cases[] = {
        { 1.0f, 1.0f, false, true },    // Single (Legato)
        { 3.0f, 1.0f, false, true },    // Autoglide
        { 0.0f, 2.0f, false, true },    // sequencer mode 2
        { 1.0f, 0.0f, false, false },   // arpeggiator never holds
        { 0.0f, 1.0f, false, false },   // Poly
        { 1.0f, 1.0f, true, false },    // a retriggering voice releases
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.keyboardMode << " seq " << c.sequencerMode << " retrigger " << c.retrigger);
        rig.set (Ids::SequencerArpSeqMode, c.sequencerMode);
        rig.set (Ids::KeyboardMode, c.keyboardMode);
        auto voice = rig.makeVoice (0, fs);
        korvane::NoteStack stack;
        voice->setNoteStack (&stack);
        render (*voice, 64);

        stack.add (juce::MidiMessage::noteOn (1, 60, 1.0f));
        stack.add (juce::MidiMessage::noteOn (1, 64, 1.0f));
        voice->startNote (64, 1.0f, nullptr, 8192);
        render (*voice, 256);
        voice->setRetrigger (c.retrigger);
        // Asks for a release with tail-off while both keys are still on the stack.
        voice->stopNote (0.0f, true);

        // A held voice ignores the stop, so its first envelope stays out of the release state.
        const auto state = voice->getVoice().getEnvelopeStage().getEnvelope1().state;
        EXPECT_EQ (state != Dunmoor::DSP::Envelope1::releaseState, c.expectHeld);
    }
}

//==============================================================================
TEST_F (VoiceTest, LevelSmootherArrivesAfter4105SamplesAtAnyRate)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        rig.set (Ids::VelDestAmountGain, 0.5f);
        auto voice = rig.makeVoice (0, rate);
        render (*voice, 64);
        voice->startNote (60, 1.0f, nullptr, 8192);   // the idle voice snaps the level, then retargets
        const auto& smoother = voice->getVoice().getLevelSmoother();
        // The target is 1 + velocity² × amount, here 1 + 1 × 0.5 = 1.5.
        EXPECT_FLOAT_EQ (smoother.getTarget(), 1.0f + 1.0f * 1.0f * 0.5f);

        // 4104 samples are exactly 513 blocks of 8 and leave the smoother one sample short. The
        // next single sample has to land it on 1.5 exactly.
        render (*voice, 4104, 8);
        EXPECT_TRUE (smoother.isGliding());
        render (*voice, 1, 1);
        EXPECT_FALSE (smoother.isGliding());
        EXPECT_EQ (voice->getVoice().getLevel(), 1.5f);
    }
}

TEST_F (VoiceTest, VelocityGainScalesTheRenderedLevelAndZeroAmountsBypassIt)
{
    rig.useCleanSine();
    auto voice = rig.makeVoice (0, fs);
    render (*voice, 64);
    voice->startNote (69, 0.8f, nullptr, 8192);
    render (*voice, 24000);
    // 0.1 s holds about 44 cycles of the note, so the RMS hardly depends on the phase at which the
    // window starts.
    const auto plain = rms (render (*voice, 4800).left);

    rig.set (Ids::VelDestAmountGain, 1.0f);   // level target 1 + 0.8² × 1
    render (*voice, 4200);
    const auto boosted = rms (render (*voice, 4800).left);
    EXPECT_NEAR (boosted / plain, 1.64, 0.01);

    // The last non-zero amount back to 0: the level stage is skipped, whatever the smoother holds.
    rig.set (Ids::VelDestAmountGain, 0.0f);
    render (*voice, 4800);   // the amount binding's own ramp
    // The bypass depends on the amount being exactly 0. The level is still above 1.1 at this
    // point, so output back at the plain loudness shows that the stage is skipped and not that the
    // smoother has returned to 1.
    ASSERT_EQ (voice->getVoice().getVelocityGainAmount(), 0.0f);
    EXPECT_GT (voice->getVoice().getLevel(), 1.1f);
    const auto restored = rms (render (*voice, 4800).left);
    EXPECT_NEAR (restored / plain, 1.0, 0.001);
}

//==============================================================================
TEST_F (VoiceTest, PanLawGivesOneMinusAndOnePlusPanAndAnIdleVoiceJumps)
{
    rig.useCleanSine();
    rig.set (Ids::PanSpreadType, 1.0f);

    for (const int index : { 0, 3, 7 })
    {
        SCOPED_TRACE (index);
        auto voice = rig.makeVoice (index, fs);
        render (*voice, 64);
        auto& panning = voice->getVoice().getPanningStage();
        const auto pan = panning.getPanTarget();
        EXPECT_EQ (pan, Dunmoor::Stages::PanningStage::spreadTable[static_cast<size_t> (index)]);

        voice->startNote (60, 1.0f, nullptr, 8192);
        render (*voice, 64);
        EXPECT_EQ (panning.getPan(), pan);   // no slew: the first block already ends at the target

        // Exactly one sub-block, so the mono block read below matches all 64 output samples. The
        // previous pan already equals the target, so the gains are constant across the block.
        const auto out = render (*voice, 64);
        EXPECT_EQ (panning.getPreviousPan(), pan);
        const auto* mono = voice->getVoice().getMonoBlock();

        for (size_t i = 0; i < 64; ++i)
        {
            EXPECT_FLOAT_EQ (out.left[i], mono[i] * (1.0f - pan));
            EXPECT_FLOAT_EQ (out.right[i], mono[i] * (1.0f + pan));
        }
    }
}

TEST_F (VoiceTest, StereoOutputGetsBothSidesOtherLayoutsGetTheirSumInChannelZero)
{
    rig.useCleanSine();
    rig.set (Ids::PanSpreadType, 1.0f);
    // Voice 7 is panned off centre, so its two sides differ and swapped channels would be noticed.
    auto voice = rig.makeVoice (7, fs);
    render (*voice, 64);
    voice->startNote (60, 1.0f, nullptr, 8192);
    render (*voice, 640);

    for (const int channels : { 1, 2, 3 })
    {
        SCOPED_TRACE (channels);
        juce::AudioBuffer<float> buffer (channels, 128);
        buffer.clear();
        buffer.setSample (channels - 1, 127, 0.25f);   // something the voice must leave alone
        // Renders into samples 32 to 95 only. The marker at 127 and the silence at 0 lie outside
        // that range and must survive.
        voice->renderNextBlock (buffer, 32, 64);
        const auto rendered = voice->chunkBuffers();
        const auto* left = rendered.left;
        const auto* right = rendered.right;

        for (int i = 0; i < 64; ++i)
        {
            if (channels == 2)
            {
                ASSERT_EQ (buffer.getSample (0, 32 + i), left[i]);
                ASSERT_EQ (buffer.getSample (1, 32 + i), right[i]);
            }
            else
            {
                // Other layouts get the plain sum, not an average.
                ASSERT_EQ (buffer.getSample (0, 32 + i), left[i] + right[i]);
            }
        }

        EXPECT_NE (left[10], right[10]);
        EXPECT_EQ (buffer.getSample (0, 0), 0.0f);   // outside the range
        EXPECT_EQ (buffer.getSample (channels - 1, 127), 0.25f);

        if (channels == 3)
        {
            // Stops before sample 127, because with three channels the marker sits in channel 2.
            for (int i = 0; i < 127; ++i)
                ASSERT_EQ (buffer.getSample (1, i) + buffer.getSample (2, i), 0.0f);
        }
    }
}

//==============================================================================
TEST_F (VoiceTest, VintageTableStaysWithinAQuarterOfEachRowRange)
{
    Dunmoor::Voice::VintageRecord a, b;
    Dunmoor::Voice::initialiseTables (a, 0);
    Dunmoor::Voice::initialiseTables (b, 9);

    for (size_t r = 0; r < 24; ++r)
    {
        // Rows 13 and 17 feed the oscillator frequency factors. A quarter of 0.005 detunes by
        // about 2 cents at most, whereas a quarter of 1 would allow almost four semitones.
        const auto expectedRange = (r == 13 || r == 17) ? 0.005f : (r == 22 || r == 23) ? 0.01f : 1.0f;
        EXPECT_EQ (a.range[r], expectedRange) << r;

        for (size_t c = 0; c < 16; ++c)
            EXPECT_LE (std::abs (a.table[r][c]), a.range[r] / 4.0f) << r << ", " << c;
    }

    EXPECT_EQ (a.table, b.table);   // the same table in every voice
    // These fixed entries cover all three ranges, so a change to how the table is generated shows
    // up even when it stays within the limits.
    EXPECT_FLOAT_EQ (a.table[0][0], 0.159113f);
    EXPECT_FLOAT_EQ (a.table[13][0], -0.000828f);
    EXPECT_FLOAT_EQ (a.table[21][0], -0.058831f);
    EXPECT_FLOAT_EQ (a.table[22][0], -0.000736f);
}

// Each factor is 1 + entry × amount, with the row chosen by the destination and the column by the
// voice index. Row 21 for voice 0 at amount 0.5 gives 1 - 0.058831 × 0.5 = 0.9706.
TEST_F (VoiceTest, VintageAmountTurnsEachEntryIntoItsFactor)
{
    for (const float amount : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (amount);
        rig.set (Ids::Vintage, amount);

        for (const int index : { 0, 5 })
        {
            auto voice = rig.makeVoice (index, fs);
            // A second voice with the same index must get the same factors, so nothing may depend
            // on the instance.
            auto twin = rig.makeVoice (index, fs);
            render (*voice, 64);
            render (*twin, 64);

            auto& v = voice->getVoice();
            const auto& record = v.getVintageRecord();
            const auto expect = [&] (int row) { return 1.0f + record.table[static_cast<size_t> (row)][static_cast<size_t> (index)] * amount; };

            auto& osc = v.getOscillatorStage();
            auto& filter = v.getFilterStage();
            auto& env1 = v.getEnvelopeStage().getEnvelope1();
            auto& env2 = v.getEnvelopeStage().getEnvelope2();
            auto& lfo = v.getLFOStage().getLFO();

            // The values are copied here, after the render that delivered the vintage amount. The
            // destinations alternate between filter sections, envelopes and oscillators, so a row
            // wired to only one of them can be caught.
            const std::pair<float, int> checks[] = {
                { filter.getSection12().cutoffScale, 0 },   { filter.getSection24 (1).resonanceScale, 1 },
                { filter.getSection24 (0).envelopeScale, 2 }, { filter.getSection12().lfoScale, 3 },
                { env1.attackScale, 8 },  { env2.decayScale, 9 }, { env1.sustainScale, 10 }, { env2.releaseScale, 11 },
                { osc.getBank().fmScale, 12 },
                { osc.getOscillator (Osc::osc1).frequencyFactor, 13 }, { osc.getOscillator (Osc::subOsc).envelopeDepthScale, 14 },
                { osc.getOscillator (Osc::osc1).lfoDepthScale, 15 }, { osc.getOscillator (Osc::subOsc).pulseWidthScale, 16 },
                { osc.getOscillator (Osc::osc2).frequencyFactor, 17 }, { osc.getOscillator (Osc::osc2).pulseWidthScale, 20 },
                { osc.getGlideFactor(), 21 }, { lfo.getRateScale(), 22 }, { lfo.getDelayScale(), 23 },
            };

            for (const auto& [value, row] : checks)
            {
                EXPECT_FLOAT_EQ (value, expect (row)) << "row " << row << " voice " << index;

                if (amount == 0.0f)
                {
                    // Exact equality: at amount 0 the factors must leave the sound completely
                    // unchanged, not nearly so.
                    EXPECT_EQ (value, 1.0f) << "row " << row;
                }
            }

            EXPECT_EQ (twin->getVoice().getOscillatorStage().getOscillator (Osc::osc1).frequencyFactor,
                       osc.getOscillator (Osc::osc1).frequencyFactor);
        }
    }
}

//==============================================================================
TEST_F (VoiceTest, PatchLoadedFlagSnapsTheFiltersOnTheNextBlock)
{
    // The unloaded case is the control. It shows that 64 more samples are not enough for the
    // filter to finish its glide unaided.
    for (const bool loaded : { false, true })
    {
        SCOPED_TRACE (loaded);
        rig.set (Ids::FilterFrequency, 1.0f);
        auto voice = rig.makeVoice (0, fs);
        render (*voice, 64);
        voice->startNote (60, 1.0f, nullptr, 8192);
        render (*voice, 4096);

        rig.set (Ids::FilterFrequency, 0.2f);
        render (*voice, 512);   // the binding's ramp is over; the filter's own glide is not
        const auto& cutoff = voice->getVoice().getFilterStage().getSection12().getCutoffSmoother();
        // Without a glide in progress the snap below would prove nothing, so the test stops here
        // if there is none.
        ASSERT_TRUE (cutoff.isGliding());

        if (loaded)
        {
            voice->getVoice().patchLoaded();   // message thread
            EXPECT_TRUE (voice->getVoice().isPatchLoadPending());
        }

        // The next block consumes the pending flag and only then jumps the cutoff to its target.
        render (*voice, 64);
        EXPECT_EQ (cutoff.isGliding(), ! loaded);
        EXPECT_FALSE (voice->getVoice().isPatchLoadPending());
    }
}

//==============================================================================
TEST_F (VoiceTest, HostBlocksLongerThanTheScratchBlocksAreRenderedInChunks)
{
    struct Case { int bufferLength; int start; int length; };
    // The second case starts inside the buffer, so each chunk has to be written at the start
    // offset plus what is already done.
    const Case cases[] = { { 10000, 0, 10000 }, { 8000, 3000, 3000 }, { 4096, 0, 4096 } };

    rig.useCleanSine();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.start << " + " << c.length);
        auto voice = rig.makeVoice (0, fs);
        render (*voice, 64);
        voice->startNote (69, 1.0f, nullptr, 8192);
        render (*voice, 2400);

        juce::AudioBuffer<float> buffer (2, c.bufferLength);
        buffer.clear();
        {
            // The counter lives in its own scope so that the buffer above and the vectors below
            // are not counted.
            korvane::test::AllocationCounter counter;
            voice->renderNextBlock (buffer, c.start, c.length);
            EXPECT_EQ (counter.allocations(), 0u);
        }

        std::vector<float> left (buffer.getReadPointer (0) + c.start, buffer.getReadPointer (0) + c.start + c.length);
        const auto expected = frequencyOf (stretched (69.0));
        // The shortest case, 3000 samples, holds only about 27 cycles, and the tolerance is a
        // little wider than in the pitch test.
        EXPECT_NEAR (crossingFrequency (left, fs), expected, expected * 2e-3);

        // Every stretch of the block sounds: no chunk is skipped or left silent.
        for (int from = 0; from + 512 <= c.length; from += 512)
        {
            // 512 samples span more than four cycles of the note, so a low RMS means a gap and not
            // a zero crossing.
            EXPECT_GT (rms ({ left.begin() + from, left.begin() + from + 512 }), 1.0e-3) << from;
        }

        for (int i = 0; i < c.start; ++i)
            ASSERT_EQ (buffer.getSample (0, i), 0.0f);
    }
}

TEST_F (VoiceTest, RenderingAllocatesNothingActiveOrIdle)
{
    rig.set (Ids::FilterResonance, 0.9f);
    rig.set (Ids::HpfState, 1.0f);
    auto voice = rig.makeVoice (0, fs);
    render (*voice, 64);
    // Allocated before counting begins. The loops below call renderNextBlock() directly because
    // the render() helper fills vectors, which would be counted.
    juce::AudioBuffer<float> buffer (2, 64);

    korvane::test::AllocationCounter counter;
    voice->startNote (60, 1.0f, nullptr, 8192);

    for (int i = 0; i < 40; ++i)
        voice->renderNextBlock (buffer, 0, 64);

    // Near the top of the wheel's range, so the bend path runs as well.
    voice->pitchWheelMoved (16000);
    voice->aftertouchChanged (90);
    voice->controllerMoved (1, 64);

    for (int i = 0; i < 40; ++i)
        voice->renderNextBlock (buffer, 0, 64);

    voice->stopNote (0.0f, true);

    // 400 blocks are about half a second, which takes the voice through its release and into the
    // idle path.
    for (int i = 0; i < 400; ++i)
        voice->renderNextBlock (buffer, 0, 64);

    EXPECT_EQ (counter.allocations(), 0u);
}

TEST_F (VoiceTest, ReleasedVoiceFallsIdleAndClearsItsNote)
{
    rig.useCleanSine();
    auto voice = rig.makeVoice (0, fs);
    render (*voice, 64);
    voice->startNote (60, 1.0f, nullptr, 8192);
    render (*voice, 256);
    EXPECT_TRUE (voice->getVoice().isActive());
    EXPECT_GT (voice->getVoice().getLFOStage().getDisplayValue(), -1.0f);

    voice->stopNote (0.0f, true);
    const auto out = render (*voice, static_cast<int> (fs));   // release 5 ms, then idle

    EXPECT_FALSE (voice->getVoice().isActive());
    // The two views use different empty values: the voice's own note returns to 0, while JUCE
    // reports -1 once the note is cleared and the voice can be reused.
    EXPECT_EQ (voice->getVoice().getNote(), 0);
    EXPECT_EQ (voice->getCurrentlyPlayingNote(), -1);
    EXPECT_EQ (voice->getVoice().getLFOStage().getDisplayValue(), -1.0f);
    EXPECT_EQ (voice->getVoice().getPanningStage().getPan(), 0.0f);
    // Keeps the last 4800 samples. They must be exactly zero, since an idle voice adds nothing.
    EXPECT_EQ (rms (tail (out.left, out.left.size() - 4800)), 0.0);
}

TEST_F (VoiceTest, HardStopOfARetriggeringVoiceFadesWithinAMillisecond)
{
    rig.useCleanSine();
    rig.set (Ids::Env1Release, 1.0f);   // a long release that the fade must cut short
    auto voice = rig.makeVoice (0, fs);
    render (*voice, 64);
    voice->startNote (60, 1.0f, nullptr, 8192);
    render (*voice, 2048);

    voice->setRetrigger (true);
    voice->stopNote (0.0f, false);
    // The note is given up at once, before anything is rendered, although the fade is still to
    // come.
    EXPECT_EQ (voice->getCurrentlyPlayingNote(), -1);
    const auto out = render (*voice, 256);
    // Skips 64 samples, about 1.3 ms, and expects exact silence from there on despite the long
    // release.
    EXPECT_EQ (rms (tail (out.left, 64)), 0.0);
}

} // namespace
