#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvane
{

/** Decimals a float parameter shows for a range interval: 7 for a continuous range, 0 for a
    whole-number interval, otherwise as many as the interval has (0.01 gives 2, 0.5 gives 1). */
int decimalPlacesForInterval (float interval);

/** The value with `decimals` decimals, cut to maximumLength characters when that is above 0. */
juce::String floatValueToText (float value, int decimals, int maximumLength);

/** The text's leading floating-point number; 0 when there is none or it is not finite. */
float leadingFloatValue (const juce::String& text);

/** The text's leading decimal integer after optional spaces and sign; 0 when there is none.
    Numbers beyond the int range saturate. */
int leadingIntValue (const juce::String& text);

/** "On" or "Off", translated. */
juce::String boolValueToText (bool value);

/** on/yes/true and off/no/false in any case; otherwise whether the leading integer is non-zero. */
bool boolValueForText (const juce::String& text);

} // namespace korvane
