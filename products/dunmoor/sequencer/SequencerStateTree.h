#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace Dunmoor
{

/** The keys, defaults and value rules of the sequencer's "SEQUENCER_STATE" tree.

    The tree travels in patches and in the plug-in state, so every value read from it may be
    text, a float or garbage; the read functions here turn any of them into a value the
    sequencer can use without dividing by zero or indexing past a table.
*/
struct SequencerStateTree
{
    static constexpr int numSteps = 16;
    static constexpr int numLanes = 8;

    /** Step lanes in their fixed order; each has the keys "<Lane>_1" .. "<Lane>_16". */
    enum class Lane
    {
        note,
        gateLength,
        accent,
        slide,
        probability,
        velocity,
        macro1Value,
        macro2Value
    };

    /** The lanes the editor can randomise, each with a Lower and an Upper bound key. */
    enum class RandomisableLane
    {
        note,
        gateLength,
        velocity,
        macro1,
        macro2
    };

    static const juce::Identifier& treeType();
    static const juce::Identifier& startPoint();
    static const juce::Identifier& endPoint();
    static const juce::Identifier& scale();

    /** The key of one step of a lane; stepIndex is zero-based (0 gives "Note_1"). */
    static const juce::Identifier& stepKey (Lane lane, int stepIndex);
    static float stepDefault (Lane lane);

    static const juce::Identifier& lowerKey (RandomisableLane lane);
    static const juce::Identifier& upperKey (RandomisableLane lane);
    static Lane stepLane (RandomisableLane lane);

    /** The bounds randomise() clamps the Lower and Upper values to: notes 0..127, the
        percentage lanes 0..100. */
    static juce::Range<int> randomiseLimits (RandomisableLane lane);

    /** A fresh tree: the range keys with their defaults, then every step key with its default,
        step by step. */
    static juce::ValueTree createDefault();

    /** Writes the default of every step key, step by step, without undo. */
    static void resetSteps (juce::ValueTree& tree);

    /** A property as a number: 0 when it is missing, not a number or not finite. */
    static double readNumber (const juce::var& value);

    // Conversions from a tree number to the sequencer's integer settings. Out-of-range values
    // are clamped, so a loop always has 1 to 16 steps and a scale value always decodes to a
    // row and root of the scale table.
    static int toLoopStart (double value);    ///< 0..15
    static int toLoopEnd (double value);      ///< 1..16
    static int toScaleValue (double value);   ///< 0 (off) .. 48
    static int toStepNote (double value);     ///< -1 (rest) .. 127

    /** Steps in the loop from start (0..15) to end (1..16): 16 when they are equal, wrapping
        past step 16 when start lies after end. Never 0. */
    static int loopLength (int start, int end);

    static constexpr int maxScaleValue = 48;
};

} // namespace Dunmoor
