#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace korvane::gui
{

/** A value typed into a tip or display: the text without its letters a-z and A-Z (units such
    as "dB", "Hz", "ms"), trimmed. It counts only when what is left is one decimal number
    (optional sign, digits with at most one point, optional exponent): "12.5 dB" gives 12.5;
    "abc", "1 2" and "1/4" give nothing. */
std::optional<double> parseTypedNumber (const juce::String& typed);

/** Sets the parameter to a typed number, read with the parameter's own text conversion and
    clamped to its range, as one gesture notifying the host. Returns false, changing nothing,
    when the text is not one number. */
bool applyTypedNumber (juce::RangedAudioParameter& parameter, const juce::String& typed);

} // namespace korvane::gui
