#pragma once

#include <juce_core/juce_core.h>

/** The word lists a segment display shows instead of its number, indexed by its value. */
namespace Tarnex::DisplayWords
{

/** "C" ... "B" for notes 0 to 11 (no octave), then octaves from "C0" at 12 ("C4" is 60) up to
    "G9" at 127. */
const juce::StringArray& noteNames();
const juce::StringArray& keys();               ///< "C", "C#", ... "B"
const juce::StringArray& scales();             ///< "Major", "Natural Minor", ...
const juce::StringArray& sequenceDirections(); ///< "Forwards", "Backwards", ...
const juce::StringArray& upDownRandom();       ///< "Upwards", "Downwards", "Random"

} // namespace Tarnex::DisplayWords
