/*
 * Checks the 12 dB and 24 dB low-pass sections at two levels: the cutoff and feedback they derive
 * from their controls, and the response and stability of the running filter. Most tests set the
 * sample rate, attach any modulation, settle the glides and then compare getters with the formulas
 * written out here. The response tests send signals through processSample instead; in the 24 dB
 * path the output of the first section feeds the second. The two sections of that path are built
 * with opposite spread factors, -0.54 for the one that moves up and 0.54 for the one that moves
 * down. A short last test covers the saturation curve.
 */
#include "FilterMeasurement.h"

#include "dunmoor/dsp/Filter_12.h"
#include "dunmoor/dsp/Filter_24.h"
#include "dunmoor/dsp/Saturation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using dunmoor_test::gainDb;
using dunmoor_test::toDb;
namespace F12 = Dunmoor::DSP::Filter_12;
namespace F24 = Dunmoor::DSP::Filter_24;

namespace
{

constexpr double pi = 3.14159265358979323846;

/** Sets a section's glides straight onto cutoff and resonance and derives its coefficients. */
template <typename Section>
void settle (Section& section, float cutoff, float resonance)
{
    section.setCutoff (cutoff);
    section.setResonance (resonance);
    // Snapping has to come after both setters and before the update. Otherwise the coefficients
    // would belong to a point on the glide and not to the requested cutoff and resonance.
    section.snapToTarget();
    section.updateCoefficients (8);
}

/** 20 Hz x 1000^d, capped at 12 kHz. */
double nominalCutoff (double d) { return std::min (12000.0, 20.0 * std::pow (1000.0, d)); }

/** The Sallen-Key low-pass's peak at its cutoff: Q = 1 / (2 - k). */
double gainAtCutoffDb (double k) { return toDb (1.0 / (2.0 - k)); }

} // namespace

TEST (Filter24, CutoffLawAndSpread)
{
    // d = cutoff (no modulation); the sections move apart by (1 - r) * spread * d.
    struct Case { float cutoff; float resonance; };
    const Case cases[] = { { 1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        F24::Pole first (-0.54f), second (0.54f);

        for (auto* s : { &first, &second })
        {
            s->setSampleRate (48000.0f);
            settle (*s, c.cutoff, c.resonance);
        }

        // The cap of 12 kHz applies before the spread. At cutoff 0.5 and resonance 0.5 the nominal
        // cutoff is 632.5 Hz and the spread 0.5 * 0.54 * 0.5 = 0.135, which puts the sections at
        // about 718 and 547 Hz.
        const double fc = nominalCutoff (c.cutoff);
        const double spread = (1.0 - c.resonance) * 0.54 * c.cutoff;
        SCOPED_TRACE (testing::Message() << "cutoff " << c.cutoff << ", resonance " << c.resonance);
        EXPECT_NEAR (first.getCutoff(), fc * (1.0 + spread), fc * 0.004);
        EXPECT_NEAR (second.getCutoff(), fc * (1.0 - spread), fc * 0.004);
    }

    // The edge the tables name: 18.48 kHz and 5.52 kHz at full cutoff, no resonance.
    F24::Pole first (-0.54f);
    first.setSampleRate (48000.0f);
    settle (first, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ (first.getCutoff(), 18480.0f);
}

TEST (Filter24, KeyTrackingAndModulationOffsetMoveTheExponent)
{
    struct Case { int note; float tracking; float offset; double expectedD; };
    // Tracking adds keyTracking * (note - 36) / 120 to d, so note 36 is neutral and lower notes
    // subtract: note 24 gives 0.9 * -0.1 = -0.09. The first case, d = 0.95, would mean about 14.2
    // kHz and so also meets the 12 kHz cap.
    const Case cases[] = {
        { 96, 0.9f, 0.0f, 0.5 + 0.45 },
        { 36, 0.9f, 0.0f, 0.5 },
        { 24, 0.9f, 0.0f, 0.5 - 0.09 },
        { 96, 0.0f, 0.0f, 0.5 },
        { 60, 0.0f, 0.2f, 0.7 },
        { 60, 0.0f, -0.8f, 0.0 },   // clamped at 0
    };

    for (const auto& c : cases)
    {
        F24::Pole section (0.54f);
        section.setSampleRate (48000.0f);
        section.note = c.note;
        // The section takes the key position as its own field beside the note, so the test has to
        // keep the two in step.
        section.keyPosition = static_cast<float> (c.note - 36) / 120.0f;
        section.keyTracking = c.tracking;
        section.modulationOffset = c.offset;
        settle (section, 0.5f, 1.0f);   // full resonance: no spread, so fc is the nominal one

        const double fc = nominalCutoff (c.expectedD);
        EXPECT_NEAR (section.getCutoff(), fc, fc * 0.004) << "note " << c.note << ", offset " << c.offset;
    }
}

TEST (Filter24, EnvelopeAndLfoAreScaledByTheirAmounts)
{
    const float envelope = 0.5f, lfo = -1.0f;
    F24::Pole section (0.54f);
    section.setSampleRate (48000.0f);
    // The section reads its modulation through pointers, so both variables must live as long as it
    // is being updated. They must also be attached before settle, which derives the cutoff.
    section.envelope = &envelope;
    section.lfo = &lfo;
    section.envelopeAmount = 0.8f;
    section.lfoAmount = 0.1f;
    settle (section, 0.3f, 1.0f);

    // The exponent is 0.3 + 0.4 - 0.1 = 0.6, or about 1262 Hz. Opposite signs and unequal amounts
    // show up a swapped or ignored source.
    const double fc = nominalCutoff (0.3 + 0.8 * 0.5 - 0.1);
    EXPECT_NEAR (section.getCutoff(), fc, fc * 0.004);
}

TEST (SallenKeySections, FeedbackFactorFollowsCutoffAndResonance)
{
    struct Case { bool slope24; float d; float resonance; double expected; };
    // Upper end of the feedback range as a function of d: a floor plus a bump that max cuts off
    // where the parabola is negative. At d = 0.1 the parabola gives -0.45, leaving 1.85; near its
    // top at 0.59 it gives about 1, hence 1.99. The value has to stay below 2, where the peak 1 /
    // (2 - k) would become infinite.
    const auto bracket24 = [] (double d) { return 1.85 + 0.14 * std::max (0.0, 7.1 * d - 6.0 * d * d - 1.1); };
    const auto bracket12 = [] (double d) { return 1.76 + 0.15 * std::max (0.0, 11.0 * d - 8.4 * d * d - 2.6); };
    const Case cases[] = {
        { true, 0.1f, 0.0f, 0.707 },
        { true, 0.1f, 1.0f, 1.85 },
        { true, 0.59f, 1.0f, bracket24 (0.59) },
        { true, 0.59f, 0.5f, 0.707 + 0.5 * (bracket24 (0.59) - 0.707) },
        { false, 0.2f, 1.0f, 1.76 },
        { false, 0.65f, 1.0f, bracket12 (0.65) },
    };

    EXPECT_NEAR (bracket24 (0.59), 1.99, 0.002);
    EXPECT_NEAR (bracket12 (0.65), 1.91, 0.002);

    for (const auto& c : cases)
    {
        float k = 0.0f;

        if (c.slope24)
        {
            F24::Pole s (0.54f);
            s.setSampleRate (48000.0f);
            settle (s, c.d, c.resonance);
            k = s.getFeedback();
        }
        else
        {
            F12::Pole s;
            s.setSampleRate (48000.0f);
            // The inverse mapping leaves the knob's usual 0 to 1 range: d = 0.65 asks for about
            // 1.64 and d = 0.2 for about -0.22. The expected values hold only if setCutoff takes
            // these without limiting them.
            settle (s, (c.d - 0.254f) / 0.241f, c.resonance);   // the 12 dB knob maps to 0.241 x + 0.254
            k = s.getFeedback();
        }

        EXPECT_NEAR (k, c.expected, 1.0e-4) << (c.slope24 ? "24 dB" : "12 dB") << " d " << c.d << " r " << c.resonance;
    }
}

TEST (Filter12, CutoffKnobSpansItsNarrowRangeAndTheEnvelopeLowersIt)
{
    struct Case { float knob; float envelope; float resonance; double expected; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 20.0 * std::pow (1000.0, 0.254) },           // about 115.6 Hz
        { 1.0f, 0.0f, 0.0f, 20.0 * std::pow (1000.0, 0.495) },           // about 611 Hz
        // Envelope 1 with amount 0 reaches d only through the lowering factor: 1 - 0.6 at knob 0.
        { 0.0f, 1.0f, 0.0f, 20.0 * std::pow (1000.0, 0.254) * 0.4 },
        { 1.0f, 1.0f, 0.0f, 20.0 * std::pow (1000.0, 0.495) * 0.55 },
        { 0.0f, 1.0f, 1.0f, 20.0 * std::pow (1000.0, 0.254) },           // no lowering at full resonance
    };

    EXPECT_NEAR (cases[0].expected, 115.6, 0.1);

    for (const auto& c : cases)
    {
        F12::Pole section;
        section.setSampleRate (48000.0f);
        section.envelope = &c.envelope;
        section.envelopeAmount = 0.0f;
        settle (section, c.knob, c.resonance);
        EXPECT_NEAR (section.getCutoff(), c.expected, c.expected * 0.004) << "knob " << c.knob << ", envelope " << c.envelope;
    }
}

TEST (SallenKeySections, MeasuredResponseMatchesCutoffResonanceAndSlope)
{
    const double fs = 48000.0;

    // 12 dB section: knob 1 (about 611 Hz), no resonance: unity passband, Q of k = 0.707 at
    // the cutoff, 12 dB per octave well above it.
    {
        F12::Pole s;
        s.setSampleRate (static_cast<float> (fs));
        settle (s, 1.0f, 0.0f);
        const double fc = s.getCutoff();
        // Captured by reference, so the filter state carries over from one measurement to the
        // next.
        auto run = [&s] (float x) { return s.processSample (x); };

        EXPECT_NEAR (gainDb (run, fs, fc / 20.0), 0.0, 0.1);
        // With k = 0.707 the gain at the cutoff is 1 / 1.293, about -2.2 dB: a dip, not a peak.
        EXPECT_NEAR (gainDb (run, fs, fc), gainAtCutoffDb (0.707), 0.3);
        EXPECT_NEAR (gainDb (run, fs, 8.0 * fc) - gainDb (run, fs, 16.0 * fc), 12.0, 0.8);
    }

    // 24 dB path at full resonance: no spread, so both sections share the cutoff; each peaks
    // by Q = 1 / (2 - k) and loses 6 dB of output gain.
    {
        F24::Pole first (-0.54f), second (0.54f);

        for (auto* s : { &first, &second })
        {
            s->setSampleRate (static_cast<float> (fs));
            settle (*s, 0.3f, 1.0f);
        }

        const double fc = first.getCutoff();
        const double k = first.getFeedback();
        auto run = [&] (float x) { return second.processSample (first.processSample (x)); };

        EXPECT_NEAR (gainDb (run, fs, fc / 20.0, 0.01, 1.0), 2.0 * toDb (0.501187), 0.2);
        // At d = 0.3 and full resonance k is about 1.919, a peak of 21.8 dB per section. Less 6 dB
        // each, the pair should show about 31.6 dB.
        EXPECT_NEAR (gainDb (run, fs, fc, 0.01, 1.0), 2.0 * (gainAtCutoffDb (k) + toDb (0.501187)), 1.0);
        EXPECT_NEAR (gainDb (run, fs, 8.0 * fc) - gainDb (run, fs, 16.0 * fc), 24.0, 1.5);
    }
}

TEST (SallenKeySections, SpreadSectionsStillGiveTwentyFourDbPerOctave)
{
    const double fs = 48000.0;
    F24::Pole first (-0.54f), second (0.54f);

    for (auto* s : { &first, &second })
    {
        s->setSampleRate (static_cast<float> (fs));
        settle (*s, 0.4f, 0.0f);
    }

    // The first section is the raised one. Here the nominal cutoff is about 317 Hz and the pair
    // sits at about 385 and 249 Hz, so multiples of the upper cutoff lie in the stop band of both,
    // and 50 Hz lies below both.
    const double upper = first.getCutoff();
    auto run = [&] (float x) { return second.processSample (first.processSample (x)); };

    EXPECT_NEAR (gainDb (run, fs, 50.0), 0.0, 0.2);
    EXPECT_NEAR (gainDb (run, fs, 8.0 * upper) - gainDb (run, fs, 16.0 * upper), 24.0, 1.5);
}

TEST (SallenKeySections, UnchangedCutoffAndFeedbackDoNotRecomputeCoefficients)
{
    F24::Pole section (0.54f);
    section.setSampleRate (48000.0f);
    settle (section, 0.6f, 0.3f);
    // Taken after settling, because that has already computed coefficients. The test depends on
    // the difference, not on the absolute count.
    const int computed = section.getCoefficientUpdates();

    section.updateCoefficients (8);
    section.updateCoefficients (8);
    EXPECT_EQ (section.getCoefficientUpdates(), computed);

    section.setCutoff (0.61f);
    // No snap here: the first 8 samples of the new glide must already move the cutoff enough to
    // cause one recomputation.
    section.updateCoefficients (8);
    EXPECT_EQ (section.getCoefficientUpdates(), computed + 1);
}

TEST (SallenKeySections, RaisedSectionStaysBelowHalfTheSampleRate)
{
    // Full cutoff asks the first 24 dB section for 18.48 kHz, more than half of 22.05 and
    // 32 kHz. The filter must stay stable there and unchanged from 44.1 kHz up.
    struct Case { float sampleRate; bool limited; };
    const Case cases[] = { { 22050.0f, true }, { 32000.0f, true }, { 44100.0f, false }, { 48000.0f, false }, { 96000.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz");
        F24::Pole first (-0.54f), second (0.54f);

        for (auto* s : { &first, &second })
        {
            s->setSampleRate (c.sampleRate);
            settle (*s, 1.0f, 0.0f);
        }

        // The reported cutoff remains the requested one even where the filter is limited; the
        // limit shows up in G alone.
        EXPECT_FLOAT_EQ (first.getCutoff(), 18480.0f);
        const double usable = c.limited ? 0.45 * c.sampleRate : 18480.0;
        const double g = std::tan (pi * usable / c.sampleRate);
        // Beyond half the sample rate the tangent turns negative. Without the limit, 18.48 kHz at
        // 22.05 kHz would give g of about -0.56 and G of about -1.26; limited to 0.45 of the rate,
        // G is about 0.863.
        EXPECT_GT (first.getG(), 0.0f);
        EXPECT_NEAR (first.getG(), g / (1.0 + g), 2.0e-3);

        // A fixed seed repeats the same second of noise on each run with the same library.
        std::minstd_rand random (7);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        float peak = 0.0f;

        for (int i = 0; i < static_cast<int> (c.sampleRate); ++i)
            peak = std::max (peak, std::abs (second.processSample (first.processSample (noise (random)))));

        EXPECT_TRUE (std::isfinite (peak));
        EXPECT_LT (peak, 4.0f);
    }
}

TEST (Saturation, SmallSignalsAtThreeTenthsLargeOnesNearOne)
{
    // The curve is tanh (0.3 x). The tolerance is absolute and grows with the case, from exact at
    // 0 to 2.0e-4 at 10.
    struct Case { float in; float expected; float tolerance; };
    const Case cases[] = {
        { 1.0e-3f, 3.0e-4f, 1.0e-8f },
        { -1.0e-3f, -3.0e-4f, 1.0e-8f },
        { 1.0f, static_cast<float> (std::tanh (0.3)), 1.0e-5f },
        { 10.0f, static_cast<float> (std::tanh (3.0)), 2.0e-4f },   // about 1.0, no clamp
        { -10.0f, -static_cast<float> (std::tanh (3.0)), 2.0e-4f },
        { 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Dunmoor::DSP::saturate (c.in), c.expected, c.tolerance) << c.in;

    // A plain number beside the formula: tanh (3) is about 0.99505.
    EXPECT_NEAR (Dunmoor::DSP::saturate (10.0f), 0.995f, 0.001f);
}
