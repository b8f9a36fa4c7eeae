#pragma once

#include <juce_core/juce_core.h>

// The stateless text families of Dunmoor's parameters: each pair turns a value in range units
// into its display text and a typed text back into a value in range units (the parameter then
// clamps it to its range).

namespace Dunmoor::ValueTexts
{

/** 0.5 shows as "50.00 %". */
juce::String percentText (float value);
float percentValue (const juce::String& text);

/** A 0..1 value shown from -100 % to 100 %: 0.5 shows as "0.00 %". */
juce::String bipolarPercentText (float value);
float bipolarPercentValue (const juce::String& text);

/** The two sides of a crossfade: 0.25 shows as "75.00/25.00 %"; the text before the "/" is read. */
juce::String mixText (float value);
float mixValue (const juce::String& text);

/** A linear gain in decibels: 1 shows as "+0.00 dB", silence as "-INF dB". */
juce::String gainText (float value);
float gainValue (const juce::String& text);

juce::String semitonesText (float value);
float semitonesValue (const juce::String& text);

/** Hundredths rounded, then cut to whole cents toward zero: -12.5 shows as "-12 cents". */
juce::String centsText (float value);
float centsValue (const juce::String& text);

juce::String rateText (float hertz);
float rateValue (const juce::String& text);

juce::String secondsText (float value);
float secondsValue (const juce::String& text);

/** A 0..1 glide shown as 0 to 500 ms. */
juce::String portamentoText (float value);
float portamentoValue (const juce::String& text);

/** A 0..1 knob whose time is value^6 * scaleSeconds: below 1 ms with up to three decimals,
    whole milliseconds above. */
juce::String envelopeTimeText (float value, float scaleSeconds);
float envelopeTimeValue (const juce::String& text, float scaleSeconds);

/** A 0..1 knob over 20 Hz to 7500 Hz on a fourth-power curve. */
juce::String highPassText (float value);
float highPassValue (const juce::String& text);

juce::String onOffText (bool value);

/** A switch that shows two words of its own; typing either word selects it, anything else
    is read as the usual on/off words or a number. */
juce::String switchText (bool value, const juce::String& offText, const juce::String& onText);
bool switchValue (const juce::String& text, const juce::String& offText, const juce::String& onText);

juce::String integerText (int value);
int integerValue (const juce::String& text);

/** Values 0..4 shown as -2 .. +2. */
juce::String octaveOffsetText (int value);
int octaveOffsetValue (const juce::String& text);

/** "Off" at 0, a percentage otherwise. */
juce::String detuneText (float value);
float detuneValue (const juce::String& text);

/** The entry at the value; empty outside the list. */
juce::String choiceText (const juce::StringArray& choices, int value);

/** The index of the typed choice name (ignoring case and surrounding blanks); otherwise the
    typed number. */
int choiceValue (const juce::StringArray& choices, const juce::String& text);

} // namespace Dunmoor::ValueTexts
