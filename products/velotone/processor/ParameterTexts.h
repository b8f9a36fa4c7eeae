#pragma once

#include "velotone/engine/EngineParameters.h"

#include <juce_core/juce_core.h>

namespace velotone
{

/** The text a host shows for a value of a continuous row: its unit and a precision that suits
    it ("20000 Hz", "-3.0 dB", "250 ms", "50 %"; see ValueUnit). */
juce::String valueToText (const EngineParameterRow& row, float value);

/** The value, in the row's units, of a typed text: every text valueToText gives reads back to
    the value it shows, and a number may come with another unit or none ("1.5 s", "2 kHz",
    "-6"; a bare number is in the unit shown most: ms, Hz, dB, %, st). The row's default when
    the text holds no number. */
float textToValue (const EngineParameterRow& row, const juce::String& text);

} // namespace velotone
