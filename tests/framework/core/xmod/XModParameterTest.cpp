/*
 * Drives modulated destinations through a test stage and checks what reaches their callbacks and
 * when they leave the update queue. A host change or a running envelope queues a destination; each
 * pass then advances it by 32 samples and delivers the base value combined with the modulation.
 * Tests usually add a destination, set host values, run a few passes to settle the ramps, and only
 * then start a note or measure. Cutoff is added first, so its results are at index 0 of the
 * stage's records.
 */
#include "XModTestRig.h"

#include "support/AllocationCounter.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane::test
{
namespace
{

// With 32 samples per pass, a beat at 120 bpm lasts 24000 samples, or 750 passes.
constexpr float rate = 48000.0f;
constexpr int pass = 32;

using Stage = XModTestStage<AudioProcessorBase, XModParameter>;

// The stage is built on the processor's state and the unit, so it is declared last and destroyed
// first.
class XModParameterTest : public ::testing::Test
{
protected:
    // The stage owns the new parameter, and the reference stays valid as long as the stage keeps
    // it. The default depth of 100 lets a full envelope span the whole host range.
    XModParameter& addCutoff (XModParameterType type = additiveModulation, int depth = 100)
    {
        return stage.addDestination ("Cutoff", std::make_unique<XModParameter> (unit, depth, type, XModParameter::Shapes()));
    }

    void set (const juce::String& id, float value) { setPlainValue (processor.state, id, value); }
    void runPasses (int count) { for (int i = 0; i < count; ++i) stage.processQueuedParameters (pass); }

    /** Envelope on at full amount with a one-beat attack (0.5 s at 120 bpm: 24000 samples). */
    void enableSlowAttack()
    {
        set ("CutoffEnvAttack", 1.0f);
        set ("CutoffEnvAmp", 1.0f);
        runPasses (3);   // a change and the rest of its four-step ramp
    }

    ohm::mppi::TimeUnit unit;
    TestProcessor processor { makeXModLayout (unit, { "Cutoff", "Pan" }) };
    Stage stage { processor.state, unit, rate };
};

TEST_F (XModParameterTest, CombineRulesFollowTheirTypeAndClampToTheHostRange)
{
    struct Case { XModParameterType type; int depth; float base, sum, expected; };
    // Additive gives base + depth * sum, exponential base * 2^(depth * sum), multiplicative base *
    // (1 + depth * sum). The result is then clamped to 0 to 100: 40 * 2^2 = 160 becomes 100, and
    // 50 * (1 - 2) = -50 becomes 0.
    const Case cases[] {
        { additiveModulation,        10, 50.0f,  1.0f,  60.0f },
        { additiveModulation,        10, 50.0f, -1.0f,  40.0f },
        { additiveModulation,       100, 50.0f,  0.8f, 100.0f },   // above the range
        { additiveModulation,       100, 50.0f, -0.8f,   0.0f },   // below it
        { exponentialModulation,    -10, 40.0f,  0.1f,  20.0f },   // 2^-1 halves the base
        { exponentialModulation,      1, 40.0f,  1.0f,  80.0f },
        { exponentialModulation,      2, 40.0f,  1.0f, 100.0f },
        { multiplicativeModulation,   1, 50.0f,  0.5f,  75.0f },
        { multiplicativeModulation,   1, 50.0f, -2.0f,   0.0f },   // product below rangeStart
        { multiplicativeModulation,   3, 50.0f,  1.0f, 100.0f },
    };

    for (const auto& c : cases)
    {
        XModParameter parameter (unit, c.depth, c.type, {});
        // Binding supplies the range that combine() clamps to; no stage or pass is needed for this
        // calculation.
        parameter.bindHostParameter (processor.state.getParameter ("Cutoff"));

        EXPECT_FLOAT_EQ (parameter.combine (c.base, c.sum), c.expected)
            << "type " << int (c.type) << " depth " << c.depth << " base " << c.base << " sum " << c.sum;
    }
}

TEST_F (XModParameterTest, BindingTakesTheHostValueAndRangeWithoutDelivering)
{
    // Set before binding, so that 30 can only come from the host's current value and not from the
    // default of 50.
    set ("Cutoff", 30.0f);
    auto& cutoff = addCutoff();

    EXPECT_FLOAT_EQ (cutoff.getNextValue(), 30.0f);
    EXPECT_FLOAT_EQ (cutoff.getRangeStart(), 0.0f);
    EXPECT_FLOAT_EQ (cutoff.getRangeEnd(), 100.0f);
    // Binding queues the destination but leaves the callback alone until the first pass.
    EXPECT_TRUE (cutoff.isQueued());
    EXPECT_EQ (stage.deliveries[0], 0);
    EXPECT_EQ (cutoff.getNumSubParameters(), 14);   // the framework's LFO and envelope sets

    runPasses (1);
    EXPECT_GE (stage.deliveries[0], 1);
    EXPECT_FLOAT_EQ (stage.lastValues[0], 30.0f);
}

TEST_F (XModParameterTest, WithoutRunningModulatorsTheBaseRampsAndThenLeavesTheQueues)
{
    auto& cutoff = addCutoff (multiplicativeModulation);
    // Lets the update queued by binding finish, so that the queueing seen below is caused by the
    // host change alone.
    runPasses (3);
    ASSERT_FALSE (cutoff.isQueued());

    set ("Cutoff", 80.0f);
    EXPECT_TRUE (cutoff.isQueued());

    runPasses (10);
    EXPECT_FLOAT_EQ (stage.lastValues[0], 80.0f);
    EXPECT_FALSE (cutoff.isQueued());

    // Once the ramp has ended, further passes must not call the callback again.
    const int deliveries = stage.deliveries[0];
    runPasses (10);
    EXPECT_EQ (stage.deliveries[0], deliveries);
}

// A host change racing with the pass that ends a ramp, replayed in order: the new target
// reaches the ramp after that pass's step, and the pass then clears the change mark.
struct LateChangeProbe final : XModParameter
{
    using XModParameter::XModParameter;
    // Moves the ramp directly, without the change mark that a host change would leave.
    void setTargetBehindTheMark (float value) { ramp.setTarget (value); }
};

TEST_F (XModParameterTest, AChangeWhoseMarkTheEndingRampClearedStillRampsAllTheWay)
{
    auto owned = std::make_unique<LateChangeProbe> (unit, 100, additiveModulation, XModParameter::Shapes());
    // Taken before ownership moves to the stage; the object itself stays where it is, so the
    // reference remains valid.
    auto& probe = *owned;
    stage.addDestination ("Cutoff", std::move (owned));
    runPasses (3);
    ASSERT_FALSE (probe.isQueued());

    probe.setTargetBehindTheMark (80.0f);
    // Queues the destination with no mark set, so the unfinished ramp alone has to keep it there
    // until 80 is reached.
    probe.requestRampQueue();
    runPasses (10);

    EXPECT_FLOAT_EQ (stage.lastValues[0], 80.0f);
    EXPECT_FALSE (probe.isQueued());
}

TEST_F (XModParameterTest, ARunningEnvelopeKeepsTheDestinationQueuedUntilItsTriggerIsCleared)
{
    auto& cutoff = addCutoff();
    enableSlowAttack();

    stage.startNote (60, 1.0f);
    // Read after the note start, so that only deliveries made by the passes are counted.
    const int before = stage.deliveries[0];
    runPasses (50);

    // One delivery per pass although the base is steady. The envelope has then climbed 1600 /
    // 24000 of its way, which adds about 6.67 to the base.
    EXPECT_EQ (stage.deliveries[0] - before, 50);
    EXPECT_TRUE (cutoff.isQueued());

    // 50 passes of 32 samples into a 24000-sample attack, at depth 100 above the base of 50.
    EXPECT_NEAR (stage.lastValues[0], 50.0f + 100.0f * (50.0f * pass / 24000.0f), 1.0e-3f);

    // Without a trigger the envelope no longer holds the destination in the queue, so deliveries
    // must stop.
    stage.clearModulatorTriggers();
    runPasses (3);
    EXPECT_FALSE (cutoff.isQueued());

    const int stopped = stage.deliveries[0];
    runPasses (5);
    EXPECT_EQ (stage.deliveries[0], stopped);
}

TEST_F (XModParameterTest, ModulatorsAdvanceOncePerPassHoweverOftenTheDestinationUpdates)
{
    auto& cutoff = addCutoff();
    enableSlowAttack();

    stage.startNote (60, 1.0f);
    // A one-beat attack is 0.5 s * 48000 = 24000 samples, counted down as the envelope advances.
    const int samplesLeft = cutoff.getEnvelope().getSamplesLeft();
    ASSERT_EQ (samplesLeft, 24000);

    // Both updates belong to one pass: the processor's full update and its queue drain.
    stage.updateParameters (pass);
    stage.processQueuedParameters (pass);
    EXPECT_EQ (cutoff.getEnvelope().getSamplesLeft(), samplesLeft - pass);

    // The drain above ended the pass, so this update belongs to a new one and advances by 32
    // samples, to 23936. The second call falls in the same pass and must leave the count alone.
    cutoff.update (float (pass));
    EXPECT_EQ (cutoff.getEnvelope().getSamplesLeft(), samplesLeft - 2 * pass);
    cutoff.update (float (pass));
    EXPECT_EQ (cutoff.getEnvelope().getSamplesLeft(), samplesLeft - 2 * pass);
}

TEST_F (XModParameterTest, NoteStartRestartsTheAttackFromTheCurrentLevel)
{
    auto& cutoff = addCutoff();
    // A one-beat release lasts 24000 samples, so ten passes, 320 samples, leave the envelope still
    // above zero in its release stage.
    set ("CutoffEnvRelease", 1.0f);
    enableSlowAttack();

    stage.startNote (60, 1.0f);
    runPasses (100);
    stage.releaseNote();
    runPasses (10);

    auto& envelope = cutoff.getEnvelope();
    ASSERT_EQ (envelope.getStage(), XAdsr::release);
    // Saved before the new note, which must climb from here rather than from zero. The full attack
    // time covers the remaining distance, so the step is (1 - level) / 24000, flatter than a fresh
    // attack.
    const double level = envelope.getLevel();
    ASSERT_GT (level, 0.0);

    stage.startNote (60, 1.0f);
    EXPECT_EQ (envelope.getStage(), XAdsr::attack);
    EXPECT_DOUBLE_EQ (envelope.getLevel(), level);
    EXPECT_NEAR (envelope.getStep(), (1.0 - level) / 24000.0, 1.0e-12);
}

TEST_F (XModParameterTest, SnapDuringTheAttackRestartsItFromZeroOverTheSamplesLeft)
{
    auto& cutoff = addCutoff();
    enableSlowAttack();

    stage.startNote (60, 1.0f);
    runPasses (20);

    auto& envelope = cutoff.getEnvelope();
    ASSERT_EQ (envelope.getStage(), XAdsr::attack);
    ASSERT_GT (envelope.getLevel(), 0.0);

    // After 20 passes, 640 samples are used up and 23360 remain. Snapping drops the level to 0 but
    // keeps that count, so the step becomes 1 / 23360 and the peak still comes on time.
    cutoff.snapToTarget();
    EXPECT_EQ (envelope.getLevel(), 0.0);
    EXPECT_DOUBLE_EQ (envelope.getStep(), 1.0 / envelope.getSamplesLeft());
}

TEST_F (XModParameterTest, LockedHostParameterChangesAreIgnored)
{
    auto& cutoff = addCutoff();
    // Empties the queue first; otherwise the destination would still be queued from binding.
    runPasses (3);

    auto* host = dynamic_cast<ProcessorParameterBase*> (processor.state.getParameter ("Cutoff"));
    ASSERT_NE (host, nullptr);
    host->locked = true;

    // The host value itself is frozen too, so notify the listeners directly.
    processor.state.getParameter ("Cutoff")->sendValueChangedMessageToListeners (0.9f);
    // The message carried 0.9, which is 90 on this range, yet the target has to stay at the
    // default 50.
    EXPECT_FALSE (cutoff.isQueued());
    EXPECT_FLOAT_EQ (cutoff.getTarget(), 50.0f);
}

TEST_F (XModParameterTest, TempoChangesReconvertEveryTimeSetting)
{
    auto& cutoff = addCutoff();
    set ("CutoffEnvAttack", 1.0f);
    set ("CutoffEnvRelease", 2.0f);
    set ("CutoffLfoRate", 4.0f);
    runPasses (2);

    struct Case { double bpm; float attack, release, period; };
    // Seconds are beats * 60 / bpm. The LFO rate is a period in beats, so 4 beats last 2 s at 120
    // bpm and 4 s at 60 bpm.
    const Case cases[] {
        { 120.0, 0.5f,  1.0f, 2.0f },
        {  60.0, 1.0f,  2.0f, 4.0f },
        { 240.0, 0.25f, 0.5f, 1.0f },
    };

    for (const auto& c : cases)
    {
        unit.tempo = c.bpm;
        // No pass runs between this call and the checks, so the notification itself has to convert
        // the times again.
        unit.notifyTempoChanged();

        EXPECT_FLOAT_EQ (cutoff.getEnvelope().getAttackTime(), c.attack) << c.bpm;
        EXPECT_FLOAT_EQ (cutoff.getEnvelope().getReleaseTime(), c.release) << c.bpm;
        EXPECT_FLOAT_EQ (cutoff.getLfo().getBank().getPeriod(), c.period) << c.bpm;
    }
}

TEST_F (XModParameterTest, ModulatedProcessingAllocatesNothing)
{
    auto& cutoff = addCutoff (exponentialModulation, 1);
    auto& pan = stage.addDestination ("Pan", std::make_unique<XModParameter> (unit, 1, additiveModulation, XModParameter::Shapes()));

    // Turns on smoothing, sample hold and the envelope slope as well, so that the measured passes
    // run these paths too.
    for (const auto* id : { "Cutoff", "Pan" })
    {
        const juce::String prefix (id);
        set (prefix + "LfoDepth", 0.5f);
        set (prefix + "LfoRate", 0.25f);
        set (prefix + "LfoSmooth", 0.3f);
        set (prefix + "LfoSnH", 0.2f);
        set (prefix + "EnvAttack", 0.25f);
        set (prefix + "EnvSusLvl", 0.7f);
        set (prefix + "EnvSusTime", 8.0f);
        set (prefix + "EnvAmp", 0.8f);
    }
    // Settles the changed settings before counting starts.
    runPasses (2);

    AllocationCounter counter;

    // A quarter-beat attack takes 6000 samples, so the 6400 samples of each held note go past it
    // into the slope. The tempo notification is measured too.
    for (int note = 0; note < 4; ++note)
    {
        stage.startNote (60 + note, 1.0f);
        runPasses (200);
        stage.releaseNote();
        runPasses (100);
        unit.notifyTempoChanged();
    }

    stage.clearModulatorTriggers();
    stage.wakeModulators();
    runPasses (10);

    // Read before the checks below, which also prove that the modulators were enabled and that the
    // zero was not the result of idle passes.
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_TRUE (cutoff.getLfo().isEnabled());
    EXPECT_TRUE (pan.getEnvelope().isEnabled());
}

} // namespace
} // namespace korvane::test
