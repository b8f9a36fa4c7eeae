/*
 * Checks the XAdsr envelope against stages, levels and per-sample steps worked out by hand from
 * the sample rate and tempo. Each test or table row builds its own EnvelopeRig, so no note or
 * setting carries over between cases. Settings travel through the host parameters and arrive when
 * the rig drains its queues, while notes, releases and advances are called on the envelope
 * directly. A tempo written to the rig's unit is followed by updateTimebasedParameters, which
 * recomputes the stage times. What the envelope asks of its destination shows up as counts in the
 * recording owner.
 */
#include "ModulatorTestRig.h"

#include "support/AllocationCounter.h"

#include "core/xmod/XAdsr.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane::test
{
namespace
{

// At 48000 Hz and 120 bpm one beat is 24000 samples: the defaults below give an attack of
// 375 samples, a decay of 750, a slope of 96000 and a release of 1500.
std::vector<std::unique_ptr<juce::RangedAudioParameter>> envelopeParameters()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    // The ids must match what attachParameters looks up under the same prefix, so "EnvAttack"
    // becomes "DestEnvAttack". Times are given in beats.
    const auto id = [] (const char* suffix) { return ModulatorRigBase::prefix + suffix; };
    list.push_back (makeLinear (id ("EnvAttack"), 0.0f, 4096.0f, 1.0f / 64.0f));
    list.push_back (makeLinear (id ("EnvDecay"), 0.0f, 4096.0f, 1.0f / 32.0f));
    list.push_back (makeLinear (id ("EnvSusTime"), 0.0f, 4096.0f, 4.0f));
    list.push_back (makeLinear (id ("EnvSusLvl"), -1.0f, 1.0f, 0.5f));
    list.push_back (makeLinear (id ("EnvRelease"), 0.0f, 4096.0f, 1.0f / 16.0f));
    list.push_back (makeLinear (id ("EnvAmp"), 0.0f, 1.0f, 1.0f));
    list.push_back (makeLinear (id ("EnvVelo"), -1.0f, 1.0f, 0.0f));
    return list;
}

// Connects one envelope to the rig's state and queues. Owner and unit are base class members, so
// they exist before the envelope and outlive it.
struct EnvelopeRig : ModulatorRigBase
{
    EnvelopeRig() : ModulatorRigBase (envelopeParameters())
    {
        // Queue owner and sample rate are in place before the parameters attach. The closing
        // settle then delivers the host values, so a test starts with ramps already landed rather
        // than with the envelope's own initial values.
        envelope.setQueueOwner (&queues);
        envelope.setSampleRate (rate);
        envelope.attachParameters (processor.state, prefix);
        settle();
    }

    XAdsr envelope { owner, unit };
};

// Tight enough to show an error of a single sample: even the default slope, the slowest stage,
// moves 0.5 / 96000 or about 5.2e-6 per sample.
constexpr double levelTolerance = 1e-9;

TEST (XAdsrTest, FirstParameterPassDeliversTheHostValuesInSeconds)
{
    EnvelopeRig rig;
    const auto& envelope = rig.envelope;

    // Host values are beats and the getters return seconds. At 120 bpm a beat lasts 0.5 s, so the
    // attack of 1/64 beat reads as 1/128 s and the slope of 4 beats as 2 s. Slope start and amount
    // are plain levels and pass through unconverted.
    EXPECT_FLOAT_EQ (envelope.getAttackTime(), 1.0f / 128.0f);
    EXPECT_FLOAT_EQ (envelope.getDecayTime(), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (envelope.getSlopeTime(), 2.0f);
    EXPECT_FLOAT_EQ (envelope.getSlopeStart(), 0.5f);
    EXPECT_FLOAT_EQ (envelope.getReleaseTime(), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ (envelope.getAmount(), 1.0f);
    EXPECT_TRUE (envelope.isEnabled());
    EXPECT_EQ (envelope.getNumSubParameters(), 7);
}

TEST (XAdsrTest, StagesRunLinearlyThroughAttackDecaySlopeAndRelease)
{
    struct Checkpoint
    {
        int samples;          // advanced before the check
        bool releaseFirst;
        XAdsr::Stage stage;
        double level;
    };

    // Sample counts are increments, not positions, and one envelope runs through all rows, so
    // their order matters. The decay falls from 1 to 0.5 in 750 samples, which puts it at 0.75
    // after 375. The release takes its full 1500 samples whatever level it starts from: 0.25 has
    // halved after 750.
    const Checkpoint checkpoints[] = {
        { 0,     false, XAdsr::attack,  0.0 },
        { 125,   false, XAdsr::attack,  1.0 / 3.0 },
        { 250,   false, XAdsr::decay,   1.0 },    // the attack lands exactly on 1
        { 375,   false, XAdsr::decay,   0.75 },
        { 375,   false, XAdsr::slope,   0.5 },    // the decay ends on the slope start
        { 48000, false, XAdsr::slope,   0.25 },   // half the slope time: half the slope start
        { 0,     true,  XAdsr::release, 0.25 },   // release from wherever the level is
        { 750,   false, XAdsr::release, 0.125 },
        { 750,   false, XAdsr::idle,    0.0 },
        { 5000,  false, XAdsr::idle,    0.0 },
    };

    EnvelopeRig rig;
    auto& envelope = rig.envelope;
    envelope.startNote (1.0f);
    int total = 0;

    for (const auto& checkpoint : checkpoints)
    {
        if (checkpoint.releaseFirst)
            envelope.releaseNote();

        if (checkpoint.samples > 0)   // advance (0) would still move one sample
            envelope.advance (static_cast<float> (checkpoint.samples));

        total += checkpoint.samples;

        SCOPED_TRACE (testing::Message() << "after " << total << " samples");
        EXPECT_EQ (envelope.getStage(), checkpoint.stage);
        EXPECT_NEAR (envelope.getLevel(), checkpoint.level, levelTolerance);
        // Reading the output does not move the envelope, since later rows still land on their
        // exact sample counts. The tolerance is wider than for the level because the output is a
        // float.
        EXPECT_NEAR (envelope.getNextValue(), checkpoint.level, 1e-6);  // velocity 1: factor 1
    }
}

TEST (XAdsrTest, SlopeFallsToSilenceOrHoldsWhenVeryLong)
{
    struct Case
    {
        const char* name;
        float slopeStart;
        float slopeBeats;
        int samplesIntoSlope;
        XAdsr::Stage stage;
        double level;
    };

    // Rows at 120 bpm: 8 beats are 4 s or 192000 samples, so 96000 samples halve 0.85 to 0.425. A
    // slope of 2000 s counts as a hold. Falling at that rate would give 0.4975 after 480000
    // samples, far outside the tolerance, and the 1996 s row does fall to 0.4975, which places the
    // limit between the two.
    const Case cases[] = {
        { "4 s slope from 0.85, 2 s in",  0.85f, 8.0f,       96000,  XAdsr::slope, 0.425 },
        { "slope reaches 0 and idles",    0.5f,  1.0f / 64,  375,    XAdsr::idle,  0.0 },
        { "2000 s slope holds",           0.5f,  4000.0f,    480000, XAdsr::slope, 0.5 },
        { "1996 s slope still falls",     0.5f,  3992.0f,    479040, XAdsr::slope, 0.5 * (1.0 - 479040.0 / 95808000.0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopeRig rig;
        rig.set ("EnvSusLvl", c.slopeStart);
        rig.set ("EnvSusTime", c.slopeBeats);

        auto& envelope = rig.envelope;
        envelope.startNote (1.0f);
        // Attack and decay pass in a single call, so advance has to carry the remaining samples
        // across the stage change. Both lengths are times, so a different slope start alters the
        // decay's step but not its 750 samples.
        envelope.advance (375.0f + 750.0f);
        ASSERT_EQ (envelope.getStage(), XAdsr::slope);

        envelope.advance (static_cast<float> (c.samplesIntoSlope));
        EXPECT_EQ (envelope.getStage(), c.stage);
        EXPECT_NEAR (envelope.getLevel(), c.level, 1e-6);
    }
}

TEST (XAdsrTest, ReleaseStartsFromTheCurrentLevelOnlyWhileSounding)
{
    struct Case
    {
        const char* name;
        bool start;
        // A negative count means no advance at all. Zero could not express that, because advance
        // moves at least one sample and would lift the level off 0.
        int samplesBeforeRelease;
        int releases;
        XAdsr::Stage stage;
        double level;
        double step;
        int samplesLeft;
    };

    // An idle envelope has no stage end to count down to and reports the largest int as its
    // samples left.
    constexpr int never = std::numeric_limits<int>::max();

    // The release step is the current level spread over the full 1500 samples: 375 samples into
    // the decay the level is 0.75, giving -0.75 / 1500. At level 0 there is nothing to fade, so a
    // release directly after a start goes straight to idle instead of running a silent release
    // stage.
    const Case cases[] = {
        { "during the attack",          true,  125, 1, XAdsr::release, 1.0 / 3.0, -(1.0 / 3.0) / 1500.0, 1500 },
        { "during the decay",           true,  750, 1, XAdsr::release, 0.75,      -0.75 / 1500.0,        1500 },
        { "a second request is ignored", true, 125, 2, XAdsr::release, 1.0 / 3.0, -(1.0 / 3.0) / 1500.0, 1500 },
        { "silent right after a start", true,  -1,  1, XAdsr::idle,    0.0,       0.0,                   never },
        { "never started",              false, -1,  1, XAdsr::idle,    0.0,       0.0,                   never },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopeRig rig;
        auto& envelope = rig.envelope;

        if (c.start)
            envelope.startNote (1.0f);

        if (c.samplesBeforeRelease >= 0)
            envelope.advance (static_cast<float> (c.samplesBeforeRelease));

        for (int i = 0; i < c.releases; ++i)
            envelope.releaseNote();

        EXPECT_EQ (envelope.getStage(), c.stage);
        EXPECT_NEAR (envelope.getLevel(), c.level, levelTolerance);
        EXPECT_NEAR (envelope.getStep(), c.step, 1e-12);
        EXPECT_EQ (envelope.getSamplesLeft(), c.samplesLeft);
    }
}

TEST (XAdsrTest, NoteStartDuringReleaseClimbsFromTheCurrentLevel)
{
    EnvelopeRig rig;
    auto& envelope = rig.envelope;
    envelope.startNote (1.0f);
    envelope.advance (375.0f + 750.0f);
    envelope.releaseNote();
    // Half of the 1500 sample release takes the level from 0.5 to 0.25.
    envelope.advance (750.0f);
    ASSERT_NEAR (envelope.getLevel(), 0.25, levelTolerance);

    envelope.startNote (1.0f);
    EXPECT_EQ (envelope.getStage(), XAdsr::attack);
    EXPECT_NEAR (envelope.getLevel(), 0.25, levelTolerance);
    // The attack keeps its full length and only the remaining distance is spread over it: (1 -
    // 0.25) / 375 = 0.002 per sample. Starting at the current level instead of 0 avoids a jump in
    // the output when a note is retriggered.
    EXPECT_NEAR (envelope.getStep(), 0.75 / 375.0, 1e-12);

    envelope.advance (375.0f);
    EXPECT_EQ (envelope.getStage(), XAdsr::decay);
    // Compared almost exactly, because the attack has to end on 1 itself and not on a sum of
    // rounded steps.
    EXPECT_DOUBLE_EQ (envelope.getLevel(), 1.0);
}

TEST (XAdsrTest, AttackLengthFollowsBeatsAndTempo)
{
    struct Case
    {
        float attackBeats;
        double bpm;
        int samples;
    };

    // Samples are beats * 60 / bpm * 48000. The last row comes to 256 * 240 * 48000 = 2949120000,
    // more than an int can hold. It is limited to 2147483520, the largest float below 2^31,
    // because the next float up is 2^31 itself and would overflow when converted.
    const Case cases[] = {
        { 0.0f,        120.0, 1 },       // no attack time still takes one sample
        { 1.0f,        120.0, 24000 },
        { 1.0f / 64,   120.0, 375 },
        { 1.0f,        60.0,  48000 },   // half the tempo, twice the time
        { 256.0f,      0.25,  std::numeric_limits<int>::max() - 127 },   // kept inside int
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.attackBeats << " beats at " << c.bpm << " bpm");
        EnvelopeRig rig;
        rig.set ("EnvAttack", c.attackBeats);
        rig.unit.tempo = c.bpm;
        // The new tempo has to be in the stage times before startNote, which sets the attack's
        // sample count.
        rig.envelope.updateTimebasedParameters();

        rig.envelope.startNote (1.0f);
        EXPECT_EQ (rig.envelope.getSamplesLeft(), c.samples);
    }
}

TEST (XAdsrTest, TempoChangeRescalesEveryTime)
{
    EnvelopeRig rig;
    // Halving the tempo doubles the length of a beat to 1 s, so the seconds now equal the host
    // values in beats. The slope start is a level and must not scale along.
    rig.unit.tempo = 60.0;
    rig.envelope.updateTimebasedParameters();

    EXPECT_FLOAT_EQ (rig.envelope.getAttackTime(), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (rig.envelope.getDecayTime(), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ (rig.envelope.getSlopeTime(), 4.0f);
    EXPECT_FLOAT_EQ (rig.envelope.getReleaseTime(), 1.0f / 16.0f);
    EXPECT_FLOAT_EQ (rig.envelope.getSlopeStart(), 0.5f);
}

TEST (XAdsrTest, OutputScalesByAmountAndVelocityFactor)
{
    struct Case
    {
        float velocity;
        float sensitivity;
        float amount;
        bool enabled;
        float output;   // at level 1
    };

    // The outputs follow amount * (1 + sensitivity * (velocity - 1)). Velocity 2 at sensitivity
    // 0.5 gives 1 + 0.5 * 1 = 1.5, and velocity 0.5 at sensitivity -1 gives 1 + (-1) * (-0.5) =
    // 1.5. An amount of exactly 0.01 still counts as off, so the envelope is enabled only above
    // it.
    const Case cases[] = {
        { 2.0f, 0.5f,  1.0f,    true,  1.5f },
        { 0.0f, 1.0f,  1.0f,    true,  0.0f },
        { 1.0f, 0.7f,  1.0f,    true,  1.0f },    // velocity 1 is neutral for any sensitivity
        { 0.5f, -1.0f, 1.0f,    true,  1.5f },    // negative sensitivity: soft notes modulate more
        { 2.0f, 1.0f,  0.5f,    true,  1.0f },
        { 1.0f, 0.0f,  0.01f,   false, 0.0f },    // at the threshold: silent
        { 1.0f, 0.0f,  0.0101f, true,  0.0101f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "velocity " << c.velocity << ", sensitivity " << c.sensitivity
                                         << ", amount " << c.amount);
        EnvelopeRig rig;
        rig.set ("EnvVelo", c.sensitivity);
        rig.set ("EnvAmp", c.amount);

        auto& envelope = rig.envelope;
        envelope.startNote (c.velocity);
        // The full attack brings the level to 1, which leaves amount and velocity factor as the
        // output.
        envelope.advance (375.0f);

        EXPECT_EQ (envelope.isEnabled(), c.enabled);
        EXPECT_NEAR (envelope.getNextValue(), c.output, 1e-5f);
    }
}

TEST (XAdsrTest, OutputFollowsSettingsChangedDuringANote)
{
    struct Case
    {
        const char* change;
        const char* suffix;   // null: a second note at the velocity below
        float value;
        float output;         // at level 1, from velocity 2, sensitivity 0.5, amount 1
    };

    // The note's velocity stays in use when a setting changes: sensitivity 1 turns velocity 2 into
    // a factor of 1 + 1 * (2 - 1) = 2. The new note replaces it with velocity 0, which at
    // sensitivity 0.5 gives 1 + 0.5 * (0 - 1) = 0.5.
    const Case cases[] = {
        { "sensitivity", "EnvVelo", 1.0f,  2.0f },
        { "amount",      "EnvAmp",  0.5f,  0.75f },
        { "amount off",  "EnvAmp",  0.0f,  0.0f },
        { "a new note",  nullptr,   0.0f,  0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        EnvelopeRig rig;
        rig.set ("EnvVelo", 0.5f);
        rig.set ("EnvAmp", 1.0f);

        auto& envelope = rig.envelope;
        envelope.startNote (2.0f);
        envelope.advance (375.0f);
        ASSERT_NEAR (envelope.getNextValue(), 1.5f, 1e-5f);

        if (c.suffix != nullptr)
            rig.set (c.suffix, c.value);
        else
            envelope.startNote (c.value);

        // A new note climbs from level 1 towards 1 again, so the level stays put.
        EXPECT_NEAR (envelope.getLevel(), 1.0, levelTolerance);
        EXPECT_NEAR (envelope.getNextValue(), c.output, 1e-5f);
    }
}

TEST (XAdsrTest, AmountChangesSnapOrQueueTheOwner)
{
    struct Case
    {
        const char* name;
        bool triggered;
        float from;
        float to;
        int snaps;
        int rampRequests;
    };

    // Crossing the threshold is what counts, not the change itself. Switching off snaps the owner
    // to its target, while switching on asks it to keep ramping, and only if a note has triggered
    // the envelope. Going from 0 to 0.01 stays at the threshold and so remains off.
    const Case cases[] = {
        { "switched off",                  true,  0.5f, 0.0f,  1, 0 },
        { "switched on while triggered",   true,  0.0f, 0.5f,  0, 1 },
        { "switched on while untriggered", false, 0.0f, 0.5f,  0, 0 },
        { "changed while on",              true,  0.5f, 0.8f,  0, 0 },
        { "changed while off",             true,  0.0f, 0.01f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopeRig rig;
        rig.set ("EnvAmp", c.from);

        if (c.triggered)
            rig.envelope.startNote (1.0f);

        // The setup above may have reached the owner already. Clearing counts and queued flag here
        // limits the figures to the amount change that follows.
        rig.owner.snaps = 0;
        rig.owner.rampRequests = 0;
        rig.owner.clearQueued();

        // The call drains the queues 32 times, so a single snap also shows that later passes do
        // not repeat it.
        rig.set ("EnvAmp", c.to);
        EXPECT_EQ (rig.owner.snaps, c.snaps);
        EXPECT_EQ (rig.owner.rampRequests, c.rampRequests);
    }
}

TEST (XAdsrTest, AdvanceMovesAtLeastOneSampleAndOnlyWhileEnabled)
{
    struct Case
    {
        float amount;
        float passLength;
        double level;
    };

    // Pass lengths are cut to whole samples with a minimum of one: 10.5 moves 10 steps of 1/375,
    // and 0 moves one. With the amount at 0 the level stands still although a note has started.
    const Case cases[] = {
        { 1.0f, 0.0f,  1.0 / 375.0 },
        { 1.0f, 1.0f,  1.0 / 375.0 },
        { 1.0f, 10.5f, 10.0 / 375.0 },
        { 0.0f, 10.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << ", pass " << c.passLength);
        EnvelopeRig rig;
        rig.set ("EnvAmp", c.amount);
        rig.envelope.startNote (1.0f);
        rig.envelope.advance (c.passLength);
        EXPECT_NEAR (rig.envelope.getLevel(), c.level, levelTolerance);
    }
}

TEST (XAdsrTest, SnapRestartsOnlyAnIdleOrAttackingEnvelopeFromSilence)
{
    struct Case
    {
        const char* name;
        bool start;
        int samples;
        double level;
        double step;
    };

    // In the attack the level drops to 0 but the time left is kept: 125 of 375 samples are gone,
    // so the climb takes 1 / 250 per sample. A decay goes on untouched. An idle envelope spreads
    // the climb over its largest int of samples left, a step of about 4.7e-10.
    const Case cases[] = {
        { "in the attack", true,  125, 0.0,  1.0 / 250.0 },
        { "in the decay",  true,  750, 0.75, -0.5 / 750.0 },
        { "idle",          false, 0,   0.0,  1.0 / std::numeric_limits<int>::max() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopeRig rig;

        if (c.start)
            rig.envelope.startNote (1.0f);

        rig.envelope.advance (static_cast<float> (c.samples));
        rig.envelope.restartAttackFromSilence();
        EXPECT_NEAR (rig.envelope.getLevel(), c.level, levelTolerance);
        EXPECT_NEAR (rig.envelope.getStep(), c.step, 1e-15);
    }
}

TEST (XAdsrTest, ClearingTheTriggerKeepsStageAndLevelAndActivateRestoresIt)
{
    EnvelopeRig rig;
    auto& envelope = rig.envelope;
    envelope.startNote (1.0f);
    // 125 samples into the decay, at about 0.917, so both a restart and a drop to 0 would show in
    // the later comparisons.
    envelope.advance (500.0f);
    const double level = envelope.getLevel();

    envelope.clearTrigger();
    EXPECT_FALSE (envelope.isTriggered());
    EXPECT_EQ (envelope.getStage(), XAdsr::decay);
    EXPECT_DOUBLE_EQ (envelope.getLevel(), level);

    // Reset so that the single request counted below can only come from activate.
    rig.owner.rampRequests = 0;
    rig.owner.clearQueued();
    envelope.activate();
    EXPECT_TRUE (envelope.isTriggered());
    EXPECT_EQ (rig.owner.rampRequests, 1);
    EXPECT_DOUBLE_EQ (envelope.getLevel(), level);   // nothing restarts

    envelope.reset();
    EXPECT_EQ (envelope.getStage(), XAdsr::idle);
    EXPECT_EQ (envelope.getLevel(), 0.0);
}

TEST (XAdsrTest, AudioThreadOperationsDoNotAllocate)
{
    EnvelopeRig rig;
    auto& envelope = rig.envelope;
    float sum = 0.0f;

    // Created after the rig, whose parameters and strings do allocate.
    AllocationCounter counter;

    for (int note = 0; note < 4; ++note)
    {
        envelope.startNote (1.5f);

        // 200 passes of 32 are 6400 samples, enough to run through attack and decay and well into
        // the slope. The 2000 samples after the release outlast its 1500, so the restart meets an
        // idle envelope.
        for (int pass = 0; pass < 200; ++pass)
        {
            envelope.advance (32.0f);
            sum += envelope.getNextValue();
        }

        envelope.releaseNote();
        envelope.advance (2000.0f);
        envelope.restartAttackFromSilence();
    }

    envelope.reset();
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_GT (sum, 0.0f);
}

} // namespace
} // namespace korvane::test
