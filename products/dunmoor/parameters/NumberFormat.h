#pragma once

#include <juce_core/juce_core.h>

// The number forms the parameter texts are made of, and the readers of typed numbers.

namespace Dunmoor::NumberFormat
{

/** Fixed notation with exactly two decimals: 50.00, -6.00. */
juce::String twoDecimals (double value);

/** At most six significant digits without trailing zeros, exponent notation outside
    1e-4 .. 1e6: 250, 0.25, -3.5, 1e-05. */
juce::String general (double value);

/** Rounds halves away from zero. */
double roundHalfAway (double value);

/** The decimal number at the start of the text after leading blanks: optional sign, digits,
    optional fraction and exponent. 0 when the text does not start with a number; words such as
    "inf" or "nan" are not numbers, and a number too large to be finite also reads as 0. */
double leadingNumber (const juce::String& text);

/** The decimal integer at the start of the text after leading blanks, with an optional sign;
    0 when there is none. */
int leadingInteger (const juce::String& text);

} // namespace Dunmoor::NumberFormat
