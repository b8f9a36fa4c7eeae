#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The fixed lists behind Dunmoor's selectors and destination amounts.

namespace Dunmoor::ParameterLists
{

/** An amount parameter's ID and display name. */
using AmountList = std::vector<std::pair<const char*, const char*>>;

const juce::StringArray& aftertouchDestinations();
const juce::StringArray& velocityDestinations();
const juce::StringArray& pitchBendDestinations();
const juce::StringArray& modWheelDestinations();

/** One amount per destination, in the destination list's order. */
const AmountList& aftertouchAmounts();
const AmountList& velocityAmounts();
const AmountList& pitchBendAmounts();
const AmountList& modWheelAmounts();

/** The "SeqRate" choices, longest first: "1/1" ... "1/32". */
const juce::StringArray& sequencerRateNames();

const juce::StringArray& keyboardModes();
const juce::StringArray& lfoShapes();
const juce::StringArray& oscillatorWaveforms();
const juce::StringArray& osc2Ranges();
const juce::StringArray& subOctaves();
const juce::StringArray& pulseWidthSources();
const juce::StringArray& distortionTypes();
const juce::StringArray& arpSeqModes();
const juce::StringArray& sequencerPlayModes();
const juce::StringArray& arpeggiatorPlayModes();
const juce::StringArray& sequencerKeyStates();

} // namespace Dunmoor::ParameterLists
