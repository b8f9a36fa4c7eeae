/*
 * Tests a stereo delay from the stage down to its single feedback lines. Stage tests send an
 * impulse or noise through a fixture that owns the host-side parameters and tempo units, then look
 * for echoes at sample positions computed from time, rate and tempo. Line tests drive
 * FeedbackDelay directly and check its fast pair loop, its glides and its limits. Several tests
 * change parameters after construction and then call settle, which delivers the changes and
 * empties the lines, so that neither the transition nor old echoes mix into the measured response.
 */
#include "EffectFixture.h"

#include "dunmoor/effects/DelayStage.h"
#include "dunmoor/effects/FeedbackDelay.h"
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
using Dunmoor::DSP::FeedbackDelay;
using Dunmoor::Stages::DelayStage;

using Settings = std::initializer_list<std::pair<const char*, float>>;

/** A delay stage switched on and built as the processor builds it (at 44.1 kHz, then prepared
    for the host rate). Times given here are in place from the start; a time changed later
    glides to its new value. */
struct DelayFixture
{
    explicit DelayFixture (Settings settings = {}, float rate = 44100.0f, double bpm = 120.0)
    {
        host.set (Ids::DelayState, 1.0f);
        host.tempoUnits[1].tempo = bpm;

        for (const auto& [id, value] : settings)
            host.set (id, value);

        stage = std::make_unique<DelayStage> (host.parameters, 44100.0f, host.tempoUnits.data(), nullptr);
        stage->setSampleRate (rate);
    }

    /** Delivers the parameter changes made so far. */
    void settle()
    {
        // Rendering silence makes the stage take over pending changes; the clear afterwards gives
        // the next impulse empty lines.
        juce::AudioBuffer<float> silence (2, 256);
        silence.clear();
        render (*stage, silence);
        stage->clearBuffers();
    }

    /** Runs an impulse (on every channel, or one) and returns the wet part (output minus input). */
    juce::AudioBuffer<float> wetImpulseResponse (int length, int channels = 2, int impulseChannel = -1)
    {
        auto in = impulse (channels, length, impulseChannel);
        auto out = in;
        render (*stage, out);

        for (int c = 0; c < channels; ++c)
            out.addFrom (c, 0, in, c, 0, length, -1.0f);

        return out;
    }

    // The stage is built on the host's parameters and tempo units, so the host is declared first
    // and destroyed last.
    EffectHost host;
    std::unique_ptr<DelayStage> stage;
};

TEST (DelayStage, EchoArrivesAfterTheFreeOrSyncedTime)
{
    struct Case { bool sync; float time; double bpm; float rate; int expected; };
    // Free times are seconds times rate: 0.25 x 44100 = 11025. Synced times are beats, times 60 /
    // bpm, times rate: 0.125 x 60 / 140 x 96000 = 5142.86, cut to 5142. Four seconds at 96 kHz
    // would be 384000 samples and is held at the longest delay.
    const Case cases[] = {
        { false, 0.25f,  120.0, 44100.0f, 11025 },
        { false, 0.5f,   120.0, 48000.0f, 24000 },
        { false, 0.125f, 120.0, 96000.0f, 12000 },
        { false, 4.0f,   120.0, 96000.0f, FeedbackDelay::maximumDelay },   // beyond the history
        { true,  0.5f,   120.0, 44100.0f, 11025 },                         // half a beat at 120 bpm
        { true,  1.0f,   100.0, 48000.0f, 28800 },
        { true,  0.125f, 140.0, 96000.0f, 5142 },                          // 5142.86: whole samples
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sync " << c.sync << " time " << c.time << " bpm " << c.bpm << " rate " << c.rate);
        DelayFixture f ({ { Ids::DelayTimeLeft, c.time }, { Ids::DelayTimeRight, c.time },
                          { Ids::DelaySync, c.sync ? 1.0f : 0.0f } },
                        c.rate, c.bpm);

        const auto wet = f.wetImpulseResponse (c.expected + 64);
        EXPECT_EQ (firstAbove (wet, 0, 1.0e-6f), c.expected);
        EXPECT_EQ (firstAbove (wet, 1, 1.0e-6f), c.expected);
    }
}

TEST (DelayStage, SyncedTimesFollowTheDelayUnitsTempo)
{
    DelayFixture f;
    f.host.set (Ids::DelaySync, 1.0f);   // re-places both times as beats, at once
    f.host.set (Ids::DelayTimeLeft, 1.0f);
    f.host.set (Ids::DelayTimeRight, 1.0f);
    f.settle();

    f.host.tempoUnits[1].tempo = 90.0;
    // Announces the new tempo to the stage, after which the lines are cleared so that the echo
    // comes from the new impulse alone. One beat is 60 / 90 x 44100 = 29400 samples.
    f.host.tempoUnits[1].notifyTempoChanged();
    f.stage->clearBuffers();

    const auto wet = f.wetImpulseResponse (29500);
    EXPECT_EQ (firstAbove (wet, 0, 1.0e-6f), 29400);   // one beat at 90 bpm, placed at once
}

// Each repeat is the previous one inverted, through the damped write path: the k-th echo
// starts with (-feedback)^(k-1) (1 - damping)^k.
TEST (DelayStage, FeedbackRepeatsInvertAndDecay)
{
    struct Case { float feedbackParameter; double feedback; double damping; float level; };
    // In these cases the feedback parameter passes through up to the 0.97 limit, while damping
    // stays at 0.3 up to a half and then rises to 0.35 and 0.4.
    const Case cases[] = {
        { 0.0f,  0.0,  0.3,  1.0f },
        { 0.5f,  0.5,  0.3,  1.0f },
        { 0.75f, 0.75, 0.35, 0.5f },
        { 1.0f,  0.97, 0.4,  1.0f },   // limited, and darker
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "feedback " << c.feedbackParameter);
        DelayFixture f ({ { Ids::DelayTimeLeft, 0.125f }, { Ids::DelayTimeRight, 0.125f } });
        f.host.set (Ids::DelayFeedback, c.feedbackParameter);
        f.host.set (Ids::DelayAmount, c.level);
        f.settle();

        EXPECT_DOUBLE_EQ (f.stage->getLeftLine().feedback, c.feedback);
        EXPECT_NEAR (f.stage->getLeftLine().damping, c.damping, 1.0e-7);

        // 0.125 s is 5512.5 samples at 44.1 kHz, cut to whole samples.
        const int d = 5512;
        const auto wet = f.wetImpulseResponse (4 * d + 16);
        const double level = f.host.plain (Ids::DelayAmount);

        for (int k = 1; k <= 4; ++k)
        {
            // With feedback 0.5, damping 0.3 and level 1 the first echoes are 0.7, -0.245 and
            // 0.086. With feedback 0 the first power is still 1, so one echo remains and the later
            // ones are 0.
            const double expected = level * std::pow (-c.feedback, k - 1) * std::pow (1.0 - c.damping, k);
            EXPECT_NEAR (wet.getSample (0, k * d), expected, 1.0e-5) << "echo " << k;
            EXPECT_NEAR (wet.getSample (1, k * d), expected, 1.0e-5) << "echo " << k;
            EXPECT_NEAR (wet.getSample (0, k * d - 1), 0.0, 1.0e-5) << "before echo " << k;
        }
    }
}

// With crossfeed each line feeds back only from the other one: the left line's cross term
// sees the right line's output one sample late.
TEST (DelayStage, CrossfeedPingPongsAndKeepsTheAmount)
{
    const int dl = 5512, dr = 8820;
    DelayFixture f ({ { Ids::DelayTimeLeft, 0.125f }, { Ids::DelayTimeRight, 0.2f } });
    f.host.set (Ids::DelayFeedback, 0.5f);
    f.host.set (Ids::DelayCrossfeed, 1.0f);
    f.host.set (Ids::DelayCrossfeed, 1.0f);   // a repeated "on" must not lose the amount
    f.settle();

    // Crossfeed moves the amount from a line's own feedback to its cross term, and one of the two
    // is 0 at a time.
    EXPECT_DOUBLE_EQ (f.stage->getLeftLine().crossFeedback, 0.5);
    EXPECT_DOUBLE_EQ (f.stage->getLeftLine().feedback, 0.0);

    const auto wet = f.wetImpulseResponse (2 * dl + dr + 16, 2, 0);
    EXPECT_NEAR (wet.getSample (0, dl), 0.7, 1.0e-6);
    EXPECT_NEAR (energy (wet, 0, dl + 64, 2 * dl + dr), 0.0, 1.0e-12);   // no echo of its own at 2 dl
    // The impulse enters on the left only. Its echo crosses to the right line and appears inverted
    // at 5512 + 8820 = 14332 with 0.5 x 0.49 = 0.245; crossing back makes it positive again, 0.25
    // x 0.343 = 0.086 at 19845.
    EXPECT_NEAR (wet.getSample (1, dl + dr), -0.5 * 0.7 * 0.7, 1.0e-6);
    EXPECT_NEAR (wet.getSample (0, 2 * dl + dr + 1), 0.25 * 0.7 * 0.7 * 0.7, 1.0e-6);

    f.host.set (Ids::DelayCrossfeed, 0.0f);
    f.settle();
    EXPECT_DOUBLE_EQ (f.stage->getLeftLine().feedback, 0.5);
    EXPECT_DOUBLE_EQ (f.stage->getLeftLine().crossFeedback, 0.0);

    const auto own = f.wetImpulseResponse (2 * dl + 16, 2, 0);
    EXPECT_NEAR (own.getSample (0, 2 * dl), -0.5 * 0.7 * 0.7, 1.0e-6);
    EXPECT_NEAR (energy (own, 1, 0, 2 * dl + 16), 0.0, 1.0e-12);
}

// The pair loop holds both lines' state in registers; it must give the bits of the lines
// processed one sample at a time, left first, through glides, crossfeed and the ring's wrap.
TEST (FeedbackDelay, PairLoopMatchesSampleBySampleProcessing)
{
    struct Lines
    {
        std::unique_ptr<FeedbackDelay> left = std::make_unique<FeedbackDelay>();
        std::unique_ptr<FeedbackDelay> right = std::make_unique<FeedbackDelay>();

        explicit Lines (bool crossfeed)
        {
            // Each line reads the other's last output through a pointer, so both lines of a pair
            // must live equally long and stay at their place in memory.
            left->crossSource = &right->lastRead;
            right->crossSource = &left->lastRead;

            for (auto* line : { left.get(), right.get() })
            {
                line->noGlide = false;
                line->crossfeedOn = crossfeed;
                line->setSampleRate (48000.0);
                line->setFeedback (0.8);
                line->setDamping (0.35);
                line->outputLevel = 0.7;
            }

            // A half-sample delay makes the read position fractional, so the comparison covers
            // reads between two samples as well.
            left->setDelayImmediate (4800.5);
            right->setDelay (7000);
        }
    };

    for (const bool crossfeed : { false, true })
    {
        SCOPED_TRACE (crossfeed);
        Lines pair (crossfeed), single (crossfeed);
        juce::Random random (5);
        std::vector<float> inL (700), inR (700), outL (700), outR (700), expectedL (700), expectedR (700);

        // 700 blocks of 700 samples pass the 262144-sample ring's end.
        for (int block = 0; block < 700; ++block)
        {
            for (size_t i = 0; i < inL.size(); ++i)
            {
                inL[i] = block < 20 ? random.nextFloat() - 0.5f : 0.0f;
                inR[i] = block < 20 ? random.nextFloat() - 0.5f : 0.0f;
            }

            std::fill (outL.begin(), outL.end(), 0.0f);
            std::fill (outR.begin(), outR.end(), 0.0f);
            expectedL = outL;
            expectedR = outR;

            if (block == 30)   // a small change glides, on both line sets
                for (auto* lines : { &pair, &single })
                    lines->left->setDelay (5600);

            FeedbackDelay::processPair (*pair.left, *pair.right, inL.data(), inR.data(), outL.data(), outR.data(),
                                        static_cast<int> (inL.size()));

            // Left goes first in each sample, so the right line sees the left's current read while
            // the left sees the right's previous one. Swapping the two would change the crossfeed
            // result.
            for (size_t i = 0; i < inL.size(); ++i)
            {
                single.left->process (inL[i], expectedL[i]);
                single.right->process (inR[i], expectedR[i]);
            }

            // Compares bits, not values: 0 and -0 would pass as equal floats but differ here.
            ASSERT_EQ (0, std::memcmp (outL.data(), expectedL.data(), outL.size() * sizeof (float))) << block;
            ASSERT_EQ (0, std::memcmp (outR.data(), expectedR.data(), outR.size() * sizeof (float))) << block;
        }

        EXPECT_EQ (pair.left->readPosition, single.left->readPosition);
        EXPECT_EQ (pair.right->writeState, single.right->writeState);
        EXPECT_TRUE (std::any_of (expectedL.begin(), expectedL.end(), [] (float x) { return x != 0.0f; }));   // still ringing
    }
}

TEST (FeedbackDelay, SmallTimeChangesGlideAndLargeOnesJump)
{
    struct Case { int from; int to; bool glides; };
    const Case cases[] = {
        { 4410, 8820,  true },    // +100 ms at 44.1 kHz
        { 8820, 4410,  true },    // -100 ms
        { 4410, 13230, false },   // +200 ms
        { 13230, 4410, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to);
        auto line = std::make_unique<FeedbackDelay>();
        line->noGlide = false;
        line->setSampleRate (44100.0);
        line->setDelayImmediate (c.from);

        float out = 0.0f;

        for (int i = 0; i < 100; ++i)
            line->process (0.0f, out);

        line->setDelay (c.to);

        if (! c.glides)
        {
            EXPECT_EQ (line->readIncrement, 1.0);
            EXPECT_DOUBLE_EQ (line->getCurrentDelay(), c.to);
            continue;
        }

        // The head runs at a speed of m for the glide. From 4410 to 8820 m is 2^-0.735, about
        // 0.601, so it falls behind and the delay grows by 6000 x 0.399, to about 6805; the
        // opposite change gives m of about 1.664 and ends near 4834.
        const double m = std::exp2 ((c.from - c.to) / 6000.0);
        EXPECT_DOUBLE_EQ (line->readIncrement, m);

        // 7000 samples outlast the 6000 of a glide.
        for (int i = 0; i < 7000; ++i)
            line->process (0.0f, out);

        // Over the glide the delay moves by 6000 (1 - m); the head then runs at normal speed.
        EXPECT_EQ (line->readIncrement, 1.0);
        EXPECT_NEAR (line->getCurrentDelay(), c.from + 6000.0 * (1.0 - m), 2.0);
    }
}

TEST (FeedbackDelay, TimesAreKeptWithinTheHistoryAndAboveTheMinimum)
{
    auto line = std::make_unique<FeedbackDelay>();
    line->setSampleRate (48000.0);

    struct Case { int requested; double placed; };
    // The minimum is 10 ms, 480 samples at 48 kHz, and the maximum is 262143. With noGlide left as
    // constructed, even the one-sample step from 480 to 481 is placed at once.
    const Case cases[] = { { 0, 480.0 }, { -50, 480.0 }, { 479, 480.0 }, { 481, 481.0 }, { 300000, 262143.0 } };

    for (const auto& c : cases)
    {
        line->setDelay (c.requested);
        EXPECT_DOUBLE_EQ (line->getCurrentDelay(), c.placed) << c.requested;
    }

    // The immediate setter skips the 10 ms minimum and holds the delay to at least one sample.
    line->setDelayImmediate (0.25);
    EXPECT_DOUBLE_EQ (line->getCurrentDelay(), 1.0);
}

TEST (DelayStage, SwitchingOffFreezesTheEchoesAndClearingErasesThem)
{
    enum Action { stateOffThenOn, clearBuffers, requestClear };
    struct Case { Action action; int echoAt; };
    // echoAt counts from the impulse, with -1 for no echo. While the stage is off the line stands
    // still, so the 3000 samples spent there push the echo back by the same amount.
    const Case cases[] = { { stateOffThenOn, 5512 + 3000 }, { clearBuffers, -1 }, { requestClear, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.action));
        DelayFixture f ({ { Ids::DelayTimeLeft, 0.125f }, { Ids::DelayTimeRight, 0.125f } });
        f.settle();

        // 2048 samples are fewer than the delay of 5512, so the echo is still inside the line when
        // the action happens.
        auto first = impulse (2, 2048);
        render (*f.stage, first);

        if (c.action == stateOffThenOn)
        {
            f.host.set (Ids::DelayState, 0.0f);
            auto frozen = noise (2, 3000, 7);
            const auto dry = frozen;
            render (*f.stage, frozen);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < frozen.getNumSamples(); ++i)
                    ASSERT_EQ (frozen.getSample (ch, i), dry.getSample (ch, i));

            f.host.set (Ids::DelayState, 1.0f);
        }
        else if (c.action == clearBuffers)
        {
            f.stage->clearBuffers();
        }
        else
        {
            f.stage->requestClear();
        }

        juce::AudioBuffer<float> rest (2, 8192);
        rest.clear();
        render (*f.stage, rest);

        // Converts to an index within the last buffer: 8512 - 5048 = 3464 after the pause, which
        // is the 5512 - 2048 samples the echo had left to wait.
        const int expectedIndex = c.echoAt < 0 ? -1 : c.echoAt - (c.action == stateOffThenOn ? 2048 + 3000 : 2048);
        EXPECT_EQ (firstAbove (rest, 0, 1.0e-6f), expectedIndex);
    }
}

TEST (DelayStage, LevelZeroPassesTheInputUnchanged)
{
    DelayFixture f ({ { Ids::DelayAmount, 0.0f }, { Ids::DelayFeedback, 0.8f } });

    auto signal = noise (2, 20000, 3);
    const auto dry = signal;
    render (*f.stage, signal);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (signal.getSample (c, i), dry.getSample (c, i)) << c << " " << i;
}

TEST (DelayStage, MonoBufferRunsOnlyTheLeftLine)
{
    DelayFixture f ({ { Ids::DelayTimeLeft, 0.2f } });
    // An unmoved write position shows that the right line was not run at all, which its absent
    // output channel alone could not show.
    const int rightWrite = f.stage->getRightLine().writePosition;

    const auto wet = f.wetImpulseResponse (9000, 1);
    EXPECT_EQ (firstAbove (wet, 0, 1.0e-6f), 8820);
    EXPECT_EQ (f.stage->getRightLine().writePosition, rightWrite);
}

} // namespace
