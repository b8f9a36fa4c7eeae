#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace korvane::test
{

/** The render's short-time spectrum in sixteen log-spaced bands (40 Hz to 16 kHz), in dB per
    frame of 2048 samples of the channels' mean: renders that differ only in their oscillators'
    phases give nearly the same picture, renders that sound alike a small distance. */
std::vector<float> soundPicture (const juce::AudioBuffer<float>& render, double sampleRate);

/** The mean distance in dB between two pictures of the same length. */
double pictureDistance (const std::vector<float>& a, const std::vector<float>& b);

/** A gain in dB, floored at -240 dB. */
double decibels (double gain);

} // namespace korvane::test
