#pragma once

#include <juce_core/juce_core.h>

// Texts of the low-pass filter's knobs, which read differently in the two slope modes.

namespace Dunmoor::FilterTexts
{

/** A quick natural logarithm of a positive float from its exponent and a quartic in its
    mantissa; within about 1e-4 of ln y. */
float fastLog (float y);

/** The cutoff in hertz of a 0..1 knob: 20 Hz to a 12000 Hz cap in 24 dB mode, about
    115 Hz to 610 Hz in 12 dB mode. */
juce::String cutoffText (float value, bool slope24dB);
float cutoffValue (const juce::String& text, bool slope24dB);

/** The filter envelope amount: a plain percentage in 12 dB mode, bipolar around 0.5 in 24 dB mode. */
juce::String envelopeAmountText (float value, bool slope24dB);
float envelopeAmountValue (const juce::String& text, bool slope24dB);

} // namespace Dunmoor::FilterTexts
