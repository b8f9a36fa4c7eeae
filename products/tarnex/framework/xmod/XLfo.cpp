#include "tarnex/framework/xmod/XLfo.h"

#include <algorithm>
#include <cmath>

namespace korvane
{

namespace
{
    constexpr float amountThreshold = 0.001f;
}

XLfo::XLfo (Parameter& ownerToUse, ohm::mppi::TimeUnit* unit)
    : Modulator (ownerToUse, amountThreshold), timeUnit (unit)
{
}

XLfo::~XLfo() = default;

void XLfo::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    initialiseParameter (state, rate, prefix + "LfoRate", [this] (float v) { setRateInBeats (v); });
    initialiseParameter (state, depth, prefix + "LfoDepth", [this] (float v) { setDepth (v); });
    initialiseParameter (state, shape, prefix + "LfoShape", [this] (float v) { setShape (v); });
    initialiseParameter (state, sampleHold, prefix + "LfoSnH", [this] (float v) { oscillator.setHoldFraction (v); });
    initialiseParameter (state, smoothing, prefix + "LfoSmooth", [this] (float v) { oscillator.setSmoothing (v); });
    initialiseParameter (state, resync, prefix + "LfoResync", [this] (float v) { setResync (v); });
    initialiseParameter (state, fadeIn, prefix + "LfoFadeIn", [this] (float v) { setFadeInBeats (v); });
}

void XLfo::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    oscillator.setSampleRate (newSampleRate);
    fadeSampleRate = newSampleRate;
    updateFadeFactor();

    for (auto* binding : getParameters())
        binding->setSampleRate (newSampleRate);
}

void XLfo::reset()
{
    oscillator.restart();
    restartFade();
}

void XLfo::updateTimebasedParameters()
{
    setRateInBeats (rate.getRamp().current);
    setFadeInBeats (fadeIn.getRamp().current);
}

void XLfo::startNote()
{
    if (! freeRunning)
        oscillator.setPhase (startPhase);

    restartFade();
    triggered = true;
}

void XLfo::setShape (float position)
{
    // Truncated like an int cast; NaN and positions off the table give the sine.
    const bool onTable = position > -1.0f && position < static_cast<float> (numShapes);
    const int shapeType = onTable ? shapeTable[static_cast<size_t> (static_cast<int> (position))] : ohm::dsp::Lfo::sine;
    const auto voicing = ohm::dsp::Lfo::kindForShape (shapeType);

    polarity = voicing.polarity;
    oscillator.setType (voicing.kind);
}

void XLfo::setRateInBeats (float beats)
{
    oscillator.setPeriod (static_cast<float> (beatsToSeconds (beats, *timeUnit)));
}

void XLfo::setFadeInBeats (float beats)
{
    fadeTime = static_cast<float> (beatsToSeconds (beats, *timeUnit));
    updateFadeFactor();
}

void XLfo::setDepth (float newAmount)
{
    // Switching on from silence starts the waveform from its beginning.
    if (amount <= threshold && newAmount > threshold)
        oscillator.setPhase (0.0);

    amount = newAmount;
    setEnabled (std::abs (newAmount) > threshold);
}

void XLfo::setResync (float value)
{
    freeRunning = value >= static_cast<float> (freeRunningLimit) / 100.0f;

    if (! freeRunning)
        startPhase = value;
}

void XLfo::updateFadeFactor()
{
    const double fadeSamples = static_cast<double> (fadeTime) * fadeSampleRate;

    // Grows by -60 dB / n per sample: reaches 1 after n samples.
    fadeFactor = fadeSamples < 1.0 ? 1.0 : std::exp (-std::log (static_cast<double> (fadeStartGain)) / fadeSamples);
}

void XLfo::restartFade()
{
    const double fadeSamples = static_cast<double> (fadeTime) * fadeSampleRate;
    fadeGain = fadeSamples < 1.0 ? 1.0 : static_cast<double> (fadeStartGain);
}

} // namespace korvane
