/*
 * Checks the oscillator stage, mostly through the module, whose setters and renderOscillators
 * drive a core that the tests then inspect, and at the end on two bare cores compared with each
 * other. Spectra of rendered saw samples show pitch and alias level, while thresholds, pitch words
 * and increments are compared directly. Order matters: a new tuning or vintage setting reaches the
 * core only with the next render. The phase is 44 bits wide, so 2^44 stands for one period.
 */
#include "products/tarnex/stages/StageFixture.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Tarnex;

namespace
{

// An octave spans 65536 units, so note 69 sits at 376832.
constexpr float semitone = 65536.0f / 12.0f;   // pitch units of the voice's notes

struct TarnexGenerator : tarnex::test::StageFixture<KV_GeneratorStage>
{
    GeneratorStage& core() { return module.getCore(); }

    /** n saw samples of oscillator 1 as floats of full scale 1. */
    std::vector<float> renderSaw (int n)
    {
        std::vector<float> out;

        // Whole blocks are rendered and the surplus is cut off, so a request for 5000 samples
        // moves the oscillator on by 8192.
        while (static_cast<int> (out.size()) < n)
        {
            module.renderOscillators (4096);

            for (int i = 0; i < 4096; ++i)
                out.push_back (core().saw1[i] / 16384.0f);
        }

        out.resize (static_cast<size_t> (n));
        return out;
    }
};

// The word places the Nyquist frequency on the octave scale. From 88.2 to 96 kHz is log2(96 /
// 88.2) = 0.1223 octaves, times 65536 about 8013 units, which is the gap between the two expected
// words.
TEST_F (TarnexGenerator, NyquistPitchWordsFollowTheRate)
{
    struct Case
    {
        float rate;
        int word;
    };

    for (const auto& c : { Case { 88200.0f, 812458 }, Case { 96000.0f, 820471 } })
    {
        SCOPED_TRACE (c.rate);
        module.setSampleRate (c.rate);
        EXPECT_EQ (core().oscillator1.nyquistPitch, c.word);
        EXPECT_EQ (core().oscillator2.nyquistPitch, c.word);
    }
}

// The threshold is the width as a fraction of 2^32, reduced to 32 bits after rounding. A width of
// 1.0 therefore wraps to 0, 1.5 gives 0x80000000 and -0.25 gives 0xC0000000.
TEST_F (TarnexGenerator, PulseThresholdIsTheWidthRoundedHalfAwayFromZero)
{
    constexpr double one = 4294967296.0;
    // Scaling by a power of two is exact in a double, so this width lands on 12345.5 and must
    // round to 12346, while its neighbour just below must give 12345.
    const double half = (12345.0 + 0.5) / one;
    const double widths[] = {
        0.0, 0.01, 0.25, 0.499, 0.5, half, std::nextafter (half, 0.0), std::nextafter (half, 1.0),
        (one - 0.5) / one, std::nextafter ((one - 0.5) / one, 0.0), 1.0, 1.5, -0.25, -0.5 / one,
        -1.5 / one, 1.0e30, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
    };

    for (const double width : widths)
    {
        SCOPED_TRACE (width);
        core().requestPulseWidth (width);
        EXPECT_EQ (core().requestedThreshold, static_cast<std::uint32_t> (std::llround (width * one)));
    }
}

// The parameter is subtracted from a width of one half, so 0 gives 0x80000000 and 0.45 gives 0.05.
// Modulation is added to that before the clamp to 0.01 and 0.499. applyPulseWidth then moves the
// request into the oscillator or leaves it pending.
TEST_F (TarnexGenerator, PulseWidthIsClampedAndWideningWaitsForItsWindow)
{
    set ("VCO1PulseWidth", 0.0f);
    EXPECT_EQ (core().requestedThreshold, 0x80000000u);
    EXPECT_EQ (core().requestedOffset, 0);

    set ("VCO1PulseWidth", 0.45f);
    module.setPulseWidthModulation (-1.0f);  // 0.05 - 1: no narrower than 0.01
    module.applyPulseWidth();
    EXPECT_EQ (core().requestedThreshold, static_cast<std::uint32_t> (std::llround (0.01 * 4294967296.0)));

    // Sets the phase by hand, since nothing renders here to move it. The drop lies 1/64 of a
    // period (0x4000000 of 2^32) before phase 0, and the unsigned subtraction wraps for smaller
    // fractions. The shift by 12 lifts the 32-bit position to the 44-bit phase.
    const auto placeAt = [this] (double fractionSinceDrop)
    {
        const auto position = static_cast<std::uint32_t> (fractionSinceDrop * 4294967296.0) - 0x4000000u;
        core().oscillator1.phase1 = static_cast<std::uint64_t> (position) << 12;
    };

    module.setPulseWidthModulation (1.0f);   // no wider than 0.499
    placeAt (0.9);                           // past every window
    module.applyPulseWidth();
    EXPECT_EQ (core().oscillator1.appliedThreshold, static_cast<std::uint32_t> (std::llround (0.499 * 4294967296.0)));
    EXPECT_FALSE (core().pulseWidthPending);

    // Narrowing applies at once, wherever the oscillator is.
    placeAt (0.2);
    module.setPulseWidthModulation (0.1f - 0.05f);
    module.applyPulseWidth();
    const auto narrow = core().oscillator1.appliedThreshold;
    ASSERT_NEAR (static_cast<double> (narrow), 0.1 * 4294967296.0, 5000.0);   // float sums of the widths

    // Widening to 0.3 while the oscillator sits 0.2 of the period past its drop waits; once
    // the position leaves the window it is applied.
    placeAt (0.2);
    module.setPulseWidthModulation (0.3f - 0.05f);
    // Position 0.2 lies between the old width 0.1 and the new 0.3, so the request is held and the
    // applied threshold must not move at all.
    module.applyPulseWidth();
    EXPECT_TRUE (core().pulseWidthPending);
    EXPECT_EQ (core().oscillator1.appliedThreshold, narrow);

    placeAt (0.5);
    module.applyPulseWidth();
    EXPECT_FALSE (core().pulseWidthPending);
    EXPECT_NEAR (static_cast<double> (core().oscillator1.appliedThreshold), 0.3 * 4294967296.0, 5000.0);
}

// A fresh generator starts at exactly 0.5, and the next 1000 raw values must keep a magnitude from
// 0.5 up to but not including 1, whatever their sign.
TEST_F (TarnexGenerator, NoiseStartsAtOneHalfAndSwitchesColour)
{
    NoiseGen noise;
    EXPECT_EQ (noise.nextRaw(), 0.5f);

    for (int i = 0; i < 1000; ++i)
    {
        const float v = std::abs (noise.nextRaw());
        ASSERT_GE (v, 0.5f);
        ASSERT_LT (v, 1.0f);
    }

    set ("NoiseType", 0.0f);
    EXPECT_TRUE (core().noise.isPink());
    set ("NoiseType", 1.0f);
    EXPECT_FALSE (core().noise.isPink());
}

/** The magnitude spectrum (dB) of a Blackman-Harris windowed block of 2^order samples. */
std::vector<double> spectrumDb (const std::vector<float>& signal, int order)
{
    const int n = 1 << order;
    // JUCE's frequency-only transform works in place and needs room for 2n floats, though only the
    // first n carry samples.
    std::vector<float> data (static_cast<size_t> (2 * n), 0.0f);

    for (int i = 0; i < n; ++i)
    {
        const double x = 2.0 * M_PI * i / (n - 1);
        // The very low side lobes of this window keep leakage from loud harmonics well beneath the
        // 60 dB limit tested below.
        const double w = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        data[static_cast<size_t> (i)] = static_cast<float> (signal[static_cast<size_t> (i)] * w);
    }

    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());

    std::vector<double> db (static_cast<size_t> (n / 2));

    // The floor of 1e-12 (-240 dB) keeps log10 away from zero. Levels are not normalised by n, so
    // only differences within one spectrum are meaningful.
    for (int k = 0; k < n / 2; ++k)
        db[static_cast<size_t> (k)] = 20.0 * std::log10 (std::max (1e-12, static_cast<double> (data[static_cast<size_t> (k)])));

    return db;
}

// A bin is 96000 / 32768 = 2.93 Hz wide, so 440 Hz falls between bins 150 and 151 and the
// tolerance has to be one bin.
TEST_F (TarnexGenerator, NoteSixtyNinePeaksAtFourHundredForty)
{
    module.setNotePitch (69.0f * semitone);
    const auto db = spectrumDb (renderSaw (32768), 15);
    const auto peak = std::max_element (db.begin() + 1, db.end()) - db.begin();
    const double hertz = static_cast<double> (peak) * 96000.0 / 32768.0;
    EXPECT_NEAR (hertz, 440.0, 96000.0 / 32768.0);
}

// For each note, the loudest bin outside the lobes of the harmonics is compared with the
// fundamental of the same spectrum.
TEST_F (TarnexGenerator, NoAliasComesWithinSixtyDecibelsOfTheFundamental)
{
    constexpr double rate = 96000.0;

    for (int note = 0; note <= 127; ++note)
    {
        SCOPED_TRACE (note);

        // Long enough that neighbouring harmonics lie at least 40 bins apart, so the gaps
        // between their window lobes (5 bins each side) are really looked at.
        module.setNotePitch (static_cast<float> (note) * semitone);

        // The frequency the oscillator plays (note 0, pitch word 0, keeps the one before).
        const double f0 = static_cast<double> (core().oscillator1.increment) * rate / 17592186044416.0;
        // At 440 Hz, 40 * 96000 / 440 = 8727 samples are wanted, which rounds up to 2^14. The
        // upper limit of 2^19 still keeps harmonics 40 bins apart down to 7.3 Hz.
        const int order = std::clamp (static_cast<int> (std::ceil (std::log2 (40.0 * rate / f0))), 14, 19);
        const int n = 1 << order;
        const double binWidth = rate / n;
        const auto db = spectrumDb (renderSaw (n), order);

        const auto fundamentalBin = static_cast<size_t> (std::lround (f0 / binWidth));
        double fundamental = -1e9;

        // The true frequency can fall between two bins, so the peak is searched two bins to either
        // side.
        for (size_t k = fundamentalBin - 2; k <= fundamentalBin + 2 && k < db.size(); ++k)
            fundamental = std::max (fundamental, db[k]);

        double worst = -1e9, worstHertz = 0.0;

        for (size_t k = 1; k < db.size(); ++k)
        {
            const double f = static_cast<double> (k) * binWidth;
            const double harmonic = std::round (f / f0);
            const bool nearHarmonic = harmonic >= 1.0 && std::abs (f - harmonic * f0) <= 5.0 * binWidth;

            // Bins up to f0 / 2 are left out because the lobe of a constant offset lies there.
            if (! nearHarmonic && f > f0 / 2.0 && db[k] > worst)
            {
                worst = db[k];
                worstHertz = f;
            }
        }

        EXPECT_LT (worst, fundamental - 60.0) << "at " << worstHertz << " Hz";
    }
}

TEST_F (TarnexGenerator, TuningReferenceIsHandedOverAndBadValuesKeepIt)
{
    const int before = core().oscillator1.nyquistPitch;

    for (const auto& bad : { juce::var (0), juce::var (-440), juce::var ("text"), juce::var() })
    {
        settings->setProperty (Tarnex::IDs::globalTuning, bad, nullptr);
        module.renderOscillators (32);
        EXPECT_EQ (core().getReference(), 440.0f);
        EXPECT_EQ (core().oscillator1.nyquistPitch, before);
    }

    settings->setProperty (Tarnex::IDs::globalTuning, 432, nullptr);
    EXPECT_EQ (core().getReference(), 440.0f);   // handed over only
    module.renderOscillators (32);
    EXPECT_EQ (core().getReference(), 432.0f);
    // A lower reference lowers the notes, so the same Nyquist frequency lies higher on the pitch
    // scale.
    EXPECT_GT (core().oscillator1.nyquistPitch, before);
}

// Detune is semitones times 5461, rounded by floor (x + 0.5), so a spread of 0.5 gives 2731. The
// vintage value gives floor (-1018.53 + 0.5) = -1019, but valueChanged alone must leave the old
// figure standing until the stage renders.
TEST_F (TarnexGenerator, VintageDropsTheUnisonSpreadUntilTheNextDetune)
{
    set ("Unison", 1.0f);
    module.updateDetune (0.0, 0.5f);
    EXPECT_EQ (core().osc1Detune, static_cast<int> (std::floor (0.5 * 5461 + 0.5)));

    korvane::Value<float> vintageValue ("Vintage", 0.0f);
    vintage.vintage = 1.0f;
    module.valueChanged (vintageValue);
    EXPECT_EQ (core().osc1Detune, static_cast<int> (std::floor (0.5 * 5461 + 0.5)));   // not yet: audio thread

    module.renderOscillators (32);
    EXPECT_EQ (core().osc1Detune, static_cast<int> (std::floor (-1.8650970458984375 * 0.1 * 5461 + 0.5)));
}

// The combinations run on one module without a reset, so each starts from the state the one before
// it left.
TEST_F (TarnexGenerator, InputBoundsSweepStaysInRange)
{
    for (const float host : { 44100.0f, 48000.0f, 96000.0f })
        for (const float pitch : { -1.0e7f, 0.0f, 69.0f * semitone, 1.0e7f })
            for (const float modulation : { -1000.0f, 0.0f, 1000.0f })
            {
                SCOPED_TRACE (testing::Message() << host << " " << pitch << " " << modulation);
                module.setSampleRate (2.0f * host);
                module.setNotePitch (pitch);
                module.setPitchModulation (modulation, modulation, modulation);
                module.setPulseWidthModulation (modulation);
                module.applyPulseWidth();
                module.renderOscillators (8192);

                for (int i = 0; i < 8192; ++i)
                {
                    const float noise = core().noiseBuffer[i];
                    ASSERT_TRUE (std::isfinite (noise));
                    ASSERT_LT (std::abs (noise), 10.0f);
                    // Zero is allowed, but a nonzero value below the smallest normal float is a
                    // denormal, which can make audio code very slow.
                    ASSERT_FALSE (noise != 0.0f && std::abs (noise) < std::numeric_limits<float>::min());
                    // The limit is 1.25 times the full scale of 16384.
                    ASSERT_LE (std::abs (static_cast<int> (core().saw1[i])), 20480);   // the band limit rings past full scale
                }
            }
}

} // namespace

// A silent voice defers its pitch updates; when it renders again its oscillators must be
// where the updates would have left them, including oscillator 1's kept frequency when the
// pitch word falls to 0 or below.
TEST_F (TarnexGenerator, ASilentVoicesRepeatedDeferralTakesWhatChangedInBetween)
{
    set ("VCOEnvDepth", 0.5f);   // a pitch depth: silent sub-blocks defer their pitch modulation
    module.setNotePitch (60.0f * GeneratorStage::semitoneUnits);

    struct Case
    {
        const char* name;
        std::function<void()> change;
    };

    const Case cases[] = {
        { "global pitch", [this] { module.setGlobalPitch (3000); } },
        { "note pitch", [this] { module.setNotePitch (64.0f * GeneratorStage::semitoneUnits); } },
        { "nothing", [] {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        module.deferPitchModulation (0.0f, 0.25f, 0.0f);
        c.change();
        // An unchanged modulation must not let this call be skipped outright, since the pitch
        // beneath it may have moved.
        module.deferPitchModulation (0.0f, 0.25f, 0.0f);   // the same modulation again
        module.renderOscillators (64);
        // These are copies, taken before the direct update below recomputes the increments from
        // the same inputs. Equal pairs show that rendering had already settled the deferral.
        const auto increments = std::pair { core().oscillator1.increment, core().oscillator2.increment };

        module.setPitchModulation (0.0f, 0.25f, 0.0f);
        EXPECT_EQ (increments, std::pair (core().oscillator1.increment, core().oscillator2.increment));
    }
}

// Two cores get the same set-up and pitches, one updating at once and the other deferring. Nothing
// renders in between, so both must then agree in their increments and in 256 samples exactly,
// which covers the phase too.
TEST (TarnexGeneratorDeferral, DeferredPitchesLeaveTheOscillatorsAsTheUpdatesWould)
{
    struct Case
    {
        const char* name;
        bool lfoMode;
        std::vector<int> deferred;
        bool resumeWithUpdate;
        int resumePitchMod;
    };

    // In the first case oscillator 1 must keep the frequency of 250000, the last positive pitch,
    // so remembering only the latest deferred value (-5000) would not be enough. In the second it
    // must keep the 200000 of the set-up. In the last no update follows, so render itself has to
    // settle what was deferred.
    const Case cases[] {
        { "LFO mode: a positive pitch, then one below 0", true, { 300000, 250000, -5000 }, true, -7000 },
        { "LFO mode: only pitches below 0", true, { -1000, -2000 }, true, -3000 },
        { "keyboard pitch, resumed above 0", false, { 1000, -2000, 3000 }, true, 500 },
        { "LFO mode: resumed by rendering alone", true, { 200000, -100 }, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Separate scratch memory keeps one core's output from overwriting the other's, and it is
        // declared first so that it outlives both cores.
        std::vector<float> scratchA (16 * GeneratorStage::bufferSize), scratchB (scratchA.size());
        GeneratorStage updated, deferred;

        for (auto [core, scratch] : { std::pair { &updated, &scratchA }, std::pair { &deferred, &scratchB } })
        {
            core->setSampleRate (96000.0f);
            core->setScratchBuffer (scratch->data());
            core->notePitch = 60 * GeneratorStage::semitoneUnits;
            core->lfoMode = c.lfoMode;
            // A positive start gives oscillator 1 a frequency to keep when later pitches fall
            // below 0.
            core->pitchMod = 200000;
            core->updateOscillator1Pitch();
            core->updateOscillator2Pitch();
            core->render (300);
        }

        for (const int pitchMod : c.deferred)
        {
            updated.pitchMod = deferred.pitchMod = pitchMod;
            updated.updateOscillator1Pitch();
            updated.updateOscillator2Pitch();
            deferred.deferPitchUpdates();
        }

        if (c.resumeWithUpdate)
        {
            for (auto* core : { &updated, &deferred })
            {
                core->pitchMod = c.resumePitchMod;
                core->updateOscillator1Pitch();
                core->updateOscillator2Pitch();
            }
        }

        updated.render (256);
        deferred.render (256);

        EXPECT_EQ (deferred.oscillator1.increment, updated.oscillator1.increment);
        EXPECT_EQ (deferred.oscillator1.clampedPitch, updated.oscillator1.clampedPitch);
        EXPECT_EQ (deferred.oscillator2.increment, updated.oscillator2.increment);
        EXPECT_TRUE (std::equal (updated.saw1, updated.saw1 + 256, deferred.saw1));
        EXPECT_TRUE (std::equal (updated.pulse1, updated.pulse1 + 256, deferred.pulse1));
        EXPECT_TRUE (std::equal (updated.saw2, updated.saw2 + 256, deferred.saw2));
        EXPECT_TRUE (std::equal (updated.square2, updated.square2 + 256, deferred.square2));
    }
}
