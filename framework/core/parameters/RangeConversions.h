#pragma once

// Remap functions for juce::NormalisableRange<float> (rangeStart, rangeEnd, value).
// The "to 0..1" functions clamp their result to 0..1 (a value outside their domain, such as a
// rate of 0 or a time beyond rangeEnd, lands on the nearer end); the "from 0..1" functions clamp
// their argument to 0..1 first.

namespace korvane
{

/** Times from 0 to rangeEnd on a curve that gives the short times most of the travel. */
float exponentialTimeTo0to1 (float rangeStart, float rangeEnd, float value);
float exponentialTimeFrom0to1 (float rangeStart, float rangeEnd, float normalised);

/** LFO rates from 1/64 to 256, one fourteenth of the travel per octave. */
float lfoRateTo0to1 (float rangeStart, float rangeEnd, float value);
float lfoRateFrom0to1 (float rangeStart, float rangeEnd, float normalised);

/** Values from 0 to 256 on an exponential curve. */
float exponential256To0to1 (float rangeStart, float rangeEnd, float value);
float exponential256From0to1 (float rangeStart, float rangeEnd, float normalised);

/** Values from -1 to 1, linear. */
float bipolarTo0to1 (float rangeStart, float rangeEnd, float value);
float bipolarFrom0to1 (float rangeStart, float rangeEnd, float normalised);

} // namespace korvane
