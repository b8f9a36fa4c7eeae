/*
 * Compares the two envelopes of a voice with closed-form timings computed independently in the
 * tests. Parameters are set, delivered and given time to settle before a note starts. Samples are
 * then rendered in small blocks and the level is read at chosen sample counts just before and just
 * after each expected corner. The later cases cover velocity gain, retriggering, sample-rate
 * changes and the idle output, where continuity or exact equality matters more than a formula.
 */
#include "FilterStagesRig.h"

#include <gtest/gtest.h>

#include <cmath>

using dunmoor_test::FilterStagesRig;

namespace
{

constexpr float fs = 48000.0f;
// Overshoot of the exponential attack's target above 1, about 0.777. A larger value makes the
// curve straighter.
const double attackRatio = 1.0 - std::exp (-1.5);
// Undershoot of the exponential decay and release targets, about 0.0111. Aiming slightly beyond
// the end level lets the curve reach it in finite time.
const double decayRatio = std::exp (-4.5);

// Gives each case a known starting point, with both sustains at 1 so that a note stays at full
// level unless the case lowers them. Later set() calls replace these values before prepareNote()
// delivers them.
struct EnvelopeRig : FilterStagesRig
{
    EnvelopeRig()
    {
        setSampleRate (fs);
        // Instant segments and no velocity unless a case sets them.
        for (auto* id : { "Env1Attack", "Env1Decay", "Env1Release", "Env1Velocity",
                          "Env2Attack", "Env2Decay", "Env2Release", "Env2Velocity" })
            set (id, 0.0f);

        set ("Env1Sustain", 1.0f);
        set ("Env2Sustain", 1.0f);
    }

    /** Delivers the parameters and lets the velocity gains settle before the note. */
    void prepareNote()
    {
        deliver();
        // 1024 samples are about 21 ms at 48 kHz, longer than the 5 ms gain ramp. Without this, a
        // ramp left over from set-up would distort the first levels of the note.
        envelopes.process (1024);
    }

    /** Renders n samples and returns the last value of the envelope's block. */
    float render (int n, bool envelope2)
    {
        float last = 0.0f;

        // Each block is written from the start of the buffer, so the newest sample is at block -
        // 1. For n = 150 the blocks are 64, 64 and 22, and the result comes from index 21. The
        // envelopes keep running between calls, so successive calls add up in time.
        for (int done = 0; done < n;)
        {
            const int block = std::min (64, n - done);
            envelopes.processQueuedParameters (block);
            envelopes.process (block);
            last = (envelope2 ? env2 : env1)[static_cast<size_t> (block - 1)];
            done += block;
        }

        return last;
    }
};

} // namespace

TEST (EnvelopeStage, AttackCurvesAsALevelAfterNSamples)
{
    // Envelope 1 aims at 1 + r and is cut at 1: level (n) = (1 + r)(1 - c^n), reaching 1 after
    // exactly T; envelope 2 rises linearly.
    struct Case { const char* id; float x; bool envelope2; double seconds; };
    const Case cases[] = {
        { "Env1Attack", 0.0f, false, 0.005 },
        { "Env1Attack", 0.5f, false, 6.0 / 64.0 },
        { "Env2Attack", 0.0f, true, 0.015 },
        { "Env2Attack", 0.5f, true, 6.5 / 64.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.x);
        EnvelopeRig rig;
        rig.set (c.id, c.x);
        rig.set (c.envelope2 ? "Env2Decay" : "Env1Decay", 1.0f);   // a slow decay after the peak
        rig.prepareNote();
        rig.startNote (60, 1.0f);

        // The second case lasts 6/64 s, which is 4500 samples at 48 kHz, so its halfway point is
        // sample 2250.
        const int total = static_cast<int> (std::lround (c.seconds * fs));
        const int half = total / 2;
        const float atHalf = rig.render (half, c.envelope2);

        // Solves (1 + r)(1 - c^n) = 1 for c at n = T. With r = 0.777, c^T is 0.437, so at half
        // time c^n is its square root, 0.661, and the level is about 0.602, clearly above the 0.5
        // of a straight line.
        const double c1 = std::exp (-std::log ((1.0 + attackRatio) / attackRatio) / (c.seconds * fs));
        const double expectedHalf = c.envelope2 ? static_cast<double> (half) / total
                                                : (1.0 + attackRatio) * (1.0 - std::pow (c1, half));
        EXPECT_NEAR (atHalf, expectedHalf, 2.0e-3);

        // Stops two samples before the expected end, where the level must still be below 1. The
        // next three samples go one past it, which pins the attack time to within a couple of
        // samples.
        EXPECT_LT (rig.render (total - half - 2, c.envelope2), 1.0f);
        EXPECT_EQ (rig.render (3, c.envelope2), 1.0f);
    }
}

TEST (EnvelopeStage, DecayReachesSustainAndReleaseReachesZeroInTheirTimes)
{
    struct Case { bool envelope2; float decay; float sustain; float release; };
    const Case cases[] = {
        { false, 0.5f, 0.5f, 0.5f },
        { false, 0.4f, 0.0f, 0.6f },   // sustain 0: decays to 0 and holds the note
        { true, 0.5f, 0.25f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.envelope2 ? "env 2" : "env 1") << ", sustain " << c.sustain);
        EnvelopeRig rig;
        const juce::String prefix = c.envelope2 ? "Env2" : "Env1";
        rig.set (prefix + "Decay", c.decay);
        rig.set (prefix + "Sustain", c.sustain);
        rig.set (prefix + "Release", c.release);
        rig.prepareNote();
        rig.startNote (60, 1.0f);

        const double attackSamples = (c.envelope2 ? 0.015 : 0.005) * fs;
        // Full-scale segment time in seconds at a knob value of 1. The sixth power shortens it
        // quickly: 0.5 on envelope 1 gives 9.1 / 64 s, or 6825 samples.
        const double multiplier = c.envelope2 ? 12.5 : 9.1;
        const double decaySamples = multiplier * std::pow (c.decay, 6) * fs;
        const double releaseSamples = multiplier * std::pow (c.release, 6) * fs;

        // Linear: the decay covers 1 - S of its full span; exponential: it aims S - r beyond S.
        const double toSustain = c.envelope2 ? (1.0 - c.sustain) * decaySamples
                                             : decaySamples * std::log (decayRatio / (1.0 - c.sustain + decayRatio))
                                                   / std::log (decayRatio / (1.0 + decayRatio));
        // The float level stepped per sample drifts by a fraction of a percent over a segment.
        const int slack = static_cast<int> (std::max (2.0, 0.01 * toSustain));
        // The note spends its attack first, so the corner lies at attack plus decay. Rendering
        // stops one slack early, and the next 2 * slack samples end one slack after it.
        const int beforeSustain = static_cast<int> (attackSamples + toSustain) - slack;

        EXPECT_GT (rig.render (beforeSustain, c.envelope2), c.sustain);
        EXPECT_FLOAT_EQ (rig.render (2 * slack, c.envelope2), c.sustain);
        EXPECT_FLOAT_EQ (rig.render (4800, c.envelope2), c.sustain);
        // Also holds in the envelope 2 case, because envelope 1 then has its shortest segments and
        // sustain 1 and has long since settled.
        EXPECT_EQ (rig.envelopes.getEnvelope1().state, Dunmoor::DSP::Envelope1::sustainState);

        rig.releaseNote();
        // The release starts from the sustain level, not from 1, so it takes only part of its full
        // span. With sustain 0 both formulas give 0 and the slack falls back to 2 samples.
        const double toZero = c.envelope2 ? c.sustain * releaseSamples
                                          : releaseSamples * std::log (decayRatio / (c.sustain + decayRatio))
                                                / std::log (decayRatio / (1.0 + decayRatio));

        const int releaseSlack = static_cast<int> (std::max (2.0, 0.01 * toZero));

        // With sustain 0 the level is already zero before the release, so there is no falling part
        // to check.
        if (c.sustain > 0.0f)
        {
            EXPECT_GT (rig.render (static_cast<int> (toZero) - releaseSlack, c.envelope2), 0.0f);
        }

        EXPECT_EQ (rig.render (2 * releaseSlack, c.envelope2), 0.0f);
        EXPECT_EQ ((c.envelope2 ? rig.envelopes.getEnvelope2().state : rig.envelopes.getEnvelope1().state), 0);
    }
}

TEST (EnvelopeStage, VelocityGainFollowsTheNoteVelocity)
{
    struct Case { float amount1; float amount2; float velocity; };
    const Case cases[] = { { 1.0f, 0.5f, 0.5f }, { 0.0f, 1.0f, 0.25f }, { 1.0f, 1.0f, 1.0f }, { 0.5f, 0.0f, 0.1f } };

    for (const auto& c : cases)
    {
        EnvelopeRig rig;
        rig.set ("Env1Velocity", c.amount1);
        rig.set ("Env2Velocity", c.amount2);
        rig.prepareNote();
        rig.startNote (60, c.velocity);

        // After the 15 ms attack and the 5 ms gain ramp both sit at sustain 1 times the gain.
        const double v23 = std::pow (c.velocity, 2.0 / 3.0);
        EXPECT_NEAR (rig.render (2400, false), 1.0 - c.amount1 + c.amount1 * v23, 1.0e-4) << c.velocity;
        // 2400 samples are 37 blocks of 64 and one of 32, so index 63 still holds sample 2368 from
        // the block before the last. That is well past the attack and the ramp, so the value is
        // settled.
        EXPECT_NEAR (rig.env2[63], 1.0 - c.amount2 + c.amount2 * v23, 1.0e-4) << c.velocity;
    }
}

TEST (EnvelopeStage, ANewNoteStartsFromTheCurrentLevelAndTheLastGain)
{
    EnvelopeRig rig;
    rig.set ("Env1Attack", 0.5f);
    rig.set ("Env1Release", 0.7f);
    rig.set ("Env1Velocity", 1.0f);
    rig.prepareNote();
    rig.startNote (60, 1.0f);
    rig.render (6000, false);
    rig.releaseNote();
    // A release of 0.7 lasts about 51000 samples, so after 2000 the level is still near 0.84. The
    // two assertions make sure the retrigger happens from a level that is neither near zero nor at
    // the top.
    const float releasing = rig.render (2000, false);
    ASSERT_GT (releasing, 0.2f);
    ASSERT_LT (releasing, 0.99f);

    rig.startNote (64, 0.5f);   // quieter: the gain ramps down from 1 while the attack restarts
    EXPECT_EQ (rig.envelopes.getEnvelope1().state, Dunmoor::DSP::Envelope1::attackState);
    // A restart from zero would fail the lower bound. So would a jump to the new gain of about
    // 0.63, which would drop the output to around 0.53.
    const float next = rig.render (1, false);
    EXPECT_GT (next, releasing * 0.99f);
    EXPECT_LT (next, releasing + 0.01f);
}

TEST (EnvelopeStage, AfterARateChangeItBehavesAsIfBuiltAtThatRate)
{
    for (const float rate : { 22050.0f, 96000.0f })
    {
        // The plain rig is used because EnvelopeRig sets a sample rate in its constructor, which
        // would spoil the comparison.
        SCOPED_TRACE (rate);
        // Moved: parameters delivered at 44.1 kHz, then the rate changes. Fresh: the rate first.
        FilterStagesRig moved, fresh;
        fresh.setSampleRate (rate);

        for (auto* rig : { &moved, &fresh })
        {
            rig->set ("Env1Attack", 0.6f);
            rig->set ("Env1Decay", 0.6f);
            rig->set ("Env1Sustain", 0.5f);
            rig->set ("Env2Attack", 0.5f);
            rig->set ("Env2Decay", 0.4f);
            rig->set ("Env2Sustain", 0.3f);
            rig->deliver();
        }

        // No parameter pass follows, so setSampleRate itself has to bring the already delivered
        // times to the new rate.
        moved.setSampleRate (rate);

        for (auto* rig : { &moved, &fresh })
        {
            rig->envelopes.process (2048);
            rig->startNote (60, 0.8f);
        }

        for (int block = 0; block < 100; ++block)
        {
            moved.envelopes.process (256);
            fresh.envelopes.process (256);

            for (size_t i = 0; i < 256; ++i)
            {
                // Exact equality is intended: both rigs must end up with identical coefficients
                // and state, not merely similar curves.
                ASSERT_EQ (moved.env1[i], fresh.env1[i]) << "block " << block << ", sample " << i;
                ASSERT_EQ (moved.env2[i], fresh.env2[i]) << "block " << block << ", sample " << i;
            }
        }
    }
}

TEST (EnvelopeStage, IdleStageWritesZeros)
{
    EnvelopeRig rig;
    rig.prepareNote();
    // A non-zero fill shows that zeros were really written and marks the samples that must stay
    // untouched.
    std::fill (rig.env1.begin(), rig.env1.end(), 0.5f);
    std::fill (rig.env2.begin(), rig.env2.end(), 0.5f);
    rig.envelopes.process (100);

    for (size_t i = 0; i < 100; ++i)
    {
        ASSERT_EQ (rig.env1[i], 0.0f);
        ASSERT_EQ (rig.env2[i], 0.0f);
    }

    EXPECT_EQ (rig.env1[100], 0.5f);   // only numSamples are written
    rig.envelopes.process (0);
    EXPECT_EQ (rig.env1[100], 0.5f);
}
