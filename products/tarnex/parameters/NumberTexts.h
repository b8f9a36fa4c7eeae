#pragma once

#include <juce_core/juce_core.h>

/** Tarnex's number texts and their readings, shared by the parameter layout and the
    cross-modulation sub-parameters. Pure functions, any thread. */
namespace Tarnex::Texts
{

/** At most six significant digits, no trailing zeros ("%g"): 0.5, 12.35, 1.23457e+06. */
juce::String generalFormat (double value);

/** The value as a percentage to 0.01 %: 0.12345 gives "12.35 %". */
juce::String percentText (float value);

/** The text's leading number divided by 100; 0 without a number. */
float percentValue (const juce::String& text);

/** 20 log10 v with two decimals and a sign, "-INF" at or below -100 dB: "+0.00 dB". */
juce::String decibelText (float value);

/** The gain of a decibel text; "-INF dB" gives 0. */
float decibelValue (const juce::String& text);

/** "0.4S". */
juce::String glideText (float seconds);

/** Rounded to milliseconds: "0.125 S". */
juce::String predelayText (float seconds);

} // namespace Tarnex::Texts
