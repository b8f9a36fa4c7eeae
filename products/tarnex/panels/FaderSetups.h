#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** How Tarnex's faders set themselves up beyond their parameter's range. Message thread. */
namespace Tarnex::FaderSetups
{

/** Skews the slider's own range so that midpoint sits at the middle of the travel (symmetric
    skew off), replacing any curve the range had; the parameter's range is left as it is. A
    midpoint outside the range changes nothing. */
void setSkewFromMidpoint (juce::Slider& slider, double midpoint);

/** A gain fader: linear gain 0.2 at the middle of the travel, texts in decibels ("+0.00 dB",
    "-INF dB") and typed decibels read back as gain ("-6" is 0.5012; text with no number is
    0 dB; "-INF" is silence). */
void makeDecibelFader (juce::Slider& slider);

/** The gain a typed decibel text stands for. */
double gainFromDecibelText (const juce::String& text);

} // namespace Tarnex::FaderSetups
