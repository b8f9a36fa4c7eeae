/*
 * Checks the filter stage, with its single 12 dB section and its pair of 24 dB sections, both
 * through its internal values and by measuring the gain of sine-like test signals through it.
 * Parameters set on the rig take effect with deliver, after which cutoff and resonance glide to
 * their targets. Coefficients are derived inside process, once per 8-sample sub-block, so a test
 * has to process at least one sub-block before it reads a cutoff. Tests that need a steady filter
 * call settle, while the glide test leaves it out after its step.
 */
#include "products/dunmoor/dsp/FilterMeasurement.h"
#include "FilterStagesRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using dunmoor_test::FilterStagesRig;
using dunmoor_test::gainDb;
using dunmoor_test::perSample;
using dunmoor_test::toDb;
using Dunmoor::Stages::ModulationContribution;
using Dunmoor::Stages::ModulationDestination;
using Dunmoor::Stages::ModulationSource;

namespace
{

constexpr float fs = 48000.0f;

// Position 0 is 20 Hz and each 0.1 doubles the frequency roughly (a factor of 1.995), so 0.5 gives
// about 632 Hz. The cap takes over at about 0.926.
double nominalCutoff (double d) { return std::min (12000.0, 20.0 * std::pow (1000.0, d)); }

struct FilterRig : FilterStagesRig
{
    // At 0.5 the LFO amount is 0 in all sections and the envelope amount is 0 in the 24 dB
    // sections, but the 12 dB section keeps an envelope amount of 0.325.
    explicit FilterRig (float rate = fs)
    {
        setSampleRate (rate);
        set ("FilterResonance", 0.0f);
        set ("FilterEnv", 0.5f);
        set ("FilterLfo", 0.5f);
    }

    /** Delivers everything and ends the glides. */
    void settle()
    {
        // The order matters: deliver sets the new targets and the snap jumps to them. Snapped
        // first, the filter would still be gliding when its values are read.
        deliver();
        filter.snapFiltersToTarget();
        filter.process (8);   // derive the coefficients
    }
};

} // namespace

// The 12 dB section's envelope amount is 0.31 x + 0.17, so it never reaches 0 and has no dead
// zone: 0.504 gives 0.32624. The 24 dB sections are bipolar and stay at 0 close to the centre. The
// LFO amount is 2 x - 1 for both slopes.
TEST (VCFStage, EnvelopeAndLfoAmountsPerSlope)
{
    struct Case { const char* id; float x; float amount12; float amount24; };
    const Case cases[] = {
        { "FilterEnv", 0.5f, 0.325f, 0.0f },
        { "FilterEnv", 0.504f, 0.31f * 0.504f + 0.17f, 0.0f },   // within the dead zone
        { "FilterEnv", 1.0f, 0.48f, 0.92605f },
        { "FilterEnv", 0.0f, 0.17f, -0.92605f },
        { "FilterLfo", 0.5f, 0.0f, 0.0f },
        { "FilterLfo", 0.75f, 0.5f, 0.5f },
        { "FilterLfo", 0.0f, -1.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        FilterRig rig;
        rig.set (c.id, c.x);
        rig.settle();
        const bool env = juce::String (c.id) == "FilterEnv";
        const auto& s12 = rig.filter.getSection12();
        SCOPED_TRACE (testing::Message() << c.id << " " << c.x);

        // The slope is not set here, yet both kinds of section are checked, because amounts have
        // to reach the sections whichever slope is selected.
        EXPECT_NEAR (env ? s12.envelopeAmount : s12.lfoAmount, c.amount12, 1.0e-6f);

        for (int i = 0; i < 2; ++i)
        {
            const auto& s = rig.filter.getSection24 (i);
            EXPECT_NEAR (env ? s.envelopeAmount : s.lfoAmount, c.amount24, 1.0e-6f);
        }
    }
}

// Tracking is measured from note 36 at 0.0075 per semitone, scaled by the tracking amount. Note 96
// is 60 semitones above it, which adds 0.45 at full tracking and 0.225 at half; note 24 is 12
// below and takes off 0.09. In the 12 dB slope the whole cutoff range spans only 0.254 to 0.495.
TEST (VCFStage, CutoffFloorsAndKeyTracking)
{
    struct Case { bool slope24; float cutoff; float tracking; int note; double expectedD; };
    const Case cases[] = {
        { true, 0.0f, 0.0f, 60, 0.0 },          // 20 Hz
        { false, 0.0f, 0.0f, 60, 0.254 },       // about 115.6 Hz
        { false, 1.0f, 0.0f, 60, 0.495 },       // about 611 Hz
        { true, 0.3f, 1.0f, 96, 0.3 + 0.45 },
        { true, 0.3f, 1.0f, 36, 0.3 },
        { true, 0.3f, 1.0f, 24, 0.3 - 0.09 },
        { true, 0.3f, 0.5f, 96, 0.3 + 0.225 },
        { false, 1.0f, 1.0f, 96, 0.495 },       // the 12 dB section does not track the keyboard
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.slope24 ? "24 dB" : "12 dB") << ", cutoff " << c.cutoff
                                         << ", tracking " << c.tracking << ", note " << c.note);
        FilterRig rig;
        rig.set ("FilterSlope", c.slope24 ? 1.0f : 0.0f);
        rig.set ("FilterFrequency", c.cutoff);
        rig.set ("FilterResonance", 1.0f);   // no spread: the sections sit at the nominal cutoff
        rig.set ("FilterKeyboardTracking", c.tracking);
        // Delivered before the note starts, so that startNote finds the slope and tracking of this
        // case. The settle that follows ends the glides the note and the parameters set off.
        rig.deliver();
        rig.filter.startNote (c.note, 1.6f);
        rig.settle();

        EXPECT_EQ (rig.filter.isSlope24(), c.slope24);
        const double fc = nominalCutoff (c.expectedD);

        if (c.slope24)
        {
            EXPECT_NEAR (rig.filter.getSection24 (0).getCutoff(), fc, fc * 0.004);
            EXPECT_NEAR (rig.filter.getSection24 (1).getCutoff(), fc, fc * 0.004);
        }
        else
        {
            EXPECT_NEAR (rig.filter.getSection12().getCutoff(), fc, fc * 0.004);
        }
    }
}

TEST (VCFStage, MeasuredSlopesAndPassbandThroughTheSaturation)
{
    // Small signals pass the saturation at 0.3 times their level (-10.46 dB).
    struct Case { bool slope24; float cutoff; double slope; };
    const Case cases[] = { { false, 1.0f, 12.0 }, { false, 0.3f, 12.0 }, { true, 0.5f, 24.0 }, { true, 0.2f, 24.0 } };
    const double saturationDb = toDb (0.3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.slope24 ? "24 dB" : "12 dB") << ", cutoff " << c.cutoff);
        FilterRig rig;
        rig.set ("FilterSlope", c.slope24 ? 1.0f : 0.0f);
        rig.set ("FilterFrequency", c.cutoff);
        rig.settle();

        // The measuring frequencies are taken from the section's own cutoff rather than the
        // nominal one, because at a resonance of 0 the two 24 dB sections are spread apart.
        const double upper = c.slope24 ? rig.filter.getSection24 (0).getCutoff() : rig.filter.getSection12().getCutoff();
        auto run = perSample (rig, rig.filter);
        // Small enough to stay in the linear part of the saturation, where the level is simply
        // multiplied by 0.3; a louder signal would be compressed and distort the slope reading.
        const double amplitude = 1.0e-3;

        // Thirty times below the cutoff the filter is flat, so only the gain of the saturation
        // remains.
        EXPECT_NEAR (gainDb (run, fs, upper / 30.0, amplitude, 0.5), saturationDb, 0.15);
        // The two frequencies are one octave apart and well above the cutoff, so the difference of
        // their gains is the slope in dB per octave, and the saturation's gain cancels out.
        EXPECT_NEAR (gainDb (run, fs, 4.0 * upper, amplitude) - gainDb (run, fs, 8.0 * upper, amplitude), c.slope, 1.5);
    }
}

TEST (VCFStage, ResonancePeaksAtTheCutoff)
{
    for (const bool slope24 : { false, true })
    {
        SCOPED_TRACE (slope24 ? "24 dB" : "12 dB");
        FilterRig rig;
        rig.set ("FilterSlope", slope24 ? 1.0f : 0.0f);
        rig.set ("FilterFrequency", 0.4f);
        rig.set ("FilterResonance", 0.6f);
        rig.settle();

        const auto& section = slope24 ? static_cast<const Dunmoor::DSP::SallenKeyFilter&> (rig.filter.getSection24 (0))
                                      : rig.filter.getSection12();
        const double k = section.getFeedback();
        // A feedback of 1.2 means Q = 1 / 0.8 = 1.25, a peak of about 1.9 dB. Requiring more makes
        // sure there is a clear peak to measure.
        ASSERT_GT (k, 1.2);

        auto run = perSample (rig, rig.filter);
        const double amplitude = 1.0e-3;
        const double passband = gainDb (run, fs, 20.0, amplitude, 1.0);

        if (! slope24)
        {
            // Q = 1 / (2 - k) at the cutoff, relative to the passband.
            const double fc = section.getCutoff();
            EXPECT_NEAR (gainDb (run, fs, fc, amplitude, 1.0) - passband, toDb (1.0 / (2.0 - k)), 0.5);
        }
        else
        {
            // Spread sections: each peaks at its own cutoff, so both peaks rise above the passband.
            for (int i = 0; i < 2; ++i)
                EXPECT_GT (gainDb (run, fs, rig.filter.getSection24 (i).getCutoff(), amplitude, 1.0) - passband, 3.0) << i;
        }

        // Full resonance costs 6 dB of output gain per 24 dB section, 12 dB for the 12 dB one.
        const double r = section.getResonanceSmoother().getValue();
        // The gain fades with the square root of the resonance from 1 to the full-resonance value,
        // 0.501187 for -6 dB or 0.251189 for -12 dB. For r = 0.25 in the 24 dB slope it is 0.5 +
        // 0.5 x 0.501 = 0.75, about -2.5 dB, and it counts twice because the signal passes two
        // sections.
        const double outputGain = (1.0 - std::sqrt (r)) + std::sqrt (r) * (slope24 ? 0.501187 : 0.251189);
        EXPECT_NEAR (passband, toDb (0.3) + (slope24 ? 2.0 : 1.0) * toDb (outputGain), 0.2);
    }
}

TEST (VCFStage, CutoffStepGlidesInAboutTwentyFiveMilliseconds)
{
    FilterRig rig;
    rig.set ("FilterSlope", 1.0f);
    rig.set ("FilterFrequency", 0.0f);
    rig.settle();

    rig.set ("FilterFrequency", 1.0f);
    // No snap after this deliver: the glide itself is under test, and it starts from the settled
    // position 0.
    rig.deliver();

    const auto& smoother = rig.filter.getSection24 (0).getCutoffSmoother();
    // 1203 samples at 48 kHz are 25.06 ms.
    ASSERT_EQ (smoother.getRemaining(), 1203);
    float previous = smoother.getValue();
    int samples = 0;

    // The second condition ends the loop after one second if the glide stalls short of 1, and the
    // count below then fails.
    while (smoother.getValue() < 1.0f && samples < 48000)
    {
        rig.filter.process (8);
        samples += 8;
        ASSERT_GE (smoother.getValue(), previous);
        ASSERT_LE (smoother.getValue(), 1.0f);
        previous = smoother.getValue();
    }

    // 1203 samples, taking effect at the next 8-sample boundary.
    EXPECT_EQ (samples, 1208);
    EXPECT_FLOAT_EQ (rig.filter.getSection24 (0).getCutoff(), 18480.0f);
}

TEST (VCFStage, PerformanceControlsShiftTheCutoffBySumOfContributions)
{
    FilterRig rig;
    rig.set ("FilterSlope", 1.0f);
    rig.set ("FilterFrequency", 0.2f);
    rig.set ("FilterResonance", 1.0f);
    rig.settle();

    rig.filter.setFrequencyModulation ({ ModulationDestination::filterFreq, ModulationSource::velocity, 0.5f, 0.8f, 0.1f });
    rig.filter.setFrequencyModulation ({ ModulationDestination::filterFreq, ModulationSource::aftertouch, 1.0f, 0.2f, 0.2f });
    rig.filter.setFrequencyModulation ({ ModulationDestination::gain, ModulationSource::controlWheel, 1.0f, 1.0f, 0.5f });   // not ours
    rig.filter.process (8);

    EXPECT_FLOAT_EQ (rig.filter.getModulationAmount (ModulationSource::velocity), 0.5f);
    EXPECT_FLOAT_EQ (rig.filter.getModulationContribution (ModulationSource::aftertouch), 0.2f);
    // Had the entry for the gain destination been taken, this would read 0.5 and the offset would
    // be 0.8.
    EXPECT_FLOAT_EQ (rig.filter.getModulationContribution (ModulationSource::controlWheel), 0.0f);
    // The offset also reaches the 12 dB section, although the 24 dB slope is selected.
    EXPECT_FLOAT_EQ (rig.filter.getSection12().modulationOffset, 0.3f);
    EXPECT_NEAR (rig.filter.getSection24 (1).getCutoff(), nominalCutoff (0.5), nominalCutoff (0.5) * 0.004);

    // A second entry from the same source replaces the first, so velocity's 0.1 drops out and
    // aftertouch's 0.2 remains. The offset changes in the call itself, with no process in between.
    rig.filter.setFrequencyModulation ({ ModulationDestination::filterFreq, ModulationSource::velocity, 0.5f, 0.0f, 0.0f });
    EXPECT_FLOAT_EQ (rig.filter.getSection24 (0).modulationOffset, 0.2f);
}

TEST (VCFStage, EnvelopeAndLfoAreReadOncePerSubBlock)
{
    FilterRig rig;
    rig.set ("FilterSlope", 1.0f);
    rig.set ("FilterFrequency", 0.2f);
    rig.set ("FilterResonance", 1.0f);
    rig.set ("FilterEnv", 1.0f);
    rig.settle();

    // Envelope 2 steps from 0 to 0.5 at sample 12: the second sub-block still reads 0 at its
    // start (sample 8); the third (sample 16) opens the cutoff.
    std::fill (rig.env2.begin(), rig.env2.end(), 0.0f);
    std::fill (rig.env2.begin() + 12, rig.env2.end(), 0.5f);

    // These 16 samples hold two sub-blocks, starting at 0 and 8, and the envelope is 0 at both
    // starts.
    rig.filter.process (16);
    EXPECT_NEAR (rig.filter.getSection24 (1).getCutoff(), nominalCutoff (0.2), nominalCutoff (0.2) * 0.004);

    // The stage works from the pointers it is given, so they are moved on by the 16 samples
    // already processed; otherwise it would read the start of the envelope again.
    rig.filter.setBlocks (rig.audio.data() + 16, rig.env2.data() + 16, rig.lfo.data() + 16);
    rig.filter.process (8);
    // FilterEnv at 1 gives an amount of 0.92605, so an envelope of 0.5 lifts the position from 0.2
    // to about 0.663, roughly 1950 Hz.
    const double opened = nominalCutoff (0.2 + 0.92605 * 0.5);
    EXPECT_NEAR (rig.filter.getSection24 (1).getCutoff(), opened, opened * 0.004);
}

TEST (VCFStage, AfterARateChangeItBehavesAsIfBuiltAtThatRate)
{
    for (const float rate : { 22050.0f, 96000.0f })
    {
        for (const bool slope24 : { false, true })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << (slope24 ? "24 dB" : "12 dB"));
            // The plain rig is used so that no rate is chosen on construction: one filter receives
            // its parameters first and the rate afterwards, the other the reverse.
            FilterStagesRig moved, fresh;
            fresh.setSampleRate (rate);

            for (auto* rig : { &moved, &fresh })
            {
                rig->set ("FilterSlope", slope24 ? 1.0f : 0.0f);
                rig->set ("FilterFrequency", 0.9f);
                rig->set ("FilterResonance", 0.7f);
                rig->deliver();
            }

            moved.setSampleRate (rate);

            std::minstd_rand random (3);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

            for (int block = 0; block < 50; ++block)
            {
                for (size_t i = 0; i < 64; ++i)
                    moved.audio[i] = fresh.audio[i] = noise (random);

                moved.filter.process (64);
                fresh.filter.process (64);

                for (size_t i = 0; i < 64; ++i)
                    ASSERT_EQ (moved.audio[i], fresh.audio[i]) << "block " << block << ", sample " << i;
            }
        }
    }
}
