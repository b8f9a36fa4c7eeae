/*
 * Checks the parameter set's helper calls against a live processor: locking single parameters and
 * named groups, resetting, and the ID lists and ID tests the helpers return. The fixture owns the
 * processor and gathers lock flags and suffixed IDs into string lists that a test can compare
 * whole. A ValueRecorder shows what listeners were told, which reading a value back can't show. It
 * is attached after the setup writes, so that its entries come from the call under test.
 */
#include "ExpectedParameters.h"
#include "ParameterSetFixture.h"

#include "core/parameters/ModulatorParameters.h"
#include "core/parameters/ProcessorParameterBase.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace dunmoor_test;

// A null pointer or a parameter of another base type gives a null cast and counts as unlocked, so
// lockedIds() can pass its cast result straight in.
bool isLocked (juce::RangedAudioParameter* p)
{
    auto* base = dynamic_cast<korvane::ProcessorParameterBase*> (p);
    return base != nullptr && base->locked.load();
}

/** Records the last value each watched parameter told its listeners. */
struct ValueRecorder : juce::AudioProcessorParameter::Listener
{
    // The value arrives normalised to 0..1, not in range units. A later call overwrites an earlier
    // one, and an index without an entry means that parameter reported no change.
    void parameterValueChanged (int index, float value) override { last[index] = value; }
    void parameterGestureChanged (int, bool) override {}

    std::map<int, float> last;
};

class ParameterHelpersTest : public ::testing::Test
{
protected:
    // Gives the sub-parameter IDs only, in the order of subParameterSuffixes; a caller that wants
    // the destination as well must add it.
    juce::StringArray idsWithSuffixes (const juce::String& destination)
    {
        juce::StringArray ids;

        for (const auto* suffix : subParameterSuffixes)
            ids.add (destination + suffix);

        return ids;
    }

    // Lists IDs in processor order, so a test that shouldn't depend on that order sorts both sides
    // before comparing.
    juce::StringArray lockedIds()
    {
        juce::StringArray ids;

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); isLocked (ranged))
                ids.add (ranged->getParameterID());

        return ids;
    }

    ParameterSetProcessor processor;
    // Bound to a member of processor, so it must stay declared after it.
    Dunmoor::Parameters& parameters = processor.parameters;
};

TEST_F (ParameterHelpersTest, LockingADestinationLocksItsSubParametersToo)
{
    parameters.setParameterLocked ("HpfFrequency", true);

    auto expected = idsWithSuffixes ("HpfFrequency");
    expected.add ("HpfFrequency");
    // Sorting both lists makes this a test of which IDs are locked, not of their order.
    expected.sort (false);
    auto locked = lockedIds();
    locked.sort (false);
    EXPECT_EQ (locked, expected);

    parameters.setParameterLocked ("HpfFrequency", false);
    EXPECT_TRUE (lockedIds().isEmpty());

    // HpfState brings no sub-parameters with it, so exactly one ID is locked.
    parameters.setParameterLocked ("HpfState", true);
    EXPECT_EQ (lockedIds(), juce::StringArray ("HpfState"));

    // An unknown ID must change nothing; the lock from the step before is still the only one.
    parameters.setParameterLocked ("NoSuchParameter", true);
    EXPECT_EQ (lockedIds(), juce::StringArray ("HpfState"));
}

TEST_F (ParameterHelpersTest, ALockedParameterKeepsItsValueAgainstTheHost)
{
    // Must come before the lock, since a locked parameter refuses this kind of write.
    processor.set ("DistortionDrive", 0.25f);
    parameters.setLockGroupLocked ("distortionLock", true);
    processor.set ("DistortionDrive", 0.75f);
    // The group lock reaches sub-parameters too: this depth wasn't set before, so it must stay at
    // 0.
    processor.set ("DistortionDriveLfoDepth", 0.5f);

    EXPECT_FLOAT_EQ (processor.plain ("DistortionDrive"), 0.25f);
    EXPECT_FLOAT_EQ (processor.plain ("DistortionDriveLfoDepth"), 0.0f);

    parameters.setLockGroupLocked ("distortionLock", false);
    // The same write now succeeds, which shows that the lock, not the value, stopped it earlier.
    processor.set ("DistortionDrive", 0.75f);
    EXPECT_FLOAT_EQ (processor.plain ("DistortionDrive"), 0.75f);
}

TEST_F (ParameterHelpersTest, LockGroupsLockTheirPanelsParameters)
{
    // plainCount is the number of IDs the group lists, and destinations says how many of those
    // bring fifteen sub-parameters. For hpfLock that makes 5 + 15 * 2 = 35 locked parameters, for
    // seqLock 10 + 15 * 0 = 10.
    struct Case { const char* key; std::size_t plainCount; std::size_t destinations; };
    const Case cases[] = {
        { "hpfLock", 5, 2 }, { "distortionLock", 5, 3 }, { "chorusLock", 5, 3 }, { "delayLock", 8, 2 },
        { "reverbLock", 8, 5 }, { "pitchBendRangeLock", 1, 0 }, { "seqLock", 10, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto group = Dunmoor::Parameters::getLockGroupIds (c.key);
        EXPECT_EQ (static_cast<std::size_t> (group.size()), c.plainCount);

        parameters.setLockGroupLocked (c.key, true);
        EXPECT_EQ (static_cast<std::size_t> (lockedIds().size()), c.plainCount + 15 * c.destinations);

        // A matching total could still come from the wrong parameters, so the listed ones are
        // checked by ID.
        for (const auto& id : group)
            EXPECT_TRUE (isLocked (processor.parameter (id))) << id;

        // The group must be released before the next row, because lockedIds() counts locks across
        // the whole set.
        parameters.setLockGroupLocked (c.key, false);
        EXPECT_TRUE (lockedIds().isEmpty());
    }

    EXPECT_TRUE (Dunmoor::Parameters::getLockGroupIds ("noSuchLock").isEmpty());
}

TEST_F (ParameterHelpersTest, LockingTheSequencerEndsRecording)
{
    // Recording has to be on first, or the lock would have nothing to switch off.
    processor.set ("SeqRecord", 1.0f);
    ValueRecorder recorder;
    auto* record = processor.parameter ("SeqRecord");
    record->addListener (&recorder);

    parameters.setLockGroupLocked ("seqLock", true);

    EXPECT_EQ (processor.plain ("SeqRecord"), 0.0f);
    EXPECT_EQ (recorder.last[record->getParameterIndex()], 0.0f);
    EXPECT_EQ (Dunmoor::Parameters::getSequencerLockIds(), Dunmoor::Parameters::getLockGroupIds ("seqLock"));
    // The parameter outlives the local recorder, so it must not keep a pointer to it.
    record->removeListener (&recorder);
}

TEST_F (ParameterHelpersTest, XlfoIdsAreDestinationsFollowedByAnLfoSuffix)
{
    struct Case { const char* id; bool expected; };
    // An ID needs both halves: LfoSpeed + LfoRate passes, HpfState + LfoRate fails because
    // HpfState isn't a destination, and LfoRate alone has nothing in front of the suffix.
    const Case cases[] = {
        { "LfoSpeedLfoRate", true }, { "HpfFrequencyLfoRetrigger", true }, { "VolumeLfoShape", true },
        { "FilterEnvLfoResync", true }, { "ReverbMixLfoFadeIn", true },
        { "LfoShapes", false },          // contains "LfoShape" but is a selector of its own
        { "LfoSpeed", false }, { "LfoRetrig", false }, { "LfoDelay", false }, { "LfoRate", false },
        { "VolumeEnvAttack", false }, { "HpfStateLfoRate", false }, { "NoSuchThingLfoRate", false }, { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameters.isXlfoParameterId (c.id), c.expected) << c.id;
}

TEST_F (ParameterHelpersTest, AmountIdListsFollowTheirBlocks)
{
    struct Case { juce::StringArray ids; const char* prefix; int count; };
    const Case cases[] = {
        { Dunmoor::Parameters::getVelocityAmountIds(), "VelDestAmount", 13 },
        { Dunmoor::Parameters::getAftertouchAmountIds(), "AftDestAmount", 13 },
        { Dunmoor::Parameters::getControlWheelAmountIds(), "CtrlDestAmount", 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prefix);
        juce::StringArray fromTable;

        for (const auto& expected : expectedParameters)
            if (juce::String (expected.id).startsWith (c.prefix))
                fromTable.add (expected.id);

        // The fixed count keeps two empty or equally shortened lists from passing as equal.
        EXPECT_EQ (fromTable.size(), c.count);
        // StringArray equality goes by position, so the helper must return the IDs in table order.
        EXPECT_EQ (c.ids, fromTable);
    }

    const auto wheel = Dunmoor::Parameters::getControlWheelAmountIds();
    EXPECT_EQ (wheel[0], juce::String ("CtrlDestAmountFilterFreq"));
    EXPECT_EQ (wheel[wheel.size() - 1], juce::String ("CtrlDestAmountOsc2ModPwm"));
}

TEST_F (ParameterHelpersTest, SliderIdsAreTheDestinationAndItsEnvelopeSettings)
{
    const juce::StringArray expected { "ChorusRate", "ChorusRateEnvVelo", "ChorusRateEnvAttack", "ChorusRateEnvDecay",
                                       "ChorusRateEnvSusLvl", "ChorusRateEnvSusTime", "ChorusRateEnvRelease" };
    const auto ids = Dunmoor::Parameters::getSliderParameterIds ("ChorusRate");
    EXPECT_EQ (ids, expected);

    for (const auto& id : ids)
        EXPECT_NE (processor.parameter (id), nullptr) << id;
}

TEST_F (ParameterHelpersTest, ModulatorResetLeavesOtherParametersAlone)
{
    // The first two are sub-parameters and must fall back to 0. The last two must survive, though
    // ChorusRate is the destination those sub-parameters belong to.
    processor.set ("ChorusRateLfoDepth", 0.5f);
    processor.set ("ChorusRateEnvAttack", 2.0f);
    processor.set ("ChorusRate", 2.0f);
    processor.set ("macro1", 0.5f);

    parameters.resetModulatorParameters();

    EXPECT_FLOAT_EQ (processor.plain ("ChorusRateLfoDepth"), 0.0f);
    EXPECT_FLOAT_EQ (processor.plain ("ChorusRateEnvAttack"), 0.0f);
    EXPECT_FLOAT_EQ (processor.plain ("ChorusRate"), 2.0f);
    EXPECT_FLOAT_EQ (processor.plain ("macro1"), 0.5f);
}

TEST_F (ParameterHelpersTest, FullResetRestoresEveryDefaultAndTellsListeners)
{
    // Moves each parameter off its default so that the reset has something to change: a default of
    // 0.8 goes to 0, one of 0.5 or less goes to 1.
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue() > 0.5f ? 0.0f : 1.0f);

    // Attached only now, so that the moves above leave no entries.
    ValueRecorder recorder;

    for (auto* p : processor.getParameters())
        p->addListener (&recorder);

    parameters.resetAllParameters();

    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        SCOPED_TRACE (ranged->getParameterID());
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue());
        // Checked before the lookup below, because operator[] would add a 0 for a missing index
        // and then match any default of 0.
        ASSERT_EQ (recorder.last.count (p->getParameterIndex()), 1u);
        EXPECT_FLOAT_EQ (recorder.last[p->getParameterIndex()], p->getDefaultValue());
        p->removeListener (&recorder);
    }
}

// A locked parameter ignores the reset; nobody may be told it now holds its default.
TEST_F (ParameterHelpersTest, ResetSkipsLockedParameters)
{
    // modulatorReset chooses which of the two resets runs; the same sub-parameter is tried with
    // both.
    struct Case { const char* id; float value; bool modulatorReset; };
    const Case cases[] = {
        { "PitchBendRange", 12.0f, false },
        { "DelayFeedbackLfoDepth", 0.5f, false },
        { "DelayFeedbackLfoDepth", 0.5f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* p = processor.parameter (c.id);
        processor.set (c.id, c.value);
        parameters.setParameterLocked (c.id, true);

        ValueRecorder recorder;
        p->addListener (&recorder);

        if (c.modulatorReset)
            parameters.resetModulatorParameters();
        else
            parameters.resetAllParameters();

        // Detached before unlocking, so that the recorder covers the reset alone.
        p->removeListener (&recorder);
        parameters.setParameterLocked (c.id, false);

        EXPECT_FLOAT_EQ (processor.plain (c.id), c.value);
        EXPECT_TRUE (recorder.last.empty());
    }
}

} // namespace
