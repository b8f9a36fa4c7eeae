#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The remap pairs of Dunmoor's non-linear parameter ranges, in juce::NormalisableRange's
// (rangeStart, rangeEnd, value) form, and the ranges built from them.

namespace Dunmoor::RangeConversions
{

/** Gain from 0 to rangeEnd: v = end * (16^p - 1) / 15, so the upper half of the travel covers
    the last 12 dB or so. */
float gainCurveFrom0to1 (float rangeStart, float rangeEnd, float normalised);
float gainCurveTo0to1 (float rangeStart, float rangeEnd, float value);

/** Logarithmic between two positive ends. */
float logRangeFrom0to1 (float rangeStart, float rangeEnd, float normalised);
float logRangeTo0to1 (float rangeStart, float rangeEnd, float value);

/** Logarithmic, upside down: normalised 0 gives rangeEnd, 1 gives rangeStart. */
float invertedLogRangeFrom0to1 (float rangeStart, float rangeEnd, float normalised);
float invertedLogRangeTo0to1 (float rangeStart, float rangeEnd, float value);

juce::NormalisableRange<float> linearRange (float start, float end);
juce::NormalisableRange<float> gainCurveRange (float end);
juce::NormalisableRange<float> logRange (float start, float end);
juce::NormalisableRange<float> invertedLogRange (float start, float end);

} // namespace Dunmoor::RangeConversions
