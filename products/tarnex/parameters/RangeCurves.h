#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The curves that map Tarnex's normalised host values (0..1) to real values and back, as
    juce::NormalisableRange remap functions of (range start, range end, argument). Pure
    functions, any thread. */
namespace Tarnex::Curves
{

/** e x (16^n - 1) / 15: amplitudes, sustain, velocity, spread, volume. */
float power16From0to1 (float start, float end, float normalised);
float power16To0to1 (float start, float end, float value);

/** exp (ln s + n (ln e - ln s)), kept inside the range: envelope times. */
float logFrom0to1 (float start, float end, float normalised);
float logTo0to1 (float start, float end, float value);

/** 2^(14 n - 6), whatever the range (1/64 to 256): LFO rates in beats. */
float octaveFrom0to1 (float start, float end, float normalised);
float octaveTo0to1 (float start, float end, float value);

/** min (s x 100^n, e): the LFO frequency. */
float decadeFrom0to1 (float start, float end, float normalised);
float decadeTo0to1 (float start, float end, float value);

/** min (s x 1000^n, e): the filter cutoff. */
float cutoffFrom0to1 (float start, float end, float normalised);
float cutoffTo0to1 (float start, float end, float value);

/** 64^n / 32, whatever the range (1/32 to 2 beats): the delay times. */
float delayTimeFrom0to1 (float start, float end, float normalised);
float delayTimeTo0to1 (float start, float end, float value);

/** e x (65536^n - 1) / 65535: modulation envelope times. */
float power65536From0to1 (float start, float end, float normalised);
float power65536To0to1 (float start, float end, float value);

/** 256 x (4096^n - 1) / 4095, whatever the range: the LFO fade-in. */
float power4096From0to1 (float start, float end, float normalised);
float power4096To0to1 (float start, float end, float value);

/** 2 n - 1: the envelope's slope start. */
float bipolarFrom0to1 (float start, float end, float normalised);
float bipolarTo0to1 (float start, float end, float value);

using Remap = float (*) (float, float, float);

/** A range from start to end on the curve. */
juce::NormalisableRange<float> makeRange (float start, float end, Remap from0to1, Remap to0to1);

/** The skew that puts `centre` at the middle of a range from start to end. */
float skewForCentre (float start, float end, float centre);

} // namespace Tarnex::Curves
