#include "products/tarnex/stages/StageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace Tarnex;

namespace
{

/** Samples the envelope takes from its present stage until the stage changes. */
int samplesInStage (Envelope& envelope, int limit = 1000000)
{
    const int stage = envelope.getStage();
    float sample = 0.0f;

    for (int n = 1; n <= limit; ++n)
    {
        envelope.render (&sample, 1);

        if (envelope.getStage() != stage)
            return n;
    }

    return -1;
}

Envelope makeEnvelope (float attack, float decay, float sustain, float release, float overshoot)
{
    Envelope envelope;
    envelope.releaseOvershoot = overshoot;
    envelope.attackTime = attack;
    envelope.decayTime = decay;
    envelope.setSampleRate (48000.0f);
    envelope.setSustainLevel (sustain);
    envelope.setReleaseTime (release);
    return envelope;
}

TEST (TarnexEnvelope, SegmentLengthsAtFortyEightKilohertz)
{
    // Attack 0.01 s from 0: it reaches 1 after 481 samples, then the decay starts from 1.
    auto envelope = makeEnvelope (0.01f, 1.0f, 0.5f, 1.0f, 0.01f);
    envelope.noteOn();
    EXPECT_EQ (samplesInStage (envelope), 481);
    EXPECT_EQ (envelope.getStage(), Envelope::decay);
    EXPECT_NEAR (envelope.getCurrentValue(), 1.0f, 2e-3f);

    // Decay of 1 s from exactly 1 to 0.5: a note-on at level 1 has a flat attack.
    auto decaying = makeEnvelope (0.01f, 1.0f, 0.5f, 1.0f, 0.01f);
    decaying.setCurrentValue (1.0f);
    decaying.noteOn();
    ASSERT_EQ (decaying.getStage(), Envelope::decay);
    EXPECT_EQ (samplesInStage (decaying), 40971);
    EXPECT_EQ (decaying.getStage(), Envelope::sustain);
    EXPECT_NEAR (decaying.getCurrentValue(), 0.5f, 0.011f);

    // Release of 1 s from 1 (overshoot 0.01): sustain at 1, reached without moving.
    auto releasing = makeEnvelope (0.01f, 0.01f, 1.0f, 1.0f, 0.01f);
    releasing.setCurrentValue (1.0f);
    releasing.noteOn();
    ASSERT_EQ (releasing.getStage(), Envelope::sustain);
    releasing.noteOff();
    EXPECT_EQ (samplesInStage (releasing), 48091);
    EXPECT_EQ (releasing.getStage(), Envelope::idle);
    EXPECT_EQ (releasing.getCurrentValue(), 0.0f);
}

TEST (TarnexEnvelope, SustainAtOrBelowOneHundredthHoldsAtZero)
{
    for (const float level : { 0.01f, 0.005f, 0.0f })
    {
        SCOPED_TRACE (level);
        auto envelope = makeEnvelope (0.001f, 0.001f, level, 0.1f, 0.01f);
        envelope.noteOn();
        std::vector<float> out (2000);
        envelope.render (out.data(), 2000);
        EXPECT_EQ (envelope.getStage(), Envelope::sustain);
        EXPECT_EQ (out.back(), 0.0f);
    }

    auto held = makeEnvelope (0.001f, 0.001f, 0.3f, 0.1f, 0.01f);
    held.noteOn();
    std::vector<float> out (2000);
    held.render (out.data(), 2000);
    EXPECT_NEAR (out.back(), 0.3f, 0.011f);   // the decay ends on crossing the level
}

TEST (TarnexEnvelope, ReleaseAndReattackStartFromThePresentLevel)
{
    auto envelope = makeEnvelope (0.01f, 0.1f, 0.5f, 0.5f, 0.01f);
    envelope.noteOff();                       // idle: nothing
    EXPECT_EQ (envelope.getStage(), Envelope::idle);

    envelope.noteOn();
    std::vector<float> out (10000);
    envelope.render (out.data(), 10000);
    envelope.noteOff();
    envelope.render (out.data(), 2000);
    const float releasing = envelope.getCurrentValue();
    const int left = envelope.segment (Envelope::release).length;
    envelope.noteOff();                       // releasing: nothing
    EXPECT_EQ (envelope.segment (Envelope::release).length, left);

    envelope.noteOn();
    ASSERT_EQ (envelope.getStage(), Envelope::attack);
    envelope.render (out.data(), 1);
    EXPECT_NEAR (out[0], releasing, 1e-6f);
}

TEST (TarnexEnvelope, SettersFollowEveryInputOfTheirCoefficients)
{
    // The last change of each stage keeps its time and alters one other input: the rate for
    // the decay, the overshoot for the release, the shape for the attack; the sustain changes
    // repeat the decay's time. The coefficients must end as a freshly set envelope's.
    auto changed = makeEnvelope (0.01f, 0.2f, 0.5f, 0.3f, 0.01f);
    changed.decayTime = 0.4f;
    changed.setDecay();
    changed.setSampleRate (96000.0f);
    changed.releaseOvershoot = 0.05f;
    changed.setReleaseTime (0.3f);
    changed.attackShape = 2.0f;
    changed.setAttack();
    changed.setSustainLevel (0.6f);
    changed.setSustainLevel (0.7f);

    Envelope fresh;
    fresh.releaseOvershoot = 0.05f;
    fresh.attackShape = 2.0f;
    fresh.attackTime = 0.01f;
    fresh.decayTime = 0.4f;
    fresh.setSampleRate (96000.0f);
    fresh.setSustainLevel (0.7f);
    fresh.setReleaseTime (0.3f);

    for (const int stage : { Envelope::attack, Envelope::decay, Envelope::release })
    {
        SCOPED_TRACE (stage);
        EXPECT_EQ (changed.segment (stage).coefficient, fresh.segment (stage).coefficient);
        EXPECT_EQ (changed.segment (stage).length, fresh.segment (stage).length);
    }
}

TEST (TarnexEnvelope, SustainChangeWhileSustainingGlidesThroughTheDecay)
{
    auto envelope = makeEnvelope (0.001f, 0.1f, 0.8f, 0.5f, 0.01f);
    envelope.noteOn();
    std::vector<float> out (20000);
    envelope.render (out.data(), 20000);
    ASSERT_EQ (envelope.getStage(), Envelope::sustain);

    envelope.setSustainLevel (0.2f);
    EXPECT_EQ (envelope.getStage(), Envelope::decay);
    EXPECT_EQ (envelope.segment (Envelope::decay).length, 4800);
    envelope.render (out.data(), 4800);
    EXPECT_GT (out[0], 0.7f);
    EXPECT_EQ (envelope.getStage(), Envelope::sustain);
    envelope.render (out.data(), 10);
    EXPECT_NEAR (out[9], 0.2f, 0.011f);
}

TEST (TarnexEnvelope, ASegmentSetUpWhileAnotherRunsPlaysAsIfSetUpBeforeTheNote)
{
    // The change reaches a segment that has not run yet, so the envelope must sound exactly
    // like one given the new setting from the start, and unlike one never given it.
    struct Case
    {
        const char* name;
        int changeAfter;                          // samples rendered before the change
        std::function<void (Envelope&)> change;
    };

    const std::vector<Case> cases {
        { "attack, while idle", 0, [] (Envelope& e) { e.attackTime = 0.002f; e.setAttack(); } },
        { "decay, during the attack", 100, [] (Envelope& e) { e.decayTime = 0.01f; e.setDecay(); } },
        { "release, during the decay", 800, [] (Envelope& e) { e.setReleaseTime (0.02f); } },
        { "release, while sustaining", 6000, [] (Envelope& e) { e.setReleaseTime (0.02f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto changed = makeEnvelope (0.01f, 0.05f, 0.4f, 0.3f, 0.01f);
        auto fromStart = makeEnvelope (0.01f, 0.05f, 0.4f, 0.3f, 0.01f);
        auto unchanged = makeEnvelope (0.01f, 0.05f, 0.4f, 0.3f, 0.01f);
        c.change (fromStart);

        std::vector<float> a (12000), b (12000), u (12000);
        const auto play = [&c] (Envelope& envelope, std::vector<float>& out, bool changeOnTheWay)
        {
            if (c.changeAfter == 0 && changeOnTheWay)
                c.change (envelope);

            envelope.noteOn();
            envelope.render (out.data(), c.changeAfter);

            if (c.changeAfter > 0 && changeOnTheWay)
                c.change (envelope);

            envelope.render (out.data() + c.changeAfter, 8000 - c.changeAfter);
            envelope.noteOff();
            envelope.render (out.data() + 8000, 4000);
        };

        play (changed, a, true);
        play (fromStart, b, false);
        play (unchanged, u, false);

        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ (a[i], b[i]) << "sample " << i;

        EXPECT_NE (a, u);
    }
}

TEST (TarnexEnvelope, AShapeChangeAtTheSameTimesTakesEffect)
{
    // Times set again unchanged after the attack shape or the release overshoot moved must
    // play the new shape, exactly like an envelope built with it.
    struct Case
    {
        const char* name;
        float attackShape;
        float overshoot;
    };

    for (const auto& c : { Case { "attack shape", 1.2f, 0.01f }, Case { "release overshoot", 1.5f, 0.2f } })
    {
        SCOPED_TRACE (c.name);
        const auto withShape = [&c] (Envelope envelope)
        {
            envelope.attackShape = c.attackShape;
            envelope.releaseOvershoot = c.overshoot;
            envelope.setAttack();
            envelope.setReleaseTime (0.05f);
            return envelope;
        };

        const auto render = [] (Envelope envelope)
        {
            std::vector<float> out (8000);
            envelope.noteOn();
            envelope.render (out.data(), 5000);
            envelope.noteOff();
            envelope.render (out.data() + 5000, 3000);
            return out;
        };

        Envelope built;
        built.attackShape = c.attackShape;
        built.releaseOvershoot = c.overshoot;
        const auto original = makeEnvelope (0.01f, 0.05f, 0.4f, 0.05f, 0.01f);
        built.attackTime = original.attackTime;
        built.decayTime = original.decayTime;
        built.setSampleRate (48000.0f);
        built.setSustainLevel (0.4f);
        built.setReleaseTime (0.05f);

        const auto reshaped = render (withShape (original));
        const auto expected = render (built);

        for (size_t i = 0; i < reshaped.size(); ++i)
            ASSERT_EQ (reshaped[i], expected[i]) << "sample " << i;

        EXPECT_NE (reshaped, render (original));
    }
}

/** A control module over Tarnex's parameter set. */
struct TarnexControlStage : tarnex::test::StageFixture<KV_ControlStage>
{
    ControlStage& stage() { return module.getStage(); }

    /** Runs sub-blocks of at most 64 samples that end at the LFO's boundaries, as the voice
        does; records the envelope stage at each of the first `events` boundaries. */
    std::vector<int> stagesAtBoundaries (int events, bool keysHeld)
    {
        std::vector<int> stages;

        while (static_cast<int> (stages.size()) < events)
        {
            stage().prepareSubBlock (keysHeld);

            if (stage().lfoClock() || stage().lfo.edgeCountdown == 0)
                stages.push_back (stage().envelope.getStage());

            stage().advance (std::min (64, stage().nextEventDistance()));
        }

        return stages;
    }
};

TEST_F (TarnexControlStage, LfoAtTwoHertzCrossesHalfPeriodsOnTime)
{
    set ("LFOFreq", 2.0f);
    stage().prepareSubBlock (false);
    EXPECT_NEAR (stage().lfo.phaseIncrement, 0.00026179937f, 1e-10f);
    EXPECT_EQ (stage().nextEventDistance(), 12000);
    EXPECT_TRUE (stage().lfoClock() || stage().lfo.phase == 0.0);

    stage().advance (12000);
    stage().prepareSubBlock (false);
    EXPECT_EQ (stage().nextEventDistance(), 24000);   // at the boundary: a whole period
    EXPECT_EQ (stage().lfoValue(), static_cast<float> (std::cos (stage().lfo.phase)));
}

TEST_F (TarnexControlStage, SyncedRateFollowsTheTempo)
{
    set ("LFOFreq", 2.0f);
    set ("LFOSync", 1.0f);
    lfoUnit.setSync (true);

    // At 120 beats per minute the synced rate runs as 2 Hz does: half periods of 12000
    // samples at 48 kHz; half the tempo doubles them.
    for (const auto& [tempo, halfPeriod] : { std::pair { 120.0, 12000 }, std::pair { 60.0, 24000 } })
    {
        SCOPED_TRACE (tempo);
        lfoUnit.setTempo (tempo);
        stage().prepareSubBlock (false);
        EXPECT_EQ (stage().nextEventDistance(), halfPeriod);
    }
}

TEST_F (TarnexControlStage, RateAtOrBelowZeroIsStoredAsTheSlowest)
{
    stage().lfo.rate = 0.0f;
    stage().lfo.updateRate();
    EXPECT_FLOAT_EQ (stage().lfo.rate, 0.0001f);

    // Before a sample rate is set the loop still advances.
    ControlStage fresh;
    fresh.prepareSubBlock (false);
    EXPECT_GE (fresh.nextEventDistance(), 1);
}

TEST_F (TarnexControlStage, RepeatModesGateTheEnvelope)
{
    set ("LFOFreq", 10.0f);
    set ("ADSRAttack", 0.005f);
    set ("ADSRDecay", 0.005f);
    set ("ADSRRelease", 0.005f);
    set ("ADSRSustain", 0.8f);   // a level to release from

    struct Case
    {
        float mode;
        bool keys;
        std::vector<int> expected;
    };

    const int A = Envelope::attack, R = Envelope::release, I = Envelope::idle;

    const Case cases[] = {
        // From phase 0 the first boundary is the falling edge (releasing a silent envelope),
        // the second a cycle start.
        { 0.0f, false, { I, A, R, A, R, A } },   // Auto: gating without keys
        { 2.0f, true, { I, A, R, A, R, A } },    // Keyboard Repeat while a key is held
        { 2.0f, false, { I, I, I, I, I, I } },   // Keyboard Repeat without keys
        { 1.0f, true, { I, I, I, I, I, I } },    // Off: the LFO never gates
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.mode << " keys " << c.keys);
        set ("ADSRRepeat", c.mode);

        // Start each case from a silent envelope at a cycle start.
        stage().envelope.noteOff();
        stage().advance (48000);
        stage().lfo.phase = 0.0;

        const auto stages = stagesAtBoundaries (6, c.keys);

        for (size_t i = 0; i < stages.size(); ++i)
        {
            const int stageNow = stages[i];
            const int expected = c.expected[i];
            // An attack shorter than the half period may have moved on to decay or sustain.
            const bool attacking = stageNow == A || stageNow == Envelope::decay || stageNow == Envelope::sustain;
            EXPECT_TRUE (expected == A ? attacking : stageNow == expected) << i << ": " << stageNow;
        }
    }
}

TEST_F (TarnexControlStage, LaterOfTwoRequestsInOneSubBlockWins)
{
    set ("ADSRRepeat", 1.0f);
    set ("ADSRAttack", 0.1f);

    stage().requestNoteOn();
    stage().requestNoteOff();
    stage().prepareSubBlock (true);
    EXPECT_EQ (stage().envelope.getStage(), Envelope::idle);   // released before it rose

    stage().requestNoteOff();
    stage().requestNoteOn();
    stage().prepareSubBlock (true);
    EXPECT_EQ (stage().envelope.getStage(), Envelope::attack);
}

TEST_F (TarnexControlStage, RepeatChangeWithoutCallbackAndRetrigger)
{
    set ("ADSRRepeat", 0.0f);            // no repeat callback installed: nothing is called
    int calls = 0;
    module.setRepeatCallback ([&calls] { ++calls; });
    set ("ADSRRepeat", 2.0f);
    EXPECT_EQ (calls, 1);

    set ("LFORetrigger", 1.0f);
    stage().advance (5000);
    stage().requestNoteOn();
    stage().prepareSubBlock (true);
    EXPECT_EQ (stage().lfo.phase, 0.0);
    EXPECT_TRUE (stage().lfoClock());
}

TEST_F (TarnexControlStage, AnIdleEnvelopeLeftUnwrittenRestsAtZeroAsAWrittenOneDoes)
{
    float* const envelope = scratch.data() + ControlStage::envelopeBufferIndex * ControlStage::bufferSize;

    for (const bool written : { true, false })
    {
        SCOPED_TRACE (written);
        std::fill (envelope, envelope + 64, 0.5f);
        stage().envelope.setCurrentValue (0.25f);   // as a release that ends between renders leaves it
        stage().prepareSubBlock (false);
        ASSERT_EQ (stage().envelope.getStage(), Envelope::idle);

        stage().advance (64, written);
        EXPECT_EQ (stage().envelope.getCurrentValue(), 0.0f);
        EXPECT_FALSE (stage().isEnvelopeActive());
        EXPECT_EQ (envelope[0], written ? 0.0f : 0.5f);
        EXPECT_EQ (envelope[63], written ? 0.0f : 0.5f);
    }
}

TEST_F (TarnexControlStage, InputBoundsSweepKeepsTheEnvelopeFiniteAndInRange)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const float time : { 0.005f, 20.0f })
            for (const float lfo : { 0.2f, 20.0f })
            {
                SCOPED_TRACE (testing::Message() << rate << " " << time << " " << lfo);
                module.setSampleRate (rate);
                set ("ADSRAttack", time);
                set ("ADSRDecay", time);
                set ("ADSRRelease", time);
                set ("ADSRSustain", 1.0f);
                set ("LFOFreq", lfo);
                set ("ADSRRepeat", 0.0f);

                const float* envelope = scratch.data() + ControlStage::envelopeBufferIndex * ControlStage::bufferSize;

                for (int block = 0; block < 200; ++block)
                {
                    if (block % 17 == 0)
                        stage().requestNoteOn();

                    stage().prepareSubBlock (block % 3 != 0);
                    const int n = std::min (64, stage().nextEventDistance());
                    ASSERT_GE (n, 1);
                    stage().advance (n);

                    for (int i = 0; i < n; ++i)
                    {
                        ASSERT_TRUE (std::isfinite (envelope[i]));
                        ASSERT_GE (envelope[i], -0.02f);
                        ASSERT_LE (envelope[i], 1.02f);
                    }
                }
            }
}

} // namespace
