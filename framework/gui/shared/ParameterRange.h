#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvane::gui
{

/** Gives the slider the parameter's range (start, end, interval, skew and symmetric skew,
    with the range's own conversions and snapping) and the parameter's value texts. */
void takeParameterRange (juce::Slider& slider, juce::RangedAudioParameter& parameter);

} // namespace korvane::gui
