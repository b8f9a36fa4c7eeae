/*
 * Names the tree's keys, writes their default values and turns whatever a property holds into a
 * bounded number. Lane indexes the lane names, the lane defaults and the step key table alike, so
 * all of them must keep the enum's order. A raw property goes through readNumber first and then
 * through one of the conversions, which rely on getting a finite value; loopLength takes the two
 * converted loop points. Apart from constant tables nothing is stored here, and the tree being
 * written belongs to the caller.
 */
#include "dunmoor/sequencer/SequencerStateTree.h"

#include <cmath>

namespace Dunmoor
{

namespace
{
const juce::Identifier sequencerStateId { "SEQUENCER_STATE" };
const juce::Identifier startPointId { "StartPoint" };
const juce::Identifier endPointId { "EndPoint" };
const juce::Identifier scaleId { "Scale" };
const juce::Identifier noteLowerId { "NoteLower" };
const juce::Identifier noteUpperId { "NoteUpper" };
const juce::Identifier gateLengthLowerId { "GateLengthLower" };
const juce::Identifier gateLengthUpperId { "GateLengthUpper" };
const juce::Identifier velocityLowerId { "VelocityLower" };
const juce::Identifier velocityUpperId { "VelocityUpper" };
const juce::Identifier macro1LowerId { "Macro1Lower" };
const juce::Identifier macro1UpperId { "Macro1Upper" };
const juce::Identifier macro2LowerId { "Macro2Lower" };
const juce::Identifier macro2UpperId { "Macro2Upper" };

// These spellings become part of the keys saved in patches, so changing one would leave the stored
// values of that lane unfound.
constexpr const char* laneNames[SequencerStateTree::numLanes] = {
    "Note", "GateLength", "Accent", "Slide", "Probability", "Velocity", "Macro1Value", "Macro2Value"
};

// Whole numbers only, because resetSteps casts them to int: 0.5 would be stored as 0. The note
// default of -1 is a rest.
constexpr float laneDefaults[SequencerStateTree::numLanes] = { -1.0f, 100.0f, 0.0f, 0.0f, 100.0f, 70.0f, 0.0f, 0.0f };

using StepKeys = std::array<std::array<juce::Identifier, SequencerStateTree::numSteps>, SequencerStateTree::numLanes>;

// Built on first use rather than at static initialisation, so other files' statics may use it.
const StepKeys& stepKeys()
{
    // The lambda runs once, even if several threads arrive together. It creates all 8 x 16 = 128
    // identifiers, from "Note_1" to "Macro2Value_16", so later lookups only index and build no
    // strings.
    static const StepKeys keys = [] {
        StepKeys k;

        for (size_t lane = 0; lane < k.size(); ++lane)
            for (size_t step = 0; step < k[lane].size(); ++step)
                k[lane][step] = juce::Identifier (juce::String (laneNames[lane]) + "_" + juce::String (step + 1));

        return k;
    }();

    return keys;
}

struct RangeDefault
{
    const juce::Identifier& key;
    int value;
};

// The cast drops the fraction towards zero, so 3.9 gives 3, and with a lowest value of -1 an input
// of -0.5 gives 0, not -1.
int clampedInt (double value, int lowest, int highest)
{
    // Clamp before truncating: converting an out-of-range double to int is undefined.
    return static_cast<int> (juce::jlimit (static_cast<double> (lowest), static_cast<double> (highest), value));
}
} // namespace

const juce::Identifier& SequencerStateTree::treeType()   { return sequencerStateId; }
const juce::Identifier& SequencerStateTree::startPoint() { return startPointId; }
const juce::Identifier& SequencerStateTree::endPoint()   { return endPointId; }
const juce::Identifier& SequencerStateTree::scale()      { return scaleId; }

const juce::Identifier& SequencerStateTree::stepKey (Lane lane, int stepIndex)
{
    // A debug build stops here on a bad index; otherwise the nearest step is used, so 16 returns
    // the key of index 15 instead of reading past the array.
    jassert (stepIndex >= 0 && stepIndex < numSteps);
    const auto step = static_cast<size_t> (juce::jlimit (0, numSteps - 1, stepIndex));
    return stepKeys()[static_cast<size_t> (lane)][step];
}

float SequencerStateTree::stepDefault (Lane lane)
{
    return laneDefaults[static_cast<size_t> (lane)];
}

const juce::Identifier& SequencerStateTree::lowerKey (RandomisableLane lane)
{
    // macro2 breaks out to the final return, which gives every path a result.
    switch (lane)
    {
        case RandomisableLane::note:       return noteLowerId;
        case RandomisableLane::gateLength: return gateLengthLowerId;
        case RandomisableLane::velocity:   return velocityLowerId;
        case RandomisableLane::macro1:     return macro1LowerId;
        case RandomisableLane::macro2:     break;
    }

    return macro2LowerId;
}

const juce::Identifier& SequencerStateTree::upperKey (RandomisableLane lane)
{
    switch (lane)
    {
        case RandomisableLane::note:       return noteUpperId;
        case RandomisableLane::gateLength: return gateLengthUpperId;
        case RandomisableLane::velocity:   return velocityUpperId;
        case RandomisableLane::macro1:     return macro1UpperId;
        case RandomisableLane::macro2:     break;
    }

    return macro2UpperId;
}

SequencerStateTree::Lane SequencerStateTree::stepLane (RandomisableLane lane)
{
    // The enums number their lanes differently, so a cast would not do: velocity is 2 here but 5
    // in Lane, where 2 is accent.
    switch (lane)
    {
        case RandomisableLane::note:       return Lane::note;
        case RandomisableLane::gateLength: return Lane::gateLength;
        case RandomisableLane::velocity:   return Lane::velocity;
        case RandomisableLane::macro1:     return Lane::macro1Value;
        case RandomisableLane::macro2:     break;
    }

    return Lane::macro2Value;
}

juce::Range<int> SequencerStateTree::randomiseLimits (RandomisableLane lane)
{
    // Notes start at 0 as well, which keeps the rest value -1 out of the bounds.
    return lane == RandomisableLane::note ? juce::Range<int> (0, 127) : juce::Range<int> (0, 100);
}

juce::ValueTree SequencerStateTree::createDefault()
{
    // Start 0 and end 16 make loopLength return 16, the whole pattern.
    const RangeDefault ranges[] = {
        { startPointId, 0 },       { endPointId, numSteps },  { scaleId, 0 },
        { noteLowerId, 48 },       { noteUpperId, 72 },
        { gateLengthLowerId, 25 }, { gateLengthUpperId, 100 },
        { velocityLowerId, 25 },   { velocityUpperId, 100 },
        { macro1LowerId, 25 },     { macro1UpperId, 100 },
        { macro2LowerId, 25 },     { macro2UpperId, 100 },
    };

    juce::ValueTree tree (sequencerStateId);

    for (const auto& range : ranges)
        tree.setProperty (range.key, range.value, nullptr);

    resetSteps (tree);
    return tree;
}

void SequencerStateTree::resetSteps (juce::ValueTree& tree)
{
    // Steps form the outer loop, so a new tree lists all eight lanes of step 1 before those of
    // step 2. On an existing tree, listeners hear only about properties whose value really
    // changes.
    for (int step = 0; step < numSteps; ++step)
        for (size_t lane = 0; lane < static_cast<size_t> (numLanes); ++lane)
            tree.setProperty (stepKey (static_cast<Lane> (lane), step), static_cast<int> (laneDefaults[lane]), nullptr);
}

double SequencerStateTree::readNumber (const juce::var& value)
{
    // A missing property arrives as void. Numbers, booleans and text pass on to the conversion,
    // where "12" becomes 12 and "abc" becomes 0.
    if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray() || value.isBinaryData() || value.isMethod())
        return 0.0;

    const auto number = static_cast<double> (value);
    // NaN must end here, since jlimit would let it through to the int cast in clampedInt.
    return std::isfinite (number) ? number : 0.0;
}

// The start is a zero-based step and the end lies one past the last step, hence the shifted
// ranges: a start of 20 becomes 15, an end of 0 becomes 1.
int SequencerStateTree::toLoopStart (double value)   { return clampedInt (value, 0, numSteps - 1); }
int SequencerStateTree::toLoopEnd (double value)     { return clampedInt (value, 1, numSteps); }
int SequencerStateTree::toScaleValue (double value)  { return clampedInt (value, 0, maxScaleValue); }
int SequencerStateTree::toStepNote (double value)    { return clampedInt (value, -1, 127); }

int SequencerStateTree::loopLength (int start, int end)
{
    // Without this case the difference of 0 would be raised to a single step by the clamp below.
    if (start == end)
        return numSteps;

    // Start 4 and end 8 give 4 steps; start 12 and end 4 wrap to 4 + 16 - 12 = 8. The clamp
    // matters only for arguments outside the converted ranges, such as 0 and 40.
    const int length = start < end ? end - start : end + numSteps - start;
    return juce::jlimit (1, numSteps, length);
}

} // namespace Dunmoor
