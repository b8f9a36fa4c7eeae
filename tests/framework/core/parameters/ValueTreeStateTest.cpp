/*
 * Runs the parameter classes inside a juce::AudioProcessorValueTreeState, as a plug-in would use
 * them. makeLayout builds one group of seven parameters, and the fixture hands it to a test
 * processor and offers lookups by ID. Tests move parameters through the host interface and read
 * the result back from the raw value, a listener and a copy of the state tree, which hold host
 * units, while getValue is normalised. GoogleTest builds a new fixture for each TEST_F, so values
 * and locks do not carry over. The last test checks group filling without a processor.
 */
#include "core/parameters/ModulatorParameters.h"
#include "core/parameters/ProcessorParameterBool.h"
#include "core/parameters/ProcessorParameterFloat.h"
#include "core/parameters/ProcessorParameterGroup.h"
#include "core/parameters/ProcessorParameterInt.h"
#include "core/parameters/RangeConversions.h"

#include "support/TestProcessor.h"
#include "support/JucePrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace korvane;

// Covers plain, timebase and modulator parameters with skewed, stepped and curve-driven ranges.
// The order in which they are pushed must match allIds, because a later test compares the two
// index by index.
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> filter;
    filter.push_back (std::make_unique<ProcessorParameterFloat> ("cutoff", "Cutoff",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f, 1.0f, 0.3f),
                                                                 1000.0f, "Hz"));
    filter.push_back (std::make_unique<ProcessorParameterFloat> ("resonance", "Resonance",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f), 0.2f));
    filter.push_back (std::make_unique<TimebaseProcessorParameterFloat> ("attack", "Attack",
                                                                         juce::NormalisableRange<float> (0.0f, 10.0f, exponentialTimeFrom0to1,
                                                                                                         exponentialTimeTo0to1),
                                                                         0.5f, "s"));
    filter.push_back (std::make_unique<ProcessorParameterInt> ("octave", "Octave", -2, 2, 0));
    filter.push_back (std::make_unique<ProcessorParameterBool> ("sync", "Sync", false));
    // Modulator parameters take the modulator's name and their own name separately; the host sees
    // them joined by a space.
    filter.push_back (std::make_unique<ModulatorParameterFloat> ("cutoff_lfo_rate", "Cutoff", "LFO Rate",
                                                                 juce::NormalisableRange<float> (1.0f / 64.0f, 256.0f, lfoRateFrom0to1, lfoRateTo0to1),
                                                                 2.0f, "Hz"));
    filter.push_back (std::make_unique<ModulatorParameterInt> ("cutoff_lfo_wave", "Cutoff", "LFO Wave", 0, 4, 1));

    auto group = std::make_unique<ProcessorParameterGroup> ("filter", "Filter", "|");
    // addChildren moves the pointers out of the vector, so afterwards filter holds nulls and the
    // group owns the parameters.
    group->addChildren (filter);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (group));
    return layout;
}

// A parameter added to makeLayout has to be added here at the same position, or the loops over IDs
// miss it and the group test fails.
const char* const allIds[] = { "cutoff", "resonance", "attack", "octave", "sync", "cutoff_lfo_rate", "cutoff_lfo_wave" };

// Keeps the ID and host-unit value of each notification. The state stores a plain pointer to its
// listeners, so a recorder has to be removed before it goes out of scope.
struct ChangeRecorder : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String& id, float newValue) override { changes.push_back ({ id, newValue }); }
    std::vector<std::pair<juce::String, float>> changes;
};

class ParametersInValueTreeState : public testing::Test
{
protected:
    // Members are initialised in declaration order, so processor has to stand before the reference
    // into it.
    test::TestProcessor processor { makeLayout() };
    juce::AudioProcessorValueTreeState& state = processor.state;

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = state.getParameter (id);
        // ASSERT_NE cannot be used here: it returns without a value, and this function returns a
        // reference.
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    ProcessorParameterBase& base (const juce::String& id)
    {
        // The locked flag belongs to ProcessorParameterBase, not to the JUCE type that the state
        // hands out, hence the cast.
        auto* b = dynamic_cast<ProcessorParameterBase*> (&parameter (id));
        EXPECT_NE (b, nullptr) << id;
        return *b;
    }
};

TEST_F (ParametersInValueTreeState, StartAtTheirDefaults)
{
    const std::map<juce::String, float> defaults {
        { "cutoff", 1000.0f }, { "resonance", 0.2f }, { "attack", 0.5f }, { "octave", 0.0f },
        { "sync", 0.0f }, { "cutoff_lfo_rate", 2.0f }, { "cutoff_lfo_wave", 1.0f },
    };

    for (const auto& [id, expected] : defaults)
    {
        // The tolerance scales with the default: 0.01 for 1000, but none for octave and sync,
        // which must be exactly 0.
        EXPECT_NEAR (state.getRawParameterValue (id)->load(), expected, expected * 1.0e-5f) << id;
        EXPECT_FLOAT_EQ (parameter (id).getValue(), parameter (id).getDefaultValue()) << id;
    }
}

TEST_F (ParametersInValueTreeState, HostChangesReachTheStateInHostUnits)
{
    struct Case { const char* id; float normalised; float expectedValue; };
    // The expected values show snapping and rounding: 0.456 goes to the nearest 0.01, and wave
    // 0.75 * 4 is 3. The rate curve gives 2^(14 * 0.5 - 6) = 2.
    const Case cases[] = {
        { "resonance", 0.456f, 0.46f },
        { "octave", 1.0f, 2.0f },
        { "octave", 0.4f, 0.0f },        // -0.4 rounds to 0
        { "sync", 0.7f, 1.0f },
        { "cutoff_lfo_rate", 0.5f, 2.0f },
        { "cutoff_lfo_rate", 1.0f, 256.0f },
        { "cutoff_lfo_wave", 0.75f, 3.0f },
        { "attack", 1.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        // Moves to the far end before the listener is added, so this step is not recorded. Without
        // it a parameter already at its target, such as the rate at 0.5, might have no change to
        // report.
        parameter (c.id).setValueNotifyingHost (c.normalised > 0.5f ? 0.0f : 1.0f);   // so that every case is a change

        ChangeRecorder recorder;
        state.addParameterListener (c.id, &recorder);
        parameter (c.id).setValueNotifyingHost (c.normalised);
        // Removed before the assertions: a failing ASSERT_ leaves the function and destroys the
        // recorder, which the state would otherwise still point to.
        state.removeParameterListener (c.id, &recorder);

        SCOPED_TRACE (testing::Message() << c.id << " at " << c.normalised);
        EXPECT_FLOAT_EQ (state.getRawParameterValue (c.id)->load(), c.expectedValue);
        ASSERT_FALSE (recorder.changes.empty());
        EXPECT_EQ (recorder.changes.back().first, c.id);
        EXPECT_FLOAT_EQ (recorder.changes.back().second, c.expectedValue);

        // copyState writes pending parameter values into the tree before copying it, so the test
        // need not wait for the state's timer.
        const auto saved = state.copyState();
        const auto child = saved.getChildWithProperty ("id", c.id);
        EXPECT_FLOAT_EQ (static_cast<float> (child.getProperty ("value")), c.expectedValue);
    }
}

TEST_F (ParametersInValueTreeState, TextsRoundTripThroughTheHostInterface)
{
    for (const auto* id : allIds)
    {
        auto& p = parameter (id);

        for (int i = 0; i <= 20; ++i)
        {
            p.setValueNotifyingHost (static_cast<float> (i) / 20.0f);
            // Reads the position back because i / 20 may not be a legal one: octave at 0.05 is
            // -1.8, which rounds to -2 and reads as 0.
            const auto expected = p.getValue();
            const auto text = p.getCurrentValueAsText();

            // Moves well away first, so that the text alone has to bring the parameter back. If
            // parsing had no effect, the value would stay at the wrong end.
            p.setValueNotifyingHost (expected > 0.5f ? 0.0f : 1.0f);
            p.setValueNotifyingHost (p.getValueForText (text));

            ASSERT_NEAR (p.getValue(), expected, 1.0e-5f) << id << " via \"" << text << "\"";
        }
    }

    EXPECT_EQ (parameter ("cutoff").getText (parameter ("cutoff").getDefaultValue(), 0), "1000");
    EXPECT_EQ (parameter ("resonance").getText (0.5f, 0), "0.50");
    EXPECT_EQ (parameter ("octave").getText (1.0f, 0), "2");
    EXPECT_EQ (parameter ("sync").getText (1.0f, 0), "On");
}

TEST_F (ParametersInValueTreeState, LockedParametersIgnoreHostGuiAndStateChanges)
{
    for (const auto* id : allIds)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (0.0f);
        // The raw value is in host units and need not be 0 at position 0: cutoff gives 20 and the
        // rate 1/64. It is therefore compared with this reading.
        const auto before = state.getRawParameterValue (id)->load();

        ChangeRecorder recorder;
        state.addParameterListener (id, &recorder);
        base (id).locked = true;

        // Tries both ways in while locked: the notifying call that a host or control uses, then
        // setValue directly.
        p.setValueNotifyingHost (1.0f);
        p.setValue (0.6f);

        SCOPED_TRACE (id);
        EXPECT_EQ (p.getValue(), 0.0f);
        EXPECT_EQ (state.getRawParameterValue (id)->load(), before);
        EXPECT_TRUE (recorder.changes.empty());

        base (id).locked = false;
        p.setValueNotifyingHost (1.0f);
        EXPECT_EQ (p.getValue(), 1.0f);
        // Exactly one entry shows that unlocking restores normal changes and that nothing
        // attempted under the lock is delivered late.
        EXPECT_EQ (recorder.changes.size(), 1u);
        // The recorder ends with this loop pass. The checks above are EXPECT_, which do not return
        // early, so this line is reached even when one fails.
        state.removeParameterListener (id, &recorder);
    }
}

TEST_F (ParametersInValueTreeState, ReplacingTheStateLeavesLockedParametersAlone)
{
    // Both start at the bottom of their ranges, so the replacement values differ from what the
    // parameters hold: resonance 0 and octave -2.
    parameter ("resonance").setValueNotifyingHost (0.0f);
    parameter ("octave").setValueNotifyingHost (0.0f);
    const auto stored = state.copyState();

    auto changed = stored.createCopy();
    // getChildWithProperty returns a handle to the node inside changed, so setting the property
    // edits that tree. Values are stored in host units, and the null argument means no undo
    // manager.
    changed.getChildWithProperty ("id", "resonance").setProperty ("value", 0.9f, nullptr);
    changed.getChildWithProperty ("id", "octave").setProperty ("value", 2.0f, nullptr);

    // The lock must be set before replaceState, which pushes the new tree's values into the
    // parameters.
    base ("octave").locked = true;
    state.replaceState (changed);

    EXPECT_FLOAT_EQ (state.getRawParameterValue ("resonance")->load(), 0.9f);
    EXPECT_FLOAT_EQ (parameter ("resonance").getValue(), 0.9f);
    // The new tree holds 2 for octave, yet the locked parameter and its raw value stay at -2,
    // which is position 0. The unlocked resonance takes its new value, so the replacement did
    // happen.
    EXPECT_FLOAT_EQ (state.getRawParameterValue ("octave")->load(), -2.0f);
    EXPECT_FLOAT_EQ (parameter ("octave").getValue(), 0.0f);
}

TEST_F (ParametersInValueTreeState, GroupAndModulatorNamesReachTheHost)
{
    // Passing false asks for direct subgroups and, further down, direct parameters, without
    // descending into nested groups.
    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), "filter");
    EXPECT_EQ (groups[0]->getName(), "Filter");
    EXPECT_EQ (groups[0]->getSeparator(), "|");

    const auto inGroup = groups[0]->getParameters (false);
    // The loop below indexes allIds by position in the group, so the sizes must match before it
    // runs.
    ASSERT_EQ (inGroup.size(), static_cast<int> (std::size (allIds)));

    for (int i = 0; i < inGroup.size(); ++i)
        EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (inGroup[i])->getParameterID(), allIds[i]);

    auto* rate = dynamic_cast<ModulatorParameterFloat*> (state.getParameter ("cutoff_lfo_rate"));
    auto* wave = dynamic_cast<ModulatorParameterInt*> (state.getParameter ("cutoff_lfo_wave"));
    ASSERT_NE (rate, nullptr);
    ASSERT_NE (wave, nullptr);

    EXPECT_EQ (rate->getName (100), "Cutoff LFO Rate");
    EXPECT_EQ (rate->modulatorName, "Cutoff");
    EXPECT_EQ (rate->parameterName, "LFO Rate");
    EXPECT_EQ (rate->getLabel(), "Hz");
    EXPECT_EQ (wave->getName (100), "Cutoff LFO Wave");
    EXPECT_EQ (wave->parameterName, "LFO Wave");
    EXPECT_EQ (rate->getName (8), "Cutoff L");   // a host's short name field gets the front
    // Calls through the base class pointer, as a host does, to check that the shortened name also
    // comes from the overriding method.
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (wave)->getName (6), "Cutoff");
    EXPECT_EQ (wave->getNumSteps(), 5);
    // A timebase parameter can be told from a plain one by its type: the cast succeeds for attack
    // and gives null for cutoff.
    EXPECT_NE (dynamic_cast<TimebaseProcessorParameterFloat*> (state.getParameter ("attack")), nullptr);
    EXPECT_EQ (dynamic_cast<TimebaseProcessorParameterFloat*> (state.getParameter ("cutoff")), nullptr);
}

TEST (ProcessorParameterGroup, AddChildrenMovesEveryParameterInOrder)
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.push_back (std::make_unique<ProcessorParameterBool> ("a", "A", false));
    // A null entry in the middle must be skipped without stopping the transfer or leaving a gap
    // among the children.
    parameters.push_back (nullptr);
    parameters.push_back (std::make_unique<ProcessorParameterInt> ("b", "B", 0, 1, 0));
    // Taken before the move, since parameters[0] is null afterwards. It later proves that the
    // group holds the same object, not a copy.
    const auto* first = parameters[0].get();

    ProcessorParameterGroup group ("g", "G", "/");
    group.addChildren (parameters);

    // The caller's vector keeps its three slots; just the pointers have been moved out of them.
    ASSERT_EQ (parameters.size(), 3u);
    for (const auto& p : parameters)
        EXPECT_EQ (p, nullptr);

    const auto children = group.getParameters (false);
    ASSERT_EQ (children.size(), 2);
    EXPECT_EQ (children[0], first);
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (children[1])->getParameterID(), "b");
}

} // namespace
